#!/usr/bin/env bash
# The window's cost on the main scene of a new game: CPU share of one core over 10 s and peak RSS, read
# from /proc, for each program given (run them side by side: `bench/window-cpu.sh build/mofu other/mofu`).
# Goal: at most 8 % of a core.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: window-cpu.sh path/to/mofu [more programs]"; exit 2; }
one() {
  local app=$1 out
  out=$(mktemp -d)
  cat > "$out/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
MOFU_STORAGE_DIR="$OUT/storage" "$APP" > "$OUT/app.log" 2>&1 &
pid=$!
win=""
for _ in $(seq 200); do
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
await() { for _ in $(seq 300); do grep -qF "$1" "$OUT/app.log" && return 0; sleep 0.1; done; }
tap() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  read -r cx cy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 640; if (h / 1220 < s) s = h / 1220
    printf "%d %d\n", (w - 640 * s) / 2 + x * s, (h - 1220 * s) / 2 + y * s }')
  xdotool mousemove --window "$win" "$cx" "$cy" click 1
}
await_count() { for _ in $(seq 300); do [ "$(grep -cF "$1" "$OUT/app.log")" -ge "$2" ] && return 0; sleep 0.1; done; }
await "放置時チェックを OFF にしました。"; sleep 1
tap 320 560; sleep 0.5
tap 320 820; await_count "放置時チェックを ON にしました。" 2; sleep 1
tap 540 140; await "tearDown() @ kaiwaBoxPop"; sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); sleep 10; t1=$(ticks)
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { printf "cpu %.1f %% of a core\n", (b - a) * 100 / hz / 10 }'
grep VmHWM "/proc/$pid/status"
kill "$pid"; wait "$pid" 2>/dev/null || true
SESSION
  echo "== $app"
  APP="$app" OUT="$out" xvfb-run -a -s "-screen 0 800x1200x24" bash "$out/session.sh"
  rm -rf "$out"
}
for app in "$@"; do one "$app"; done
