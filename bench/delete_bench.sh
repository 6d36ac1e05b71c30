#!/usr/bin/env bash
# Deleting benchmark: `sweepline-cli clean` of the whole synthetic tree of
# bench/search_setup.sh against `rm -rf` of a copy of the same tree, warm cache. The tree is
# handed to clean as its temporary folder ($TMPDIR) with only that sweep on, so the search
# records every folder and file of it and the delete thread removes them from the last record
# to the first through the no-follow walk. Prints the time of both (search included for
# clean; the search alone is timed too, as `preview`), entries per second and the ratio.
# Every command runs as the tree's owner (uid 1000), as a user would clean their own temporary
# folder (root does not take a temporary folder that it does not own); in each run the
# deletions go in a rotating order.
#
#   bench/delete_bench.sh [BUILD_DIR] [RUNS]
#
# With SWEEPLINE_BENCH_BEFORE set to the bin folder of an earlier build, that build's clean runs
# in the same runs on a copy of its own, and the ratio to it follows.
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
chmod 755 "$mounts"
config=$mounts/clean-only.dat  # outside /var/tmp, which is shadowed while clean runs
before=${SWEEPLINE_BENCH_BEFORE:-}
owner=1000
cleanup() {
  for m in "$mounts"/clean "$mounts"/before "$mounts"/rm "$work"; do
    umount "$m" 2>/dev/null || true
  done
  rm -f "$work"/*.img "$work/results" "$config"
  rmdir "$mounts"/* "$mounts" "$work" 2>/dev/null || true
}
trap cleanup EXIT
mkdir "$mounts/empty" "$mounts/home"
chown "$owner:$owner" "$mounts/home"
where="ext4 on a loop device, image on the disk"
if [ "${DELETE_BENCH_IMAGES:-memory}" = memory ]; then
  mount -t tmpfs -o size=8G sweepline-delete-bench "$work"
  where="ext4 on a loop device, image in memory"
fi

python3 "$here/search_commands.py" temp-config > "$config"
chmod 644 "$config"

# A fresh copy of the tree, mounted at $mounts/$1.
fresh_tree() {
  cp --sparse=always "$dir/search-tree.img" "$work/$1.img"
  mkdir -p "$mounts/$1"
  mount -o loop "$work/$1.img" "$mounts/$1"
  chown "$owner:$owner" "$mounts/$1"  # so that rm -rf, as the owner, may take the tree itself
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

# The command as the tree's owner.
as_owner() { setpriv --reuid="$owner" --regid="$owner" --clear-groups "$@"; }

# BIN_FOLDER/sweepline-cli COMMAND over the copy COPY, with its tree as the temporary folder.
run_cli() {
  HOME="$mounts/home" TMPDIR="$mounts/$2/tree" shadowed \
    as_owner "$1/sweepline-cli" --config "$config" --drive "$mounts/$2" "$3"
}

# Checks that the clean of the copy COPY left nothing of its tree.
check_empty() {
  local left
  left=$(find "$mounts/$1/tree" -mindepth 1 | wc -l)
  [ "$left" -eq 0 ] || { echo "clean ($1) left $left entries" >&2; exit 1; }
}

entries=$(awk '{ print $2 + $4 }' "$dir/search-tree.counts")
results=$work/results
deletions=(clean rm)
[ -n "$before" ] && deletions=(clean before rm)
for run in $(seq "$runs"); do
  for copy in "${deletions[@]}"; do fresh_tree "$copy"; done
  search=$(seconds run_cli "$build/bin" clean preview)
  declare -A took=()
  count=${#deletions[@]}
  for i in $(seq 0 $((count - 1))); do
    copy=${deletions[$(((i + run) % count))]}
    case $copy in
      clean) took[clean]=$(seconds run_cli "$build/bin" clean clean) ;;
      before) took[before]=$(seconds run_cli "$before" before clean) ;;
      rm) took[rm]=$(seconds as_owner rm -rf "$mounts/rm/tree") ;;
    esac
  done
  echo "$search ${took[clean]} ${took[rm]} ${took[before]:-0 0 0}" >>"$results"
  echo "run (wall user system): search $search, clean ${took[clean]}, rm -rf ${took[rm]}" \
    "${before:+, before ${took[before]}}"
  check_empty clean
  [ -n "$before" ] && check_empty before
  for copy in "${deletions[@]}"; do drop_tree "$copy"; done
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
if [ -n "$before" ]; then
  awk -v n="$entries" -v cw="$(median 4)" -v bw="$(median 10)" -v bc="$(cpu 11 12)" 'BEGIN {
    printf "  clean, before    %7.3f s wall, %6.3f s CPU  %8.0f entries/s\n", bw, bc, n / bw
    printf "  time clean / before: %.2f (wall)\n", cw / bw
  }'
fi
# Per run, the time of clean over that of the other deletion (columns $1 over $2): median and
# spread.
per_run() {
  awk -v a="$1" -v b="$2" '{ print $a / $b }' "$results" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.2f (%.2f to %.2f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "  per run, time clean / rm -rf: $(per_run 4 7)${before:+, clean / before: $(per_run 4 10)}"
