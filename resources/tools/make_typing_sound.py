#!/usr/bin/env python3
"""Writes the typing sound resources/sounds/SOUND_TYPE.wav: a short, soft key click (a few
milliseconds of decaying noise over a low thump), 22050 Hz, 16-bit mono. Standard library only."""
import math
import os
import random
import struct
import wave

RATE = 22050
LENGTH = int(RATE * 0.035)


def sample(i):
    t = i / RATE
    envelope = math.exp(-t * 220.0)
    thump = math.sin(2 * math.pi * 180.0 * t) * math.exp(-t * 120.0)
    return 0.55 * envelope * random.uniform(-1.0, 1.0) + 0.35 * thump


def main():
    random.seed(1055)
    path = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'sounds', 'SOUND_TYPE.wav')
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b''.join(struct.pack('<h', int(32767 * 0.8 * max(-1.0, min(1.0, sample(i)))))
                                 for i in range(LENGTH)))


if __name__ == '__main__':
    main()
