#!/usr/bin/env bash
# Starts the desktop program in a real window under Xvfb on a fresh storage folder and plays it with a real
# X pointer: a tap skips the title animation, the title scene's start button leads to the main scene, the skip control ends the opening story, the
# settings button opens its popup and the popup's close button closes it. Checks that the window opened,
# each tap reached its control, the program ended cleanly and its last frame shows a drawn screen.
set -euo pipefail
app=${1:?usage: check-window.sh path/to/mofu}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export MOFU_STORAGE_DIR="$out/storage"
source "$(dirname "$0")/window-leak-check.sh"

cat > "$out/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
"$APP" --frames 900 --screenshot "$OUT/frame.png" > "$OUT/app.log" 2>&1 &
pid=$!
win=""
for _ in $(seq 200); do  # up to 20 s on a loaded machine
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window appeared"; kill "$pid"; exit 1; }
# Waits for a log line (a fixed text).
await() {
  for _ in $(seq 200); do
    grep -qF "$1" "$OUT/app.log" && return 0
    sleep 0.1
  done
  echo "no log line: $1"
}
# Waits for a log line (a fixed text) to appear n times.
await_count() {
  for _ in $(seq 200); do
    [ "$(grep -cF "$1" "$OUT/app.log")" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "no log line $2 times: $1"
}
# Taps (x, y) until a log line shows, as a player taps again a control that was not live yet; a loaded
# machine can take longer to open a screen than the first tap waits.
tap_until() {
  for _ in 1 2 3 4 5; do
    tap "$1" "$2"
    for _ in $(seq 40); do grep -qF "$3" "$OUT/app.log" && return 0; sleep 0.1; done
  done
  echo "no log line: $3"
}
# The stage with the banner's band under it is letterboxed into the window: a click on the stage point (x, y).
tap() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  read -r cx cy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 640; if (h / 1220 < s) s = h / 1220
    printf "%d %d\n", (w - 640 * s) / 2 + x * s, (h - 1220 * s) / 2 + y * s }')
  xdotool mousemove --window "$win" "$cx" "$cy" click 1
}
# The title scene starts once the curtain has opened.
await "放置時チェックを OFF にしました。"
sleep 1
tap 320 560                     # skips the title animation
sleep 0.5
tap 320 820                     # start
await_count "放置時チェックを ON にしました。" 2  # the main scene switched the idle check on
sleep 1
tap_until 540 140 "tearDown() @ kaiwaBoxPop"   # the opening story's skip control
sleep 0.5
tap_until 584 60 "openPop() @ menuPop"          # settings
sleep 1
tap_until 560 280 "tearDown() @ menuPop"        # its close button
wait "$pid"
SESSION
APP="$app" OUT="$out" xvfb-run -a -s "-screen 0 800x1200x24" bash "$out/session.sh"

grep -q "次のシーン: MainScene" "$out/app.log" || { echo "the click did not reach the start button"; tail -n 20 "$out/app.log"; exit 1; }
for line in "tearDown() @ kaiwaBoxPop" "openPop() @ menuPop" "tearDown() @ menuPop"; do
  grep -qF "$line" "$out/app.log" || { echo "missing: $line"; tail -n 20 "$out/app.log"; exit 1; }
done
size=$(identify -format '%wx%h' "$out/frame.png")
[ "$size" = "640x1220" ] || { echo "unexpected frame size $size"; exit 1; }
# Shapes and anti-aliased text give many colours; an empty or failed frame gives one or two.
colours=$(identify -format '%k' "$out/frame.png")
[ "$colours" -gt 20 ] || { echo "the frame shows almost nothing ($colours colours)"; exit 1; }
echo "window check passed: $size, $colours colours; start, story, settings and close took real clicks"
