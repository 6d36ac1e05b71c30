#!/usr/bin/env bash
# Shredding benchmark: a file of SHRED_BENCH_MIB MiB (default 256) overwritten five times
# and removed by the program's ShredEntry (build/bin/shred_bench), against coreutils
# `shred -n 5 -u` and five `dd conv=notrunc,fsync` overwrites of the same file. Prints the
# median time of SHRED_BENCH_RUNS runs (default 3), the overwrite rate and the ratios.
#
# Runs as root inside a private mount namespace, on an ext4 image loop-mounted in a fresh
# temporary folder below /var/tmp (or, with SHRED_BENCH_FS=tmpfs, on a tmpfs, which shows the
# cost of the writes without the disk); it touches nothing else, and the image goes at the end.
#
#   bench/shred.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
mib=${SHRED_BENCH_MIB:-256}
runs=${SHRED_BENCH_RUNS:-3}

if [ -z "${SHRED_BENCH_NAMESPACE:-}" ]; then
  exec unshare --mount --propagation private env SHRED_BENCH_NAMESPACE=1 "$0" "$build"
fi

work=$(mktemp -d /var/tmp/sweepline-shred-bench.XXXXXX)
drive="$work/drive"
cleanup() {
  umount "$drive" 2>/dev/null || true
  rm -f "$work/image"
  rmdir "$drive" "$work" 2>/dev/null || true
}
trap cleanup EXIT
mkdir "$drive"
if [ "${SHRED_BENCH_FS:-ext4}" = tmpfs ]; then
  mount -t tmpfs -o size=$((mib * 2))M sweepline-bench "$drive"
  where="tmpfs"
else
  truncate -s $((mib * 2 + 256))M "$work/image"
  mkfs.ext4 -q -F "$work/image"
  mount -o loop "$work/image" "$drive"
  where="ext4 on a loop device"
fi
file="$drive/victim"

fresh_file() {
  head -c "${mib}M" /dev/urandom >"$file"
  sync
}

# Seconds that the command takes, on a fresh file.
seconds() {
  fresh_file
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  rm -f "$file"
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

dd_five() {
  for _ in 1 2 3 4 5; do
    dd if=/dev/zero of="$file" bs=1M count="$mib" conv=notrunc,fsync status=none
  done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A took
for tool in sweepline shred dd; do
  times=()
  for _ in $(seq "$runs"); do
    case $tool in
      sweepline) times+=("$(seconds "$build/bin/shred_bench" "$file")") ;;
      shred) times+=("$(seconds shred -n 5 -u "$file")") ;;
      dd) times+=("$(seconds dd_five)") ;;
    esac
  done
  took[$tool]=$(printf '%s\n' "${times[@]}" | median)
done

echo "5 passes over $mib MiB, median of $runs runs, $where:"
for tool in sweepline shred dd; do
  awk -v t="${took[$tool]}" -v mib="$mib" -v name="$tool" \
    'BEGIN { printf "  %-10s %7.3f s  %5.0f MB/s\n", name, t, 5 * mib * 1048576 / t / 1e6 }'
done
awk -v s="${took[sweepline]}" -v d="${took[dd]}" -v c="${took[shred]}" 'BEGIN {
  printf "  throughput sweepline / dd:    %.2f\n", d / s
  printf "  throughput sweepline / shred: %.2f\n", c / s
}'
