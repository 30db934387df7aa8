# Shared by the scripts that run the player in a real window (the checks
# here and the benchmarks): failing with a message, skipping where a tool
# is missing, a program folder of the player's own, polling, and a private
# Xvfb display. Source it.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# need_tools TOOL... ends the script as skipped (status 77) when one of the
# tools is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || {
            echo "SKIP: $tool is not installed"
            exit 77
        }
    done
}

# prepare_program DIR BIN_DIR makes DIR a program folder holding the player
# and its libraries from BIN_DIR, so that its settings and list files land
# there and nowhere else.
prepare_program() {
    mkdir -p "$1" && cp "$2"/corvanel "$2"/libxa*.so "$1/" || fail "no program in $2"
}

# Runs a command every 20 ms until it succeeds or the seconds run out.
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 50))
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.02
    done
    return 1
}

# start_private_display WORK_DIR [SCREEN] starts Xvfb (its screen 1024x768x24
# unless SCREEN says otherwise) at a display number of its own choosing,
# waits up to 10 s for it and exports DISPLAY; the server's pid is
# left in $private_display_pid for the caller to stop. Returns 1 when Xvfb
# does not come up (its log: WORK_DIR/xvfb.log). -noreset: by default the
# server resets when its last client leaves and drops a client that
# connected meanwhile, so a player started right after a closed one or an
# xdotool call could not connect ("could not connect to display").
start_private_display() {
    local work=$1 screen=${2:-1024x768x24}
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
    private_display_pid=$!
    wait_until 10 test -s "$work/display" || return 1
    export DISPLAY=":$(cat "$work/display")"
    unset WAYLAND_DISPLAY
}

# list_of_tones WORK PROG SECONDS NAME... makes one 440 Hz MP3 of SECONDS,
# copies it to WORK/NAME.mp3 for each NAME and writes PROG/Corvanel.pls
# naming them in that order.
list_of_tones() {
    local work=$1 prog=$2 seconds=$3
    shift 3
    ffmpeg -nostdin -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" -ac 2 \
        -c:a libmp3lame -b:a 128k "$work/tone.mp3" || fail "ffmpeg made no tone"
    : > "$prog/Corvanel.pls"
    local name
    for name in "$@"; do
        cp "$work/tone.mp3" "$work/$name.mp3"
        printf '%s\r\n' "$work/$name.mp3" >> "$prog/Corvanel.pls"
    done
}

# Whether the player $app_pid has NAME.mp3 open (the decoder reads it).
playing() { ls -l "/proc/$app_pid/fd" 2> /dev/null | grep -q "/$1\.mp3$"; }
