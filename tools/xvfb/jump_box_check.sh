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
list_of_tones "$work" "$prog" 20 T01 T02 T03 T04 T05 T06 T07 T08 T09 T10 T11 T12

(cd "$prog" && exec ./corvanel > "$work/player.log" 2>&1) &
app_pid=$!
pids+=("$app_pid")
wait_until 20 find_window || fail "no window"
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
