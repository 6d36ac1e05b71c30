#!/usr/bin/env bash
# Cleans the profiles of the real firefox-esr and chromium of this machine, as a user has them,
# and checks what the browsers find afterwards. Run by hand (as root, with both browsers
# installed: apt-get install firefox-esr chromium sqlite3), never from the tests:
#
#   bench/real_browsers.sh [BUILD_DIR]
#
# In a private mount namespace, a throwaway home folder on a fresh ext4 image is the only
# ticked drive; the browsers and sweepline-cli run as an ordinary user id of no account.
# Both browsers, headless, visit a page of a local site (127.0.0.1 only) that sets a cookie
# and writes local storage and IndexedDB; a bookmark is added the way each browser stores it
# (Firefox imports a bookmarks.html at start; Chromium reads its Bookmarks file). Then
# `sweepline-cli preview` and `clean` run with cookies, cache and history ticked for Firefox
# and the Chromium family, once while both browsers run and once after both were killed
# (stale locks, hot -wal files), and the browsers start again on the same profiles.
# Prints one PASS/FAIL line per check and exits with the number of failures.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
if [ "${SWEEPLINE_REAL_INSIDE:-}" != 1 ]; then
  exec env SWEEPLINE_REAL_INSIDE=1 unshare -m --propagation private "$0" "$build"
fi
for tool in firefox-esr chromium sqlite3 python3; do
  command -v "$tool" > /dev/null || { echo "needs $tool" >&2; exit 2; }
done

