#!/usr/bin/env bash
# headless_player --data: a folder named relative to the working directory is played like an absolute one,
# and a folder whose textfile/ holds no master data ends the run with a message, not a crash.
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: check-headless-data.sh HEADLESS_PLAYER SOURCE_DIR" >&2; exit 2; }
player=$(realpath "$1") source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/given" "$work/empty/textfile"
cp -r "$source/textfile" "$work/given/"
cd "$work" || exit 1
fail=0
run() { timeout 60 "$player" --max-hours 0.02 --endless-towns 0 --csv towns.csv --areas areas.csv --soak soak.csv "$@"; }
run --data given >out.txt 2>&1; code=$?
if [ "$code" -ne 1 ] || ! grep -q "ending NOT reached after 0.02 h" out.txt; then
    echo "FAIL relative --data: exit $code"; cat out.txt; fail=1
fi
run --data empty >out.txt 2>err.txt; code=$?
if [ "$code" -ne 1 ] || [ "$(wc -l <err.txt)" -ne 1 ] || ! grep -q "did not start" err.txt; then
    echo "FAIL empty --data: exit $code"; cat err.txt; fail=1
fi
exit $fail
