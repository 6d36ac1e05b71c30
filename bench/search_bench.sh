#!/usr/bin/env bash
# The search benchmark: the file-mask sweep of `sweepline-cli preview` (only FileSearchMasks
# on) side by side with find, fdfind -j1 and bench/baseline_walk.c, all with the 43 default
# masks and the two default directory exceptions, on the tree of bench/search_setup.sh, warm
# cache, C locale. Prints files per second and the ratios.
#
#   bench/search_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail

source "$(dirname "$0")/bench_env.sh"
bench_enter 10 "$@"

export LC_ALL=C
mnt=$dir/mnt
mkdir -p "$mnt"
mount -o loop "$dir/search-tree.img" "$mnt"
trap 'umount "$mnt"' EXIT
root=$mnt/tree
masks=$here/search_masks.txt
config=$dir/masks-only.dat
python3 "$here/search_commands.py" config "$masks" "$mnt" > "$config"

cli="$build/bin/sweepline-cli --config $config --drive $mnt preview"
find_cmd="find $root $(python3 "$here/search_commands.py" find "$masks")"
fd_cmd="fdfind -j1 $(python3 "$here/search_commands.py" fd "$masks") $root"
baseline="$build/bin/baseline_walk $root $masks"

# All four must find the same files (the command's last line is its summary).
expected=$(sed -n 's/.*matching \([0-9]*\).*/\1/p' "$dir/search-tree.counts")
for name in cli find_cmd fd_cmd baseline; do
  found=$(bash -c "${!name}" | wc -l)
  [ "$name" = cli ] && found=$((found - 1))
  echo "$name finds $found files (expected $expected)"
  [ "$found" -eq "$expected" ] || { echo "mismatch" >&2; exit 1; }
done

hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$dir/search-bench.json" \
  -n sweepline "$cli" -n find "$find_cmd" -n "fdfind -j1" "$fd_cmd" -n baseline "$baseline"
python3 "$here/search_commands.py" report "$dir/search-bench.json" "$dir/search-tree.counts"
