#!/usr/bin/env bash
# Whole-program figures of the player side by side with peer players on the
# same machine in the same run: steady CPU of real-time playback through one
# PulseAudio null sink, launch to a mapped window under Xvfb, memory (PSS)
# 5 s after the window appears, and the same with 10,000- and 100,000-entry
# list files, the time Next takes on the last row of those lists, and the
# time from the start to the first sound of a loopback radio station (with
# radio_soak_server from BIN_DIR, built with -DCORVANEL_BENCH=ON).
# Prints a Markdown table of medians and the ratios player / peer.
#
# Usage: bench/compare/run.sh [BIN_DIR]   (BIN_DIR: folder with corvanel and
#   its libraries, default build/bin)
# Environment: RUNS (repetitions, default 5), PLAY_SECONDS (CPU window,
#   default 15).
# As root it installs the missing peers (audacious qmmp mpv mpg123) first;
# peers that are missing then are left out of the table.
set -u

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 1
runs=${RUNS:-5}
play_seconds=${PLAY_SECONDS:-15}

source "$here/session.sh"
trap session_cleanup EXIT

if [ "$(id -u)" = 0 ]; then
    missing=()
    for p in audacious qmmp mpv mpg123; do command -v "$p" > /dev/null || missing+=("$p"); done
    if ((${#missing[@]})); then
        apt-get update > /dev/null &&
            apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}" > /dev/null
    fi
fi
require_tools Xvfb xdotool pulseaudio pactl pacat ffmpeg python3
start_session
w=$session_work

# Media: a 60 s 128 kbps MP3, and lists of 10, 10,000 and 100,000 distinct
# paths (links to a short MP3); the short list gives the floor of the Next
# figure (the click, the decoder's open and the polling of the window).
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=44100:d=60" \
    -c:a libmp3lame -b:a 128k "$w/play.mp3" || fail "ffmpeg"
ffmpeg -v error -nostdin -y -f lavfi -i "sine=f=440:sample_rate=44100:duration=3" -ac 2 \
    -c:a libmp3lame -b:a 128k "$w/short.mp3" || fail "ffmpeg"
printf '%s\r\n' "$w/play.mp3" > "$w/play.pls"
python3 - "$w" << 'PY'
import os, sys
w = sys.argv[1]
os.mkdir(f"{w}/tracks")
for n in (10, 10_000, 100_000):
    paths = []
    for i in range(n):
        p = f"{w}/tracks/t{i:06d}.mp3"
        if not os.path.lexists(p):
            os.symlink(f"{w}/short.mp3", p)
        paths.append(p)
    with open(f"{w}/list{n}.pls", "w", newline="") as f:
        f.write("".join(p + "\r\n" for p in paths))
    with open(f"{w}/list{n}.m3u", "w") as f:
        f.write("".join(p + "\n" for p in paths))
PY

# Settings: the playlist view shown; continuous play off; for the radio
# figures also volume and wave level at full, so that the sound is heard.
ini_plain=$'[Playlist]\r\nPlaylist=1\r\n'
ini_loud=$'[Playlist]\r\nPlaylist=1\r\n[Control]\r\nVol=100\r\nVolM=100\r\n'
corvanel_ini=$ini_plain

# Each peer gets a home of its own; audacious with its skinned interface,
# qmmp with PulseAudio output.
prepare_homes() {
    local h
    for h in corvanel audacious qmmp mpv mpg123; do mkdir -p "$w/home-$h/.config"; done
    command -v audacious > /dev/null && prepare_audacious_home "$w/home-audacious"
    mkdir -p "$w/home-qmmp/.qmmp"
    printf '[Output]\ncurrent_plugin=pulse\n' > "$w/home-qmmp/.qmmp/qmmprc"
}
prepare_homes

# The command line of one player by name with one argument (a file or a
# list), into the array player_cmd. corvanel runs from its program folder
# $w/prog-corvanel, made beforehand by prepare_player.
player_command() {
    local name=$1 arg=$2 home="$w/home-$1"
    case $name in
    corvanel) player_cmd=(env HOME="$home" "$w/prog-corvanel/corvanel") ;;
    audacious) player_cmd=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" audacious "$arg") ;;
    qmmp) player_cmd=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" qmmp "$arg") ;;
    mpv) player_cmd=(env HOME="$home" mpv --no-config --ao=pulse --no-video --really-quiet "$arg") ;;
    mpg123) player_cmd=(env HOME="$home" mpg123 -q -o pulse "$arg") ;;
    esac
}

# corvanel's program folder with its settings and ARG as its saved list;
# outside every timed span (it copies the program).
prepare_player() {
    [ "$1" = corvanel ] || return 0
    make_program_dir "$bin_dir" "$w/prog-corvanel" "$corvanel_ini" "$2"
}

# Starts one prepared player; prints the pid.
start_player() {
    player_command "$1" "$2"
    "${player_cmd[@]}" > /dev/null 2>&1 &
    echo $!
}

