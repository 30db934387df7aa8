# Shared set-up of the whole-program measurements, sourced by run.sh, the HLS comparisons,
# track_gap.sh and the soak run: one private Xvfb display, one PulseAudio server with a null
# sink, helpers to find a process's window and to read its CPU time and
# memory. Everything started here is stopped by session_cleanup.

session_pids=()
session_work=$(mktemp -d)

session_cleanup() {
    for pid in "${session_pids[@]}"; do kill "$pid" 2> /dev/null; done
    if [ -n "${PULSE_RUNTIME_PATH:-}" ] && [ -s "$PULSE_RUNTIME_PATH/pid" ]; then
        kill "$(cat "$PULSE_RUNTIME_PATH/pid")" 2> /dev/null
    fi
    for pid in "${session_pids[@]}"; do wait "$pid" 2> /dev/null; done
    rm -rf "$session_work"
}

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb/script_support.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Ends the run when one of the named programs is missing.
require_tools() {
    local tool
    for tool; do command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 1; }; done
}

start_display() {
    start_private_display "$session_work" || fail "Xvfb did not start: $(cat "$session_work/xvfb.log")"
    session_pids+=("$private_display_pid")
}

# A PulseAudio server of its own with the null sink "bench_sink" as default,
# and one low-latency stream kept attached so that the idle sink does not
# sleep in long blocks.
start_sound() {
    export XDG_RUNTIME_DIR="$session_work/runtime"
    export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
    mkdir -p "$PULSE_RUNTIME_PATH" && chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
    HOME="$session_work" pulseaudio -n --daemonize=yes --exit-idle-time=-1 \
        --load=module-native-protocol-unix \
        --load="module-null-sink sink_name=bench_sink rate=44100 channels=2" 2> "$session_work/pulse.log" ||
        fail "PulseAudio did not start: $(cat "$session_work/pulse.log")"
    export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
    wait_until 10 pactl info > /dev/null 2>&1 || fail "PulseAudio does not answer"
    pactl set-default-sink bench_sink
    pacat --latency-msec=20 < /dev/zero &
    session_pids+=($!)
    sleep 2
}

# The display and the sound server, and the players' environment set to
# reach them: the X server for Qt, the sound server for SDL.
start_session() {
    start_display
    start_sound
    export QT_QPA_PLATFORM=xcb
    unset SDL_AUDIODRIVER
}

# The first visible window of a process, empty while there is none.
window_of() { xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }

# CPU time of a process in nanoseconds: the run time of each of its threads
# (schedstat), not utime + stime, whose clock ticks are 1 % of a core over a
# second. A thread that ends between two readings drops out of the second,
# so only a steady process's difference means anything.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }

# Proportional set size of a process in KiB.
pss_kib() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }

threads_of() { awk '/^Threads:/ { print $2 }' "/proc/$1/status"; }

fds_of() { ls "/proc/$1/fd" | wc -l; }

# The median of the numbers given as arguments.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Ends a process: SIGTERM, then SIGKILL after three seconds.
stop_process() {
    local pid=$1
    kill "$pid" 2> /dev/null
    wait_until 3 eval "! kill -0 $pid 2> /dev/null" || kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    return 0
}

# Prints when (ms since the epoch) the first sample louder than -40 dBFS
# reaches the sink, reading its monitor; nothing within 20 s.
first_sound_at() {
    python3 - << 'PY'
import os, subprocess, sys, time
rec = subprocess.Popen(["parec", "-d", "bench_sink.monitor", "--raw", "--format=s16le", "--channels=2",
                        "--rate=44100", "--latency-msec=5"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
fd = rec.stdout.fileno()
deadline = time.time() + 20
pending = b""
try:
    while time.time() < deadline:
        chunk = os.read(fd, 4096)
        now = time.time()
        if not chunk:
            break
        data = pending + chunk
        usable = len(data) - len(data) % 2
        samples = memoryview(data[:usable]).cast("h")
        for i, v in enumerate(samples):
            if abs(v) > 328:
                after = (len(samples) - i) / 2 / 44100
                print(int((now - after) * 1000))
                sys.exit(0)
        pending = data[usable:]
finally:
    rec.kill()
PY
}
# A program folder of the player: the program, its decoder libraries and the
# given settings and list file.
make_program_dir() {
    local bin_dir=$1 dir=$2 ini=$3 pls=$4
    rm -rf "$dir" && mkdir -p "$dir"
    cp "$bin_dir"/corvanel "$bin_dir"/libxa*.so "$dir/" || fail "no program in $bin_dir"
    printf '%s' "$ini" > "$dir/Corvanel.ini"
    if [ -n "$pls" ]; then cp "$pls" "$dir/Corvanel.pls"; else : > "$dir/Corvanel.pls"; fi
}

# A home folder for audacious at HOME_DIR with its skinned interface chosen:
# a first run writes the plugin registry, which is then switched over.
prepare_audacious_home() {
    local home=$1 pid reg="$1/.config/audacious/plugin-registry"
    mkdir -p "$home/.config"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" audacious > /dev/null 2>&1 &
    pid=$!
    wait_until 20 has_window $pid
    stop_process $pid
    [ -f "$reg" ] || fail "audacious wrote no plugin-registry"
    skinned_interface "$reg"
}

# Switches audacious to its skinned interface in the plugin registry it
# wrote at a first run: "enabled" follows the "iface PATH" line of each
# interface block.
skinned_interface() {
    local reg=$1
    awk '/^iface / { iface = ($2 ~ /\/skins\.so$/) ? 1 : 0; seen = 1; print; next }
         /^enabled / && seen == 1 { print "enabled " iface; seen = 0; next }
         /^[a-z]+ \// { seen = 0 } { print }' "$reg" > "$reg.new" && mv "$reg.new" "$reg"
}
