# A private Xvfb display at a number of its own choosing, for the scripts
# that run the player in a real window (the checks here and the benchmarks).
# Source it, then call
#   start_private_display WORK_DIR
# which starts Xvfb, waits up to 10 s for it and exports DISPLAY; the
# server's pid is left in $private_display_pid for the caller to stop.
# Returns 1 when Xvfb does not come up (its log: WORK_DIR/xvfb.log).
start_private_display() {
    local work=$1 tries=500
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
    private_display_pid=$!
    while [ ! -s "$work/display" ]; do
        ((tries-- > 0)) || return 1
        sleep 0.02
    done
    export DISPLAY=":$(cat "$work/display")"
    unset WAYLAND_DISPLAY
}
