#!/usr/bin/env bash
# Builds the search benchmark's drive: an ext4 image file holding the synthetic tree of
# bench/search_tree.py, its files owned by an ordinary user (uid 1000), as the file-mask
# sweep leaves the files of system accounts alone. Also builds bench/baseline_walk.c.
#
#   bench/search_setup.sh [BUILD_DIR]
#
# SWEEPLINE_BENCH_FOLDERS and SWEEPLINE_BENCH_FILES change the tree's size (30000, 300000),
# SWEEPLINE_BENCH_TREE the name of its image (search-tree: search-tree.img and its counts in
# search-tree.counts), SWEEPLINE_BENCH_IMAGE_SIZE the image file's size (2G; 10 million files
# want 8G). Everything lives in $SWEEPLINE_BENCH_DIR (default
# /var/tmp/sweepline-bench). The image is mounted only inside a private mount namespace, so the
# machine never sees it. Needs root.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
dir=${SWEEPLINE_BENCH_DIR:-/var/tmp/sweepline-bench}
tree=${SWEEPLINE_BENCH_TREE:-search-tree}
image=$dir/$tree.img
counts=$dir/$tree.counts
folders=${SWEEPLINE_BENCH_FOLDERS:-30000}
files=${SWEEPLINE_BENCH_FILES:-300000}
size=${SWEEPLINE_BENCH_IMAGE_SIZE:-2G}

mkdir -p "$dir"
cc -O2 -Wall -o "$build/bin/baseline_walk" "$here/baseline_walk.c"

rm -f "$image" "$counts"
truncate -s "$size" "$image"
mkfs.ext4 -q -F -N $(((folders + files) * 5 / 4)) -E lazy_itable_init=0,lazy_journal_init=0 \
  "$image"

# Mounts the image privately, fills it, and leaves it unmounted again.
unshare -m --propagation private bash -euo pipefail -c '
  mnt=$1/mnt; mkdir -p "$mnt"
  mount -o loop "$2" "$mnt"
  python3 "$3/search_tree.py" "$mnt/tree" "$4" "$5" > "$6"
  chown -R 1000:1000 "$mnt/tree"
  umount "$mnt"
' setup "$dir" "$image" "$here" "$folders" "$files" "$counts"
cat "$counts"
