#!/usr/bin/env python3
"""Builds the animation "SENDINGEMAIL" (resources/animations/SENDINGEMAIL.gif): a letter flying from
a computer to a mail server and back round again, on white. The frames are drawn here pixel by
pixel and joined by ImageMagick's convert. Run it again after changing a drawing."""
import math
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(os.path.dirname(HERE), "animations", "SENDINGEMAIL.gif")
WIDTH, HEIGHT, FRAMES = 220, 72, 20

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
GREY, DARK = (192, 192, 192), (128, 128, 128)
SCREEN, STEEL = (40, 90, 215), (52, 124, 163)
PAPER, FLAP = (255, 250, 225), (215, 170, 40)


def new_frame():
    return [[WHITE] * WIDTH for _ in range(HEIGHT)]


def box(pixels, x, y, w, h, fill, outline=BLACK):
    for j in range(y, y + h):
        for i in range(x, x + w):
            edge = i in (x, x + w - 1) or j in (y, y + h - 1)
            if 0 <= i < WIDTH and 0 <= j < HEIGHT:
                pixels[j][i] = outline if edge and outline else fill


def line(pixels, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for s in range(steps + 1):
        i = round(x0 + (x1 - x0) * s / steps)
        j = round(y0 + (y1 - y0) * s / steps)
        if 0 <= i < WIDTH and 0 <= j < HEIGHT:
            pixels[j][i] = colour


def computer(pixels):
    box(pixels, 8, 16, 44, 32, GREY)
    box(pixels, 12, 20, 36, 24, SCREEN)
    box(pixels, 24, 48, 12, 5, DARK)
    box(pixels, 14, 53, 32, 6, GREY)


def server(pixels):
    box(pixels, 170, 10, 36, 52, GREY)
    for k in range(4):
        box(pixels, 175, 16 + k * 11, 26, 7, DARK)
        pixels[19 + k * 11][197] = (0, 200, 0)


def letter(pixels, x, y):
    box(pixels, x, y, 22, 15, PAPER)
    line(pixels, x, y, x + 11, y + 8, FLAP)
    line(pixels, x + 21, y, x + 11, y + 8, FLAP)


def trail(pixels, upto):
    for i in range(58, upto, 6):
        j = arc_y(i)
        pixels[j + 7][i] = STEEL
        pixels[j + 7][i + 1] = STEEL


def arc_y(x):
    t = (x - 56) / (164 - 56 - 22)
    return round(30 - 22 * math.sin(math.pi * min(max(t, 0), 1)))


def main():
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for f in range(FRAMES):
            pixels = new_frame()
            computer(pixels)
            server(pixels)
            x = 56 + round((164 - 56 - 22) * f / (FRAMES - 1))
            trail(pixels, x)
            letter(pixels, x, arc_y(x))
            name = os.path.join(folder, "frame%02d.ppm" % f)
            with open(name, "wb") as out:
                out.write(b"P6 %d %d 255\n" % (WIDTH, HEIGHT))
                out.write(bytes(c for row in pixels for p in row for c in p))
            names.append(name)
        subprocess.run(["convert", "-delay", "8", "-loop", "0"] + names + ["+dither", "-colors", "32", TARGET],
                       check=True)


if __name__ == "__main__":
    main()
