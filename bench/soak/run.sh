#!/usr/bin/env bash
# Soak run of the whole player: under Xvfb with a PulseAudio null sink it
# plays a loopback radio station while the station drops connections,
# stalls, sends garbage and is killed and restarted; then it plays through a
# list of short generated tracks with continuous play on; then the radio
# again. Meanwhile the window is pinged twice a second (_NET_WM_PING, which
# the event loop answers). Prints memory, open descriptors and threads at
# the start, after the faults, after the list and at the end, the ping
# round trips, and how far continuous play got. Bounded: about
# ROUNDS * 75 s + TRACKS * (TRACK_SECONDS + open time) + 60 s.
#
# Usage: bench/soak/run.sh [BIN_DIR [HELPER_DIR]]
#   BIN_DIR: corvanel and its libraries (default build/bin); HELPER_DIR:
#   radio_soak_server and window_ping (default BIN_DIR).
# Environment: ROUNDS (fault cycles, default 2), TRACKS (default 1000),
#   TRACK_SECONDS (default 0.2).
# Exit status: 0 finished without a freeze or a crash, 1 otherwise.
set -u

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 1
helper_dir=$(cd "${2:-$bin_dir}" && pwd) || exit 1
rounds=${ROUNDS:-2}
tracks=${TRACKS:-1000}
track_seconds=${TRACK_SECONDS:-0.2}
for tool in Xvfb xdotool pulseaudio pactl pacat ffmpeg; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
[ -x "$helper_dir/radio_soak_server" ] && [ -x "$helper_dir/window_ping" ] || {
    echo "build radio_soak_server and window_ping first" >&2
    exit 1
}

source "$here/../compare/session.sh"
trap 'stop_server; session_cleanup' EXIT
start_session
w=$session_work
log() { echo "[$(date -u +%H:%M:%S)] $*"; }

ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*550*t):s=44100:d=20" \
    -c:a libmp3lame -b:a 128k "$w/radio.mp3" || fail "ffmpeg"
ffmpeg -v error -nostdin -y -f lavfi -i "sine=f=880:sample_rate=44100:duration=$track_seconds" -ac 2 \
    -c:a libmp3lame -b:a 128k "$w/track.mp3" || fail "ffmpeg"
mkdir -p "$w/tracks"
: > "$w/list.pls"
for ((i = 0; i < tracks; i++)); do
    f=$(printf '%s/tracks/t%04d.mp3' "$w" "$i")
    cp "$w/track.mp3" "$f"
    printf '%s\r\n' "$f" >> "$w/list.pls"
done

# The station: 16,000 bytes a second (128 kbps), steered through a fifo.
server_pid=
server_port=
start_server() {
    rm -f "$w/server.in" "$w/server.out" && mkfifo "$w/server.in"
    "$helper_dir/radio_soak_server" "$w/radio.mp3" 16000 1200 < "$w/server.in" > "$w/server.out" 2>> "$w/server.log" &
    server_pid=$!
    exec 7> "$w/server.in"
    wait_until 10 test -s "$w/server.out" || fail "the radio server did not start"
    server_port=$(head -n 1 "$w/server.out")
}
stop_server() {
    [ -n "$server_pid" ] || return 0
    kill -9 "$server_pid" 2> /dev/null
    wait "$server_pid" 2> /dev/null
    exec 7>&-
    server_pid=
}
server() { echo "$*" >&7; }

# Continuous play on (the equalizer section's "lide" key), the playlist
# view shown, volume and wave level at full (both start at 1 % otherwise);
# the list of short tracks as the saved playlist.
make_program_dir "$bin_dir" "$w/prog" \
    $'[Equalizer]\r\nlide=1\r\n[Playlist]\r\nPlaylist=1\r\n[Control]\r\nVol=100\r\nVolM=100\r\n' "$w/list.pls"
(cd "$w/prog" && exec ./corvanel > "$w/player.log" 2>&1) &
app=$!
session_pids+=("$app")
wait_until 20 has_window "$app" || fail "no window"
win=$(window_of "$app")

# Pings the window twice a second; one line per ping: round trip in ms or
# "none" when it did not answer within 2 s.
(
    while kill -0 "$app" 2> /dev/null; do
        "$helper_dir/window_ping" "$win" 2000 || echo none
        sleep 0.5
    done
) > "$w/pings" 2>&1 &
session_pids+=($!)

