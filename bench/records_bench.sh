#!/usr/bin/env bash
# Large runs: a tree of 1,000,000 files that the search takes all (the one mask "*"), built
# once by
#
#   SWEEPLINE_BENCH_TREE=records-tree SWEEPLINE_BENCH_FOLDERS=20000 \
#     SWEEPLINE_BENCH_FILES=1000000 bench/search_setup.sh build
#
# Rounds of, interleaved: bench/baseline_walk.c printing every path, the raw walk of
# bench/raw_walk.c, `sweepline-cli preview` (text to /dev/null; also with reading ahead off),
# the same with --json, the window's search up to its review (bench/window_search_bench.cpp),
# the command-line program on an empty drive (its memory without records); then the preview
# with and without reading ahead while two spinning processes keep two processors busy.
# Prints medians and spreads of the times, the peak memory, the bytes per record beyond the
# names, and the ratios (see docs/performance.md).
#
#   bench/records_bench.sh [BUILD_DIR] [RUNS]
#
# With SWEEPLINE_BENCH_BEFORE set to the bin folder of an earlier build (its sweepline-cli,
# window_search_bench and branding file), that build runs in the same rounds too.
set -euo pipefail

tree=records-tree
source "$(dirname "$0")/bench_env.sh"
bench_enter 5 "$@"
cmake --build "$build" --target window_search_bench sweepline-cli sweepline_branding >/dev/null
for walker in baseline_walk raw_walk; do cc -O2 -Wall -o "$build/bin/$walker" "$here/$walker.c"; done

export LC_ALL=C QT_QPA_PLATFORM=offscreen
mnt=$dir/records-mnt
empty=$dir/records-empty
mkdir -p "$mnt" "$empty"
mount -o loop,ro,noload "$dir/$tree.img" "$mnt"
mkdir -p "$empty.src"
mount --bind "$empty.src" "$empty"  # a drive with nothing to find
trap 'umount "$mnt" "$empty"' EXIT
echo '*' > "$dir/all-files.txt"
python3 "$here/search_commands.py" config "$dir/all-files.txt" "$mnt" > "$dir/all-files.dat"
python3 "$here/search_commands.py" config "$dir/all-files.txt" "$empty" > "$dir/no-files.dat"
python3 "$here/records_bench.py" "$build/bin" "$mnt" "$empty" "$dir" "$runs" \
  ${SWEEPLINE_BENCH_BEFORE:+"$SWEEPLINE_BENCH_BEFORE"}
