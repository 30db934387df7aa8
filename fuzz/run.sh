#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, and runs each for
# the given number of seconds, all targets side by side.
#   fuzz/run.sh <list_file|playlist_reader|ini_file|icy|media_decoder|http_response|station_links|tag_reader|cue_sheet|all> <seconds>
# New inputs go to build-fuzz/corpus/<target> (the committed seeds stay as
# they are); crashes land in build-fuzz/findings/<target>, logs beside them.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 <target|all> <seconds>" >&2
    exit 2
fi
target=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
all="list_file playlist_reader ini_file icy media_decoder http_response station_links tag_reader cue_sheet"
if [ "$target" = all ]; then targets=$all; else targets=$target; fi

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCORVANEL_FUZZ=ON -DCORVANEL_BENCH=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
for t in $targets; do set -- "$@" "${t}_fuzzer"; done
shift 2
cmake --build "$build" -j8 --target "$@"

# The settings target writes its file on every input; on tmpfs the syncs
# of the crash-safe write cost nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# FFmpeg frees large buffers on every input; a full-size quarantine of
# them grows the process past the memory limit over a long run.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=
for t in $targets; do
    mkdir -p "$build/corpus/$t" "$build/findings/$t"
    "$build/bin/${t}_fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -malloc_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
        "$build/corpus/$t" "$here/corpus/$t" >"$build/findings/$t.log" 2>&1 &
    pids="$pids $!"
done
status=0
for p in $pids; do wait "$p" || status=1; done
for t in $targets; do
    echo "== $t"
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE|ERROR|SUMMARY' "$build/findings/$t.log" || true
    ls "$build/findings/$t"
done
exit $status
