#!/usr/bin/env bash
# Starts the desktop program in a real window under Xvfb for a few seconds and checks its last frame:
# the window opened, the program ended cleanly and the stage shows something besides its background.
set -euo pipefail
app=${1:?usage: check-window.sh path/to/mofu}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
xvfb-run -a -s "-screen 0 800x1200x24" "$app" --frames 48 --screenshot "$out/frame.png"
size=$(identify -format '%wx%h' "$out/frame.png")
[ "$size" = "640x1120" ] || { echo "unexpected frame size $size"; exit 1; }
# The title band must hold light (text) pixels.
bright=$(convert "$out/frame.png" -crop 640x120+0+180 -threshold 50% -format '%[fx:mean]' info:)
awk -v b="$bright" 'BEGIN { exit !(b > 0.005) }' || { echo "no text drawn in the title band ($bright)"; exit 1; }
echo "window check passed: $size, title band ink $bright"
