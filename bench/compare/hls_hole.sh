#!/usr/bin/env bash
# HLS with one missing segment, for the built player beside mpv, in one run
# through one PulseAudio null sink: a 30 s 660 Hz tone cut by the ffmpeg
# tool into 2 s AAC segments is served on 127.0.0.1 by python3's http.server
# with the sixth segment deleted (it answers 404), and each player plays the
# list while the sink's monitor is recorded. Sounding time counts every
# tenth of a second whose level is above 1/50 of full scale; the longest
# silence is measured between the first and the last sound.
#
# Usage: bench/compare/hls_hole.sh [BIN_DIR]   (default build/bin)
# Prints a Markdown table: seconds of sound out of 30, the longest silence
# within the tone, and whether the tone sounds in the last 10 s of the list.
set -u

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 1
source "$here/session.sh"
trap 'stop_process $server; session_cleanup' EXIT
require_tools Xvfb xdotool pulseaudio pactl parecord ffmpeg python3 mpv
start_session
w=$session_work

mkdir -p "$w/hls"
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=0.5*sin(2*PI*660*t)|0.5*sin(2*PI*660*t):s=44100:d=30" \
    -c:a aac -b:a 128k -f hls -hls_time 2 -hls_list_size 0 -hls_segment_filename "$w/hls/part%d.ts" \
    "$w/hls/index.m3u8" || fail ffmpeg
rm -f "$w/hls/part5.ts"
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$w/hls" > /dev/null 2>&1 &
server=$!
url="http://127.0.0.1:$port/index.m3u8"
mkdir -p "$w/home-corvanel/.config" "$w/home-mpv"

# Plays the list with one player for 36 s while the sink is recorded into $2.
play_list() {
    local name=$1 out=$2 pid rec cmd
    case $name in
    corvanel)
        make_program_dir "$bin_dir" "$w/prog" $'[Control]\r\nVol=100\r\nVolM=100\r\n[Equalizer]\r\nLide=1\r\n' ""
        cmd=(env HOME="$w/home-corvanel" "$w/prog/corvanel" "$url") ;;
    mpv) cmd=(env HOME="$w/home-mpv" mpv --no-config --ao=pulse --no-video --really-quiet "$url") ;;
    esac
    parecord -d bench_sink.monitor --latency-msec=20 --file-format=wav --rate=44100 --channels=2 \
        --format=s16le "$out" &
    rec=$!
    sleep 1
    "${cmd[@]}" > /dev/null 2>&1 &
    pid=$!
    sleep 36
    stop_process $pid
    sleep 0.5
    kill $rec 2> /dev/null
    wait $rec 2> /dev/null
}

measure() {
    python3 - "$1" << 'PY'
import math, struct, sys
data = open(sys.argv[1], "rb").read()
start = data.find(b"data") + 8
n = (len(data) - start) // 4
left = struct.unpack_from("<%dh" % (2 * n), data, start)[0::2]
step = 4410
loud = [math.sqrt(sum(v * v for v in left[i:i + step]) / step) > 0.02 * 32768
        for i in range(0, len(left) - step, step)]
if not any(loud):
    print("0 | - | no")
    sys.exit()
first = loud.index(True)
last = len(loud) - 1 - loud[::-1].index(True)
silence = longest = 0
for v in loud[first:last + 1]:
    silence = 0 if v else silence + 1
    longest = max(longest, silence)
tail = any(loud[max(first + 200, 0):first + 300])
print("%.1f | %.1f | %s" % (sum(loud) / 10, longest / 10, "yes" if tail else "no"))
PY
}

echo "| HLS, 30 s, one 404 segment of 2 s | Sound, s | Longest silence, s | Tone in the last 10 s |"
echo "|---|---|---|---|"
for name in corvanel mpv; do
    play_list "$name" "$w/rec-$name.wav"
    echo "| $name | $(measure "$w/rec-$name.wav") |"
done