have() { [ "$1" = corvanel ] || command -v "$1" > /dev/null; }

# Launch to window (ms) and PSS (KiB) 5 s after it, for one start: the time
# from the fork to the X server's notice that the player's window is mapped.
launch_watch=$bin_dir/launch_watch
[ -x "$launch_watch" ] || fail "no $launch_watch (built with -DCORVANEL_BENCH=ON)"
# Starts one player under the launch timer; sets launched_ms and
# launched_pid, returns 1 when no window appears.
launch_player() {
    prepare_player "$1" "$2"
    player_command "$1" "$2"
    read -r launched_ms launched_pid < <("$launch_watch" 120000 "${player_cmd[@]}")
}
launch_once() {
    launch_player "$1" "$2" || { echo "- -"; return; }
    sleep 5
    local pss
    pss=$(pss_kib "$launched_pid")
    stop_process "$launched_pid"
    echo "$launched_ms $pss"
}

declare -A launch pss cpu big_launch big_pss
for ((r = 0; r < runs; r++)); do
    for name in corvanel audacious qmmp; do
        have "$name" || continue
        arg=$w/play.mp3
        [ "$name" = corvanel ] && arg=$w/play.pls
        read -r ms kib < <(launch_once "$name" "$arg")
        launch[$name]+=" $ms"
        pss[$name]+=" $kib"
    done
done

# Steady CPU while playing: 3 s to settle, then PLAY_SECONDS measured.
for ((r = 0; r < runs; r++)); do
    for name in corvanel audacious qmmp mpv mpg123; do
        have "$name" || continue
        arg=$w/play.mp3
        [ "$name" = corvanel ] && arg=$w/play.pls
        prepare_player "$name" "$arg"
        pid=$(start_player "$name" "$arg")
        sleep 3
        t0=$(date +%s%N) a=$(cpu_ns "$pid")
        sleep "$play_seconds"
        t1=$(date +%s%N) b=$(cpu_ns "$pid")
        stop_process "$pid"
        cpu[$name]+=" $(awk -v d=$((b - a)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * d / t }')"
    done
done

# Radio: from the start of the process, given a loopback station's address,
# to the first sound at the sink, with the station sending 64 KiB at once on
# connecting (icecast's default burst) and then at its 128 kbps, and with a
# station that only ever sends at its pace. corvanel gets the address as
# the one row of its saved list, which start-up opens.
declare -A radio_ms
radio_server=$bin_dir/radio_soak_server
radio_once() {
    local name=$1 url=$2 arg=$2 t0 at pid
    if [ "$name" = corvanel ]; then
        printf '%s\r\n' "$url" > "$w/radio.pls"
        arg=$w/radio.pls
    fi
    first_sound_at > "$w/first_sound" &
    local detector=$!
    prepare_player "$name" "$arg"
    sleep 1  # the recorder is listening
    t0=$(now_ms)
    pid=$(start_player "$name" "$arg")
    wait "$detector"
    at=$(cat "$w/first_sound")
    stop_process "$pid"
    if [ -n "$at" ]; then echo $((at - t0)); else echo -; fi
}
if [ -x "$radio_server" ]; then
    ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=44100:d=30" \
        -c:a libmp3lame -b:a 128k "$w/radio.mp3" || fail "ffmpeg"
    corvanel_ini=$ini_loud
    for burst in 65536 0; do
        mkfifo "$w/radio-$burst.in"
        "$radio_server" "$w/radio.mp3" 16000 3600 "$burst" < "$w/radio-$burst.in" > "$w/radio-$burst.out" 2> /dev/null &
        session_pids+=($!)
        exec 8> "$w/radio-$burst.in"
        wait_until 10 test -s "$w/radio-$burst.out" || fail "the radio server did not start"
        url="http://127.0.0.1:$(head -n 1 "$w/radio-$burst.out")/live"
        for ((r = 0; r < runs; r++)); do
            for name in corvanel audacious qmmp mpv mpg123; do
                have "$name" || continue
                ms=$(radio_once "$name" "$url")
                [ "$ms" != - ] && radio_ms[$name-$burst]+=" $ms"
            done
        done
        exec 8>&-
    done
    corvanel_ini=$ini_plain
fi

# Next on the last row of a long list: play the last row (End in the list
# box, then Return), click ">>", and time from the button's release to the first
# change the X server sees in the list box region (12,132 246x132), which
# is the list showing its first row (click_to_damage: XTEST and DAMAGE).
click_to_damage=$bin_dir/click_to_damage
[ -x "$click_to_damage" ] || fail "no $click_to_damage (built with -DCORVANEL_BENCH=ON and xcb-damage, xcb-xtest)"
next_at_last_row() {
    local win=$1
    xdotool mousemove --window "$win" 40 138 click 1
    xdotool key --window "$win" End
    xdotool key --window "$win" Return
    sleep 1
    "$click_to_damage" "$win" 127 99 12 132 246 132 60000 || echo -
}

