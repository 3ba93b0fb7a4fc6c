#!/usr/bin/env bash
# Starts the desktop program in a real window under Xvfb on a fresh storage folder and plays it with a real
# X pointer: a tap skips the title animation, the title scene's start button leads to the main scene, the skip control ends the opening story, the
# settings button opens its popup and the popup's close button closes it. Checks that the window opened,
# each tap reached its control, the program ended cleanly and its last frame shows a drawn screen.
set -euo pipefail
app=${1:?usage: check-window.sh path/to/mofu}
source "$(dirname "$0")/window-check.sh"

cat > "$out/session.sh" <<'SESSION'
"$APP" --frames 900 --screenshot "$OUT/frame.png" > "$log" 2>&1 &
pid=$!
find_window || { kill "$pid"; exit 1; }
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
run_session APP="$app"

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
