#!/usr/bin/env bash
# A search run from the main window against `sweepline-cli preview` on the same drive: the
# synthetic tree of bench/search_setup.sh, only the file-mask sweep on, warm cache. Prints
# the median of each and the window's ratio to the command-line program (the aim: 1.25 at
# most). The window stops at its review, which the benchmark closes: nothing is deleted.
#
#   bench/window_search_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail

source "$(dirname "$0")/bench_env.sh"
bench_enter 10 "$@"
cmake --build "$build" --target window_search_bench sweepline-cli >/dev/null

export LC_ALL=C QT_QPA_PLATFORM=offscreen
mnt=$dir/window-mnt  # read-only: the search benchmark may have the image mounted too
mkdir -p "$mnt"
mount -o loop,ro,noload "$dir/search-tree.img" "$mnt"
trap 'umount "$mnt"' EXIT
config=$dir/window-masks-only.dat
python3 "$here/search_commands.py" config "$here/search_masks.txt" "$mnt" > "$config"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$build/bin/sweepline-cli" --config "$config" --drive "$mnt" preview > /dev/null  # warm cache
cli=$(for _ in $(seq "$runs"); do
  start=$(date +%s.%N)
  "$build/bin/sweepline-cli" --config "$config" --drive "$mnt" preview > /dev/null
  echo "$(date +%s.%N) - $start" | bc
done | median)
window=$("$build/bin/window_search_bench" "$config" "$mnt" "$runs" | median)
echo "sweepline-cli preview  $cli s (median of $runs)"
echo "window search          $window s (median of $runs)"
echo "ratio window / cli     $(echo "scale=2; $window / $cli" | bc)   (aim: 1.25 at most)"
