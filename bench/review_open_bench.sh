#!/usr/bin/env bash
# The found-files dialog opening a million records: the Windows program's dialog (under wine,
# on an Xvfb of its own) against the Qt program's (offscreen), the same records in both, in
# interleaved rounds, each with the records and with none (what an empty dialog costs on each
# side, wine's start among it). Prints medians, spreads, peak memory and the ratios
# (see docs/performance.md). Nothing is searched or deleted.
#
#   bench/review_open_bench.sh [BUILD_DIR] [WINDOWS_BUILD_DIR] [ROUNDS] [COUNT]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
windows_build=$(cd "${2:-$here/../build-windows}" && pwd)
rounds=${3:-5}
count=${4:-1000000}
cmake --build "$build" --target found_files_dialog_bench >/dev/null
cmake --build "$windows_build" --target found_files_dialog_bench_win32 >/dev/null

# A wine prefix of the benchmark's own, so the tests' prefix stays as it is; removed at the end.
SWEEPLINE_WINE_ROOT=$(mktemp -d "$windows_build/bench-wine.XXXXXX")
export SWEEPLINE_WINE_ROOT
windows_tests=$here/../tests/windows
trap '"$windows_tests/wine-prefix" "$windows_build" stop; rm -rf "$SWEEPLINE_WINE_ROOT"' EXIT
"$windows_tests/wine-prefix" "$windows_build" start

python3 "$here/review_open_bench.py" "$build/bin/found_files_dialog_bench" \
  "$windows_tests/wine-run" "$windows_build" "$rounds" "$count"
