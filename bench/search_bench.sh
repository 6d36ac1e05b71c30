#!/usr/bin/env bash
# The search benchmark: the file-mask sweep of `sweepline-cli preview` (only FileSearchMasks
# on; also with reading ahead switched off) side by side with find, fdfind -j1, fdfind -j8,
# bench/baseline_walk.c (all with the 43 default masks and the two default directory
# exceptions), the raw walk of bench/raw_walk.c and, cold only, the raw parallel walk of
# bench/raw_walk_parallel.c with 8 and 32 threads (the device's limit), on the tree of bench/search_setup.sh, C
# locale. Warm cache first (hyperfine: medians, files per second and the ratios), then warm
# again while two processes keep both processors busy (each also in interleaved rounds with CPU
# times), then cold cache: interleaved rounds
# with the page cache dropped before every run (medians, spread and ratios). The image is attached to a loop device with direct I/O, so
# that a cold run reads from the image file's disk as a drive would be read, not from the
# page cache of the image file. Installs fd-find when it is missing.
#
#   bench/search_bench.sh [BUILD_DIR] [RUNS] [COLD_ROUNDS]
#
# SWEEPLINE_BENCH_COLD_ONLY=1 leaves out the warm series (and fdfind -j1, find and the serial
# walks cold); COLD_ROUNDS 0 leaves out the cold rounds. SWEEPLINE_BENCH_BEFORE=BUILD_DIR adds
# the sweep of another build (the one before a change) to every series, beside this one.
set -euo pipefail

source "$(dirname "$0")/bench_env.sh"
cold_rounds=${3:-${SWEEPLINE_BENCH_COLD_ROUNDS:-5}}
export SWEEPLINE_BENCH_COLD_ROUNDS=$cold_rounds
bench_enter 10 "$@"

command -v fdfind > /dev/null || apt-get install -y fd-find > /dev/null
for walker in baseline_walk raw_walk raw_walk_parallel; do
  cc -O2 -Wall -pthread -o "$build/bin/$walker" "$here/$walker.c"
done

export LC_ALL=C
mnt=$dir/mnt
mkdir -p "$mnt"
loop=$(losetup --direct-io=on --find --show "$dir/search-tree.img")
mount "$loop" "$mnt"
trap 'umount "$mnt"; losetup -d "$loop"' EXIT
root=$mnt/tree
masks=$here/search_masks.txt
config=$dir/masks-only.dat
python3 "$here/search_commands.py" config "$masks" "$mnt" > "$config"

cli="$build/bin/sweepline-cli --config $config --drive $mnt preview"
cli_off="env SWEEPLINE_READ_AHEAD_THREADS=0 $cli"
before=()
before_round=()
if [ -n "${SWEEPLINE_BENCH_BEFORE:-}" ]; then
  before_cli="$SWEEPLINE_BENCH_BEFORE/bin/sweepline-cli --config $config --drive $mnt preview"
  before=(-n before "$before_cli")
  before_round=("before=$before_cli")
fi
raw="$build/bin/raw_walk $root"
raw_parallel="$build/bin/raw_walk_parallel $root"
find_cmd="find $root $(python3 "$here/search_commands.py" find "$masks")"
fd_cmd="fdfind -j1 $(python3 "$here/search_commands.py" fd "$masks") $root"
fd8_cmd="fdfind -j8 $(python3 "$here/search_commands.py" fd "$masks") $root"
baseline="$build/bin/baseline_walk $root $masks"

# All must find the same files (the command's last line is its summary).
expected=$(sed -n 's/.*matching \([0-9]*\).*/\1/p' "$dir/search-tree.counts")
for name in cli cli_off find_cmd fd_cmd fd8_cmd baseline; do
  found=$(bash -c "${!name}" | wc -l)
  [ "${name#cli}" != "$name" ] && found=$((found - 1))
  echo "$name finds $found files (expected $expected)"
  [ "$found" -eq "$expected" ] || { echo "mismatch" >&2; exit 1; }
done

# The sweep against the raw walk, warm, in interleaved rounds, in wall and in CPU time.
warm_rounds() {
  python3 "$here/cold_rounds.py" --warm --rounds "$runs" --against raw \
    "sweepline=$cli" "${before_round[@]}" "no-read-ahead=$cli_off" "raw=$raw" \
    "baseline=$baseline" "fd-j8=$fd8_cmd"
}

# The warm series: alone, then with both processors busy.
warm_series() {
  hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$dir/search-bench.json" \
    -n sweepline "$cli" "${before[@]}" -n "sweepline, no read-ahead" "$cli_off" -n "raw walk" "$raw" \
    -n find "$find_cmd" -n "fdfind -j1" "$fd_cmd" -n "fdfind -j8" "$fd8_cmd" -n baseline "$baseline"
  python3 "$here/search_commands.py" report "$dir/search-bench.json" "$dir/search-tree.counts"
  warm_rounds

  # Warm again, with both processors kept busy by two spinning processes of this script.
  spinners=()
  for _ in 1 2; do
    bash -c 'while :; do :; done' &
    spinners+=($!)
  done
  trap 'kill "${spinners[@]}" 2> /dev/null; umount "$mnt"; losetup -d "$loop"' EXIT
  hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$dir/search-bench-busy.json" \
    -n sweepline "$cli" "${before[@]}" -n "sweepline, no read-ahead" "$cli_off" -n "raw walk" "$raw" \
    -n baseline "$baseline"
  warm_rounds
  kill "${spinners[@]}"
  wait "${spinners[@]}" 2> /dev/null || true
  trap 'umount "$mnt"; losetup -d "$loop"' EXIT
  echo "two busy processors:"
  python3 "$here/search_commands.py" report "$dir/search-bench-busy.json" "$dir/search-tree.counts"
}

serial=("no-read-ahead=$cli_off" "raw=$raw" "baseline=$baseline" "fd-j1=$fd_cmd" "find=$find_cmd")
if [ "${SWEEPLINE_BENCH_COLD_ONLY:-}" = 1 ]; then serial=(); else warm_series; fi

[ "$cold_rounds" -gt 0 ] || exit 0
python3 "$here/cold_rounds.py" --rounds "$cold_rounds" --against raw-par32,fd-j8 \
  "sweepline=$cli" "${before_round[@]}" "sweepline-8=env SWEEPLINE_READ_AHEAD_THREADS=8 $cli" \
  "sweepline-32=env SWEEPLINE_READ_AHEAD_THREADS=32 $cli" "raw-par8=$raw_parallel 8" \
  "raw-par32=$raw_parallel 32" "fd-j8=$fd8_cmd" "${serial[@]}"
