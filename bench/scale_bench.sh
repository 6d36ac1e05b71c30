#!/usr/bin/env bash
# Ten million files against one million: the trees of bench/records_bench.sh (1,000,000 files in
# 20,000 folders) and a tree ten times its size, both built once by bench/search_setup.sh:
#
#   SWEEPLINE_BENCH_TREE=ten-million-tree SWEEPLINE_BENCH_FOLDERS=200000 \
#     SWEEPLINE_BENCH_FILES=10000000 SWEEPLINE_BENCH_IMAGE_SIZE=8G bench/search_setup.sh build
#
# In interleaved rounds, on both trees (the one mask "*", so every file is a record): the raw
# walk of bench/raw_walk.c and `sweepline-cli preview` (text to /dev/null) and `preview --json`,
# each as a process of its own whose peak resident memory GNU time takes. Prints per tree the
# medians, the time per file, the bytes per record beyond the names, and the ratios of the
# large tree to the small one (bench/scale_bench.py).
#
#   bench/scale_bench.sh [BUILD_DIR] [RUNS]
#
# SWEEPLINE_BENCH_CACHE_PRESSURE sets the kernel's vm.vfs_cache_pressure for the run (restored
# at the end): a low value (10) keeps the ten million inodes and names in memory, which the
# default (100) gives up to the page cache.
set -euo pipefail

tree=ten-million-tree
source "$(dirname "$0")/bench_env.sh"
bench_enter 3 "$@"
[ -f "$dir/records-tree.img" ] || { echo "build records-tree first (bench/records_bench.sh)" >&2; exit 2; }
for walker in baseline_walk raw_walk; do cc -O2 -Wall -o "$build/bin/$walker" "$here/$walker.c"; done

export LC_ALL=C
small=$dir/scale-small
large=$dir/scale-large
empty=$dir/scale-empty
mkdir -p "$small" "$large" "$empty" "$empty.src"
mount -o loop,ro,noload "$dir/records-tree.img" "$small"
mount -o loop,ro,noload "$dir/$tree.img" "$large"
mount --bind "$empty.src" "$empty"
pressure_before=$(cat /proc/sys/vm/vfs_cache_pressure)
trap 'echo "$pressure_before" > /proc/sys/vm/vfs_cache_pressure; umount "$small" "$large" "$empty"' EXIT
if [ -n "${SWEEPLINE_BENCH_CACHE_PRESSURE:-}" ]; then
  echo "$SWEEPLINE_BENCH_CACHE_PRESSURE" > /proc/sys/vm/vfs_cache_pressure
fi
echo '*' > "$dir/all-files.txt"
for drive in "$small" "$large" "$empty"; do
  python3 "$here/search_commands.py" config "$dir/all-files.txt" "$drive" > "$drive.dat"
done
python3 "$here/scale_bench.py" "$build/bin" "$dir/all-files.txt" "$runs" "$empty" "$small" \
  "$large"
