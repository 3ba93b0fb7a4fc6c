#!/usr/bin/env bash
# The window's cost, read from /proc, for each program given (run them side by side to compare:
# `bench/window-cpu.sh build/mofu other/mofu`). CPU is the share of one core over 10 s on each screen a
# player sees for long:
#   - title:     the title's loop (the earth turning), from 4 s after it shows;
#   - tutorial:  the main scene of a new game, where the tutorial has stopped the field for its dialogue;
#   - cage:      past the tutorial, town 1 area 2 (the egg cage, its alert border pulsing), field moving;
#   - last boss: past the tutorial, town 10 area 80 (a last boss, its alert border pulsing);
#   - boss won:  the boss-won popup (the program's --boss-won-popup) over the cage's moving field;
# and beside them the raw baseline, a plain SDL2 software window of the stage's size showing 24 empty frames
# a second (bench_plain_window, bench/baseline/PlainSdlWindow.cpp, built beside the program), what any window
# costs. Each is measured in ROUNDS rounds (default 3) and given as the median, with each round's figure and
# the machine's load average (1 min) when it was taken: a shared machine's load weighs on every figure.
# Peak RSS is the largest seen on that screen.
# Goals: the title at most 3 % of a core, each main-scene screen at most 8 %; peak RSS at most 100 MB anywhere.
# XVFB_SERVER_NUM picks the Xvfb display (default: any free one).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: window-cpu.sh path/to/mofu [more programs]"; exit 2; }
rounds=${ROUNDS:-3}
one() {
  local app=$1 out
  out=$(mktemp -d)
  cat > "$out/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
source "$WINLIB"
# A step that fails ends the round; say which, with the end of the program's log.
trap 'echo "stopped at: $BASH_COMMAND"; tail -n 3 "${log:-/dev/null}"' ERR
start() {
  log="$OUT/app-$1.log"
  rm -rf "$OUT/storage-$1"
  MOFU_STORAGE_DIR="$OUT/storage-$1" "$APP" ${2:-} > "$log" 2>&1 &
  pid=$!
  find_window
}
peak() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; }
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# One line per screen: name, % of a core over 10 s, load average, peak RSS in MB.
measure() {
  local t0 t1
  t0=$(ticks); sleep 10; t1=$(ticks)
  awk -v n="$1" -v a="$t0" -v b="$t1" -v hz="$hz" -v p="$(peak)" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%s|%.1f|%s|%s\n", n, (b - a) * 100 / hz / 10, l, p }'
}
# From the title into the first main scene: the title's two notices, then its start button.
into_main() {
  await "放置時チェックを OFF にしました。"; sleep 1
  tap 320 560; sleep 0.5
  tap 320 820; await_count "放置時チェックを ON にしました。" 2
}

start title
await "放置時チェックを OFF にしました。"; sleep 4
measure title
stop

start tutorial
into_main; sleep 1
tap 540 140; await "tearDown() @ kaiwaBoxPop"; sleep 2
measure tutorial
stop

start cage "--area 1-2"
into_main; sleep 5
measure cage
stop

start boss "--area 10-80"
into_main; sleep 5
measure "last boss"
stop

start won "--area 1-2 --boss-won-popup"
into_main; sleep 5
measure "boss won"
stop

PLAIN="$(dirname "$APP")/bench_plain_window"
if [ -x "$PLAIN" ]; then
  "$PLAIN" 20 > /dev/null & pid=$!
  sleep 3
  measure "plain SDL2"
  stop
fi
SESSION
  echo "== $app ($rounds rounds)"
  local lib xvfb=(-a)
  lib="$(cd "$(dirname "$0")/../scripts" && pwd)/window-session.sh"
  [ -n "${XVFB_SERVER_NUM:-}" ] && xvfb=(-n "$XVFB_SERVER_NUM")
  for r in $(seq "$rounds"); do
    # A display given by number is free again only once the last round's server has gone.
    for _ in $(seq 100); do [ -n "${XVFB_SERVER_NUM:-}" ] && [ -e "/tmp/.X${XVFB_SERVER_NUM}-lock" ] || break; sleep 0.1; done
    if ! WINLIB="$lib" APP="$app" OUT="$out" xvfb-run "${xvfb[@]}" -s "-screen 0 800x1200x24" \
        bash "$out/session.sh" > "$out/round" 2>&1; then
      echo "round $r ended early; its screens after the last figure are missing:"
      grep -v '|' "$out/round" | tail -n 6 | sed 's/^/  /'
    fi
    grep '|' "$out/round" >> "$out/figures" || true
  done
  awk -F'|' '
    { n = $1; if (!(n in count)) order[++names] = n
      cpu[n, ++count[n]] = $2; load[n] = load[n] " " $3; rounds[n] = rounds[n] " " $2
      if ($4 + 0 > peak[n] + 0) peak[n] = $4 }
    END {
      for (i = 1; i <= names; ++i) {
        n = order[i]; k = count[n]
        for (a = 1; a <= k; ++a) v[a] = cpu[n, a]
        for (a = 1; a <= k; ++a) for (b = a + 1; b <= k; ++b) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
        med = k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
        goal = n == "title" ? " (goal <= 3 %)" : n == "plain SDL2" ? " (raw baseline)" : n == "tutorial" ? "" : " (goal <= 8 %)"
        printf "%-11s cpu %5.1f %% of a core%s; rounds:%s; load:%s; peak RSS %s MB\n", n, med, goal, rounds[n], load[n], peak[n]
      }
    }' "$out/figures"
  rm -rf "$out"
}
for app in "$@"; do one "$app"; done
