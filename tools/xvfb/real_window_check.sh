#!/usr/bin/env bash
# Checks the player as a real X11 window on a private Xvfb display without a
# window manager: dragging by the status line and the title line, snapping
# back onto the screen, the four views, Ctrl+Q against Ctrl+Shift+Q and
# Alt+Q; then, with trayer started late as the tray host, the tray icon, its
# drawn menu, minimising to the tray and coming back, and "Exit" from the
# tray menu.
#
# Usage: real_window_check.sh BIN_DIR [SCREENSHOT_DIR]
#   BIN_DIR holds corvanel and its libraries; they are copied into a fresh
#   program folder so the settings and list files land there.
#   SCREENSHOT_DIR, when given, receives playlist.png, control.png,
#   radio.png, video.png and tray_menu.png.
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or
# imagemagick).
set -u

bin_dir=${1:?usage: real_window_check.sh BIN_DIR [SCREENSHOT_DIR]}
shots=${2:-}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool import convert

source "$(dirname "$0")/display_session.sh"
step() { echo "--- $*"; }

prog="$work/program"
prepare_program "$prog" "$bin_dir"

app_pid=
start_player() {
    (cd "$prog" && exec ./corvanel > "$work/player.log" 2>&1) &
    app_pid=$!
    pids+=("$app_pid")
}
player_running() { kill -0 "$app_pid" 2> /dev/null; }
player_gone() { ! player_running; }

no_window() { ! find_window; }

X=0 Y=0
read_position() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
}
at_position() {
    read_position
    [ "$X,$Y" = "$1,$2" ]
}
expect_position() {
    wait_until 5 at_position "$1" "$2" || fail "$3: window at $X,$Y, expected $1,$2"
}

# Presses the left button at a point of the window, moves the mouse in
# steps by dx,dy from there and releases it.
drag() {
    local cx=$1 cy=$2 dx=$3 dy=$4 i
    read_position
    local x0=$((X + cx)) y0=$((Y + cy)) x y
    xdotool mousemove "$x0" "$y0" mousedown 1
    # The pointer stops at the screen's edges.
    for i in 1 2 3 4; do
        x=$((x0 + dx * i / 4)) y=$((y0 + dy * i / 4))
        x=$((x < 0 ? 0 : x > 1023 ? 1023 : x)) y=$((y < 0 ? 0 : y > 767 ? 767 : y))
        xdotool mousemove "$x" "$y"
    done
    xdotool mouseup 1
}
click_at() {
    read_position
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}

# The share (0..1) of pixels of one colour in a rectangle of a picture.
colour_share() {
    local file=$1 colour=$2 geometry=$3
    convert "$file" -crop "$geometry" +repage -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -colorspace Gray -format '%[fx:mean]' info:
}
share=
share_at_least() {
    share=$(colour_share "$1" "$2" "$3")
    awk -v s="$share" -v m="$4" 'BEGIN { exit !(s >= m) }'
}
expect_share() {
    share_at_least "$1" "$2" "$3" "$4" || fail "$5: only $share of $3 is $2"
}
# Screenshots the main window until the display area shows a colour.
window_shows() {
    import -window "$window" "$1" 2> /dev/null && share_at_least "$1" "$2" "246x132+12+132" "$3"
}
save_shot() {
    [ -n "$shots" ] && mkdir -p "$shots" && cp "$1" "$shots/$2"
    return 0
}

step "start without a tray"
start_player
wait_until 20 find_window || fail "the main window did not appear: $(cat "$work/player.log")"
# Centred across, a quarter down: (1024 - 270) / 2, (768 - 317) / 4.
expect_position 377 112 "start place"

step "drag by the status line"
drag 30 272 50 40
expect_position 427 152 "dragged by the status line"

step "drag by the title line past the top-left corner"
drag 100 40 -600 -400
expect_position 0 0 "snapped to the top-left corner"

step "drag by the track counter past the bottom-right corner"
drag 180 272 1200 900
expect_position $((1024 - 270)) $((768 - 317)) "snapped to the bottom-right corner"
drag 180 272 -300 -200

step "views"
# Label row at 12,48; the labels' places inside it, and a sample of the
# display area (12,132, 246 x 132) with the colour the view fills it with.
views=(
    "playlist 108 4 white 0.95"
    "control 28 4 black 0.3"
    "radio 50 4 rgb(128,128,255) 0.3"
    "video 80 4 black 0.8"
)
for view in "${views[@]}"; do
    read -r name lx ly colour share <<< "$view"
    click_at $((12 + lx)) $((48 + ly))
    shot="$work/$name.png"
    wait_until 5 window_shows "$shot" "$colour" "$share" || fail "$name view: only $share of the display area is $colour"
    save_shot "$shot" "$name.png"
done
click_at $((12 + 108)) $((48 + 4))

