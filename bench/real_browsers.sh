#!/usr/bin/env bash
# The residue check: cleans the profiles of the real firefox-esr and chromium of this machine,
# as a user has them, then lists every file and database row that still names a visited site
# and checks what the browsers and the sites find afterwards. Run by hand (as root, with the
# browsers installed: apt-get install firefox-esr chromium sqlite3 libnss3-tools openssl),
# never from the tests:
#
#   bench/real_browsers.sh [BUILD_DIR]
#
# In a private mount namespace, a throwaway home folder on a fresh ext4 image is the only
# ticked drive; the browsers and sweepline-cli run as an ordinary user id of no account. The
# host names alpha.test and beta.test point to 127.0.0.1 (a hosts file mounted over
# /etc/hosts in the namespace), served over http and over https with a certificate of a
# throwaway authority that each browser's own certificate store trusts. Each browser, headless
# and driven the way a user drives it (chromium over its DevTools pipe, firefox-esr over
# Marionette: browser_drive.py), visits both sites, whose page sets a cookie and writes local
# storage, IndexedDB, an origin-private file, a service worker and its cache, shows an icon
# and a search form that is typed into and sent; one download comes from alpha.test. beta.test
# is bookmarked (the page and its icon are what the user keeps), a password of another site is
# saved, a permission is granted to that site (Firefox) and an extension keeps data. Then
# `sweepline-cli preview` and `clean` run with cookies, cache and history ticked for Firefox
# and the Chromium family, once while both browsers run and once after both were killed
# (stale locks, hot -wal files).
#
# After the clean, browser_residue.py searches the whole home folder but Downloads: every file
# name, every file's bytes (LevelDB as raw bytes, mozlz4 decompressed) and every SQLite row,
# and prints each RESIDUE (and each KEPT trace of the bookmark). Then both browsers start again
# and the sites read what they can: nothing is the goal; no download may come back.
# Prints one PASS/FAIL line per check and exits with the number of failures.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
if [ "${SWEEPLINE_REAL_INSIDE:-}" != 1 ]; then
  exec env SWEEPLINE_REAL_INSIDE=1 unshare -m --propagation private "$0" "$build"
