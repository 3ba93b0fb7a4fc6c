#!/usr/bin/env bash
# Each program given prints its options for --help and exits 0, and refuses an unknown option, an option
# whose value is missing at the end of the line and each value its option does not take, with one line on
# stderr and exit status 2, before it opens anything.
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: check-command-line.sh PROGRAM..." >&2; exit 2; }
# Should a program start its work after all, it does so out of sight and on a storage folder of its own.
storage=$(mktemp -d)
trap 'rm -rf "$storage"' EXIT
export MOFU_STORAGE_DIR="$storage" SDL_VIDEODRIVER=dummy DISPLAY=
# Values refused, by program: each case one command line (options and values split at blanks).
declare -A refused=(
    [mofu]="--frames abc;--frames -5;--frames 0;--area x;--area 99-1;--area 1-41;--area 0-3;--screenshot;--area"
    [headless_player]="--seed abc;--seed -1;--max-hours x;--taps 0;--session-min -2;--endless-towns 1.5;--csv;--data"
    [power_loss]="--cases abc;--cases 0;--cases"
)
fail=0
# The command line must be refused in one line on stderr, with exit status 2, naming what it refuses.
expect_refused() {
    local name=$1 mention=$2; shift 2
    local err code
    err=$(timeout 20 "$@" 2>&1 >/dev/null); code=$?
    if [ "$code" -ne 2 ] || [ "$(wc -l <<<"$err")" -ne 1 ] || ! grep -q -- "$mention" <<<"$err"; then
        echo "FAIL $name ${*:2}: exit $code, stderr:"; echo "$err"; fail=1
    fi
}
for app in "$@"; do
    name=$(basename "$app")
    # A program that starts its work instead of answering is cut off after 20 s.
    help=$(timeout 20 "$app" --help 2>/dev/null); code=$?
    if [ "$code" -ne 0 ] || ! grep -q -- '--help' <<<"$help" || [ "$(grep -c -- '^  --' <<<"$help")" -lt 2 ]; then
        echo "FAIL $name --help: exit $code, output:"; echo "$help"; fail=1
    fi
    expect_refused "$name" --no-such-option "$app" --no-such-option
    IFS=';' read -ra cases <<<"${refused[$name]:-}"
    for c in "${cases[@]}"; do
        read -ra args <<<"$c"
        expect_refused "$name" "${args[0]}" "$app" "${args[@]}"
    done
done
exit $fail
