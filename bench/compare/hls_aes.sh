#!/usr/bin/env bash
# HLS encrypted with AES-128, for the built player beside mpv, in one run
# through one PulseAudio null sink: a 20 s 660 Hz tone cut by the ffmpeg
# tool into 2 s AAC segments, served on 127.0.0.1 by python3's http.server
# with its key, in three forms: plain; encrypted by ffmpeg
# (-hls_key_info_file, the IV in the key tag); and encrypted segment by
# segment by the openssl tool with each segment's sequence number as its
# IV, the tag saying none. Each player plays each list while the sink's
# monitor is recorded. First sound is from the start of the player to the
# first sample above -40 dBFS at the sink; sounding time counts every tenth
# of a second whose level is above 1/50 of full scale; the longest silence
# is measured between the first and the last sound; the pitch is from the
# zero crossings of the middle 10 s.
#
# Usage: bench/compare/hls_aes.sh [BIN_DIR]   (default build/bin)
# RUNS (default 3) plays of each list by each player; prints a Markdown
# table with the median first sound and the last run's sound.
set -u

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 1
source "$here/session.sh"
trap 'stop_process $server; session_cleanup' EXIT
require_tools Xvfb xdotool pulseaudio pactl parecord parec ffmpeg openssl python3 mpv
start_session
w=$session_work

tone="aevalsrc=0.5*sin(2*PI*660*t)|0.5*sin(2*PI*660*t):s=44100:d=20"
hls=(-c:a aac -b:a 128k -f hls -hls_time 2 -hls_list_size 0)
mkdir -p "$w/www/plain" "$w/www/tag" "$w/www/sequence"
head -c 16 /dev/urandom > "$w/www/stream.key"
key_hex=$(od -An -tx1 -v "$w/www/stream.key" | tr -d ' \n')
ffmpeg -v error -nostdin -y -f lavfi -i "$tone" "${hls[@]}" -hls_segment_filename "$w/www/plain/part%d.ts" \
    "$w/www/plain/index.m3u8" || fail ffmpeg
printf '../stream.key\n%s\n%s\n' "$w/www/stream.key" "$(head -c 16 /dev/urandom | od -An -tx1 -v | tr -d ' \n')" \
    > "$w/key_info"
ffmpeg -v error -nostdin -y -f lavfi -i "$tone" "${hls[@]}" -hls_key_info_file "$w/key_info" \
    -hls_segment_filename "$w/www/tag/part%d.ts" "$w/www/tag/index.m3u8" || fail ffmpeg
ffmpeg -v error -nostdin -y -f lavfi -i "$tone" "${hls[@]}" -start_number 41 \
    -hls_segment_filename "$w/www/sequence/plain%d.ts" "$w/www/sequence/plain.m3u8" || fail ffmpeg
for f in "$w/www/sequence"/plain*.ts; do
    n=${f##*/plain}
    n=${n%.ts}
    openssl enc -aes-128-cbc -K "$key_hex" -iv "$(printf '%032x' "$n")" -in "$f" -out "$w/www/sequence/part$n.ts" ||
        fail openssl
done
sed -e 's/^plain/part/' -e 's|^#EXT-X-MEDIA-SEQUENCE:41$|&\n#EXT-X-KEY:METHOD=AES-128,URI="../stream.key"|' \
    "$w/www/sequence/plain.m3u8" > "$w/www/sequence/index.m3u8"
grep -q '^#EXT-X-KEY:METHOD=AES-128,URI="../stream.key"$' "$w/www/sequence/index.m3u8" || fail "no key tag"
grep -q 'IV=0x' "$w/www/tag/index.m3u8" || fail "ffmpeg wrote no IV"

port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$w/www" > /dev/null 2>&1 &
server=$!
server_up() { python3 -c "import urllib.request; urllib.request.urlopen('$1')" 2> /dev/null; }
wait_until 10 server_up "http://127.0.0.1:$port/plain/index.m3u8" || fail "the HTTP server did not start"
mkdir -p "$w/home-corvanel/.config" "$w/home-mpv"
make_program_dir "$bin_dir" "$w/prog" $'[Control]\r\nVol=100\r\nVolM=100\r\n[Equalizer]\r\nLide=1\r\n' ""

# Plays one list with one player for 24 s while the sink is recorded into
# $3; prints the start to the first sound in ms.
play_list() {
    local name=$1 url=$2 out=$3 pid rec detector t0 at cmd
    case $name in
    corvanel) cmd=(env HOME="$w/home-corvanel" "$w/prog/corvanel" "$url") ;;
    mpv) cmd=(env HOME="$w/home-mpv" mpv --no-config --ao=pulse --no-video --really-quiet "$url") ;;
    esac
    parecord -d bench_sink.monitor --latency-msec=20 --file-format=wav --rate=44100 --channels=2 \
        --format=s16le "$out" &
    rec=$!
    first_sound_at > "$w/first_sound" &
    detector=$!
    sleep 1
    t0=$(now_ms)
    "${cmd[@]}" > /dev/null 2>&1 &
    pid=$!
    sleep 24
    stop_process $pid
    sleep 0.5
    kill $rec 2> /dev/null
    wait $rec 2> /dev/null
    wait $detector 2> /dev/null
    at=$(cat "$w/first_sound")
    if [ -n "$at" ]; then echo $((at - t0)); else echo -; fi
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
    print("0 | - | -")
    sys.exit()
first = loud.index(True)
last = len(loud) - 1 - loud[::-1].index(True)
silence = longest = 0
for v in loud[first:last + 1]:
    silence = 0 if v else silence + 1
    longest = max(longest, silence)
middle = left[(first + 50) * step:(first + 150) * step]
crossings = sum(1 for a, b in zip(middle, middle[1:]) if a < 0 <= b)
pitch = crossings / (len(middle) / 44100) if middle else 0
print("%.1f | %.1f | %.0f" % (sum(loud) / 10, longest / 10, pitch))
PY
}

echo "| HLS, 20 s of 660 Hz | player | Start to first sound, ms | Sound, s | Longest silence, s | Pitch, Hz |"
echo "|---|---|---|---|---|---|"
for list in plain tag sequence; do
    case $list in
    plain) label="plain" ;;
    tag) label="AES-128, IV in the tag (ffmpeg)" ;;
    sequence) label="AES-128, IV from the sequence number (openssl)" ;;
    esac
    for name in corvanel mpv; do
        times=()
        for ((r = 0; r < ${RUNS:-3}; r++)); do
            ms=$(play_list "$name" "http://127.0.0.1:$port/$list/index.m3u8" "$w/rec-$name-$list.wav")
            [ "$ms" != - ] && times+=("$ms")
        done
        first=-
        [ ${#times[@]} -gt 0 ] && first=$(median "${times[@]}")
        echo "| $label | $name | $first | $(measure "$w/rec-$name-$list.wav") |"
    done
done