declare -A next_ms
for n in 10 10000 100000; do
    for ((r = 0; r < runs; r++)); do
        launch_player corvanel "$w/list$n.pls" || fail "no window with $n entries"
        sleep 5
        big_launch[corvanel-$n]+=" $launched_ms"
        big_pss[corvanel-$n]+=" $(pss_kib "$launched_pid")"
        next_ms[$n]+=" $(next_at_last_row "$(window_of "$launched_pid")")"
        stop_process "$launched_pid"
    done
done
# Peers with the 10,000-entry list, once each (qmmp takes long to load it).
for name in audacious qmmp; do
    have "$name" || continue
    read -r ms kib < <(launch_once "$name" "$w/list10000.m3u")
    big_launch[$name-10000]=$ms
    big_pss[$name-10000]=$kib
done

med() { [ -n "${1// /}" ] && median $1 || echo -; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.1f", k / 1024 }'; }

echo "| figure (median of $runs) | corvanel | audacious (skinned) | qmmp (skinned) | mpv | mpg123 | corvanel / audacious | corvanel / qmmp |"
echo "|---|---|---|---|---|---|---|---|"
row() {
    local label=$1 c=$2 a=$3 q=$4 m=$5 g=$6
    echo "| $label | $c | $a | $q | $m | $g | $(ratio "$c" "$a") | $(ratio "$c" "$q") |"
}
row "playback CPU, % of one core" "$(med "${cpu[corvanel]:-}")" "$(med "${cpu[audacious]:-}")" \
    "$(med "${cpu[qmmp]:-}")" "$(med "${cpu[mpv]:-}")" "$(med "${cpu[mpg123]:-}")"
row "launch to window, ms" "$(med "${launch[corvanel]:-}")" "$(med "${launch[audacious]:-}")" \
    "$(med "${launch[qmmp]:-}")" - -
row "PSS 5 s after window, MiB" "$(mib "$(med "${pss[corvanel]:-}")")" "$(mib "$(med "${pss[audacious]:-}")")" \
    "$(mib "$(med "${pss[qmmp]:-}")")" - -
row "10,000 entries: launch to window, ms" "$(med "${big_launch[corvanel-10000]:-}")" \
    "${big_launch[audacious-10000]:--}" "${big_launch[qmmp-10000]:--}" - -
row "10,000 entries: PSS 5 s after window, MiB" "$(mib "$(med "${big_pss[corvanel-10000]:-}")")" \
    "$(mib "${big_pss[audacious-10000]:--}")" "$(mib "${big_pss[qmmp-10000]:--}")" - -
row "100,000 entries: launch to window, ms" "$(med "${big_launch[corvanel-100000]:-}")" - - - -
row "100,000 entries: PSS 5 s after window, MiB" "$(mib "$(med "${big_pss[corvanel-100000]:-}")")" - - - -
for burst in 65536 0; do
    label="radio, start to first sound, station bursting 64 KiB, ms"
    [ "$burst" = 0 ] && label="radio, start to first sound, station at its pace only, ms"
    row "$label" "$(med "${radio_ms[corvanel-$burst]:-}")" "$(med "${radio_ms[audacious-$burst]:-}")" \
        "$(med "${radio_ms[qmmp-$burst]:-}")" "$(med "${radio_ms[mpv-$burst]:-}")" "$(med "${radio_ms[mpg123-$burst]:-}")"
done
row "10 entries: Next on the last row, ms" "$(med "${next_ms[10]:-}")" - - - -
row "10,000 entries: Next on the last row, ms" "$(med "${next_ms[10000]:-}")" - - - -
row "100,000 entries: Next on the last row, ms" "$(med "${next_ms[100000]:-}")" - - - -
echo
echo "raw: cpu corvanel[${cpu[corvanel]:-}] audacious[${cpu[audacious]:-}] qmmp[${cpu[qmmp]:-}] mpv[${cpu[mpv]:-}] mpg123[${cpu[mpg123]:-}]"
echo "raw: radio burst corvanel[${radio_ms[corvanel-65536]:-}] audacious[${radio_ms[audacious-65536]:-}] qmmp[${radio_ms[qmmp-65536]:-}] mpv[${radio_ms[mpv-65536]:-}] mpg123[${radio_ms[mpg123-65536]:-}]"
echo "raw: radio paced corvanel[${radio_ms[corvanel-0]:-}] audacious[${radio_ms[audacious-0]:-}] qmmp[${radio_ms[qmmp-0]:-}] mpv[${radio_ms[mpv-0]:-}] mpg123[${radio_ms[mpg123-0]:-}]"
echo "raw: launch corvanel[${launch[corvanel]:-}] audacious[${launch[audacious]:-}] qmmp[${launch[qmmp]:-}]; next 10[${next_ms[10]:-}] 10k[${next_ms[10000]:-}] 100k[${next_ms[100000]:-}]"
