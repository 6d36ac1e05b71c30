#!/usr/bin/env bash
# The Windows program's found-files dialog before and after a change, in one run: the
# benchmark of this tree (found_files_dialog_bench_win32.exe) and the one built from another
# tree (BEFORE_EXE), in interleaved rounds under wine 8 on an Xvfb, in a wine prefix of the
# benchmark's own that it removes again. Prints per step the medians and spreads of its time
# and of the longest pause of the window thread, the process's CPU time and peak memory
# (see docs/performance.md). Nothing is searched or deleted.
#
#   bench/review_pause_win32_bench.sh WINDOWS_BUILD BEFORE_EXE [ROUNDS] [COUNT]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
windows_build=$(cd "$1" && pwd)
before_exe=$(realpath "$2")
rounds=${3:-3}
count=${4:-1000000}
cmake --build "$windows_build" --target found_files_dialog_bench_win32 >/dev/null

# Both programs run from the build's program folder, which the prefix maps to C:\sweepline.
before_copy=$windows_build/bin/found_files_dialog_bench_win32_before.exe
cp "$before_exe" "$before_copy"
SWEEPLINE_WINE_ROOT=$(mktemp -d "$windows_build/bench-wine.XXXXXX")
export SWEEPLINE_WINE_ROOT
windows_tests=$here/../tests/windows
trap '"$windows_tests/wine-prefix" "$windows_build" stop; rm -rf "$SWEEPLINE_WINE_ROOT" "$before_copy"' EXIT
"$windows_tests/wine-prefix" "$windows_build" start

python3 "$here/review_pause_win32_bench.py" "$windows_tests/wine-run" "$windows_build" \
  "$rounds" "$count" before=found_files_dialog_bench_win32_before.exe \
  after=found_files_dialog_bench_win32.exe
