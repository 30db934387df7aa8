#!/usr/bin/env bash
# What the player costs while it waits, beside audacious (skinned) in one
# run: playing, paused and stopped, each for WINDOW_SECONDS, the CPU of the
# whole process (% of one core), its wake-ups a second (voluntary context
# switches of all its threads), those of its GUI thread, and what the sound
# server holds of it (`pactl list sink-inputs`: running, corked or none).
# For the player also playing with its window unmapped (not visible): the
# GUI thread's wake-ups then. Both players are driven over their own
# commands (MPRIS through playerctl for the player, audacious's own
# --pause/--stop), on a private Xvfb display, PulseAudio null sink and
# session bus. The players take turns round by round; medians of ROUNDS.
#
# Usage: bench/compare/idle.sh BIN_DIR
# Environment: ROUNDS (default 3), WINDOW_SECONDS (default 10).
set -u

if [ -z "${IDLE_SH_BUS:-}" ]; then
    IDLE_SH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
rounds=${ROUNDS:-3}
window=${WINDOW_SECONDS:-10}
bin=$(cd "${1:?usage: idle.sh BIN_DIR}" && pwd) || exit 1

source "$here/session.sh"
trap session_cleanup EXIT
require_tools playerctl xdotool pactl ffmpeg
start_session
w=$session_work
mkdir -p "$w/home/.config"
peer=
command -v audacious > /dev/null && peer=audacious && prepare_audacious_home "$w/home-audacious"

ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=44100:d=600" \
    -c:a libmp3lame -b:a 128k "$w/play.mp3" || fail "ffmpeg"
printf '%s\r\n' "$w/play.mp3" > "$w/play.pls"
launch_watch=$bin/launch_watch
[ -x "$launch_watch" ] || fail "no $launch_watch (built with -DCORVANEL_BENCH=ON)"

# "run_ns wakes" of the whole process, then of its GUI thread.
sample() {
    local t run=0 wake=0 s v
    for t in /proc/"$1"/task/*; do
        s=$(cut -d' ' -f1 "$t/schedstat" 2> /dev/null) || continue
        v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2> /dev/null) || continue
        run=$((run + s))
        wake=$((wake + v))
    done
    echo "$run $wake $(cut -d' ' -f1 "/proc/$1/task/$1/schedstat") $(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status")"
}

# running, corked or none: the sink input whose process is $1.
stream_of() {
    pactl list sink-inputs | awk -v pid="\"$1\"" '
        /^Sink Input #/ { corked = "" }
        /^\tCorked: / { corked = $2 }
        /application.process.id = / && $3 == pid { state = corked == "yes" ? "corked" : "running" }
        END { print state ? state : "none" }'
}

# Measures player $1 (pid $2) in state $3 for the window: one line of
# "label state cpu% wakes/s gui_wakes/s stream".
measure() {
    local a b t0 t1
    read -r -a a < <(sample "$2")
    t0=$(date +%s%N)
    sleep "$window"
    t1=$(date +%s%N)
    read -r -a b < <(sample "$2")
    awk -v l="$1" -v s="$3" -v t=$((t1 - t0)) -v r0="${a[0]}" -v r1="${b[0]}" -v w0="${a[1]}" -v w1="${b[1]}" \
        -v g0="${a[3]}" -v g1="${b[3]}" -v st="$(stream_of "$2")" \
        'BEGIN { printf "%s %s %.3f %.1f %.1f %s\n", l, s, 100 * (r1 - r0) / t, 1e9 * (w1 - w0) / t, 1e9 * (g1 - g0) / t, st }' \
        >> "$w/figures"
}

ours() {
    local pid win
    make_program_dir "$bin" "$w/prog" $'[Playlist]\r\nPlaylist=1\r\n' "$w/play.pls"
    read -r _ pid < <("$launch_watch" 120000 env HOME="$w/home" "$w/prog/corvanel") || { echo "no window" >&2; return; }
    sleep 5
    measure corvanel "$pid" playing
    playerctl -p corvanel pause
    sleep 1
    measure corvanel "$pid" paused
    playerctl -p corvanel stop
    sleep 1
    measure corvanel "$pid" stopped
    playerctl -p corvanel play
    sleep 1
    win=$(window_of "$pid")
    xdotool windowunmap "$win"
    sleep 1
    measure corvanel "$pid" hidden
    xdotool windowmap "$win"
    stop_process "$pid"
}

theirs() {
    local pid
    read -r _ pid < <("$launch_watch" 120000 env HOME="$w/home-audacious" XDG_CONFIG_HOME="$w/home-audacious/.config" \
        audacious "$w/play.mp3") || { echo "no window: audacious" >&2; return; }
    sleep 5
    measure audacious "$pid" playing
    HOME="$w/home-audacious" XDG_CONFIG_HOME="$w/home-audacious/.config" audacious --pause
    sleep 1
    measure audacious "$pid" paused
    HOME="$w/home-audacious" XDG_CONFIG_HOME="$w/home-audacious/.config" audacious --stop
    sleep 1
    measure audacious "$pid" stopped
    stop_process "$pid"
}

for ((r = 0; r < rounds; r++)); do
    if ((r % 2)) || [ -z "$peer" ]; then
        ours
        [ -n "$peer" ] && theirs
    else
        theirs
        ours
    fi
done

echo "load before the table: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$w/figures" << 'PY'
import collections, statistics, sys
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    label, state, cpu, wakes, gui, stream = line.split()
    rows[(label, state)].append((float(cpu), float(wakes), float(gui), stream))
print("| state | player | CPU, % of one core | wake-ups a second | GUI thread wake-ups a second | sound stream |")
print("|---|---|---|---|---|---|")
for state in ("playing", "paused", "stopped", "hidden"):
    for label in ("corvanel", "audacious"):
        v = rows.get((label, state))
        if not v:
            continue
        med = lambda k: statistics.median(x[k] for x in v)
        raw = " ".join(f"{x[0]:.2f}" for x in v)
        streams = ",".join(sorted(set(x[3] for x in v)))
        print(f"| {state} | {label} | {med(0):.3f} (raw {raw}) | {med(1):.1f} | {med(2):.1f} | {streams} |")
PY