fi
for tool in firefox-esr chromium sqlite3 python3 openssl certutil; do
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
printf '127.0.0.1 localhost alpha.test beta.test\n::1 localhost\n' > "$work/hosts"
mount --bind "$work/hosts" /etc/hosts
server=
own_pids=()
pkill_own() {  # [SIGNAL]
  for pid in "${own_pids[@]}"; do kill "-${1:-TERM}" -- "-$pid" 2> /dev/null; done
  own_pids=()
}
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null
  pkill_own KILL
  sleep 1
  umount "$home"
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
export XDG_DATA_HOME=$home/.local/share TMPDIR=$home/tmp
downloads=$home/Downloads
mkdir -p "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$downloads"
cli=$build/bin/sweepline-cli
failures=0
check() {  # check NAME COMMAND...: PASS when the command succeeds
  local name=$1
  shift
  if "$@" > /dev/null 2>&1; then echo "PASS $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# --- the sites ---------------------------------------------------------------------------
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Throwaway test authority" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout "$work/ca.key" -out "$work/ca.pem" 2> /dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=alpha.test" -keyout "$work/site.key" \
  -out "$work/site.csr" 2> /dev/null
printf 'subjectAltName=DNS:alpha.test,DNS:beta.test\nextendedKeyUsage=serverAuth\n' > "$work/site.ext"
openssl x509 -req -in "$work/site.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
  -days 2 -extfile "$work/site.ext" -out "$work/site.pem" 2> /dev/null

cat > "$site/index.html" <<'HTML'
<!doctype html><meta charset="utf-8"><title>visit</title>
<link rel="icon" href="site-icon.png">
<form action="thanks.html"><input id="q" name="q" autocomplete="on"><button>Search</button></form>
<img src="picture.png">
<script>
window.stored = (async () => {
  const did = [];
  document.cookie = "visited=yes; max-age=86400; path=/";
  did.push("cookie");
  localStorage.setItem("note", "kept by the site");
  did.push("localStorage");
  await new Promise((done, failed) => {
    const open = indexedDB.open("sitedb", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("things");
    open.onerror = failed;
    open.onsuccess = () => {
      const tx = open.result.transaction("things", "readwrite");
      tx.objectStore("things").put("value", "key");
      tx.oncomplete = () => { open.result.close(); done(); };
    };
  });
  did.push("indexedDB");
  if (!window.isSecureContext) return did;
  const root = await navigator.storage.getDirectory();
  const file = await root.getFileHandle("opfs-note.txt", {create: true});
  const writer = await file.createWritable();
  await writer.write("written by the site");
  await writer.close();
  did.push("opfs");
  await navigator.serviceWorker.register("sw.js");
  await navigator.serviceWorker.ready;
  did.push("serviceWorker");
  await (await caches.open("site-cache")).add("picture.png");
  did.push("cacheStorage");
  return did;
})().catch(e => "error: " + e);
</script>
HTML
cat > "$site/check.html" <<'HTML'
<!doctype html><meta charset="utf-8"><title>check</title>
<script>
window.readBack = async () => {
  const seen = {cookie: document.cookie, localStorage: localStorage.getItem("note")};
  seen.indexedDB = (await indexedDB.databases()).map(d => d.name);
  if (!window.isSecureContext) return seen;
  seen.opfs = [];
  for await (const name of (await navigator.storage.getDirectory()).keys()) seen.opfs.push(name);
  seen.serviceWorkers = (await navigator.serviceWorker.getRegistrations()).map(r => r.scope);
  seen.cacheStorage = await caches.keys();
  return seen;
};
</script>
HTML
echo '<!doctype html><title>thanks</title>sent' > "$site/thanks.html"
echo 'self.addEventListener("fetch", () => {});' > "$site/sw.js"
python3 - "$site" <<'PY'
import struct, sys, zlib
def png(colour):  # a 16x16 picture of one colour
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(colour) * 16 for _ in range(16))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1] + "/picture.png", "wb").write(png((40, 90, 200)))
open(sys.argv[1] + "/site-icon.png", "wb").write(png((200, 60, 30)))
PY
head -c 65536 /dev/urandom > "$site/download.bin"
http_port=$((20000 + RANDOM % 20000))
https_port=$((http_port + 1))
cat > "$work/server.py" <<'PY'
import functools, http.server, ssl, sys, threading
site, http_port, https_port, cert, key = sys.argv[1:6]
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        if self.path.startswith("/download.bin"):
            self.send_header("Content-Disposition", 'attachment; filename="residue-download.bin"')
        self.send_header("Cache-Control", "max-age=3600")
        if self.server.server_port == int(https_port):
            self.send_header("Strict-Transport-Security", "max-age=86400")
        super().end_headers()
