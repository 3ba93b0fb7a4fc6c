#!/usr/bin/env bash
# Starts the desktop program under Xvfb with the device transfer popup open, clicks through to the
# receive panel and into the transfer code field with a real X pointer, types with the X keyboard, and
# checks that the typed code shows in the field of the last frame.
set -euo pipefail
app=${1:?usage: check-typing.sh path/to/mofu}
source "$(dirname "$0")/window-check.sh"

cat > "$out/session.sh" <<'SESSION'
"$APP" --transfer-popup --frames 360 --screenshot "$OUT/frame.png" > "$log" 2>&1 &
pid=$!
find_window || { kill "$pid"; exit 1; }
await "放置時チェックを OFF にしました。"
sleep 1
tap 320 700   # the top panel's receive button
sleep 0.5
tap 237 393   # the transfer code field
sleep 0.3
# The field takes 8 characters and no blanks: "AB12CDEF" shows.
xdotool type --delay 40 "AB12 CDEFGH"
wait "$pid"
SESSION
run_session APP="$app"

size=$(identify -format '%wx%h' "$out/frame.png")
[ "$size" = "640x1220" ] || { echo "unexpected frame size $size"; exit 1; }
# The inside of the field: white with the caret when empty, dark glyphs once typed into.
dark=$(convert "$out/frame.png" -crop 300x44+87+371 +repage -colorspace gray -threshold 50% -negate \
  -format '%[fx:round(mean*w*h)]' info:)
[ "$dark" -gt 600 ] || { echo "the typed code does not show in the field ($dark dark pixels)"; tail -n 20 "$out/app.log"; exit 1; }
echo "typing check passed: $dark dark pixels of typed text in the transfer code field"
