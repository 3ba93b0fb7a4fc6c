# Helpers for the scripts that play the desktop window under Xvfb with a real X pointer (sourced by the
# session each of them runs). They use `pid` (the program), `win` (its window) and `log` (its log file).

# Waits for the program's window: up to 20 s on a loaded machine.
find_window() {
  win=""
  for _ in $(seq 200); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  echo "no window appeared"
  return 1
}
# Waits for a log line (a fixed text).
await() {
  for _ in $(seq 300); do grep -qF "$1" "$log" && return 0; sleep 0.1; done
  echo "no log line: $1"
}
# Waits for a log line (a fixed text) to appear n times.
await_count() {
  for _ in $(seq 300); do [ "$(grep -cF "$1" "$log")" -ge "$2" ] && return 0; sleep 0.1; done
  echo "no log line $2 times: $1"
}
# A click on the stage point (x, y): the stage with the banner's band under it is letterboxed into the window.
tap() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  read -r cx cy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 640; if (h / 1220 < s) s = h / 1220
    printf "%d %d\n", (w - 640 * s) / 2 + x * s, (h - 1220 * s) / 2 + y * s }')
  xdotool mousemove --window "$win" "$cx" "$cy" click 1
}
# Taps (x, y) until a log line shows, as a player taps again a control that was not live yet; a loaded
# machine can take longer to open a screen than the first tap waits.
tap_until() {
  for _ in 1 2 3 4 5; do
    tap "$1" "$2"
    for _ in $(seq 40); do grep -qF "$3" "$log" && return 0; sleep 0.1; done
  done
  echo "no log line: $3"
}
