# Sourced by the window checks: a fresh folder ($out, removed on exit) with the program's own storage in
# it, the leak check's settings, and run_session, which plays the check's $out/session.sh under Xvfb with
# the session helpers loaded and $log set to $OUT/app.log.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export MOFU_STORAGE_DIR="$out/storage"
window_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$window_scripts/window-leak-check.sh"

# run_session VAR=value ...: the variables reach the session beside OUT.
run_session() {
  env WINLIB="$window_scripts/window-session.sh" OUT="$out" "$@" xvfb-run -a -s "-screen 0 800x1200x24" \
    bash -c 'set -euo pipefail; source "$WINLIB"; log="$OUT/app.log"; source "$OUT/session.sh"'
}
