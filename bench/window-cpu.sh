#!/usr/bin/env bash
# The window's cost, read from /proc, for each program given (run them side by side to compare:
# `bench/window-cpu.sh build/mofu other/mofu`):
#   - peak RSS at the title;
#   - on the main scene of a new game, past its opening story: CPU share of one core over 10 s, peak RSS;
#   - peak RSS with the boss-won popup open over the main scene (the program's --boss-won-popup).
# Beside them, the raw baseline: a plain SDL2 software window of the stage's size showing 24 empty frames a
# second (bench_plain_window, bench/baseline/PlainSdlWindow.cpp, built beside the program), what any window
# costs.
# Goals: CPU at most 8 % of a core on the main scene; peak RSS at most 100 MB anywhere.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: window-cpu.sh path/to/mofu [more programs]"; exit 2; }
one() {
  local app=$1 out
  out=$(mktemp -d)
  cat > "$out/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
source "$WINLIB"
start() {
  log="$OUT/app-$1.log"
  MOFU_STORAGE_DIR="$OUT/storage-$1" "$APP" ${2:-} > "$log" 2>&1 &
  pid=$!
  find_window
}
peak() { awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$pid/status"; }
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; }
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

start main
await "放置時チェックを OFF にしました。"; sleep 1
echo "title        peak RSS $(peak)"
tap 320 560; sleep 0.5
tap 320 820; await_count "放置時チェックを ON にしました。" 2; sleep 1
tap 540 140; await "tearDown() @ kaiwaBoxPop"; sleep 2
t0=$(ticks); sleep 10; t1=$(ticks)
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v p="$(peak)" \
  'BEGIN { printf "main scene   cpu %.1f %% of a core (goal <= 8 %%), peak RSS %s\n", (b - a) * 100 / hz / 10, p }'
stop

PLAIN="$(dirname "$APP")/bench_plain_window"
if [ -x "$PLAIN" ]; then
  "$PLAIN" 20 > /dev/null & pid=$!
  sleep 3; t0=$(ticks); sleep 10; t1=$(ticks)
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v p="$(peak)" \
    'BEGIN { printf "plain SDL2   cpu %.1f %% of a core, peak RSS %s (raw baseline)\n", (b - a) * 100 / hz / 10, p }'
  stop
fi

start boss --boss-won-popup
await "放置時チェックを OFF にしました。"; sleep 1
tap 320 560; sleep 0.5
tap 320 820; await_count "放置時チェックを ON にしました。" 2; sleep 5
echo "boss-won     peak RSS $(peak) (goal <= 100 MB anywhere)"
stop
SESSION
  echo "== $app"
  WINLIB="$(cd "$(dirname "$0")/../scripts" && pwd)/window-session.sh" APP="$app" OUT="$out" xvfb-run -a -s "-screen 0 800x1200x24" bash "$out/session.sh"
  rm -rf "$out"
}
for app in "$@"; do one "$app"; done
