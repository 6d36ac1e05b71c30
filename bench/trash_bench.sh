#!/usr/bin/env bash
# Trash benchmark: `sweepline-cli clean` with the method "move to the trash" against
# `gio trash` and `trash-put` (trash-cli), for 10,000 files of one folder and for one folder
# that holds 10,000 files. Everything happens on an ext4 image of its own (kept in a tmpfs,
# so the disk's load stays out), mounted in a private mount namespace; the home folder, the
# XDG folders and TMPDIR all lie on it, so every tool moves into the same home trash by a
# rename. Each tool runs as an ordinary user (uid 1000) on a freshly made set of files, in
# interleaved rounds (bench/trash_bench.py); the trash is emptied after each run. For the one
# folder, bench/judged_trash_floor.c runs in the same rounds: the least a trash costs that
# judges every entry (with one lookup each, and by names alone).
#
#   bench/trash_bench.sh [BUILD_DIR] [ROUNDS] [FILES] [EARLIER_BUILD_DIR]
#
# With EARLIER_BUILD_DIR, that build's `sweepline-cli clean` runs in the same rounds too.
#
# Needs root, gio (libglib2.0-bin) and trash-put (trash-cli).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-5}
files=${3:-10000}
earlier=${4:+$(cd "$4" && pwd)}
if [ "${SWEEPLINE_BENCH_INSIDE:-}" != 1 ]; then
  exec env SWEEPLINE_BENCH_INSIDE=1 unshare -m --propagation private "$0" "$build" "$rounds" \
    "$files" ${earlier:+"$earlier"}
fi
command -v gio trash-put > /dev/null || { echo "needs gio and trash-put" >&2; exit 2; }
cc -O2 -Wall -o "$build/bin/judged_trash_floor" "$here/judged_trash_floor.c"

work=$(mktemp -d /tmp/sweepline-trash-bench.XXXXXX)
mount -t tmpfs -o size=2G,mode=755 sweepline-trash-bench "$work"
trap 'umount "$work/mnt" 2> /dev/null; umount "$work"; rmdir "$work"' EXIT
truncate -s 1G "$work/trash.img"
mkfs.ext4 -q -F "$work/trash.img"
mkdir "$work/mnt" "$work/empty"
mount -o loop "$work/trash.img" "$work/mnt"
chown 1000:1000 "$work/mnt"
for folder in /var/tmp /var/log /var/cache/apt/archives; do
  [ -d "$folder" ] && mount --bind "$work/empty" "$folder"
done

python3 "$here/search_commands.py" temp-config trash > "$work/trash.dat"
chmod 644 "$work/trash.dat"
setpriv --reuid=1000 --regid=1000 --clear-groups env HOME="$work/mnt/home" \
  XDG_DATA_HOME="$work/mnt/home/.local/share" GIO_USE_VFS=local \
  python3 "$here/trash_bench.py" "$build/bin/sweepline-cli" "$work/trash.dat" "$work/mnt" \
  "$rounds" "$files" ${earlier:+"$earlier/bin/sweepline-cli"}
