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
# Shapes and anti-aliased text give many colours; an empty or failed frame gives one or two.
colours=$(identify -format '%k' "$out/frame.png")
[ "$colours" -gt 20 ] || { echo "the frame shows almost nothing ($colours colours)"; exit 1; }
echo "window check passed: $size, $colours colours"