handler = functools.partial(Handler, directory=site)
plain = http.server.ThreadingHTTPServer(("127.0.0.1", int(http_port)), handler)
secure = http.server.ThreadingHTTPServer(("127.0.0.1", int(https_port)), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
secure.socket = context.wrap_socket(secure.socket, server_side=True)
threading.Thread(target=plain.serve_forever, daemon=True).start()
secure.serve_forever()
PY
python3 "$work/server.py" "$site" "$http_port" "$https_port" "$work/site.pem" "$work/site.key" \
  > "$work/server.log" 2>&1 &
server=$!
alpha=https://alpha.test:$https_port
beta=https://beta.test:$https_port
alpha_plain=http://alpha.test:$http_port
bookmarked=$beta/index.html
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('$alpha_plain/')" 2> /dev/null && break
  sleep 0.1
done

# --- the browsers ------------------------------------------------------------------------
marionette_port=$((https_port + 1))
chromium_flags=(--user-data-dir="$XDG_CONFIG_HOME/chromium" --headless --no-sandbox --disable-gpu
  --no-first-run --disable-background-networking --disable-component-update --disable-sync
  --password-store=basic)
# The plain http site comes first: alpha.test's https answers make the browsers use https only.
drive() {  # drive BROWSER STEP: browser_drive.py as the user, its lines into $work/STEP-BROWSER
  local out=$work/$2-$1.json
  if [ "$1" = chromium ]; then
    timeout 300 python3 "$here/browser_drive.py" chromium "$2" "$XDG_CONFIG_HOME/chromium" \
      "$downloads" "$alpha_plain" "$beta" "$alpha" -- "${as_user[@]}" chromium "${chromium_flags[@]}" > "$out" 2> "$out.err"
  else
    timeout 300 python3 "$here/browser_drive.py" firefox "$2" "$marionette_port" \
      "$alpha_plain" "$beta" "$alpha" -- "${as_user[@]}" firefox-esr --headless -P real > "$out" 2> "$out.err"
  fi
  local code=$?
  sed "s/^/  $1 $2: /" "$out"
  [ "$code" = 0 ] || { echo "  $1 $2 ended with $code:"; tail -3 "$out.err" | sed 's/^/    /'; }
  return "$code"
}
chromium_start() {  # keeps running (for the running-browser checks)
  setsid "${as_user[@]}" chromium "${chromium_flags[@]}" --remote-debugging-port=0 "$alpha/check.html" \
    > /dev/null 2>&1 &
  own_pids+=($!)
}
firefox_start() {
  setsid "${as_user[@]}" firefox-esr --headless -P real "$alpha/check.html" > /dev/null 2>&1 &
  own_pids+=($!)
}
trust() {  # trust NSS_FOLDER: the throwaway authority in that certificate store
  mkdir -p "$1"
  [ -f "$1/cert9.db" ] || certutil -N -d "sql:$1" --empty-password
  certutil -A -d "sql:$1" -t "C,," -n "Throwaway test authority" -i "$work/ca.pem"
}

chown "$uid:$uid" "$home" "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$downloads"
"${as_user[@]}" firefox-esr --headless -CreateProfile real > "$work/create.out" 2>&1
ffroot=$(dirname "$(find "$home" -name times.json -path '*mozilla*' -o -name prefs.js -path '*mozilla*' | head -1)")
[ -d "$ffroot" ] || ffroot=$(find "$home" -maxdepth 4 -type d -name '*.real' | head -1)
echo "firefox profile: ${ffroot#$home/}"
cat > "$work/bookmarks.html" <<HTML
<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE><H1>Bookmarks Menu</H1>
<DL><p><DT><A HREF="$bookmarked">kept bookmark</A></DL>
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
user_pref("marionette.port", $marionette_port);
user_pref("remote.prefs.recommended", false);
user_pref("browser.download.useDownloadDir", true);
user_pref("browser.download.folderList", 2);
user_pref("browser.download.dir", "$downloads");
user_pref("browser.download.always_ask_before_handling_new_types", false);
user_pref("browser.download.start_downloads_in_tmp_dir", false);
JS
trust "$ffroot"
trust "$home/.pki/nssdb"

chrome_data=$XDG_CONFIG_HOME/chromium
chrome=$chrome_data/Default
mkdir -p "$chrome"
python3 - "$chrome/Bookmarks" "$bookmarked" <<'PY'
import json, sys
def folder(id, name, children):
    return {"children": children, "date_added": "13300000000000000", "date_modified": "0",
            "id": str(id), "name": name, "type": "folder"}
bar = folder(1, "Bookmarks bar", [{"date_added": "13300000000000000", "id": "4",
          "name": "kept bookmark", "type": "url", "url": sys.argv[2]}])
data = {"roots": {"bookmark_bar": bar, "other": folder(2, "Other bookmarks", []),
                  "synced": folder(3, "Mobile bookmarks", [])}, "version": 1}
json.dump(data, open(sys.argv[1], "w"), indent=3)
PY
chown -R "$uid:$uid" "$home"

echo "--- the visits"
drive chromium visit
drive firefox visit
ff=$ffroot

# What the user keeps: a saved password of another site and an extension's data, written the
# way each browser stores them while neither runs.
saved_login=saved-login.test
sqlite3 "$chrome/Login Data" "INSERT INTO logins (origin_url, action_url, username_element,
  username_value, password_element, password_value, submit_element, signon_realm, date_created,
  blacklisted_by_user, scheme) VALUES ('https://$saved_login/', '', 'u', 'me', 'p', X'763130',
  '', 'https://$saved_login/', 13300000000000000, 0, 0)" 2> "$work/login.err" ||
  sed 's/^/  chromium password not saved: /' "$work/login.err"