step "minimise without a tray keeps the window reachable"
click_at $((12 + 222)) $((17 + 8))
sleep 0.5
find_window || fail "minimising without a tray hid the window"
player_running || fail "the player ended on minimise"

step "Ctrl+Shift+Q and Alt+Q do nothing, Ctrl+Q closes"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window took no focus"
xdotool key ctrl+shift+q alt+q
sleep 0.5
player_running || fail "the player ended on Ctrl+Shift+Q or Alt+Q"
find_window || fail "the window went on Ctrl+Shift+Q or Alt+Q"
xdotool key ctrl+q
wait_until 10 player_gone || fail "Ctrl+Q did not end the player"
[ -s "$prog/Corvanel.ini" ] || fail "Corvanel.ini was not written at close"
[ -e "$prog/Corvanel.pls" ] || fail "Corvanel.pls was not written at close"

if ! command -v trayer > /dev/null; then
    echo "PASS (tray checks skipped: trayer is not installed)"
    exit 0
fi

step "start, then trayer as the tray: the icon appears by itself"
rm -f "$prog/Corvanel.ini"
start_player
wait_until 20 find_window || fail "the main window did not appear again"
trayer --edge top --align right --widthtype pixel --width 100 --heighttype pixel --height 24 > "$work/trayer.log" 2>&1 &
pids+=($!)

# The tray icon: the player's small window embedded in trayer's panel
# (searched by class instance: its name is not always where xdotool looks).
icon_x=0 icon_y=0
find_icon() {
    local w
    for w in $(xdotool search --classname '^corvanel$' 2> /dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if ((WIDTH >= 8 && WIDTH <= 48 && HEIGHT >= 8 && HEIGHT <= 48 && X >= 924)); then
            icon_x=$((X + WIDTH / 2)) icon_y=$((Y + HEIGHT / 2))
            return 0
        fi
    done
    return 1
}
if ! wait_until 10 find_icon; then
    for w in $(xdotool search --name '.*' 2> /dev/null); do
        echo "window $w '$(xdotool getwindowname "$w" 2> /dev/null)' $(xdotool getwindowgeometry --shell "$w" | tr '\n' ' ')"
    done
    cat "$work/trayer.log"
    fail "no tray icon"
fi

step "the tray menu"
visible_windows() { xdotool search --onlyvisible --name '.*' 2> /dev/null | sort; }
before=$(visible_windows)
menu=
menu_open() {
    menu=$(comm -13 <(echo "$before") <(visible_windows) | head -n 1)
    [ -n "$menu" ]
}
xdotool mousemove "$icon_x" "$icon_y" click 3
wait_until 5 menu_open || fail "a right click on the tray icon opened no menu"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$menu")"
menu_x=$X menu_y=$Y menu_w=$WIDTH menu_h=$HEIGHT
import -window "$menu" "$work/menu.png" || fail "no screenshot of the tray menu"
# The menu with the icon it belongs to.
import -window root -crop "$((1024 - menu_x + 10))x$((menu_y + menu_h + 10))+$((menu_x - 10))+0" +repage "$work/tray_menu.png"
save_shot "$work/tray_menu.png" tray_menu.png
# The margin: silver at its top, dark at its bottom, gray text between.
expect_share "$work/menu.png" "rgb(192,192,192)" "18x6+2+1" 0.9 "tray menu margin top"
expect_share "$work/menu.png" "rgb(48,48,48)" "18x3+2+$((menu_h - 5))" 0.9 "tray menu margin bottom"
text=$(colour_share "$work/menu.png" "rgb(128,128,128)" "20x$((menu_h - 20))+2+10")
awk -v s="$text" 'BEGIN { exit !(s > 0.02) }' || fail "no gray title in the tray menu margin ($text)"
xdotool key Escape
menu_closed() { ! xdotool search --onlyvisible --name '.*' 2> /dev/null | grep -qx "$menu"; }
wait_until 5 menu_closed || fail "the tray menu did not close"

step "minimise to the tray and back"
find_window || fail "the main window went away with the menu"
click_at $((12 + 222)) $((17 + 8))
wait_until 5 no_window || fail "minimising with a tray did not hide the window"
xdotool mousemove "$icon_x" "$icon_y" click 1
# More than a double-click interval, so the next press is a click of its own.
sleep 1
no_window || fail "the first tray click after minimising showed the window"
xdotool mousemove "$icon_x" "$icon_y" click 1
wait_until 5 find_window || fail "the second tray click did not show the window"

step "Exit from the tray menu"
before=$(visible_windows)
xdotool mousemove "$icon_x" "$icon_y" click 3
wait_until 5 menu_open || fail "the tray menu did not open again"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$menu")"
# "Exit" is the last item.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
wait_until 10 player_gone || fail "Exit in the tray menu did not end the player"
[ -s "$prog/Corvanel.ini" ] || fail "Corvanel.ini was not written on Exit"

echo "PASS"
