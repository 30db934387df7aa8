#!/usr/bin/env bash
# Two copies of the player, each in a folder of its own (so each keeps its
# settings and list beside itself), on one private session bus, offscreen:
#   - a second start of copy A with files exits 0 at once, and A's list at
#     exit holds them, made absolute against the second start's folder;
#     names with control characters are refused, and printed escaped;
#   - a start of copy B (another settings location) opens its own window;
#   - without a session bus a second start of A opens its own window too;
#   - a second start with a bad option exits 2 before looking for the bus.
# The files named do not exist: they are appended all the same (as Open
# Files would), their open fails quietly, and nothing is played.
#
# Usage: hand_over_check.sh BIN_DIR
set -u

bin_dir=${1:?usage: hand_over_check.sh BIN_DIR}
source "$(dirname "$0")/../../tools/xvfb/script_support.sh"
work=$(mktemp -d)
pids=()
bus_pid=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null; done
    [ -n "$bus_pid" ] && kill "$bus_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for copy in a b; do
    mkdir -p "$work/$copy"
    cp "$bin_dir"/corvanel "$bin_dir"/libxa*.so "$work/$copy/" || fail "no program in $bin_dir"
done
mkdir -p "$work/runtime" "$work/music/sub"
chmod 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
bus_pid=$(sed -n 2p <<< "$bus")
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<< "$bus")

owned() { dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames |
          grep -c '"org\.corvanel\.Player\.Folder_' | grep -qx "$1"; }
alive() { kill -0 "$1" 2> /dev/null; }
stop() {
    kill -TERM "$1"
    ended() { ! kill -0 "$1" 2> /dev/null; }
    wait_until 10 ended "$1" || fail "the player did not end on SIGTERM"
}

"$work/a/corvanel" > "$work/a.log" 2>&1 &
a=$!
pids+=("$a")
wait_until 20 owned 1 || fail "copy A owns no name: $(cat "$work/a.log")"

(cd "$work/music" && exec timeout 10 "$work/a/corvanel" one.mp3 sub/two.wav notes.txt "$(printf 'Song\nTitle.mp3')" \
    "$(printf '\033]0;owned\a.mp3')") > "$work/second.out" 2> "$work/second.err"
rc=$?
[ $rc -eq 0 ] || fail "the second start of A ended with $rc: $(cat "$work/second.err")"
grep -q "^corvanel: not an audio file the player takes: $work/music/notes.txt\$" "$work/second.err" ||
    fail "the refused name was not reported by the second start: $(cat "$work/second.err")"
# Names no list could keep are refused by the running player, and printed
# with their control characters escaped.
grep -qxF "corvanel: not a name a file can have: $work/music/Song\nTitle.mp3" "$work/second.err" ||
    fail "the name with a line break was not refused: $(cat -A "$work/second.err")"
grep -qxF "corvanel: not a name a file can have: $work/music/\x1b]0;owned\x07.mp3" "$work/second.err" ||
    fail "the name with an escape sequence was not refused escaped: $(cat -A "$work/second.err")"
! grep -q $'\033' "$work/second.err" || fail "an escape reached the terminal: $(cat -A "$work/second.err")"
"$work/a/corvanel" --bogus 2> /dev/null
[ $? -eq 2 ] || fail "a bad option to a second start does not exit 2"

"$work/b/corvanel" > "$work/b.log" 2>&1 &
b=$!
pids+=("$b")
wait_until 20 owned 2 || fail "copy B, with settings of its own, owns no name of its own: $(cat "$work/b.log")"
alive "$b" || fail "copy B ended instead of opening its own window"
stop "$b"

DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$work/a/corvanel" > "$work/nobus.log" 2>&1 &
nobus=$!
pids+=("$nobus")
sleep 2
alive "$nobus" || fail "without a session bus the second start did not open a window: $(cat "$work/nobus.log")"
stop "$nobus"

stop "$a"
expected=$(printf '%s\r\n%s\r' "$work/music/one.mp3" "$work/music/sub/two.wav")
[ "$(cat "$work/a/Corvanel.pls")" = "$expected" ] || fail "A's list: $(cat -A "$work/a/Corvanel.pls")"
echo "second starts hand over per settings location, and run on their own without a bus"
