#!/usr/bin/env bash
# Each program given prints its options for --help and exits 0, and refuses an unknown option with one
# line on stderr and exit status 2, before it opens anything.
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: check-command-line.sh PROGRAM..." >&2; exit 2; }
# Should a program start its work after all, it does so out of sight and on a storage folder of its own.
storage=$(mktemp -d)
trap 'rm -rf "$storage"' EXIT
export MOFU_STORAGE_DIR="$storage" SDL_VIDEODRIVER=dummy DISPLAY=
fail=0
for app in "$@"; do
    name=$(basename "$app")
    # A program that starts its work instead of answering is cut off after 20 s.
    help=$(timeout 20 "$app" --help 2>/dev/null); code=$?
    if [ "$code" -ne 0 ] || ! grep -q -- '--help' <<<"$help" || [ "$(grep -c -- '^  --' <<<"$help")" -lt 3 ]; then
        echo "FAIL $name --help: exit $code, output:"; echo "$help"; fail=1
    fi
    err=$(timeout 20 "$app" --no-such-option 2>&1 >/dev/null); code=$?
    if [ "$code" -ne 2 ] || [ "$(wc -l <<<"$err")" -ne 1 ] || ! grep -q -- '--no-such-option' <<<"$err"; then
        echo "FAIL $name --no-such-option: exit $code, stderr:"; echo "$err"; fail=1
    fi
done
exit $fail
