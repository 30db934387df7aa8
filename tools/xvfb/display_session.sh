# Shared by the real-window checks: a work folder cleaned up at exit, a
# private Xvfb display without a window manager, polling, and finding the
# player's main window. Source it; it sets $work, $pids and $DISPLAY.

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
start_private_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
pids+=("$private_display_pid")
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

# The main window: the visible window of the player's title at 270 x 317.
window=
find_window() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Corvanel v1\.0$' 2> /dev/null); do
        if xdotool getwindowgeometry "$w" 2> /dev/null | grep -q 'Geometry: 270x317'; then
            window=$w
            return 0
        fi
    done
    return 1
}
