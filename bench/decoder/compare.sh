#!/bin/bash
# Decoder figures side by side from one run: the library's decode + sound
# chain throughput against ffmpeg and mpg123 on the same 10-minute 128 kbps
# MP3, in interleaved rounds (the machine may be shared: medians, and each
# tool in every round so drifts hit all alike); then the library's own
# figures (CPU per minute at real time, open to first sound, command
# answers, control reactions) as medians of repeated runs.
#
#   bench/decoder/compare.sh BUILD_DIR [ROUNDS]    (ROUNDS defaults to 5)
set -euo pipefail

build=${1:?usage: compare.sh BUILD_DIR [ROUNDS]}
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/decoder_bench
[[ -x $bench ]] || { echo "no $bench: build the decoder_bench target first" >&2; exit 1; }

if ! command -v mpg123 >/dev/null; then
    sudo=$([[ $(id -u) -eq 0 ]] || echo sudo)
    $sudo apt-get update && $sudo apt-get install -y mpg123
fi

work=$(mktemp -d /tmp/decoder-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
file=$work/ten-minutes.mp3
"$here/make_media.sh" "$file"

# Wall, user and system seconds of one command, a line appended to $1.
timed() {
    local out=$1
    shift
    /usr/bin/time -f '%e %U %S' -a -o "$out" "$@" >/dev/null 2>&1
}

export SDL_AUDIODRIVER=dummy DECODER_BENCH_MP3=$file
for ((i = 1; i <= rounds; i++)); do
    echo "round $i of $rounds" >&2
    timed "$work/ffmpeg" ffmpeg -nostdin -loglevel error -i "$file" -f null -
    timed "$work/ffmpeg1" ffmpeg -nostdin -loglevel error -threads 1 -i "$file" -f null -
    timed "$work/mpg123" mpg123 -q -t "$file"
    "$bench" --benchmark_filter='^PlayThrough' --benchmark_format=json --benchmark_out="$work/library-$i.json" \
        --benchmark_out_format=json >/dev/null
done

python3 - "$work" "$rounds" <<'EOF'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
length = 600.0
rows = {}
for name, label in [("ffmpeg", "ffmpeg -i FILE -f null -"),
                    ("ffmpeg1", "ffmpeg -threads 1 -i FILE -f null -"),
                    ("mpg123", "mpg123 -t FILE")]:
    runs = [list(map(float, line.split())) for line in open(f"{work}/{name}")]
    rows[label] = (statistics.median(length / w for w, _, _ in runs),
                   statistics.median(length / (u + s) for _, u, s in runs))
for eq in (0, 1):
    wall, cpu = [], []
    for i in range(1, rounds + 1):
        for b in json.load(open(f"{work}/library-{i}.json"))["benchmarks"]:
            if b["name"].startswith(f"PlayThrough/eq:{eq}/"):
                wall.append(b["x_realtime"])
                cpu.append(b["cpu_x_realtime"])
    rows[f"library, equalizer {'on' if eq else 'off'}"] = (statistics.median(wall), statistics.median(cpu))
off, on = rows["library, equalizer off"], rows["library, equalizer on"]
print(f"10-minute MP3, 128 kbps, 44.1 kHz stereo; medians of {rounds} interleaved rounds")
print(f"{'':36} {'x real time':>17} {'library eq off / this':>22} {'library eq on / this':>22}")
print(f"{'':36} {'wall':>8} {'CPU':>8} {'wall':>11} {'CPU':>10} {'wall':>11} {'CPU':>10}")
for label, (wall, cpu) in rows.items():
    line = f"{label:36} {wall:8.0f} {cpu:8.0f}"
    if not label.startswith("library"):
        line += f" {off[0] / wall:11.2f} {off[1] / cpu:10.2f} {on[0] / wall:11.2f} {on[1] / cpu:10.2f}"
    print(line)
EOF

echo
echo "Library figures: medians of $rounds repetitions"
"$bench" --benchmark_filter='RealTimePlayback|FirstSound|CommandAnswer|ChainReaction' \
    --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true 2>&1 | grep -E '^-|^Benchmark|_median'
