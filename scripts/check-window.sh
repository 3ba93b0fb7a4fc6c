#!/usr/bin/env bash
# Starts the desktop program in a real window under Xvfb on a fresh storage folder, clicks the title
# scene's start button with a real X pointer, and checks the outcome: the window opened, the click reached
# the button (the game changes to the main scene), the program ended cleanly and its last frame shows
# a drawn screen.
set -euo pipefail
app=${1:?usage: check-window.sh path/to/mofu}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export MOFU_STORAGE_DIR="$out/storage"
source "$(dirname "$0")/window-leak-check.sh"

cat > "$out/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
"$APP" --frames 360 --screenshot "$OUT/frame.png" > "$OUT/app.log" 2>&1 &
pid=$!
win=""
for _ in $(seq 200); do  # up to 20 s on a loaded machine
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window appeared"; kill "$pid"; exit 1; }
# The title scene starts once the curtain has opened.
for _ in $(seq 200); do
  grep -q "setHouchiOn(false)" "$OUT/app.log" && break
  sleep 0.1
done
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
# The stage is letterboxed into the window: map the start button's stage point (320, 860).
read -r cx cy < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 640; if (h / 1120 < s) s = h / 1120
  printf "%d %d\n", (w - 640 * s) / 2 + 320 * s, (h - 1120 * s) / 2 + 860 * s }')
xdotool mousemove --window "$win" "$cx" "$cy" click 1
wait "$pid"
SESSION
APP="$app" OUT="$out" xvfb-run -a -s "-screen 0 800x1200x24" bash "$out/session.sh"

grep -q "次のシーン: MainScene" "$out/app.log" || { echo "the click did not reach the start button"; tail -n 20 "$out/app.log"; exit 1; }
size=$(identify -format '%wx%h' "$out/frame.png")
[ "$size" = "640x1120" ] || { echo "unexpected frame size $size"; exit 1; }
# Shapes and anti-aliased text give many colours; an empty or failed frame gives one or two.
colours=$(identify -format '%k' "$out/frame.png")
[ "$colours" -gt 20 ] || { echo "the frame shows almost nothing ($colours colours)"; exit 1; }
echo "window check passed: $size, $colours colours, the start button took a real click"
