#!/usr/bin/env python3
"""Builds the animation shown while a download runs (resources/animations/DOWNLOADINGFILE.gif): a
sheet of paper travelling from a globe to a folder, on white. The frames are drawn here and joined by
ImageMagick's convert. Run it again after changing a drawing."""
import math
import os
import subprocess
import tempfile

from make_pictures import RESOURCES, png_bytes

WIDTH, HEIGHT, FRAMES = 120, 40, 12

SEA, LAND, OUTLINE = (40, 90, 215), (40, 170, 60), (0, 0, 128)
FOLDER, FOLDER_DARK = (255, 230, 120), (215, 170, 40)
PAPER, INK, EDGE = (255, 255, 255), (128, 128, 128), (0, 0, 0)
WHITE = (255, 255, 255)


def globe(grid, cx, cy, r):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                # Two continents as bands that bend with the sphere.
                land = math.sin((x - cx) * 0.35 + math.cos((y - cy) * 0.3) * 1.5) > 0.35
                grid[y][x] = LAND if land else SEA
            if r - 0.5 < d <= r + 0.6:
                grid[y][x] = OUTLINE


def rectangle(grid, left, top, right, bottom, fill, edge):
    for y in range(max(top, 0), min(bottom + 1, HEIGHT)):
        for x in range(max(left, 0), min(right + 1, WIDTH)):
            border = x in (left, right) or y in (top, bottom)
            grid[y][x] = edge if border else fill


def folder(grid, left, top):
    rectangle(grid, left, top, left + 10, top + 4, FOLDER_DARK, EDGE)
    rectangle(grid, left, top + 3, left + 24, top + 20, FOLDER, EDGE)


def sheet(grid, left, top):
    rectangle(grid, left, top, left + 9, top + 12, PAPER, EDGE)
    for line in range(3, 11, 2):
        for x in range(left + 2, left + 8):
            grid[top + line][x] = INK


def frame(n):
    grid = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    globe(grid, 18, 20, 15)
    folder(grid, 92, 10)
    # The sheet rises off the globe, flies over and drops into the folder.
    t = n / (FRAMES - 1)
    left = int(30 + t * 56)
    top = int(14 - math.sin(t * math.pi) * 12)
    sheet(grid, left, top)
    return grid


def main():
    target = os.path.join(RESOURCES, 'animations', 'DOWNLOADINGFILE.gif')
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for n in range(FRAMES):
            name = os.path.join(folder, '%02d.png' % n)
            with open(name, 'wb') as f:
                f.write(png_bytes(frame(n)))
            names.append(name)
        subprocess.run(['convert', '-delay', '10', '-loop', '0'] + names + [target], check=True)


if __name__ == '__main__':
    main()
