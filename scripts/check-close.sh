#!/usr/bin/env bash
# Starts the desktop program in its window under Xvfb with a server host whose every name look-up takes
# 25 s (the late resolver is preloaded; it answers 127.0.0.1 and never asks a DNS server), and closes the
# window while the start-up requests are still looking up: the program must end at once, not after them.
set -euo pipefail
app=${1:?usage: check-close.sh path/to/mofu path/to/libmofu_late_resolver.so}
resolver=${2:?usage: check-close.sh path/to/mofu path/to/libmofu_late_resolver.so}
# Without the late resolver the name would go to the real DNS: refuse to run.
[ -f "$resolver" ] || { echo "no late resolver at $resolver"; exit 1; }
source "$(dirname "$0")/window-check.sh"

cat > "$out/session.sh" <<'SESSION'
LD_PRELOAD="$RESOLVER" MOFU_LATE_RESOLVER_MS=25000 MOFU_LATE_RESOLVER_LOG="$OUT/names.txt" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  MOFU_SERVER_HOST=late.mofu-lookup.net:9 "$APP" > "$log" 2>&1 &
pid=$!
find_window || { kill "$pid"; exit 1; }
await "放置時チェックを OFF にしました。"
for _ in $(seq 100); do [ -s "$OUT/names.txt" ] && break; sleep 0.1; done
start=$(date +%s%N)
kill -TERM "$pid"                # as closing the window does: SDL turns it into a quit event
wait "$pid"
echo $(( ($(date +%s%N) - start) / 1000000 )) > "$OUT/close_ms.txt"
SESSION
run_session APP="$app" RESOLVER="$resolver"

[ -s "$out/names.txt" ] || { echo "no name was looked up: nothing was in flight"; tail -n 20 "$out/app.log"; exit 1; }
grep -qF "exitCallback() @ アプリ終了。" "$out/app.log" || { echo "the program did not end through its quit"; tail -n 20 "$out/app.log"; exit 1; }
ms=$(cat "$out/close_ms.txt")
# The look-ups take 25 s; a close that waited for them takes that long.
[ "$ms" -lt 5000 ] || { echo "closing took $ms ms while look-ups were in flight"; exit 1; }
echo "close check passed: closed in $ms ms with look-ups of $(sort -u "$out/names.txt" | tr '\n' ' ')in flight"
