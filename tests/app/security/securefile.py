#!/usr/bin/python3
"""A second, independent implementation of the secure file format, for the tests.

    securefile.py encrypt PASSWORD_HEX INPUT OUTPUT
    securefile.py decrypt PASSWORD_HEX INPUT OUTPUT

The password is given as the hex of its bytes. Exit status: 0 done, 3 not a secure file,
4 wrong password, 2 bad arguments.

Format: a 60-byte header (the signature "lumarest1055" with its zero byte in a 52-byte field of
zero bytes, the little-endian 32-bit integer 13, the little-endian 32-bit check value: the sum of
the password's bytes each taken as a signed 8-bit number), then every byte of the file enciphered
with PC1 under the 16-byte key made of the password and zero bytes. Each byte that passes is
XORed into all the key bytes after its keystream byte was taken.
"""
import struct
import sys

SIGNATURE = b"lumarest1055"
HEADER_SIZE = 60
MASK = 0xFFFF


def check_value(password):
    return sum(b - 256 if b >= 128 else b for b in password)


def make_header(password):
    field = SIGNATURE + b"\0" * (52 - len(SIGNATURE))
    return field + struct.pack("<ii", 13, check_value(password))


class Pc1:
    def __init__(self, password):
        self.key = bytearray(password) + bytearray(16 - len(password))
        self.words = [0] * 8
        self.s = 0
        self.x = 0

    def round(self, k):
        before = self.words[k]
        t = ((self.x + k) * 0x4E35 + before * 0x015A) & MASK
        self.x = (t + self.s) & MASK
        self.s = (before * 0x015A) & MASK
        self.words[k] = (before * 0x4E35 + 1) & MASK
        return self.words[k] ^ self.x

    def keystream(self):
        key = self.key
        self.words[0] = (key[0] << 8) | key[1]
        mixed = self.round(0)
        for k in range(1, 8):
            self.words[k] = self.words[k - 1] ^ ((key[2 * k] << 8) | key[2 * k + 1])
            mixed ^= self.round(k)
        return (mixed >> 8) ^ (mixed & 0xFF)

    def change_key(self, plain):
        for i in range(16):
            self.key[i] ^= plain

    def encrypt(self, data):
        out = bytearray(len(data))
        for i, plain in enumerate(data):
            z = self.keystream()
            self.change_key(plain)
            out[i] = plain ^ z
        return bytes(out)

    def decrypt(self, data):
        out = bytearray(len(data))
        for i, cipher in enumerate(data):
            plain = cipher ^ self.keystream()
            self.change_key(plain)
            out[i] = plain
        return bytes(out)


def is_secure_header(header):
    if len(header) < HEADER_SIZE:
        return False
    field = header[:52]
    end = field.find(b"\0")
    signature = field if end < 0 else field[:end]
    return signature == SIGNATURE and struct.unpack("<i", header[52:56])[0] == 13


def main(argv):
    if len(argv) != 5 or argv[1] not in ("encrypt", "decrypt"):
        sys.stderr.write(__doc__)
        return 2
    password = bytes.fromhex(argv[2])
    with open(argv[3], "rb") as f:
        data = f.read()
    if argv[1] == "encrypt":
        result = make_header(password) + Pc1(password).encrypt(data)
    else:
        if not is_secure_header(data):
            return 3
        if struct.unpack("<i", data[56:60])[0] != check_value(password):
            return 4
        result = Pc1(password).decrypt(data[HEADER_SIZE:])
    with open(argv[4], "wb") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
