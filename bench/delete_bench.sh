#!/usr/bin/env bash
# Deleting benchmark: `sweepline-cli clean` of the whole synthetic tree of
# bench/search_setup.sh against `rm -rf` of a copy of the same tree, warm cache. The tree is
# handed to clean as its temporary folder ($TMPDIR) with only that sweep on, so the search
# records every folder and file of it and the delete thread removes them from the last record
# to the first through the no-follow walk. Prints the time of both (search included for
# clean; the search alone is timed too, as `preview`), entries per second and the ratio.
#
#   bench/delete_bench.sh [BUILD_DIR] [RUNS]
#
# Each run works on two fresh copies of the tree's image, loop-mounted in a private mount
# namespace (with /var/tmp, /var/log and /var/cache/apt/archives shadowed by empty folders
# while clean runs), and throws them away afterwards. The copies lie in a tmpfs of the
# namespace, so the disk's own speed and load do not blur the comparison; with
# DELETE_BENCH_IMAGES=disk they lie next to the original image instead. Needs root.
set -euo pipefail

source "$(dirname "$0")/bench_env.sh"
bench_enter 3 "$@"

work=$(mktemp -d "$dir/delete.XXXXXX")
mounts=$(mktemp -d /tmp/sweepline-delete-bench.XXXXXX)
config=$mounts/clean-only.dat  # outside /var/tmp, which is shadowed while clean runs
cleanup() {
  for m in "$mounts"/clean "$mounts"/rm "$work"; do umount "$m" 2>/dev/null || true; done
  rm -f "$work"/*.img "$work/results" "$config"
  rmdir "$mounts"/* "$mounts" "$work" 2>/dev/null || true
}
trap cleanup EXIT
mkdir "$mounts/empty"
where="ext4 on a loop device, image on the disk"
if [ "${DELETE_BENCH_IMAGES:-memory}" = memory ]; then
  mount -t tmpfs -o size=8G sweepline-delete-bench "$work"
  where="ext4 on a loop device, image in memory"
fi

cat >"$config" <<'XML'
<?xml version="1.0" encoding="ISO-8859-1"?>
<ORX Version="1.0.0" Language="en">
  <FileSearchMasks/>
  <Exceptions/>
  <DeleteFiles ConformationDialog="0"/>
  <Browsers InternetExplorer="0" Firefox="0" Opera="0" Safari="0" Chrome="0">
    <Options Cookies="0" Cache="0" History="0"/>
  </Browsers>
  <AdditionalOptions FileSearchMasks="0" TemporaryDirectory="1" RecentDocuments="0"
                     RecycleBin="0" OldUpdateFiles="0" SystemLog="0"/>
</ORX>
XML

# A fresh copy of the tree, mounted at $mounts/$1.
fresh_tree() {
  cp --sparse=always "$dir/search-tree.img" "$work/$1.img"
  mkdir -p "$mounts/$1"
  mount -o loop "$work/$1.img" "$mounts/$1"
  du -s "$mounts/$1/tree" >/dev/null  # warm the cache: every folder read, every entry stat'ed
}

drop_tree() {
  umount "$mounts/$1"
  rm -f "$work/$1.img"
}

shadowed() {
  local folder
  for folder in /var/tmp /var/log /var/cache/apt/archives; do
    [ -d "$folder" ] && mount --bind "$mounts/empty" "$folder"
  done
  "$@"
  local status=$?
  for folder in /var/cache/apt/archives /var/log /var/tmp; do
    umount "$folder" 2>/dev/null || true
  done
  return $status
}

# "wall user system" seconds of the command, started with nothing left to write back.
seconds() {
  sync
  local TIMEFORMAT='%R %U %S'
  { time "$@" >/dev/null 2>/dev/null; } 2>&1
}

# sweepline-cli COMMAND over the clean copy, with the tree as its temporary folder.
run_cli() {
  TMPDIR="$mounts/clean/tree" shadowed \
    "$build/bin/sweepline-cli" --config "$config" --drive "$mounts/clean" "$1"
}

entries=$(awk '{ print $2 + $4 }' "$dir/search-tree.counts")
results=$work/results
for _ in $(seq "$runs"); do
  fresh_tree clean
  fresh_tree rm
  search=$(seconds run_cli preview)
  clean=$(seconds run_cli clean)
  rm=$(seconds rm -rf "$mounts/rm/tree")
  echo "$search $clean $rm" >>"$results"
  echo "run (wall user system): search $search, clean $clean, rm -rf $rm"
  left=$(find "$mounts/clean/tree" -mindepth 1 | wc -l)
  [ "$left" -eq 0 ] || { echo "clean left $left entries" >&2; exit 1; }
  drop_tree clean
  drop_tree rm
done

# The median of column $1 of the results.
median() {
  cut -d' ' -f"$1" "$results" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
cpu() { awk -v u="$(median "$1")" -v s="$(median "$2")" 'BEGIN { print u + s }'; }

echo "$entries entries (folders and files), medians of $runs runs, $where:"
awk -v n="$entries" -v sw="$(median 1)" -v sc="$(cpu 2 3)" -v cw="$(median 4)" \
  -v cc="$(cpu 5 6)" -v rw="$(median 7)" -v rc="$(cpu 8 9)" 'BEGIN {
  printf "  sweepline clean  %7.3f s wall, %6.3f s CPU  %8.0f entries/s\n", cw, cc, n / cw
  printf "    its search     %7.3f s wall, %6.3f s CPU\n", sw, sc
  printf "  rm -rf           %7.3f s wall, %6.3f s CPU  %8.0f entries/s\n", rw, rc, n / rw
  printf "  speed clean / rm -rf: %.2f (wall), %.2f (CPU)\n", rw / cw, rc / cc
}'
