#!/usr/bin/env bash
# A termination signal while the settings cannot be written (a folder holds
# their name, which stops even root): the player reports the failure on
# its standard error stream instead of waiting on a box, and ends in time.
#
# Usage: unattended_close_check.sh BIN_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -u

bin_dir=${1:?usage: unattended_close_check.sh BIN_DIR}
source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool

source "$(dirname "$0")/display_session.sh"

# Well beyond the player's own close; a box waiting for an answer never ends.
limit_s=3
for signal in TERM INT HUP; do
    prog="$work/$signal"
    prepare_program "$prog" "$bin_dir"
    mkdir -p "$prog/Corvanel.ini"
    (cd "$prog" && exec ./corvanel > "$prog/out.log" 2> "$prog/err.log") &
    app_pid=$!
    pids+=("$app_pid")
    wait_until 20 find_window || fail "SIG$signal: no window"
    kill -"$signal" "$app_pid"
    ended() { ! kill -0 "$app_pid" 2> /dev/null; }
    wait_until "$limit_s" ended || fail "SIG$signal: still running ${limit_s} s after the signal"
    grep -qF "Unable to write to $prog/Corvanel.ini." "$prog/err.log" ||
        fail "SIG$signal: the failed write was not reported on stderr: $(cat "$prog/err.log")"
    [ -f "$prog/Corvanel.pls" ] || fail "SIG$signal: the list file was not written at exit"
done
echo "a termination signal ends the player in time and reports a failed write on stderr"
