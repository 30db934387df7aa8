#!/usr/bin/env bash
# The program installed into a prefix its user cannot write, run by an
# ordinary user on a private X display, a private session bus and a private
# PulseAudio server whose null sink is recorded and measured with ffmpeg:
#   - a file given on the command line is heard;
#   - a second start with another file leaves one main window, and the first
#     player appends that file and plays it (through the FFmpeg part), and
#     one with a stream address plays the stream (through the HTTP part);
#   - Ctrl+Q ends the player (a box about an unwritable file would hold it);
#   - the settings and the list are in the user's XDG folders, and the next
#     start plays the list and keeps the view it was closed in.
# As root the user is made for the run (useradd) and the prefix is root's;
# otherwise the run's own user gets a prefix made read-only.
#
# Usage: installed_as_user_check.sh BUILD_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -u

build=$(cd "${1:?usage: installed_as_user_check.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/../../tools/xvfb/script_support.sh"
need_tools Xvfb xdotool dbus-daemon ffmpeg pulseaudio parecord

work=$(mktemp -d)
chmod 755 "$work"
pids=()
user=
bus_pid=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    [ -n "$bus_pid" ] && kill "$bus_pid" 2> /dev/null
    [ -f "$work/pulse/pid" ] && kill "$(cat "$work/pulse/pid")" 2> /dev/null
    if [ -n "$user" ]; then
        pkill -KILL -u "$user" 2> /dev/null
        userdel "$user" 2> /dev/null
    fi
    chmod -R u+w "$work" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

prefix="$work/usr"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || fail "install: $(cat "$work/install.log")"
home="$work/home"
mkdir -p "$home" "$work/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    user="cvtest$$"
    useradd -M -d "$home" -s /bin/bash "$user" || fail "useradd"
    chown "$user" "$home" "$work/runtime"
    as_user=(runuser -u "$user" --)
else
    chmod -R a-w "$prefix"
fi
chmod 700 "$work/runtime"
"${as_user[@]}" test -w "$prefix/bin" && fail "the user can write the prefix"

start_private_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
pids+=("$private_display_pid")

# Tones of their own pitch: 440 Hz for the first file, an MP3 (the decoder's
# media half plays it), and 3 kHz for the other, a WAV of ADPCM, which only
# the FFmpeg part plays: both must load from the installed library folder.
tone() { ffmpeg -v error -y -f lavfi -i "aevalsrc=0.5*sin(2*PI*$1*t)|0.5*sin(2*PI*$1*t):s=44100:d=60" "${@:3}" "$2"; }
tone 440 "$home/first.mp3" -c:a libmp3lame -b:a 128k && tone 3000 "$home/other.wav" -c:a adpcm_ms ||
    fail "no test media"
# Levels the user chose once: a first start's level of 1 % is too quiet to
# measure, and hearing them proves the settings are read from ~/.config.
mkdir -p "$home/.config/corvanel"
printf '[Control]\nVol=100\nVolM=100\n' > "$home/.config/corvanel/Corvanel.ini"
[ -n "$user" ] && chown -R "$user" "$home"

# The sound server, run by the test, with its socket where the user's
# programs look for it; a recording of its sink is what the user hears.
mkdir -p "$work/pulse" "$work/runtime/pulse" "$work/pulse-home"
socket="$work/runtime/pulse/native"
HOME="$work/pulse-home" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" \
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 \
    --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
    --load="module-null-sink sink_name=test_sink rate=44100 channels=2" 2> "$work/pulse.log" ||
    fail "pulseaudio: $(cat "$work/pulse.log")"
export PULSE_SERVER="unix:$socket"
wait_until 10 pactl info > /dev/null 2>&1 || fail "pulseaudio does not answer"
pactl set-default-sink test_sink
chmod 777 "$socket"
[ -n "$user" ] && chown -R "$user" "$work/runtime"
parecord -d test_sink.monitor --latency-msec=20 --raw --rate=44100 --channels=2 --format=s16le "$work/heard.raw" &
pids+=($!)

# Everything the user runs shares this environment.
user_env=(env -i "HOME=$home" "XDG_RUNTIME_DIR=$work/runtime" "PATH=$prefix/bin:/usr/bin:/bin" "DISPLAY=$DISPLAY"
          QT_QPA_PLATFORM=xcb)
bus=$("${as_user[@]}" "${user_env[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
bus_pid=$(sed -n 2p <<< "$bus")
user_env+=("DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<< "$bus")")
run() { "${as_user[@]}" "${user_env[@]}" "$@"; }

window=
main_windows() {
    local w n=0
    for w in $(xdotool search --onlyvisible --name '^Corvanel v1\.0$' 2> /dev/null); do
        xdotool getwindowgeometry "$w" 2> /dev/null | grep -q 'Geometry: 270x317' && n=$((n + 1)) && window=$w
    done
    echo "$n"
}
one_window() { [ "$(main_windows)" = 1 ] && main_windows > /dev/null; }

# The level in dB of the last half second the sink played, through a filter.
level() {
    tail -c 88200 "$work/heard.raw" > "$work/tail.raw"
    ffmpeg -nostats -f s16le -ar 44100 -ac 2 -i "$work/tail.raw" \
        -af "$1,$1,astats=measure_perchannel=none:measure_overall=RMS_level" -f null - 2>&1 |
        sed -n 's/.*RMS level dB: \([-0-9.]*\).*/\1/p' | cut -d. -f1
}
# Silence measures as -inf: never louder.
louder_than() { local l; l=$(level "$1"); [[ $l =~ ^-?[0-9]+$ ]] && [ "$l" -gt "$2" ]; }
hearing() {  # 440 Hz or 3 kHz
    if [ "$1" = low ]; then louder_than lowpass=f=1000 -20 && ! louder_than highpass=f=2000 -40
    else louder_than highpass=f=2000 -20 && ! louder_than lowpass=f=1000 -40; fi
}
# runuser stays the player's parent; without it the launched job is the
# player itself (env executes it).
player=
find_player() { if [ -n "$user" ]; then player=$(pgrep -n -u "$user" -x corvanel); else player=$1; fi; }
close_with_ctrl_q() {
    local pid=$player
    xdotool windowfocus --sync "$window" key ctrl+q
    gone() { ! kill -0 "$pid" 2> /dev/null; }
    wait_until 10 gone || fail "Ctrl+Q did not end the player (a box?)"
}

cd "$home"
run corvanel first.mp3 > "$work/first.log" 2>&1 &
pids+=($!)
wait_until 20 one_window || fail "no window: $(cat "$work/first.log")"
find_player $!
pids+=("$player")
wait_until 20 hearing low || fail "first.mp3 is not heard: $(level lowpass=f=1000) dB low, $(level highpass=f=2000) dB high"

# The playlist view, chosen by a click on "Pls", must come back.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 12 + 104 + 5)) $((Y + 48 + 6)) click 1

run timeout 15 corvanel other.wav > "$work/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the second start ended with $rc: $(cat "$work/second.log")"
[ "$(main_windows)" = 1 ] || fail "$(main_windows) main windows after the second start"
wait_until 5 hearing high || fail "other.wav is not heard after the hand-over"

# A stream from ffmpeg's one-client HTTP server on a free port: a port that
# is taken makes it end at once, and another is tried.
stream=
for try in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 40000))
    ffmpeg -v error -nostdin -re -i "$home/first.mp3" -c copy -f mp3 -listen 1 "http://127.0.0.1:$port/live.mp3" \
        2> "$work/stream.log" &
    stream=$!
    sleep 0.5
    kill -0 "$stream" 2> /dev/null && break
    stream=
