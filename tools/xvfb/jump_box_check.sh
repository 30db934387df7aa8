#!/usr/bin/env bash
# The jump box on a real window: J opens it over the player, typing a piece
# of a row's text and Return play that row.
#
# Usage: jump_box_check.sh BIN_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ffmpeg).
set -u

bin_dir=${1:?usage: jump_box_check.sh BIN_DIR}
source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool ffmpeg

source "$(dirname "$0")/display_session.sh"

prog="$work/program"
prepare_program "$prog" "$bin_dir"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 -ac 2 \
    -c:a libmp3lame -b:a 128k "$work/tone.mp3" || fail "ffmpeg made no tone"
: > "$prog/Corvanel.pls"
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do
    cp "$work/tone.mp3" "$work/T$i.mp3"
    printf '%s\r\n' "$work/T$i.mp3" >> "$prog/Corvanel.pls"
done

(cd "$prog" && exec ./corvanel > "$work/player.log" 2>&1) &
app_pid=$!
pids+=("$app_pid")
wait_until 20 find_window || fail "no window"

# Which of the tracks the player has open (the decoder reads it).
playing() { ls -l "/proc/$app_pid/fd" 2> /dev/null | grep -q "/$1\.mp3$"; }
wait_until 10 playing T01 || fail "the first track did not start"

xdotool windowfocus --sync "$window" key j
box() { xdotool search --onlyvisible --name '^Jump to Track$' > /dev/null 2>&1; }
wait_until 5 box || fail "J opened no jump box"
box_window=$(xdotool search --onlyvisible --name '^Jump to Track$' | head -n 1)
xdotool windowfocus --sync "$box_window" type --delay 50 't07'
xdotool key Return
wait_until 10 playing T07 || fail "the row titled T07 did not play"
box_gone() { ! box; }
wait_until 5 box_gone || fail "the jump box stayed open"
echo "PASS: J, typing t07 and Return played T07"
