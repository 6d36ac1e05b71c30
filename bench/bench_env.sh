# Shared start of the benchmark scripts that use the synthetic tree of bench/search_setup.sh.
# Sourced, then called as `bench_enter DEFAULT_RUNS "$@"` from the script: sets `here`, `build`,
# `runs` and `dir`, checks that the tree's image exists ($tree.img, `tree` being search-tree
# unless the script set it), and re-runs the calling script inside
# a private mount namespace, so its mounts never reach the machine.

bench_enter() {
  local default_runs=$1
  shift
  here=$(cd "$(dirname "$0")" && pwd)
  build=$(cd "${1:-$here/../build}" && pwd)
  runs=${2:-$default_runs}
  dir=${SWEEPLINE_BENCH_DIR:-/var/tmp/sweepline-bench}
  [ -f "$dir/${tree:-search-tree}.img" ] || { echo "run bench/search_setup.sh first" >&2; exit 2; }
  if [ "${SWEEPLINE_BENCH_INSIDE:-}" != 1 ]; then
    exec env SWEEPLINE_BENCH_INSIDE=1 unshare -m --propagation private "$0" "$build" "$runs"
  fi
}