export LC_ALL=C
uid=${SWEEPLINE_REAL_UID:-4242}
as_user=(setpriv --reuid="$uid" --regid="$uid" --clear-groups --)
work=$(mktemp -d /tmp/sweepline-real-browsers.XXXXXX)
chmod 755 "$work"
home=$work/home
site=$work/site
mkdir -p "$home" "$site"
truncate -s 1G "$work/home.img"
mkfs.ext4 -q -F "$work/home.img"
mount -o loop "$work/home.img" "$home"
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null
  pkill_own
  umount "$home"
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
export XDG_DATA_HOME=$home/.local/share TMPDIR=$home/tmp
mkdir -p "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
cli=$build/bin/sweepline-cli
failures=0
check() {  # check NAME COMMAND...: PASS when the command succeeds
  local name=$1
  shift
  if "$@" > /dev/null 2>&1; then echo "PASS $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# The site: one page that leaves a cookie, local storage and an IndexedDB database.
port=$((20000 + RANDOM % 20000))
cat > "$site/index.html" <<'HTML'
<!doctype html><title>waiting</title><body>
<script>
document.cookie = "visited=yes; max-age=86400; path=/";
localStorage.setItem("note", "kept by the site");
const open = indexedDB.open("sitedb", 1);
open.onupgradeneeded = () => open.result.createObjectStore("things");
open.onsuccess = () => {
  const tx = open.result.transaction("things", "readwrite");
  tx.objectStore("things").put("value", "key");
  tx.oncomplete = () => { document.title = "stored"; };
};
</script>
<img src="picture.png">
HTML
python3 -c 'import sys; sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + b"\0" * 4096)' > "$site/picture.png"
cp "$site/index.html" "$site/second.html"
(cd "$site" && exec python3 -m http.server --bind 127.0.0.1 "$port" > "$work/server.log" 2>&1) &
server=$!
url=http://127.0.0.1:$port
for _ in $(seq 50); do python3 -c "import urllib.request; urllib.request.urlopen('$url/')" 2> /dev/null && break; sleep 0.1; done

# --- the browsers -------------------------------------------------------------------------
own_pids=()
pkill_own() {  # [SIGNAL]
  for pid in "${own_pids[@]}"; do kill "-${1:-TERM}" -- "-$pid" 2> /dev/null; done
  own_pids=()
}
chromium_flags=(--user-data-dir="$XDG_CONFIG_HOME/chromium" --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --password-store=basic)
chromium_visit() {  # loads the pages, lets the scripts run, quits cleanly
  timeout 60 "${as_user[@]}" chromium "${chromium_flags[@]}" --virtual-time-budget=3000 --dump-dom "$@" \
    > "$work/chromium.out" 2> "$work/chromium.err"
}
chromium_start() {  # keeps running (for the running-browser checks)
  setsid "${as_user[@]}" chromium "${chromium_flags[@]}" --remote-debugging-port=0 "$url/second.html" \
    > /dev/null 2>&1 &
  own_pids+=($!)
}
firefox_visit() {  # URL SECONDS SIGNAL: loads a page, then ends Firefox with SIGNAL
  setsid "${as_user[@]}" firefox-esr --headless -P real "$1" > "$work/firefox.out" 2>&1 &
  local pid=$!
  sleep "$2"
  kill "-$3" -- "-$pid" 2> /dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -KILL -- "-$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
}
firefox_start() {
  setsid "${as_user[@]}" firefox-esr --headless -P real "$url/second.html" > /dev/null 2>&1 &
  own_pids+=($!)
}

chown "$uid:$uid" "$home" "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
"${as_user[@]}" firefox-esr --headless -CreateProfile real > "$work/create.out" 2>&1
ffroot=$(dirname "$(find "$home" -name times.json -path '*mozilla*' -o -name prefs.js -path '*mozilla*' | head -1)")
[ -d "$ffroot" ] || ffroot=$(find "$home" -maxdepth 4 -type d -name '*.real' | head -1)
echo "firefox profile: ${ffroot#$home/}"
cat > "$work/bookmarks.html" <<HTML
<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE><H1>Bookmarks Menu</H1>
<DL><p><DT><A HREF="https://bookmark.example/kept">kept bookmark</A></DL>
HTML
cat > "$ffroot/user.js" <<JS
user_pref("browser.places.importBookmarksHTML", true);
user_pref("browser.bookmarks.file", "$work/bookmarks.html");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.page", 3);
user_pref("browser.sessionstore.resume_from_crash", true);
user_pref("browser.sessionstore.interval", 2000);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("app.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
JS

chrome_data=$XDG_CONFIG_HOME/chromium
mkdir -p "$chrome_data/Default"
python3 - "$chrome_data/Default/Bookmarks" <<'PY'
import json, sys
def folder(id, name, children):
    return {"children": children, "date_added": "13300000000000000", "date_modified": "0",
            "id": str(id), "name": name, "type": "folder"}
bar = folder(1, "Bookmarks bar", [{"date_added": "13300000000000000", "id": "4",
          "name": "kept bookmark", "type": "url", "url": "https://bookmark.example/kept"}])
data = {"roots": {"bookmark_bar": bar, "other": folder(2, "Other bookmarks", []),
                  "synced": folder(3, "Mobile bookmarks", [])}, "version": 1}
json.dump(data, open(sys.argv[1], "w"), indent=3)
PY

chown -R "$uid:$uid" "$home"
chromium_visit "$url/index.html"
chromium_visit "$url/second.html"
firefox_visit "$url/index.html" 20 TERM  # quits as a window close does
firefox_visit "$url/second.html" 20 TERM

chrome=$chrome_data/Default
ff=$ffroot
echo "--- before cleaning"
( cd "$home" && find . -path ./tmp -prune -o -type f -print | sed 's|^\./||' | sort > "$work/before.txt" )
wc -l < "$work/before.txt" | sed 's/^/files in the home folder: /'

rows() {  # reads a copy of the database with its journal, so nothing of the profile changes
  [ -f "$1" ] || return 1
  rm -rf "$work/db" && mkdir "$work/db" && cp "$1"* "$work/db/" 2> /dev/null
  sqlite3 "$work/db/$(basename "$1")" "$2" 2> /dev/null
}
has_rows() { [ "$(rows "$1" "$2")" -gt 0 ] 2> /dev/null; }
no_rows() { local n; n=$(rows "$1" "$2") || return 0; [ -z "$n" ] || [ "$n" -eq 0 ]; }
site_files() { find "$1" -path "*$2*" -type f 2> /dev/null | grep -q .; }
no_site_files() { ! site_files "$@"; }

firefox_bookmarked() { has_rows "$ff/places.sqlite" "SELECT count(*) FROM moz_bookmarks b JOIN moz_places p ON p.id = b.fk WHERE p.url = 'https://bookmark.example/kept'"; }
chromium_bookmarked() { grep -q 'https://bookmark.example/kept' "$chrome/Bookmarks"; }
check "setup: firefox has cookies" has_rows "$ff/cookies.sqlite" "SELECT count(*) FROM moz_cookies"
check "setup: firefox has visits" has_rows "$ff/places.sqlite" "SELECT count(*) FROM moz_historyvisits"
check "setup: firefox has site storage" site_files "$ff/storage/default" "127.0.0.1"
check "setup: firefox has the bookmark" firefox_bookmarked
check "setup: chromium has cookies" has_rows "$chrome/Cookies" "SELECT count(*) FROM cookies"
check "setup: chromium has visits" has_rows "$chrome/History" "SELECT count(*) FROM visits"
check "setup: chromium has local storage" site_files "$chrome/Local Storage" "leveldb"
check "setup: chromium has the bookmark" chromium_bookmarked
check "setup: firefox has session restore data" eval "ls '$ff'/sessionstore* '$ff'/sessionstore-backups/* 2> /dev/null | grep -q ."
check "setup: chromium has session restore data" eval "ls '$chrome'/Sessions*/* 2> /dev/null | grep -q ."

config=$work/browsers.dat
python3 "$here/search_commands.py" config "$here/search_masks.txt" "$home" |
  sed -e 's/FileSearchMasks="1"/FileSearchMasks="0"/' \
    -e 's/Firefox="0" Opera="0" Safari="0" Chrome="0"/Firefox="1" Opera="0" Safari="0" Chrome="1"/' \
    -e 's/Cookies="0" Cache="0" History="0"/Cookies="1" Cache="1" History="1"/' > "$config"
run_cli() { "${as_user[@]}" "$cli" --config "$config" --drive "$home" "$@"; }

echo "--- while both browsers run"
firefox_start
chromium_start
sleep 8
run_cli preview > "$work/running-preview.txt" 2>&1
cp "$work/running-preview.txt" "$work/running-clean.txt"
run_cli clean >> "$work/running-clean.txt" 2>&1
check "running: preview says Firefox is running" grep -q "Firefox is running: close it to clean its data" "$work/running-preview.txt"
check "running: preview says Chromium is running" grep -q "Chromium is running: close it to clean its data" "$work/running-preview.txt"
check "running: clean leaves firefox cookies" has_rows "$ff/cookies.sqlite" "SELECT count(*) FROM moz_cookies"
check "running: clean leaves chromium cookies" has_rows "$chrome/Cookies" "SELECT count(*) FROM cookies"
pkill_own KILL  # a crash: hot -wal files and stale locks
sleep 3

echo "--- after both browsers crashed"
check "crashed: firefox left a stale lock" test -L "$ff/lock"
check "crashed: chromium left a stale lock" test -L "$chrome_data/SingletonLock"
check "crashed: firefox left a -wal file" eval "ls '$ff'/*.sqlite-wal | grep -q ."
run_cli preview > "$work/preview.txt" 2>&1
echo "preview: $(tail -1 "$work/preview.txt")"
check "preview lists nothing outside the home folder" eval "! grep -v '^$home' '$work/preview.txt' | grep -q '^/'"
check "preview keeps the bookmark files" eval "! grep -E '/(Bookmarks|bookmarkbackups)' '$work/preview.txt'"
echo "session restore files before clean: $(ls "$ff"/sessionstore* "$ff"/sessionstore-backups/* "$chrome"/Sessions*/* 2> /dev/null | wc -l)"
run_cli clean > "$work/clean.txt" 2>&1
echo "clean: exit $?, $(tail -1 "$work/clean.txt")"

( cd "$home" && grep -rlaF "127.0.0.1" . 2> /dev/null ) | sed 's|^\./||' | sort -u > "$work/traces.txt"
( cd "$home" && find . -path ./tmp -prune -o -type f -print | sed 's|^\./||' | sort > "$work/after.txt" )
echo "files that still name the site after clean (not checked): $(wc -l < "$work/traces.txt")"
sed 's/^/  /' "$work/traces.txt"
check "clean: firefox cookies gone" no_rows "$ff/cookies.sqlite" "SELECT count(*) FROM moz_cookies"
check "clean: firefox visits gone" no_rows "$ff/places.sqlite" "SELECT count(*) FROM moz_historyvisits"
check "clean: firefox pages of the site gone" no_rows "$ff/places.sqlite" "SELECT count(*) FROM moz_places WHERE url LIKE '%127.0.0.1%'"
check "clean: firefox session restore gone" eval "! ls '$ff'/sessionstore* '$ff'/sessionstore-backups/* 2> /dev/null | grep -q ."
check "clean: firefox site storage gone" no_site_files "$ff/storage/default" "127.0.0.1"
check "clean: firefox bookmark kept" firefox_bookmarked
check "clean: chromium cookies gone" no_rows "$chrome/Cookies" "SELECT count(*) FROM cookies"
check "clean: chromium visits gone" no_rows "$chrome/History" "SELECT count(*) FROM visits"
check "clean: chromium sessions gone" eval "! ls '$chrome'/Sessions*/* '$chrome'/'Current Session' '$chrome'/'Last Session' 2> /dev/null | grep -q ."
check "clean: chromium local storage gone" no_site_files "$chrome/Local Storage" "leveldb"
check "clean: chromium IndexedDB of the site gone" no_site_files "$chrome/IndexedDB" "127.0.0.1"
check "clean: chromium bookmark kept" chromium_bookmarked

echo "--- the browsers start again"
firefox_visit "$url/second.html" 10 TERM
chromium_visit "$url/second.html"
check "restart: firefox loaded the page" has_rows "$ff/places.sqlite" "SELECT count(*) FROM moz_places WHERE url LIKE '%second.html'"
check "restart: firefox bookmark kept" firefox_bookmarked
check "restart: firefox places.sqlite intact" eval "[ \"\$(sqlite3 '$ff/places.sqlite' 'PRAGMA integrity_check')\" = ok ]"
check "restart: firefox no corrupt-database backup" eval "! ls '$ff'/*.corrupt 2> /dev/null | grep -q ."
check "restart: firefox no old visits" no_rows "$ff/places.sqlite" "SELECT count(*) FROM moz_places WHERE url LIKE '%index.html'"
check "restart: chromium loaded the page" grep -q stored "$work/chromium.out"
check "restart: chromium bookmark kept" chromium_bookmarked
check "restart: chromium no old visits" no_rows "$chrome/History" "SELECT count(*) FROM urls WHERE url LIKE '%index.html'"
check "restart: chromium History intact" eval "[ ! -f '$chrome/History' ] || [ \"\$(sqlite3 '$chrome/History' 'PRAGMA integrity_check')\" = ok ]"
if [ -n "${SWEEPLINE_REAL_KEEP:-}" ]; then cp -a "$work" "$SWEEPLINE_REAL_KEEP"; fi
echo "failures: $failures"
exit "$failures"
