#!/usr/bin/env bash
# `mofu --area` plays on a save of its own: a player's save in the storage folder is left byte for byte as
# it was, though the run leads into the area, saves and quits as closing the window does.
set -uo pipefail
app=${1:?usage: check-area-save.sh path/to/mofu}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export MOFU_STORAGE_DIR="$out/storage" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY=

# The player's save: a first start that stops after its first frames.
timeout 60 "$app" --frames 60 > "$out/player.log" 2>&1 || { echo "the first start failed"; tail -n 20 "$out/player.log"; exit 1; }
[ -s "$MOFU_STORAGE_DIR/mofuDB.db" ] || { echo "no player's save was written"; exit 1; }
sums() { (cd "$MOFU_STORAGE_DIR" && find . -path ./area-check -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(sums)

"$app" --area 1-2 > "$out/area.log" 2>&1 &
pid=$!
for _ in $(seq 200); do grep -q "次のシーン: TitleScene" "$out/area.log" && break; sleep 0.1; done
sleep 1                      # the title's frames set the area and save it
kill -TERM "$pid"            # as closing the window does: SDL turns it into a quit event
wait "$pid"
grep -qF "exitCallback() @ アプリ終了。" "$out/area.log" || { echo "the area run did not end through its quit"; tail -n 20 "$out/area.log"; exit 1; }

fail=0
[ "$(sums)" = "$before" ] || { echo "FAIL the player's save changed:"; diff <(echo "$before") <(sums); fail=1; }
area=$(python3 - "$MOFU_STORAGE_DIR/area-check/mofuDB.db" 2>&1 <<'PY'
import sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM etc_data_mofu"))
print(rows.get("tutoStat"), rows.get("selectFieldKey"), rows.get("selectAreaKey"))
PY
)
[ "$area" = "5 1 2" ] || { echo "FAIL the area's own save holds tutoStat, town, area: $area (want 5 1 2)"; fail=1; }
[ $fail -eq 0 ] && echo "area save check passed: the player's save untouched, the area's own save at town 1 area 2"
exit $fail
