#!/usr/bin/env bash
# The settings file across real runs of the player on a private Xvfb
# display: a first close writes its sections in order, a close in the
# playlist view stores that view, the next start opens in it, and a
# termination signal still writes it.
#
# Usage: settings_restart_check.sh BIN_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -u

bin_dir=${1:?usage: settings_restart_check.sh BIN_DIR}
source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool

source "$(dirname "$0")/display_session.sh"

prog="$work/program"
prepare_program "$prog" "$bin_dir"
ini="$prog/Corvanel.ini"

app_pid=
run_until_closed() {
    (cd "$prog" && exec ./corvanel > "$work/player.log" 2>&1) &
    app_pid=$!
    pids+=("$app_pid")
    wait_until 20 find_window || fail "no window"
    "$@"
    xdotool windowfocus --sync "$window" key ctrl+q
    gone() { ! kill -0 "$app_pid" 2> /dev/null; }
    wait_until 10 gone || fail "Ctrl+Q did not close the player"
}

# First run: nothing chosen, closed at once.
run_until_closed true
[ -f "$ini" ] || fail "no settings file after the first close"
sections=$(grep -o '^\[[A-Za-z]*\]' "$ini" | tr -d '\n')
[ "$sections" = "[Equalizer][Playlist][Radio][Control]" ] || fail "sections in order $sections"
grep -q '^Playlist=0' "$ini" || fail "playlist view stored although not chosen"

# Second run: the playlist view is chosen by a click on "Pls".
choose_playlist() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 12 + 104 + 5)) $((Y + 48 + 6)) click 1
    sleep 0.3
}
run_until_closed choose_playlist
sed -n '/^\[Playlist\]/,/^\[/p' "$ini" | grep -q '^Playlist=1' || fail "playlist view not stored: $(cat "$ini")"
sed -n '/^\[Playlist\]/,/^\[/p' "$ini" | grep -q '^Color=65280' || fail "Pls colour not stored"

# Third run: it opens in the playlist view, so closing at once keeps it.
run_until_closed true
sed -n '/^\[Playlist\]/,/^\[/p' "$ini" | grep -q '^Playlist=1' || fail "the next start did not open in the playlist view"
# A termination signal closes the player the normal way: the settings file
# is written before it ends.
rm -f "$ini"
(cd "$prog" && exec ./corvanel > "$work/player.log" 2>&1) &
app_pid=$!
pids+=("$app_pid")
wait_until 20 find_window || fail "no window"
kill -TERM "$app_pid"
ended() { ! kill -0 "$app_pid" 2> /dev/null; }
wait_until 10 ended || fail "SIGTERM did not end the player"
[ -f "$ini" ] || fail "SIGTERM ended the player without writing its settings"
echo "settings survive restarts and a termination signal"