alive() { kill -0 "$app" 2> /dev/null || fail "the player ended (see $w/player.log): $(tail -5 "$w/player.log")"; }
# The loudest sample reaching the sink over two seconds, in dBFS.
sink_level() {
    timeout 2 parecord -d bench_sink.monitor --file-format=wav --rate=44100 --channels=2 "$w/level.wav" 2> /dev/null
    ffmpeg -nostdin -i "$w/level.wav" -af volumedetect -f null - 2>&1 | sed -n 's/.*max_volume: \(.*\) dB/\1/p'
}
samples=0
sample() {
    alive
    local level pooled what
    level=$(sink_level)
    samples=$((samples + 1))
    what=$w/what-$samples
    # What the threads and descriptors are, to name any that stay behind.
    { ls /proc/$app/task | while read -r t; do echo "thread $(cat "/proc/$app/task/$t/comm")"; done
      ls -l "/proc/$app/fd" | sed -n 's/.* -> /fd /p' | sed 's/\[[0-9]*\]$//; s/tracks\/t[0-9]*\.mp3$/tracks\/(a track)/'
    } | sort > "$what"
    # Qt's painting spreads large fills over a pool of threads that come and
    # go (idle ones end after 30 s), each with an eventfd of its own.
    pooled=$(grep -c '^thread Thread (pooled)$' "$what")
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$(pss_kib "$app")" \
        "$(awk '/^VmRSS:/ { print $2 }' "/proc/$app/status")" "$(fds_of "$app")" "$(threads_of "$app")" \
        "$pooled" "${level:--}" >> "$w/samples"
}

# The radio view, then the station's address typed into the address field
# (every keystroke opens the text so far, the last one the station).
open_station() {
    alive
    xdotool mousemove --window "$win" 66 55 click 1
    xdotool mousemove --window "$win" 100 273 click 1
    xdotool key --window "$win" ctrl+a
    xdotool type --window "$win" --delay 15 "http://127.0.0.1:$server_port/live"
}

start_server
open_station
sleep 10
sample "radio playing, start"

for ((r = 1; r <= rounds; r++)); do
    log "fault round $r"
    server "close 200000"
    open_station
    sleep 15
    server "stall 100000"
    open_station
    sleep 12
    server "garbage"
    open_station
    sleep 8
    server "normal"
    open_station
    sleep 4
    server "title Soak - Round $r"
    sleep 4
    log "killing the station while it plays"
    stop_server
    sleep 5
    start_server
    open_station
    sleep 8
    log "restarted on port $server_port"
    # Connections dropped in the middle of the stream, over and over.
    for ((k = 0; k < 5; k++)); do
        server "close $((20000 + k * 7000))"
        open_station
        sleep 2
    done
    server "normal"
done
sample "after the radio faults"

# The list: the playlist view, a double click on the first row, then
# continuous play through every track; progress is read from the track file
# the player has open.
log "playing $tracks tracks"
xdotool mousemove --window "$win" 122 55 click 1
xdotool mousemove --window "$win" 40 138 click --repeat 2 --delay 80 1
highest=-1
wrapped=0
deadline=$(($(date +%s) + 60 + $(awk -v n="$tracks" -v s="$track_seconds" 'BEGIN { printf "%d", n * (s + 0.3) }')))
while (($(date +%s) < deadline)); do
    alive
    now=$(ls -l "/proc/$app/fd" 2> /dev/null | sed -n 's/.*tracks\/t0*\([0-9][0-9]*\)\.mp3$/\1/p' | head -n 1)
    if [ -n "$now" ]; then
        if ((now > highest)); then highest=$now; fi
        if ((highest >= tracks - 10 && now < 10)); then wrapped=1; break; fi
    fi
    sleep 0.05
done
log "continuous play reached track $((highest + 1)) of $tracks; wrapped to the first: $wrapped"
sample "after the list"

server "normal"
open_station
sleep 10
sample "radio playing, end"

stop_process "$app"
pings=$(grep -c . "$w/pings")
missed=$(grep -c none "$w/pings")
echo
echo "| moment | PSS KiB | RSS KiB | open fds | threads | of them Qt's paint pool | sink peak dBFS |"
echo "|---|---|---|---|---|---|---|"
cat "$w/samples"
echo
echo "window pings: $pings, unanswered within 2 s: $missed, round trip ms median $(median $(grep -v none "$w/pings")), max $(grep -v none "$w/pings" | sort -n | tail -n 1)"
echo "station connections: $(grep -o '[0-9]* connections so far' "$w/server.log" | awk '{ n = $1 } END { print n }') on the last station"
echo "continuous play: reached track $((highest + 1)) of $tracks, wrapped to the first: $wrapped"
echo "threads and descriptors at the end and not at the start (+), or the other way (-):"
diff "$w/what-1" "$w/what-$samples" | sed -n 's/^> /  + /p; s/^< /  - /p'
# Besides the paint pool, the end must hold no thread or descriptor more.
besides_pool() { sed -n "$2p" "$w/samples" | awk -F'|' -v c="$1" '{ print $c - $7 }'; }
fds_start=$(besides_pool 5 1) fds_end=$(besides_pool 5 '$')
threads_start=$(besides_pool 6 1) threads_end=$(besides_pool 6 '$')
echo "besides the paint pool: descriptors $fds_start -> $fds_end, threads $threads_start -> $threads_end"
((missed == 0 && wrapped == 1 && fds_end <= fds_start && threads_end <= threads_start))
