#!/usr/bin/env bash
# The player on a real PulseAudio server, in a real window on a private Xvfb
# display, started the first time in a fresh program folder:
#   - a server named only by PULSE_SERVER, only by PULSE_RUNTIME_PATH or
#     only by client.conf's default-server (no socket at the usual place):
#     a track added through Files > Open Files and played is heard on the
#     server's sink, no box opens, Ctrl+Q closes;
#   - a dead socket at the usual place, or PULSE_SERVER naming nothing, with
#     PulseAudio as the only driver: "No Wave Devices to open" opens, and
#     once it is answered Ctrl+Q closes.
#
# Usage: sound_server_check.sh BIN_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u

bin_dir=${1:?usage: sound_server_check.sh BIN_DIR}
source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool pulseaudio pactl parecord ffmpeg python3

source "$(dirname "$0")/display_session.sh"
step() { echo "--- $*"; }

# The server: its own runtime folders, and its socket where no client looks
# by itself.
server="$work/server"
mkdir -p "$server/runtime" "$server/home" "$server/pulse" "$work/elsewhere"
chmod 700 "$server/runtime"
socket="$work/elsewhere/native"
server_env=(env -u PULSE_SERVER XDG_RUNTIME_DIR="$server/runtime" HOME="$server/home" PULSE_RUNTIME_PATH="$server/pulse")
"${server_env[@]}" pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
    --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
    --load="module-null-sink sink_name=test_sink rate=44100 channels=2" > "$work/pulseaudio.log" 2>&1 ||
    fail "PulseAudio did not start: $(cat "$work/pulseaudio.log")"
stop_server() { [ -f "$server/pulse/pid" ] && kill "$(cat "$server/pulse/pid")" 2> /dev/null; }
trap 'stop_server; cleanup' EXIT
export PULSE_SERVER="unix:$socket"
wait_until 10 pactl info > /dev/null 2>&1 || fail "the server does not answer on $socket"
pactl set-default-sink test_sink
# An idle null sink sleeps in long blocks: a low-latency recording keeps it
# awake, and it is what the player is heard on.
parecord -d test_sink.monitor --latency-msec=20 --file-format=wav --rate=44100 --channels=2 --format=s16le \
    "$work/heard.wav" 2> /dev/null &
recorder=$!
pids+=("$recorder")

ffmpeg -nostdin -v error -y -f lavfi -i 'aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=44100:d=30' \
    -c:a libmp3lame -b:a 128k "$work/tone.mp3" || fail "ffmpeg made no tone"

# The player's own session: an empty runtime folder, a fresh home and
# program folder, no sound driver chosen for it, no spawned server.
prog="$work/program"
app_pid=
player_setup=
client_conf=
start_player() {
    rm -rf "$prog" "$work/player"
    prepare_program "$prog" "$bin_dir"
    mkdir -p "$work/player/runtime" "$work/player/home"
    chmod 700 "$work/player/runtime"
    printf 'autospawn = no\n%s' "$client_conf" > "$work/player/client.conf"
    # Set up by the caller's hook before the start: $player_setup.
    [ -z "$player_setup" ] || "$player_setup"
    (cd "$prog" && exec env -u SDL_AUDIODRIVER -u PULSE_RUNTIME_PATH "$@" XDG_RUNTIME_DIR="$work/player/runtime" \
        HOME="$work/player/home" PULSE_CLIENTCONFIG="$work/player/client.conf" ./corvanel \
        > "$work/player.log" 2>&1) &
    app_pid=$!
    pids+=("$app_pid")
    wait_until 20 find_window || fail "the main window did not appear: $(cat "$work/player.log")"
    before=$(visible_windows)
}
player_gone() { ! kill -0 "$app_pid" 2> /dev/null; }

# Windows that came up after the main window: menus, dialogs, boxes.
visible_windows() { xdotool search --onlyvisible --name '.*' 2> /dev/null | sort; }
before=
others=
other_windows() {
    others=$(comm -13 <(echo "$before") <(visible_windows))
}
another_window() {
    other_windows
    [ -n "$others" ]
}
click_in() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    # shellcheck disable=SC2086 # the click's options are words
    xdotool mousemove $((X + $2)) $((Y + $3)) click ${4:-1}
}

