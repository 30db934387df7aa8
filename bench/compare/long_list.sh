#!/usr/bin/env bash
# The player with a saved list of 1,000,000 rows (about 74 MB of paths):
# the time from the start to the X server's notice that its window is
# mapped, its memory (PSS) 5 s after that, and the time Next takes on the
# last row (from the release of ">>" to the first change the X server sees
# in the list box, which then shows the first row). Under a private Xvfb
# display and PulseAudio null sink; prints a Markdown table of medians.
#
# With TAGS=1 the rows are named from tags ("Artist - Title from Tags" on),
# the first 40 rows are real tagged MP3s, the track cache starts empty each
# run, and it also reports when the list box first shows what it shows 5 s
# later: the first screen of rows named from their tags (pictures of the
# list box taken one after another from the window's mapping on; the time
# is the end of the first picture that matches, so an upper bound).
#
# Usage: bench/compare/long_list.sh [BIN_DIR]   (BIN_DIR: folder with corvanel,
#   its libraries, launch_watch and click_to_damage, default build/bin;
#   configure with -DCORVANEL_BENCH=ON)
# Environment: RUNS (repetitions, default 3), ROWS (default 1000000), TAGS (0/1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 1
runs=${RUNS:-3}
rows=${ROWS:-1000000}

source "$here/session.sh"
trap session_cleanup EXIT
require_tools Xvfb xdotool pulseaudio pactl pacat ffmpeg python3
launch_watch=$bin_dir/launch_watch
click_to_damage=$bin_dir/click_to_damage
[ -x "$launch_watch" ] && [ -x "$click_to_damage" ] || fail "no launch_watch or click_to_damage in $bin_dir"
start_session
w=$session_work

# Paths of 74 bytes each, as a collection's "artist/album/NN title.mp3"
# reads; the first and the last row name a real short MP3 (start-up plays
# the first, Next on the last plays the first again), the others need not
# exist.
tags=${TAGS:-0}
ffmpeg -v error -nostdin -y -f lavfi -i "sine=f=440:sample_rate=44100:duration=3" -ac 2 \
    -c:a libmp3lame -b:a 128k "$w/short.mp3" || fail "ffmpeg"
# Tagged rows play long enough for the list to look the same at 5 s.
ffmpeg -v error -nostdin -y -f lavfi -i "sine=f=440:sample_rate=44100:duration=60" -ac 2 -c:a libmp3lame \
    -b:a 128k -metadata title="Bench Title" -metadata artist="Bench Artist" "$w/tagged.mp3" || fail "ffmpeg"
python3 - "$w" "$rows" "$tags" << 'PY'
import os, sys
w, n, tags = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"
first = f"{w}/first.mp3"
last = f"{w}/last.mp3"
os.symlink(f"{w}/tagged.mp3" if tags else f"{w}/short.mp3", first)
os.symlink(f"{w}/short.mp3", last)
with open(f"{w}/list.pls", "wb") as f:
    f.write((first + "\r\n").encode())
    for i in range(1, n - 1):
        p = f"/srv/music/Artist Name {i // 1000:04d}/Album Title {i // 10:06d}/{i % 10:02d} -Track Title {i:07d}.mp3"
        if tags and i < 40:
            p = f"{w}/tagged {i:02d}.mp3"
            os.symlink(f"{w}/tagged.mp3", p)
        f.write((p + "\r\n").encode())
    f.write((last + "\r\n").encode())
PY
list_mb=$(awk -v b="$(stat -c %s "$w/list.pls")" 'BEGIN { printf "%.1f", b / 1e6 }')

# The playlist view shown, continuous play off.
ini=$'[Playlist]\r\nPlaylist=1\r\n'
[ "$tags" = 1 ] && ini+=$'ArtistTitle=1\r\n'
prog=$w/prog
# The list box's picture: its place in the window (12,132; 246 x 132).
list_picture() { import -window "$1" -crop 246x132+12+132 rgb:- 2> /dev/null | md5sum | cut -c1-32; }
launch_ms=() pss=() next_ms=() tags_ms=()
for ((r = 0; r < runs; r++)); do
    make_program_dir "$bin_dir" "$prog" "$ini" "$w/list.pls"
    rm -rf "$w/.cache"
    read -r ms pid < <("$launch_watch" 120000 env HOME="$w" "$prog/corvanel") || fail "no window"
    mapped=$(now_ms)
    pictures=()
    if [ "$tags" = 1 ]; then
        win=$(window_of "$pid")
        while (($(now_ms) - mapped < 3000)); do pictures+=("$(list_picture "$win") $(($(now_ms) - mapped))"); done
    fi
    # 5 s after the window, however long the pictures took.
    sleep "$(awk -v ms=$(($(now_ms) - mapped)) 'BEGIN { print ms < 5000 ? (5000 - ms) / 1000 : 0 }')"
    launch_ms+=("$ms")
    pss+=("$(pss_kib "$pid")")
    win=$(window_of "$pid")
    if [ "$tags" = 1 ]; then
        final=$(list_picture "$win")
        shown=-
        for p in "${pictures[@]}"; do [ "${p% *}" = "$final" ] && { shown=${p#* }; break; }; done
        tags_ms+=("$shown")
    fi
    # The last row played (End in the list, then Return), then ">>".
    xdotool mousemove --window "$win" 40 138 click 1
    xdotool key --window "$win" End
    xdotool key --window "$win" Return
    sleep 1
    next_ms+=("$("$click_to_damage" "$win" 127 99 12 132 246 132 60000 || echo -)")
    stop_process "$pid"
done

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "| $rows rows ($list_mb MB list), median of $runs | corvanel |"
echo "|---|---|"
echo "| launch to window, ms | $(median "${launch_ms[@]}") |"
echo "| PSS 5 s after window, MiB | $(mib "$(median "${pss[@]}")") |"
echo "| Next on the last row, ms | $(median "${next_ms[@]}") |"
[ "$tags" = 1 ] && echo "| first screen named from tags, ms after the window (at most) | $(median "${tags_ms[@]}") |"
echo
echo "raw: launch[${launch_ms[*]}] pss_kib[${pss[*]}] next[${next_ms[*]}] tags[${tags_ms[*]}]"