cat > "$ff/logins.json" <<JSON
{"nextId":2,"logins":[{"id":1,"hostname":"https://$saved_login","httpRealm":null,
"formSubmitURL":"https://$saved_login","usernameField":"u","passwordField":"p",
"encryptedUsername":"MDoEEPgAAAAAAAAAAAAAAAAAAAEwFAYIKoZIhvcNAwcECKBg",
"encryptedPassword":"MDoEEPgAAAAAAAAAAAAAAAAAAAEwFAYIKoZIhvcNAwcECKBg",
"guid":"{0b0b0b0b-0000-4000-8000-000000000001}","encType":1,"timeCreated":1700000000000,
"timeLastUsed":1700000000000,"timePasswordChanged":1700000000000,"timesUsed":1}],
"potentiallyVulnerablePasswords":[],"dismissedBreachAlertsByLoginGUID":{},"version":3}
JSON
sqlite3 "$ff/permissions.sqlite" "INSERT INTO moz_perms (origin, type, permission, expireType,
  expireTime, modificationTime) VALUES ('https://$saved_login', 'desktop-notification', 1, 0, 0,
  1700000000000)" 2> "$work/permission.err" ||
  sed 's/^/  firefox permission not granted: /' "$work/permission.err"
chrome_extension="$chrome/Local Extension Settings/aaaabbbbccccddddeeeeffffgggghhhh"
ff_extension="$ff/browser-extension-data/kept@extension.example"
mkdir -p "$chrome_extension" "$ff_extension"
echo "extension data kept" > "$chrome_extension/000003.log"
echo '{"note":"extension data kept"}' > "$ff_extension/storage.js"
chown -R "$uid:$uid" "$home"

rows() {  # reads a copy of the database with its journal, so nothing of the profile changes
  [ -f "$1" ] || return 1
  rm -rf "$work/db" && mkdir "$work/db" && cp "$1"* "$work/db/" 2> /dev/null
  sqlite3 "$work/db/$(basename "$1")" "$2" 2> /dev/null
}
has_rows() { [ "$(rows "$1" "$2")" -gt 0 ] 2> /dev/null; }
no_rows() { local n; n=$(rows "$1" "$2") || return 0; [ -z "$n" ] || [ "$n" -eq 0 ]; }
stored_all() {  # stored_all FILE: each https visit stored all it tried
  [ "$(grep -c '"cacheStorage"' "$1")" -ge 2 ]
}
residue() {  # residue NAME WORD...: the residue list of the home folder into $work/NAME.txt
  local name=$1
  shift
  python3 "$here/browser_residue.py" "$home" --skip "$downloads" --skip "$TMPDIR" \
    --keep "$bookmarked" --keep "$beta/site-icon.png" --keep-host beta.test \
    --keep-file '(^|/)Bookmarks(\.bak)?$' --keep-file '(^|/)bookmarkbackups/' \
    --keep-db '(^|/)(places\.sqlite|favicons\.sqlite|Favicons)$' -- "$@" \
    > "$work/$name.txt"
}
firefox_bookmarked() { has_rows "$ff/places.sqlite" "SELECT count(*) FROM moz_bookmarks b JOIN moz_places p ON p.id = b.fk WHERE p.url = '$bookmarked'"; }
chromium_bookmarked() { grep -qF "$bookmarked" "$chrome/Bookmarks"; }
passwords_kept() {
  has_rows "$chrome/Login Data" "SELECT count(*) FROM logins WHERE signon_realm LIKE '%$saved_login%'" &&
    grep -q "$saved_login" "$ff/logins.json"
}
permission_kept() { has_rows "$ff/permissions.sqlite" "SELECT count(*) FROM moz_perms WHERE origin = 'https://$saved_login' AND type = 'desktop-notification' AND permission = 1"; }
extension_data_kept() { grep -q kept "$chrome_extension/000003.log" && grep -q kept "$ff_extension/storage.js"; }
reads_nothing() {  # reads_nothing FILE: every site read nothing back
  python3 - "$1" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
empty = lambda v: v in ("", None, [], 0)
sys.exit(0 if lines and all(isinstance(l["reads"], dict) and all(empty(v) for v in
    l["reads"].values()) for l in lines) else 1)
PY
}

