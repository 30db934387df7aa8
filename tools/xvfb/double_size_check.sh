#!/usr/bin/env bash
# Double size on a real window: Ctrl+D gives a 540 x 634 window whose skin
# is the designed one with every pixel repeated, whose Next button clicked
# at its doubled place plays the next track, and Ctrl+D again gives back
# 270 x 317 with the Next button at its designed place. The jump box, which
# keeps its own size, opens over the doubled window. Closed at double size,
# the next start on a screen only 600 pixels high comes back doubled with
# its title strip on the screen, and on a desktop scaled by 1.5 the skin is
# the designed one with every pixel three times as large.
#
# Usage: double_size_check.sh BIN_DIR [SCREENSHOT_DIR]
#   SCREENSHOT_DIR, when given, receives double_size_playlist.png and
#   double_size_control.png.
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool, ffmpeg or
# imagemagick).
set -u

bin_dir=${1:?usage: double_size_check.sh BIN_DIR [SCREENSHOT_DIR]}
shots=${2:-}
source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool ffmpeg import convert compare

source "$(dirname "$0")/display_session.sh"

prog="$work/program"
prepare_program "$prog" "$bin_dir"
list_of_tones "$work" "$prog" 30 T01 T02 T03

(cd "$prog" && exec ./corvanel > "$work/player.log" 2>&1) &
app_pid=$!
pids+=("$app_pid")
wait_until 20 find_window || fail "no window"
wait_until 10 playing T01 || fail "the first track did not start"

sized() { xdotool getwindowgeometry "$window" 2> /dev/null | grep -q "Geometry: $1"; }
# A press and release at a point of the window, in screen pixels.
click_at() {
    local X Y
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
# The middle of a control at its designer's place and size, at a scale.
middle() { echo $((($1 + $3 / 2) * $5)) $((($2 + $4 / 2) * $5)); }
next_button() { middle 115 93 25 17 "$1"; }
playlist_label() { middle 116 49 14 12 "$1"; }
control_label() { middle 37 49 14 12 "$1"; }

import -window "$window" "$work/single.png" 2> /dev/null || fail "no screenshot at the designed size"
xdotool windowfocus --sync "$window" key ctrl+d
wait_until 5 sized 540x634 || fail "Ctrl+D did not give 540x634: $(xdotool getwindowgeometry "$window")"

# The skin above the meters is the designed one, each pixel now 2 x 2.
shot_shows_skin() {
    import -window "$window" "$work/double.png" 2> /dev/null || return 1
    convert "$work/single.png" -crop 270x10+0+0 +repage -scale 200% "$work/expected.png"
    convert "$work/double.png" -crop 540x20+0+0 +repage "$work/found.png"
    differing=$(compare -metric AE "$work/expected.png" "$work/found.png" null: 2>&1)
    [ "$differing" = 0 ]
}
differing=
wait_until 5 shot_shows_skin || fail "the doubled skin is not the designed one in whole pixels: $differing pixels differ"

# Pictures, texts and rows at double size, for the eye.
click_at $(playlist_label 2)
sleep 0.5
import -window "$window" "$work/double_size_playlist.png" 2> /dev/null || fail "no screenshot of the playlist view"
click_at $(control_label 2)
sleep 0.5
import -window "$window" "$work/double_size_control.png" 2> /dev/null || fail "no screenshot of the control view"
if [ -n "$shots" ]; then
    mkdir -p "$shots" && cp "$work"/double_size_playlist.png "$work"/double_size_control.png "$shots/"
fi

click_at $(next_button 2)
wait_until 10 playing T02 || fail "Next clicked at its doubled place did not play the next track"

xdotool windowfocus --sync "$window" key j
box() { xdotool search --onlyvisible --name '^Jump to Track$' > /dev/null 2>&1; }
wait_until 5 box || fail "J opened no jump box at double size"
box_over_window() {
    local X Y WIDTH HEIGHT wx wy
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X wy=$Y
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Jump to Track$' | head -n 1)")"
    local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
    ((cx > wx && cx < wx + 540 && cy > wy && cy < wy + 634))
}
wait_until 5 box_over_window || fail "the jump box did not open over the doubled window"
xdotool key Escape
box_gone() { ! box; }
wait_until 5 box_gone || fail "Escape left the jump box open"

xdotool windowfocus --sync "$window" key ctrl+d
wait_until 5 sized 270x317 || fail "Ctrl+D again did not give 270x317: $(xdotool getwindowgeometry "$window")"
click_at $(next_button 1)
wait_until 10 playing T03 || fail "Next clicked at its designed place did not play the next track"

xdotool windowfocus --sync "$window" key ctrl+d
wait_until 5 sized 540x634 || fail "Ctrl+D did not double the window a second time"
xdotool key ctrl+q
wait_until 10 eval '! kill -0 "$app_pid" 2> /dev/null' || fail "Ctrl+Q did not close the player"
grep -q '^DoubleSize=1' "$prog/Corvanel.ini" || fail "the settings file does not keep double size: $(cat "$prog/Corvanel.ini")"

large_display=$DISPLAY
mkdir -p "$work/small"
start_private_display "$work/small" 800x600x24 || fail "the small Xvfb did not start: $(cat "$work/small/xvfb.log")"
pids+=("$private_display_pid")
(cd "$prog" && exec ./corvanel > "$work/player2.log" 2>&1) &
app_pid=$!
pids+=("$app_pid")
doubled_window() {
    window=$(xdotool search --onlyvisible --name '^Corvanel v1\.0$' 2> /dev/null | head -n 1)
    [ -n "$window" ] && sized 540x634
}
wait_until 20 doubled_window || fail "the restart did not come back at 540x634"
on_screen() {
    local X Y
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$Y" = 0 ] && ((X >= 0 && X + 540 <= 800))
}
wait_until 5 on_screen || fail "taller than the screen, the window is not at its top: $(xdotool getwindowgeometry "$window")"
xdotool key ctrl+q
wait_until 10 eval '! kill -0 "$app_pid" 2> /dev/null' || fail "Ctrl+Q did not close the restarted player"

export DISPLAY=$large_display
(cd "$prog" && QT_SCALE_FACTOR=1.5 exec ./corvanel > "$work/player3.log" 2>&1) &
app_pid=$!
pids+=("$app_pid")
scaled_window() {
    window=$(xdotool search --onlyvisible --name '^Corvanel v1\.0$' 2> /dev/null | head -n 1)
    [ -n "$window" ] && sized 810x951
}
wait_until 20 scaled_window || fail "doubled on a desktop scaled by 1.5 the window is not 810x951"
shot_shows_skin_thrice() {
    import -window "$window" "$work/scaled.png" 2> /dev/null || return 1
    convert "$work/single.png" -crop 270x10+0+0 +repage -scale 300% "$work/expected3.png"
    convert "$work/scaled.png" -crop 810x30+0+0 +repage "$work/found3.png"
    differing=$(compare -metric AE "$work/expected3.png" "$work/found3.png" null: 2>&1)
    [ "$differing" = 0 ]
}
wait_until 5 shot_shows_skin_thrice || fail "scaled by 1.5 and doubled, the skin is not in whole pixels: $differing differ"
echo "PASS: Ctrl+D gave 540x634 in whole pixels, the doubled Next played T02, the jump box opened over it," \
    "Ctrl+D again gave 270x317; restarted doubled, at the top of an 800x600 screen; at a desktop scale of 1.5," \
    "every designer pixel 3 x 3"
