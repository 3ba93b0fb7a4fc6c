#!/usr/bin/env bash
# Start to the first drawn scene: starts the window under Xvfb N times (default 10) and reads when the
# first frame of the stage was presented, in ms since the process started (the loop's log line), beside
# the black window of the same program and the black window of a plain SDL2 program
# (bench_plain_window). The first run of each program starts on a fresh storage folder, the others on
# the one it left (a second launch). A frame-1 screenshot shows that the first stage frame is the title.
# Goal: the title at most 250 ms after start.
#   bench/boot-to-title.sh build/mofu build/bench_plain_window [runs]
set -euo pipefail
app=${1:?usage: boot-to-title.sh path/to/mofu path/to/bench_plain_window [runs]}
plain=${2:?usage: boot-to-title.sh path/to/mofu path/to/bench_plain_window [runs]}
runs=${3:-10}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cat > "$out/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
# One warm-up of each, so that the first measured run does not pay for the files cold.
"$PLAIN" > /dev/null 2>&1 || true
MOFU_STORAGE_DIR="$OUT/warm" "$APP" --frames 1 > /dev/null 2>&1 || true
for i in $(seq "$RUNS"); do
  "$PLAIN" >> "$OUT/plain.log" 2>&1
  MOFU_STORAGE_DIR="$OUT/storage" "$APP" --frames 2 > "$OUT/app$i.log" 2>&1
done
MOFU_STORAGE_DIR="$OUT/shot" "$APP" --frames 1 --screenshot "$OUT/first.png" > /dev/null 2>&1
SESSION
APP="$app" PLAIN="$plain" RUNS="$runs" OUT="$out" xvfb-run -a -s "-screen 0 800x1200x24" bash "$out/session.sh"

ms() { sed -n "s/.*$1: 起動から \([0-9-]*\) ms.*/\1/p" "$2" | head -n 1; }
for i in $(seq "$runs"); do
  ms "最初の画面" "$out/app$i.log" >> "$out/black"
  ms "最初のシーンの画面" "$out/app$i.log" >> "$out/title"
done
sed -n 's/black window: \([0-9-]*\) ms.*/\1/p' "$out/plain.log" > "$out/plain"

python3 - "$out" "$runs" <<'PY'
import statistics, struct, sys, zlib
out, runs = sys.argv[1], int(sys.argv[2])
def read(name):
    return [int(x) for x in open(f"{out}/{name}").read().split()]
plain, black, title = read("plain"), read("black"), read("title")
if len(title) != runs:
    sys.exit(f"only {len(title)} of {runs} runs drew a scene")
med = statistics.median
print(f"{'runs':<34} {runs}")
print(f"{'plain SDL2 black window, median':<34} {med(plain):6.0f} ms")
print(f"{'game black window, median':<34} {med(black):6.0f} ms")
print(f"{'game first title frame, fresh':<34} {title[0]:6.0f} ms")
print(f"{'game first title frame, median':<34} {med(title):6.0f} ms  (goal <= 250 ms)")
print(f"{'title ÷ plain black window':<34} {med(title) / max(1, med(plain)):6.2f}")

# The frame-1 picture: decoded without a library, it must hold more than black.
data = open(f"{out}/first.png", "rb").read()
pos, idat, w = 8, b"", 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        w, h, depth, colour = struct.unpack(">IIBB", body[:10])
        bpp = {2: 3, 6: 4}[colour]
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
raw, stride, prev, lit = zlib.decompress(idat), w * bpp, None, 0
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x] if prev else 0
        c = prev[x - bpp] if prev and x >= bpp else 0
        p = a + b - c
        pr = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
        line[x] = (line[x] + [0, a, b, (a + b) // 2, pr][f]) & 0xFF
    lit += sum(1 for x in range(0, stride, bpp) if line[x] or line[x + 1] or line[x + 2])
    prev = line
print(f"{'frame 1 pixels not black':<34} {100 * lit / (w * h):6.1f} %")
if lit == 0:
    sys.exit("the first frame is black")
PY
