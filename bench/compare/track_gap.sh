#!/usr/bin/env bash
# The silence at a track change with continuous play, for the built player
# beside audacious (skinned interface) and mpv, in one run through one
# PulseAudio null sink: two 3 s tracks cut from one continuous 440 Hz sine
# (WAV, 192 kbps MP3, and a 44.1 kHz track followed by a 48 kHz one) are
# played in a row while the sink's monitor is recorded; the longest stretch
# under 1/50 of full scale within the tone is the hole (a sine's own zero
# crossing stays under it for less than a sample).
#
# Usage: bench/compare/track_gap.sh [BIN_DIR]   (default build/bin)
# Environment: RUNS (repetitions, default 3). Prints a Markdown table of
# the median hole in ms per player and pair.
set -u

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 1
runs=${RUNS:-3}
source "$here/session.sh"
trap session_cleanup EXIT
require_tools Xvfb xdotool pulseaudio pactl parecord ffmpeg python3 audacious mpv
start_session
w=$session_work

sine() { echo "aevalsrc=0.5*sin(2*PI*440*(t+$1))|0.5*sin(2*PI*440*(t+$1)):s=$2:d=$3"; }
ffmpeg -v error -nostdin -y -f lavfi -i "$(sine 0 44100 6)" -c:a pcm_s16le "$w/whole.wav" || fail ffmpeg
for ext in wav mp3; do
    codec=(-c:a pcm_s16le)
    [ $ext = mp3 ] && codec=(-c:a libmp3lame -b:a 192k)
    ffmpeg -v error -nostdin -y -i "$w/whole.wav" -af atrim=end_sample=132300 "${codec[@]}" "$w/$ext-a.$ext" &&
        ffmpeg -v error -nostdin -y -i "$w/whole.wav" -af atrim=start_sample=132300 "${codec[@]}" "$w/$ext-b.$ext" ||
        fail ffmpeg
done
ffmpeg -v error -nostdin -y -f lavfi -i "$(sine 0 44100 3)" -c:a pcm_s16le "$w/rate-a.wav" &&
    ffmpeg -v error -nostdin -y -f lavfi -i "$(sine 3 48000 3)" -c:a pcm_s16le "$w/rate-b.wav" || fail ffmpeg
first() { case $1 in mp3) echo "$w/mp3-a.mp3" ;; *) echo "$w/$1-a.wav" ;; esac; }
second() { case $1 in mp3) echo "$w/mp3-b.mp3" ;; *) echo "$w/$1-b.wav" ;; esac; }

for h in corvanel audacious mpv; do mkdir -p "$w/home-$h/.config"; done
prepare_audacious_home "$w/home-audacious"

# Plays one pair with one player for 8 s while the sink is recorded into $3.
play_pair() {
    local name=$1 pair=$2 out=$3 a b pid rec
    a=$(first "$pair") b=$(second "$pair")
    case $name in
    corvanel)
        make_program_dir "$bin_dir" "$w/prog" $'[Control]\r\nVol=100\r\nVolM=100\r\n[Equalizer]\r\nLide=1\r\n' ""
        printf '%s\r\n%s\r\n' "$a" "$b" > "$w/prog/Corvanel.pls"
        cmd=(env HOME="$w/home-corvanel" "$w/prog/corvanel") ;;
    audacious) cmd=(env HOME="$w/home-audacious" XDG_CONFIG_HOME="$w/home-audacious/.config" audacious "$a" "$b") ;;
    mpv) cmd=(env HOME="$w/home-mpv" mpv --no-config --ao=pulse --no-video --really-quiet "$a" "$b") ;;
    esac
    parecord -d bench_sink.monitor --latency-msec=20 --file-format=wav --rate=44100 --channels=2 \
        --format=s16le "$out" &
    rec=$!
    sleep 1
    "${cmd[@]}" > /dev/null 2>&1 &
    pid=$!
    sleep 8
    stop_process $pid
    sleep 0.5
    kill $rec 2> /dev/null
    wait $rec 2> /dev/null
}

# The longest hole (ms) within the first 5.9 s of tone of a recording.
hole_ms() {
    python3 - "$1" << 'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
start = data.find(b"data") + 8
n = (len(data) - start) // 4
left = struct.unpack_from("<%dh" % (2 * n), data, start)[0::2]
first = next((i for i, v in enumerate(left) if abs(v) > 0.05 * 32768), None)
if first is None:
    print("-")
    sys.exit()
quiet = longest = 0
for v in left[first:first + int(5.9 * 44100)]:
    quiet = quiet + 1 if abs(v) < 0.02 * 32768 else 0
    longest = max(longest, quiet)
print("%.2f" % (longest / 44.1))
PY
}

declare -A holes
for ((r = 0; r < runs; r++)); do
    for pair in wav mp3 rate; do
        for name in corvanel audacious mpv; do
            play_pair "$name" "$pair" "$w/rec.wav"
            holes[$name-$pair]+=" $(hole_ms "$w/rec.wav")"
        done
    done
done

echo "| Hole at the track change, ms (median of $runs) | WAV | MP3 192 kbps | 44.1 → 48 kHz |"
echo "|---|---|---|---|"
for name in corvanel audacious mpv; do
    row="| $name"
    for pair in wav mp3 rate; do
        # shellcheck disable=SC2086
        row+=" | $(median ${holes[$name-$pair]})"
    done
    echo "$row |"
done
