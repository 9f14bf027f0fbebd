#!/usr/bin/env bash
# Builds the pictures of the tool dialogs (resources/toolpictures/*.png) with ImageMagick and the
# DejaVu fonts (Debian: imagemagick, fonts-dejavu-core): the about box's logo and picture link,
# the file information's default icon and the file types dialog's picture. Run it again after
# changing a drawing.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/toolpictures"
mkdir -p "$out"
sans=DejaVu-Sans
bold=DejaVu-Sans-Bold

# The product logo, white on the about box's steel-blue band (200 x 75, transparent).
convert -size 200x75 xc:none \
  -fill 'rgba(0,0,0,0.35)' -font "$bold" -pointsize 34 -annotate +14+43 'Lumarest' \
  -fill white -annotate +12+41 'Lumarest' \
  -font "$sans" -pointsize 11 -annotate +14+60 'NOTEPAD  PROFESSIONAL' \
  "PNG32:$out/logo.png"

# The picture link: a badge of the toolkit the program is built with (80 x 30).
convert -size 80x30 xc:none -fill '#41cd52' -stroke '#2b8a36' -draw 'roundrectangle 0,0 79,29 6,6' \
  -stroke none -fill white -font "$sans" -pointsize 9 -annotate +8+12 'Built with' \
  -font "$bold" -pointsize 13 -annotate +52+23 'Qt' \
  "PNG32:$out/picture.png"

# A document: the file information's icon until the desktop gives one (32 x 32).
convert -size 32x32 xc:none -fill white -stroke '#505050' \
  -draw 'polygon 6,2 20,2 26,8 26,29 6,29' -fill '#d8d8d8' -draw 'polygon 20,2 20,8 26,8' \
  -stroke '#3d7ca3' -draw 'line 10,13 22,13' -draw 'line 10,17 22,17' -draw 'line 10,21 22,21' \
  -draw 'line 10,25 18,25' \
  "PNG32:$out/document.png"

# File types: a document with the link arrow of a shortcut (24 x 24).
convert -size 24x24 xc:none -fill white -stroke '#505050' \
  -draw 'polygon 4,1 15,1 20,6 20,22 4,22' \
  -fill white -stroke '#3d7ca3' -draw 'rectangle 1,13 11,23' \
  -stroke '#3d7ca3' -strokewidth 2 -draw 'line 3,21 9,15' -draw 'line 5,15 9,15' -draw 'line 9,15 9,19' \
  "PNG32:$out/filetypes.png"
