#!/usr/bin/env bash
# Rename-race benchmark: a process under an ordinary user id waits (inotify) for the first
# deletion in one of its junk folders, then swaps in a victim's folder, a victim's file or a
# link, while root deletes what a search found there. Runs RACE_TRIALS trials (default 1000)
# per delete method (remove, trash, shred) and prints how many victim files were touched in
# each; anything but 0 is a hole. Each trial runs on a fresh tmpfs inside the test sandbox
# (a private mount namespace), so nothing outside it is ever at risk.
#
#   bench/rename_race.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
trials=${RACE_TRIALS:-1000}
start=$(date +%s)
SWEEPLINE_RACE_TRIALS=$trials "$build/bin/engine_tests" \
  --gtest_filter='RenameRaceTest.NothingOfTheVictimIsTouchedWhateverIsSwappedIn' |
  grep -E '^mode|OK|FAILED'
echo "$trials trials per method in $(( $(date +%s) - start )) s"