# Files > Open Files, the file's full path typed into the dialog, then a
# double click on the new row in the playlist view.
add_and_play() {
    click_in "$window" $((141 + 15)) $((93 + 8))
    wait_until 5 another_window || fail "Files opened no menu"
    local menu
    menu=$(echo "$others" | head -n 1)
    sleep 0.2
    # "Open Files" is the menu's first item.
    click_in "$menu" 30 10
    dialog_up() { another_window && ! echo "$others" | grep -qx "$menu"; }
    wait_until 10 dialog_up || fail "Open Files opened no dialog"
    sleep 0.5
    timeout 10 xdotool windowfocus --sync "$(echo "$others" | head -n 1)"
    xdotool type --delay 5 "$work/tone.mp3"
    xdotool key Return
    dialog_gone() { ! another_window; }
    wait_until 10 dialog_gone || fail "the dialog did not close"
    click_in "$window" $((12 + 104 + 5)) $((48 + 6))
    sleep 0.3
    click_in "$window" 40 $((132 + 6)) "--repeat 2 --delay 80 1"
}

# The level of the last seconds recorded on the sink, in dBFS.
recorded_level() {
    local seconds=$1 samples
    cp "$work/heard.wav" "$work/heard-now.wav"
    python3 - "$work/heard-now.wav" "$seconds" << 'EOF'
import math, struct, sys
data = open(sys.argv[1], 'rb').read()
at = data.find(b'data') + 8
count = int(float(sys.argv[2]) * 44100 * 2)
body = data[at:]
body = body[len(body) - 2 * count - len(body) % 2:] if len(body) > 2 * count else body[len(body) % 2:]
values = struct.unpack('<%dh' % (len(body) // 2), body)
rms = math.sqrt(sum(v * v for v in values) / max(1, len(values))) / 32768
print('%.1f' % (20 * math.log10(rms)) if rms > 0 else '-inf')
EOF
}
level=
heard_at_least() {
    level=$(recorded_level 1)
    [ "$level" != "-inf" ] && awk -v l="$level" -v m="$1" 'BEGIN { exit !(l >= m) }'
}

# Each look reads the whole recording: poll by the clock, not by tries.
heard_within() {
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        heard_at_least "$2" && return 0
        sleep 0.3
    done
    return 1
}

# The ways a client finds a server other than the usual place: each a
# first start in a fresh folder.
for way in "PULSE_SERVER" "PULSE_RUNTIME_PATH" "client.conf default-server"; do
    step "a server named only by $way, a first start, Open Files"
    client_conf=
    case $way in
    PULSE_SERVER) start_player PULSE_SERVER="unix:$socket" ;;
    PULSE_RUNTIME_PATH) start_player -u PULSE_SERVER PULSE_RUNTIME_PATH="$work/elsewhere" ;;
    *)
        client_conf="default-server = unix:$socket"$'\n'
        start_player -u PULSE_SERVER
        ;;
    esac
    [ ! -e "$work/player/runtime/pulse/native" ] || fail "a socket at the usual place"
    add_and_play
    # A half-scale tone is -9 dBFS RMS and the first start's levels take
    # about 9 dB: -18 dBFS.
    heard_within 15 -21 || fail "not heard on the server: $level dBFS; $(cat "$work/player.log")"
    sleep 1.2
    level=$(recorded_level 1)
    awk -v l="$level" 'BEGIN { exit !(l >= -21 && l <= -15) }' || fail "heard at $level dBFS, not about -18"
    echo "heard at $level dBFS"
    other_windows
    [ -z "$others" ] || fail "a window opened beside the player: $(xdotool getwindowname "$(echo "$others" | head -n 1)")"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the window took no focus"
    xdotool key ctrl+q
    wait_until 10 player_gone || fail "Ctrl+Q did not end the player"
    # What it played is still on the recording: let the sink go quiet.
    sleep 1.5
done

# No server for the player: a dead socket at the usual place, or an address
# of nothing. PulseAudio is its only driver, so the machine's own sound
# cards cannot answer instead.
dead_socket() {
    mkdir -p "$work/player/runtime/pulse"
    python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" "$work/player/runtime/pulse/native"
}
for case in "usual place dead" "address of nothing"; do
    step "no server: $case"
    if [ "$case" = "usual place dead" ]; then
        player_setup=dead_socket
        client_conf=
        start_player -u PULSE_SERVER SDL_AUDIODRIVER=pulseaudio
    else
        player_setup=
        start_player SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/nothing/native"
    fi
    add_and_play
    wait_until 15 another_window || fail "no box opened"
    box=$(echo "$others" | head -n 1)
    xdotool getwindowname "$box" | grep -q 'Corvanel' || fail "the window beside the player is $(xdotool getwindowname "$box")"
    timeout 10 xdotool windowfocus --sync "$box"
    xdotool key Return
    box_gone() { ! another_window; }
    wait_until 5 box_gone || fail "the box did not close"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the window took no focus"
    xdotool key ctrl+q
    wait_until 10 player_gone || fail "Ctrl+Q did not end the player"
done
echo "sound servers: heard where one answers, the box where none does"