check "setup: chromium stored everything over https" stored_all "$work/visit-chromium.json"
check "setup: firefox stored everything over https" stored_all "$work/visit-firefox.json"
check "setup: chromium downloaded the file" test -f "$downloads/residue-download.bin"
check "setup: firefox has the bookmark" firefox_bookmarked
check "setup: chromium has the bookmark" chromium_bookmarked
check "setup: firefox has form history" has_rows "$ff/formhistory.sqlite" "SELECT count(*) FROM moz_formhistory"
check "setup: chromium has form history" has_rows "$chrome/Web Data" "SELECT count(*) FROM autofill"
check "setup: passwords saved" passwords_kept
check "setup: firefox permission granted" permission_kept
typed="residue form words"  # what the form was sent with (browser_drive.py)
residue before alpha.test beta.test "$typed"
echo "before cleaning, $(tail -1 "$work/before.txt")"

config=$work/browsers.dat
python3 "$here/search_commands.py" config "$here/search_masks.txt" "$home" |
  sed -e 's/FileSearchMasks="1"/FileSearchMasks="0"/' \
    -e 's/Firefox="0" Opera="0" Safari="0" Chrome="0"/Firefox="1" Opera="0" Safari="0" Chrome="1"/' \
    -e 's/Cookies="0" Cache="0" History="0"/Cookies="1" Cache="1" History="1"/' \
    -e 's/CrashReports="0"/CrashReports="1"/' > "$config"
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
run_cli preview > "$work/preview.txt" 2>&1
echo "preview: $(tail -1 "$work/preview.txt")"
check "preview lists nothing outside the home folder" eval "! grep -v '^$home' '$work/preview.txt' | grep -q '^/'"
check "preview keeps the bookmark files" eval "! grep -E '/(Bookmarks|bookmarkbackups)' '$work/preview.txt'"
start=$(date +%s.%N)
run_cli clean > "$work/clean.txt" 2>&1
echo "clean: exit $?, $(tail -1 "$work/clean.txt"), $(python3 -c "print(round($(date +%s.%N) - $start, 2))") s"

echo "--- what still names a visited site after the clean"
residue after alpha.test beta.test "$typed"
sed 's/^/  /' "$work/after.txt"
check "clean: no residue" grep -q '^residue: 0 files, 0 rows$' "$work/after.txt"
check "clean: firefox bookmark kept" firefox_bookmarked
check "clean: chromium bookmark kept" chromium_bookmarked
check "clean: passwords kept" passwords_kept
check "clean: firefox permission the user granted kept" permission_kept
check "clean: extension data kept" extension_data_kept

echo "--- the browsers start again"
drive chromium read
drive firefox read
check "restart: chromium's sites read nothing" reads_nothing "$work/read-chromium.json"
check "restart: firefox's sites read nothing" reads_nothing "$work/read-firefox.json"
residue returned download.bin residue-download
echo "  traces of the download after the restart:"
grep RESIDUE "$work/returned.txt" | sed 's/^/    /'
check "restart: no download came back" grep -q '^residue: 0 files, 0 rows$' "$work/returned.txt"
check "restart: firefox bookmark kept" firefox_bookmarked
check "restart: chromium bookmark kept" chromium_bookmarked
check "restart: passwords kept" passwords_kept
check "restart: firefox permission the user granted kept" permission_kept
check "restart: firefox places.sqlite intact" eval "[ \"\$(sqlite3 '$ff/places.sqlite' 'PRAGMA integrity_check')\" = ok ]"
check "restart: firefox no corrupt-database backup" eval "! ls '$ff'/*.corrupt 2> /dev/null | grep -q ."
check "restart: chromium History intact" eval "[ ! -f '$chrome/History' ] || [ \"\$(sqlite3 '$chrome/History' 'PRAGMA integrity_check')\" = ok ]"
if [ -n "${SWEEPLINE_REAL_KEEP:-}" ]; then cp -a "$work" "$SWEEPLINE_REAL_KEEP"; fi
echo "failures: $failures"
exit "$failures"
