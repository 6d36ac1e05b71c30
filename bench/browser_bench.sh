#!/usr/bin/env bash
# The browser sweeps' share of a search: `sweepline-cli preview` with only the browser sweeps
# on, over a home folder with a used Firefox profile and three Chromium-family profiles (a
# few thousand cache files each, site data, history, a places.sqlite), against the file-mask
# sweep of the synthetic tree of bench/search_setup.sh. Runs in a private mount namespace;
# the home folder is a fresh ext4 image of its own. Prints both times and their ratio.
#
#   bench/browser_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail

source "$(dirname "$0")/bench_env.sh"
bench_enter 10 "$@"

export LC_ALL=C
home=$(mktemp -d /tmp/sweepline-browser-bench.XXXXXX)
mnt=$dir/mnt
mkdir -p "$mnt"
truncate -s 256M "$dir/browser-home.img"
mkfs.ext4 -q -F "$dir/browser-home.img"
mount -o loop "$dir/browser-home.img" "$home"
mount -o loop "$dir/search-tree.img" "$mnt"
trap 'umount "$mnt"; umount "$home"; rmdir "$home"; rm -f "$dir/browser-home.img"' EXIT

python3 - "$home" <<'PY'
import os, sqlite3, sys
home = sys.argv[1]
def touch(path, size=64):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"x" * size)
def cache(folder, count):
    for i in range(count):
        touch("%s/%02x/%d" % (folder, i % 256, i))
with open(home + "/firefox.desktop", "w") as f:
    f.write("[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox %u\n")
os.makedirs(home + "/.local/share/applications")
os.rename(home + "/firefox.desktop", home + "/.local/share/applications/firefox.desktop")
ff = home + "/.config/mozilla/firefox"
touch(ff + "/profiles.ini", 0)
with open(ff + "/profiles.ini", "w") as f:
    f.write("[Profile0]\nIsRelative=1\nPath=p.default-esr\n")
for name in ("cookies.sqlite", "webappsstore.sqlite", "formhistory.sqlite",
             "sessionstore-backups/recovery.jsonlz4"):
    touch(ff + "/p.default-esr/" + name)
for site in range(50):
    touch(ff + "/p.default-esr/storage/default/https+++site%d.example/ls/data.sqlite" % site)
db = sqlite3.connect(ff + "/p.default-esr/places.sqlite")
db.executescript("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
                 "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, place_id INTEGER);"
                 "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, fk INTEGER);")
db.close()
cache(home + "/.cache/mozilla/firefox/p.default-esr/cache2/entries", 4000)
for browser in ("chromium", "google-chrome"):
    for profile in ("Default", "Profile 1") if browser == "chromium" else ("Default",):
        base = "%s/.config/%s/%s/" % (home, browser, profile)
        for name in ("Cookies", "History", "Visited Links", "Bookmarks", "Preferences"):
            touch(base + name)
        for i in range(200):
            touch(base + "Local Storage/leveldb/%06d.ldb" % i)
            touch(base + "IndexedDB/https_site%d.example_0.indexeddb.leveldb/LOG" % i)
        cache(base + "GPUCache", 50)
        cache("%s/.cache/%s/%s/Cache/Cache_Data" % (home, browser, profile), 3000)
        cache("%s/.cache/%s/%s/Code Cache/js" % (home, browser, profile), 1000)
PY

config=$dir/masks-only.dat
python3 "$here/search_commands.py" config "$here/search_masks.txt" "$mnt" > "$config"
browsers=$dir/browsers-only.dat
sed -e 's/FileSearchMasks="1"/FileSearchMasks="0"/' \
    -e 's/Firefox="0" Opera="0" Safari="0" Chrome="0"/Firefox="1" Opera="1" Safari="0" Chrome="1"/' \
    -e 's/Cookies="0" Cache="0" History="0"/Cookies="1" Cache="1" History="1"/' \
    -e "s|<Drive>$mnt</Drive>|<Drive>$home</Drive>|" "$config" > "$browsers"

export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
export XDG_DATA_HOME=$home/.local/share XDG_DATA_DIRS=$home/no-system-entries
cli=$build/bin/sweepline-cli
echo "browser sweeps find: $($cli --config "$browsers" --drive "$home" preview | tail -1)"
hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$dir/browser-bench.json" \
  -n browsers "$cli --config $browsers --drive $home preview" \
  -n file-masks "$cli --config $config --drive $mnt preview"
python3 - "$dir/browser-bench.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
b, m = results["browsers"]["mean"], results["file-masks"]["mean"]
print("browser sweeps %.3f s, file-mask sweep %.3f s, ratio %.3f" % (b, m, b / m))
PY
