#!/usr/bin/env bash
# Seeking over HTTP, for the built player beside mpv, in one run through one
# PulseAudio null sink: a 60 s tone of 440 Hz that turns to 880 Hz at 0:40,
# made by the ffmpeg tool as a 128 kbps MP3 and as an HLS list of 3 s AAC
# segments (0:40 then lies 1 s into a segment), served on 127.0.0.1 by a
# small python3 server that answers "Range: bytes=N-" with 206. Each player
# plays each address for a few seconds and is then told to go to 0:40 (the
# player over MPRIS with playerctl, mpv over its JSON IPC socket) while the
# sink's monitor is recorded. From the recording, in steps of 10 ms: the
# tone heard after the seek, the time from the command to the first 880 Hz
# sound (the recorder's own start-up is in it alike for both), the silence
# between the last 440 Hz and the first 880 Hz sound, and whether any 440 Hz
# sound (from before 0:40) came after the first 880 Hz one.
#
# Usage: bench/compare/http_seek.sh [BIN_DIR]   (default build/bin)
# Prints a Markdown table.
set -u

if [ -z "${HTTP_SEEK_SH_BUS:-}" ]; then
    HTTP_SEEK_SH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 1
source "$here/session.sh"
server=
trap 'stop_process $server; session_cleanup' EXIT
require_tools Xvfb xdotool pulseaudio pactl parecord ffmpeg python3 mpv playerctl
start_session
w=$session_work

tone="if(lt(t\,40)\,0.4*sin(2*PI*440*t)\,0.4*sin(2*PI*880*t))"
mkdir -p "$w/site/hls"
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=$tone|$tone:s=44100:d=60" -c:a libmp3lame -b:a 128k \
    "$w/site/song.mp3" || fail ffmpeg
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=$tone|$tone:s=44100:d=60" -c:a aac -b:a 128k -f hls \
    -hls_time 3 -hls_list_size 0 -hls_segment_filename "$w/site/hls/part%d.ts" "$w/site/hls/index.m3u8" ||
    fail ffmpeg

port=$((20000 + RANDOM % 20000))
python3 - "$port" "$w/site" > /dev/null 2>&1 << 'PY' &
import http.server, os, re, sys

class Ranges(http.server.SimpleHTTPRequestHandler):
    extensions_map = {".mp3": "audio/mpeg", ".ts": "video/mp2t", ".m3u8": "application/vnd.apple.mpegurl"}

    def do_GET(self):
        path = self.translate_path(self.path)
        if not os.path.isfile(path):
            return self.send_error(404)
        data = open(path, "rb").read()
        start = 0
        m = re.match(r"bytes=(\d+)-(\d*)$", self.headers.get("Range", ""))
        if m and int(m.group(1)) < len(data):
            start = int(m.group(1))
            end = int(m.group(2)) + 1 if m.group(2) else len(data)
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end - 1, len(data)))
            data = data[:end]
        else:
            self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(len(data) - start))
        self.end_headers()
        try:
            self.wfile.write(data[start:])
        except (BrokenPipeError, ConnectionResetError):
            pass

os.chdir(sys.argv[2])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Ranges).serve_forever()
PY
server=$!
base="http://127.0.0.1:$port"
wait_until 10 eval "python3 -c 'import urllib.request; urllib.request.urlopen(\"$base/song.mp3\").read(1)' 2> /dev/null" ||
    fail "the file server does not answer"
mkdir -p "$w/home-corvanel/.config" "$w/home-mpv"

# Plays $2 with player $1 for 4 s, seeks to 0:40 and plays 4 s more while
# the sink is recorded into $3; the seek's time from the recording's start
# goes into $3.at.
play_and_seek() {
    local name=$1 url=$2 out=$3 pid rec started cmd
    case $name in
    corvanel)
        make_program_dir "$bin_dir" "$w/prog" $'[Control]\r\nVol=100\r\nVolM=100\r\n[Equalizer]\r\nLide=1\r\n' ""
        cmd=(env HOME="$w/home-corvanel" "$w/prog/corvanel" "$url") ;;
    mpv)
        cmd=(env HOME="$w/home-mpv" mpv --no-config --ao=pulse --no-video --really-quiet
            --input-ipc-server="$w/mpv.sock" "$url") ;;
    esac
    started=$(now_ms)
    parecord -d bench_sink.monitor --latency-msec=10 --file-format=wav --rate=44100 --channels=2 \
        --format=s16le "$out" &
    rec=$!
    sleep 0.5
    "${cmd[@]}" > /dev/null 2>&1 &
    pid=$!
    sleep 4
    echo $(($(now_ms) - started)) > "$out.at"
    case $name in
    corvanel) playerctl -p corvanel position 40 ;;
    mpv) python3 -c 'import socket, sys
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])
s.sendall(b"{\"command\": [\"seek\", 40, \"absolute\"]}\n"); s.recv(100)' "$w/mpv.sock" ;;
    esac
    sleep 4
    stop_process $pid
    sleep 0.3
    kill $rec 2> /dev/null
    wait $rec 2> /dev/null
}

measure() {
    python3 - "$1" "$(cat "$1.at")" << 'PY'
import math, struct, sys
data = open(sys.argv[1], "rb").read()
seek_at = int(sys.argv[2]) / 1000
start = data.find(b"data") + 8
n = (len(data) - start) // 4
left = struct.unpack_from("<%dh" % (2 * n), data, start)[0::2]
rate, step, size = 44100, 441, 882

def power(block, freq):
    # Goertzel: the level of one frequency in the block.
    k = 2 * math.cos(2 * math.pi * freq / rate)
    s1 = s2 = 0.0
    for x in block:
        s1, s2 = x + k * s1 - s2, s1
    return s1 * s1 + s2 * s2 - k * s1 * s2

tones = []
for i in range(0, len(left) - size, step):
    block = left[i:i + size]
    low, high = power(block, 440), power(block, 880)
    loud = max(low, high) > (0.05 * 32768 * size / 2) ** 2
    tones.append(0 if not loud else 880 if high > low else 440)
first_high = next((i for i, t in enumerate(tones) if t == 880 and i * step / rate > seek_at - 0.2), None)
if first_high is None:
    print("none | - | - | -")
    sys.exit()
last_low = max((i for i in range(first_high) if tones[i] == 440), default=first_high)
after = tones[first_high:first_high + 300]
heard = 880 if after.count(880) > after.count(440) else 440
late_low = any(t == 440 for t in after)
print("%d Hz | %.2f | %.2f | %s" % (heard, first_high * step / rate - seek_at,
                                     (first_high - last_low - 1) * step / rate, "yes" if late_low else "no"))
PY
}

echo "| Seek to 0:40 over HTTP | Tone after the seek | Command to sound, s | Silence at the seek, s | Tone of before 0:40 after it |"
echo "|---|---|---|---|---|"
for what in "MP3, Range server|$base/song.mp3" "HLS VOD, 3 s AAC segments|$base/hls/index.m3u8"; do
    for name in corvanel mpv; do
        play_and_seek "$name" "${what#*|}" "$w/rec.wav"
        echo "| ${what%%|*}: $name | $(measure "$w/rec.wav") |"
    done
done
