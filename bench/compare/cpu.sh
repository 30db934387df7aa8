#!/usr/bin/env bash
# One or more builds of the player and audacious (its skinned interface) in
# one run: launch to window, memory (PSS) 5 s after it, and the CPU of
# steady playback, with where the player's time goes, thread by thread: the
# run time each thread had on a CPU (nanoseconds, from
# /proc/PID/task/TID/schedstat) and how often it was woken (voluntary
# context switches). Each start plays a 60 s 128 kbps MP3 through a
# PulseAudio null sink under a private Xvfb display, as run.sh plays it:
# launch as run.sh times it, PSS at 5 s, then the CPU window. The players
# take turns run by run, so a drift of a shared machine hits them alike;
# medians of the runs.
#
# Usage: bench/compare/cpu.sh BIN_DIR...   (the first BIN_DIR also gives
#   launch_watch, built with -DCORVANEL_BENCH=ON)
# Environment: RUNS (default 5), PLAY_SECONDS (default 20, at most 50).
set -u

here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-5}
play_seconds=${PLAY_SECONDS:-20}
bins=()
for b in "$@"; do bins+=("$(cd "$b" && pwd)") || exit 1; done
((${#bins[@]})) || { echo "usage: cpu.sh BIN_DIR..." >&2; exit 1; }

source "$here/session.sh"
trap session_cleanup EXIT
start_session
w=$session_work
mkdir -p "$w/home/.config"
peer=
command -v audacious > /dev/null && peer=audacious && prepare_audacious_home "$w/home-audacious"

ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=44100:d=60" \
    -c:a libmp3lame -b:a 128k "$w/play.mp3" || fail "ffmpeg"
printf '%s\r\n' "$w/play.mp3" > "$w/play.pls"

# One line per thread: "tid name run_ns wakes".
thread_sample() {
    local t
    for t in /proc/"$1"/task/*; do
        printf '%s %s %s %s\n' "${t##*/}" "$(tr ' ' _ < "$t/comm")" "$(cut -d' ' -f1 "$t/schedstat")" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status")"
    done 2> /dev/null
}

launch_watch=${bins[0]}/launch_watch
[ -x "$launch_watch" ] || fail "no $launch_watch (built with -DCORVANEL_BENCH=ON)"

# Starts a command under the launch timer as player $1 and measures it:
# launch and PSS to the launch file, its threads' figures per second and
# its total to the figures file.
measure() {
    local label=$1 ms pid t0 t1
    shift
    read -r ms pid < <("$launch_watch" 120000 "$@") || { echo "no window: $label" >&2; return; }
    sleep 5
    echo "$label $ms $(pss_kib "$pid")" >> "$w/launch"
    t0=$(date +%s%N)
    thread_sample "$pid" > "$w/a"
    sleep "$play_seconds"
    t1=$(date +%s%N)
    thread_sample "$pid" > "$w/b"
    stop_process "$pid"
    # Threads are matched by id; one that ended in the window is left out.
    awk -v t=$((t1 - t0)) -v label="$label" -v main="$pid" '
        NR == FNR { ns[$1] = $3; wk[$1] = $4; next }
        ($1 in ns) { name = $1 == main ? "(main)" : $2
                     cpu[name] += 100 * ($3 - ns[$1]) / t; wake[name] += 1e9 * ($4 - wk[$1]) / t
                     all += 100 * ($3 - ns[$1]) / t }
        END { for (n in cpu) printf "%s %s %.3f %.1f\n", label, n, cpu[n], wake[n]; printf "%s (all) %.3f 0\n", label, all }
    ' "$w/a" "$w/b" >> "$w/figures"
}

# Each run starts with the next player in turn, so that none is always
# measured right after another or at the same point of a drift.
players=("${!bins[@]}")
[ -n "$peer" ] && players+=(audacious)
for ((r = 0; r < runs; r++)); do
    for ((k = 0; k < ${#players[@]}; k++)); do
        p=${players[$(((r + k) % ${#players[@]}))]}
        if [ "$p" = audacious ]; then
            measure audacious env HOME="$w/home-audacious" XDG_CONFIG_HOME="$w/home-audacious/.config" audacious \
                "$w/play.mp3"
        else
            make_program_dir "${bins[$p]}" "$w/prog" $'[Playlist]\r\nPlaylist=1\r\n' "$w/play.pls"
            measure "$p" env HOME="$w/home" "$w/prog/corvanel"
        fi
    done
done

python3 - "$w/figures" "$w/launch" "${bins[@]}" << 'PY'
import collections, statistics, sys
rows = collections.defaultdict(lambda: ([], []))
starts = collections.defaultdict(lambda: ([], []))
for line in open(sys.argv[2]):
    label, ms, kib = line.split()
    starts[label][0].append(int(ms))
    starts[label][1].append(int(kib) / 1024)
for line in open(sys.argv[1]):
    label, name, cpu, wakes = line.split()
    rows[(label, name)][0].append(float(cpu))
    rows[(label, name)][1].append(float(wakes))
labels = [(str(i), path) for i, path in enumerate(sys.argv[3:])] + [("audacious", "audacious (skinned)")]
peer = rows.get(("audacious", "(all)"))
for label, title in labels:
    if (label, "(all)") not in rows:
        continue
    total = rows[(label, "(all)")][0]
    line = f"{title}: {statistics.median(total):.3f} % of one core (median; raw {' '.join(f'{c:.3f}' for c in total)})"
    if peer and label != "audacious":
        line += f", {statistics.median(total) / statistics.median(peer[0]):.2f} of audacious"
    print(line)
    launch, pss = starts[label]
    if launch:
        print(f"  launch to window {statistics.median(launch)} ms (raw {' '.join(map(str, launch))}), "
              f"PSS 5 s after it {statistics.median(pss):.1f} MiB (raw {' '.join(f'{m:.1f}' for m in pss)})")
    threads = [(n, v) for (l, n), v in rows.items() if l == label and n != "(all)"]
    for name, (cpu, wakes) in sorted(threads, key=lambda kv: -statistics.median(kv[1][0])):
        print(f"  {name:18s} {statistics.median(cpu):7.3f} %  {statistics.median(wakes):7.1f} wake-ups/s"
              f"  raw {' '.join(f'{c:.3f}' for c in cpu)}")
PY