done
[ -n "$stream" ] || fail "no stream server: $(cat "$work/stream.log")"
pids+=("$stream")
run timeout 15 corvanel "http://127.0.0.1:$port/live.mp3" > "$work/stream-start.log" 2>&1 ||
    fail "the start with a stream address did not hand over: $(cat "$work/stream-start.log")"
wait_until 10 hearing low || fail "the stream is not heard"
[ "$(main_windows)" = 1 ] || fail "$(main_windows) main windows after the stream address"
run timeout 15 corvanel > "$work/third.log" 2>&1 || fail "a start without arguments did not hand over: $(cat "$work/third.log")"
[ "$(main_windows)" = 1 ] || fail "$(main_windows) main windows after a start without arguments"

close_with_ctrl_q
ini="$home/.config/corvanel/Corvanel.ini"
list="$home/.local/share/corvanel/Corvanel.pls"
grep -q '^\[Equalizer\]' "$ini" || fail "the settings were not written to ~/.config/corvanel"
[ "$(cat "$list")" = "$(printf '%s\r\n%s\r' "$home/first.mp3" "$home/other.wav")" ] || fail "list: $(cat -A "$list")"
sed -n '/^\[Playlist\]/,/^\[/p' "$ini" | grep -q '^Playlist=1' || fail "the playlist view was not stored"
[ -z "$(ls "$prefix/bin" | grep -v '^corvanel$')" ] || fail "written into the prefix: $(ls "$prefix/bin")"

# The next start plays the list's first track and shows the playlist view,
# so a close at once stores it again.
cp "$list" "$work/list.before"
run corvanel > "$work/next.log" 2>&1 &
pids+=($!)
wait_until 20 one_window || fail "no window at the next start"
find_player $!
pids+=("$player")
wait_until 20 hearing low || fail "the list's first track is not heard at the next start"
close_with_ctrl_q
sed -n '/^\[Playlist\]/,/^\[/p' "$ini" | grep -q '^Playlist=1' || fail "the next start did not read the settings"
cmp -s "$list" "$work/list.before" || fail "the list changed over a start and close"
echo "installed, run as an ordinary user: heard, handed over, closed without a box, files in the XDG folders"
