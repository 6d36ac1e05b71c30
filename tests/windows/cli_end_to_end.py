#!/usr/bin/env python3
"""sweepline-cli.exe under wine, end to end: preview and clean on the fixture drive D:.

Usage: cli_end_to_end.py BUILD [unittest arguments]. The prefix is made by wine-prefix;
D: is the host folder <BUILD>/wine/drive-d, and everything this test creates lies there, in
the prefix, or in the prefix's recycle bin ($XDG_DATA_HOME/Trash, where wine moves what is
recycled). Files outside D: that a link points to lie in <BUILD>/wine/outside, which no drive
maps.
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1])
WINE_ROOT = os.path.join(BUILD, "wine")
DRIVE_D = os.path.join(WINE_ROOT, "drive-d")
OUTSIDE = os.path.join(WINE_ROOT, "outside")
PREFIX_C = os.path.join(WINE_ROOT, "prefix", "drive_c")
RECYCLED = os.path.join(WINE_ROOT, "home", ".local", "share", "Trash", "files")
CONFIG = "C:\\e2e\\system.dat"
CONFIG_HOST = os.path.join(PREFIX_C, "e2e", "system.dat")

# What the default search masks take and what they leave, as (name below D:, content).
JUNK = ["a.tmp", "sub\\b.bak", "日本語.tmp", "naïve.tmp", "emoji 😀.tmp"]
KEPT = ["keep.txt", "sub\\keep.doc"]
LONG_FOLDER = "\\".join(["long-folder-name-%02d" % i for i in range(14)])  # over 260 characters


def host_path(name):
    return os.path.join(DRIVE_D, *name.split("\\"))


def write(name, content="junk"):
    path = host_path(name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)
    return path


def deep_name(length):
    """A name below D: of a file whose whole path ("D:\\" and the name) is `length` long."""
    parts, left = [], length - len("D:\\") - len("x.tmp")
    while left > 0:
        part = min(100, left - 1)
        if left - part - 1 == 1:  # leave no folder name of no characters
            part -= 1
        parts.append("d" * part)
        left -= part + 1
    name = "\\".join(parts + ["x.tmp"])
    assert len("D:\\" + name) == length, len("D:\\" + name)
    return name


def run_cli(*args, retry=True):
    """Runs sweepline-cli.exe with `args`; output goes through files (see wine-notes)."""
    out_path = os.path.join(WINE_ROOT, "cli.out")
    err_path = os.path.join(WINE_ROOT, "cli.err")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        code = subprocess.call([os.path.join(HERE, "wine-run"), BUILD, "sweepline-cli.exe"]
                               + list(args), stdout=out, stderr=err, timeout=300)
    with open(out_path, encoding="utf-8") as f:
        stdout = f.read()
    with open(err_path, encoding="utf-8", errors="replace") as f:
        stderr = f.read()
    # Now and then a wine process ends at once without a word: one more start.
    if retry and code != 0 and not stdout and not stderr:
        return run_cli(*args, retry=False)
    return code, stdout, stderr


def wineserver(*args):
    """Runs wineserver with `args` for the test prefix only."""
    subprocess.call(["bash", "-c", '. "$0/wine-env" "$1" && wineserver "$@"', HERE, BUILD]
                    + list(args), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)


def tick_one_browser(browser):
    """Ticks `browser` alone (Firefox or Chrome) with cookies, cache and history, and turns
    every additional option off, in the configuration the program reads."""
    with open(CONFIG_HOST, encoding="utf-8") as f:
        text = f.read()
    start = text.index("<Browsers ")
    text = text[:start] + text[text.index("</Browsers>"):]
    start = text.index("<AdditionalOptions ")
    text = text[:start] + text[text.index("/>", start) + 2:]
    firefox, chrome = ("1", "0") if browser == "Firefox" else ("0", "1")
    text = text.replace("</Browsers>", f'<Browsers InternetExplorer="0" Firefox="{firefox}" '
                        f'Opera="0" Safari="0" Chrome="{chrome}"><Options Cookies="1" Cache="1" '
                        'History="1"/></Browsers><AdditionalOptions FileSearchMasks="0" '
                        'TemporaryDirectory="0" RecentDocuments="0" RecycleBin="0" '
                        'OldUpdateFiles="0" SystemLog="0"/>')
    with open(CONFIG_HOST, "w", encoding="utf-8") as f:
        f.write(text)


def set_delete_mode(attribute):
    """Writes a configuration with the factory defaults, D: ticked, and the delete method."""
    if os.path.exists(CONFIG_HOST):
        os.remove(CONFIG_HOST)
    code, _, err = run_cli("--config", CONFIG, "config", "--save")
    assert code == 0, err
    with open(CONFIG_HOST, encoding="utf-8") as f:
        text = f.read()
    if attribute:
        text = text.replace("<DeleteFiles ", "<DeleteFiles %s=\"1\" " % attribute)
    with open(CONFIG_HOST, "w", encoding="utf-8") as f:
        f.write(text)


class CliOnFixtureDrive(unittest.TestCase):
    def setUp(self):
        for folder in (DRIVE_D, OUTSIDE, RECYCLED):
            os.makedirs(folder, exist_ok=True)
            for entry in os.listdir(folder):
                path = os.path.join(folder, entry)
                if os.path.isdir(path) and not os.path.islink(path):
                    shutil.rmtree(path)
                else:
                    os.remove(path)
        for name in JUNK + KEPT:
            write(name)
        set_delete_mode(None)

    def records(self, command):
        code, out, err = run_cli("--config", CONFIG, "--drive", "D:\\", "--json", command)
        document = json.loads(out) if out else {"records": []}
        records = {r["path"]: r for r in document["records"]}
        # clean ends with 1 exactly when a found entry stayed.
        stayed = command == "clean" and not all(r["deleted"] for r in records.values())
        self.assertEqual(1 if stayed else 0, code, err)
        return document, records

    def test_preview_finds_the_junk_by_its_windows_path(self):
        document, records = self.records("preview")
        self.assertEqual({"D:\\" + name for name in JUNK}, set(records))
        record = records["D:\\a.tmp"]
        self.assertEqual({"path", "kind", "group", "groupText", "size", "ticked", "deleted"},
                         set(record))
        self.assertEqual((0, 0, "Search masks", 4, True, False),
                         (record["kind"], record["group"], record["groupText"], record["size"],
                          record["ticked"], record["deleted"]))
        self.assertEqual({"records", "count", "totalSize"}, set(document))
        self.assertEqual(len(JUNK), document["count"])

    def test_drive_letters_match_in_either_case(self):
        code, out, err = run_cli("--config", CONFIG, "--drive", "d:\\", "--json", "preview")
        self.assertEqual(0, code, err)
        self.assertEqual(len(JUNK), json.loads(out)["count"])
        with open(CONFIG_HOST, encoding="utf-8") as f:
            text = f.read()
        drives = text[text.index("<Drives>"):text.index("</Drives>")]
        with open(CONFIG_HOST, "w", encoding="utf-8") as f:
            f.write(text.replace(drives, "<Drives><Drive>d:\\</Drive>"))
        code, out, err = run_cli("--config", CONFIG, "drives")
        self.assertEqual(0, code, err)
        self.assertIn("D:\\\tfixed\tticked", out.splitlines())

    def test_arguments_outside_the_code_page_arrive_whole(self):
        code, out, err = run_cli("match", "*.tmp", "日本語.tmp", "emoji 😀.tmp", "x.doc")
        self.assertEqual(0, code, err)
        self.assertEqual(["日本語.tmp", "emoji 😀.tmp"], out.splitlines())

    def test_read_only_and_system_files_are_left_alone(self):
        os.chmod(write("readonly.tmp"), 0o444)
        os.setxattr(write("system.tmp"), "user.DOSATTRIB", b"0x4")
        _, records = self.records("preview")
        self.assertNotIn("D:\\readonly.tmp", records)
        self.assertNotIn("D:\\system.tmp", records)

    def test_paths_beyond_260_characters_are_found_and_removed(self):
        name = LONG_FOLDER + "\\deep.tmp"
        write(name)
        self.assertGreater(len("D:\\" + name), 260)
        _, records = self.records("preview")
        self.assertIn("D:\\" + name, records)
        _, cleaned = self.records("clean")
        self.assertTrue(cleaned["D:\\" + name]["deleted"])
        self.assertFalse(os.path.exists(host_path(name)))

    def test_clean_removes_the_junk_and_keeps_the_rest(self):
        document, records = self.records("clean")
        self.assertTrue(all(r["deleted"] for r in records.values()), records)
        self.assertEqual(len(JUNK), document["deletedCount"])
        self.assertEqual("remove", document["method"])
        self.assertEqual({"deleted"}, {r["result"] for r in records.values()})
        for name in JUNK:
            self.assertFalse(os.path.exists(host_path(name)), name)
        for name in KEPT:
            self.assertTrue(os.path.exists(host_path(name)), name)

    def test_recycling_moves_the_junk_into_the_recycle_bin(self):
        set_delete_mode("MoveToRecycleBin")
        document, records = self.records("clean")
        self.assertTrue(all(r["deleted"] for r in records.values()), records)
        self.assertEqual("trash", document["method"])
        self.assertEqual({"trashed"}, {r["result"] for r in records.values()})
        for name in JUNK:
            self.assertFalse(os.path.exists(host_path(name)), name)
        recycled = os.listdir(RECYCLED)
        for name in JUNK:
            base = name.split("\\")[-1]
            self.assertTrue(any(entry.startswith(base) for entry in recycled), (base, recycled))

    def test_every_method_ends_long_paths_and_reserved_names_as_it_reports(self):
        # Paths the recycle bin cannot take stay with that reason (the shell crashed, failed
        # or hung on them); every entry reported deleted has left its place, with each method.
        long_names = [deep_name(length) for length in (917, 1422, 2028)]
        name_255 = "n" * 251 + ".tmp"
        reserved = ["aux.tmp", "com1.bak", "prn.old", "dotted.\\inside.tmp"]
        for mode in (None, "MoveToRecycleBin", "Shred"):
            with self.subTest(mode=mode):
                for name in long_names + [name_255] + reserved:
                    write(name)
                set_delete_mode(mode)
                document, records = self.records("clean")
                reasons = {r["path"]: r["reason"] for r in document["notDeleted"]}
                for name in long_names + [name_255] + reserved:
                    path = "D:\\" + name
                    self.assertIn(path, records)
                    self.assertEqual(records[path]["deleted"], not os.path.lexists(host_path(name)),
                                     (path[:80], reasons.get(path)))
                for name in long_names:
                    if mode == "MoveToRecycleBin":
                        self.assertEqual("pathTooLong", reasons.get("D:\\" + name))
                    else:
                        self.assertTrue(records["D:\\" + name]["deleted"])
                for name in reserved:
                    self.assertTrue(records["D:\\" + name]["deleted"], reasons.get("D:\\" + name))

    def test_shredding_removes_the_junk_but_not_a_file_with_another_link(self):
        set_delete_mode("Shred")
        linked = write("linked.tmp", "linked content")
        os.link(linked, os.path.join(OUTSIDE, "other-link"))
        document, records = self.records("clean")
        self.assertEqual("shred", document["method"])
        self.assertFalse(records["D:\\linked.tmp"]["deleted"])
        self.assertEqual("notDeleted", records["D:\\linked.tmp"]["result"])
        for name in JUNK:
            self.assertTrue(records["D:\\" + name]["deleted"], name)
            self.assertEqual("shredded", records["D:\\" + name]["result"], name)
            self.assertFalse(os.path.exists(host_path(name)), name)
        with open(os.path.join(OUTSIDE, "other-link")) as f:
            self.assertEqual("linked content", f.read())

    def test_only_the_recycle_bin_sweep_enters_a_recycle_bin(self):
        bins = ("$Recycle.Bin\\", "RECYCLER\\", "Recycled\\")
        for name in ("$Recycle.Bin\\S-1-5-21-1-2-3-1001\\$RABC.tmp",
                     "RECYCLER\\S-1-5-21-1-2-3-1001\\old.bak", "Recycled\\y.tmp"):
            write(name)
        for mode in (None, "MoveToRecycleBin"):
            with self.subTest(mode=mode):
                set_delete_mode(mode)
                _, records = self.records("preview")
                inside = {path: r["group"] for path, r in records.items()
                          if path[3:].startswith(bins)}
                # Removing: the bins' own sweep (group 18); recycling: nothing at all.
                self.assertTrue(all(group == 18 for group in inside.values()), inside)
                if mode:
                    self.assertEqual({}, inside)

    def test_a_ticked_drive_whose_root_cannot_be_read_is_not_searched(self):
        drive_e = os.path.join(WINE_ROOT, "drive-e")
        with open(os.path.join(drive_e, "e.tmp"), "w") as f:
            f.write("junk")
        code, _, err = run_cli("--config", CONFIG, "--drive", "D:\\", "--drive", "E:\\",
                               "config", "--save")
        self.assertEqual(0, code, err)
        # Root reads every folder: wine, its server included, runs without that power, and
        # E: may be entered but not listed.
        wineserver("-k")
        os.chmod(drive_e, 0o111)
        try:
            out_path = os.path.join(WINE_ROOT, "cli.out")
            with open(out_path, "wb") as out:
                code = subprocess.call(
                    ["setpriv", "--bounding-set", "-dac_override,-dac_read_search",
                     os.path.join(HERE, "wine-run"), BUILD, "sweepline-cli.exe", "--config",
                     CONFIG, "--json", "preview"],
                    stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL,
                    timeout=300)
            with open(out_path, encoding="utf-8") as f:
                document = json.load(f)
        finally:
            wineserver("-k")
            os.chmod(drive_e, 0o755)
            os.remove(os.path.join(drive_e, "e.tmp"))
            wineserver("-p")
        self.assertEqual(0, code)
        self.assertEqual({"D:\\" + name for name in JUNK},
                         {r["path"] for r in document["records"]})
        self.assertEqual({"count": 1, "folders": ["E:\\"]}, document.get("notSearched"))

    def test_a_link_to_a_folder_outside_goes_as_a_link_and_its_target_stays(self):
        target = os.path.join(OUTSIDE, "target")
        os.makedirs(target)
        with open(os.path.join(target, "inside.tmp"), "w") as f:
            f.write("outside")
        os.symlink(target, host_path("link.tmp"))
        # Wine opens a host link's target even with FILE_FLAG_OPEN_REPARSE_POINT, so the link
        # cannot be removed here (on Windows its handle removes the link itself): what is
        # tested is that it is never entered nor followed, and reported as it really ended.
        for mode in (None, "MoveToRecycleBin", "Shred"):
            with self.subTest(mode=mode):
                set_delete_mode(mode)
                _, records = self.records("clean")
                self.assertNotIn("D:\\link.tmp\\inside.tmp", records)
                self.assertEqual(records["D:\\link.tmp"]["deleted"],
                                 not os.path.lexists(host_path("link.tmp")))
                self.assertTrue(os.path.exists(os.path.join(target, "inside.tmp")))
                self.assertEqual(["inside.tmp"], os.listdir(target))


def wine_reg(*args, check=True):
    """Runs wine's reg.exe in the test prefix (the 64-bit view, which the program reads)."""
    with open(os.devnull, "wb") as null:
        code = subprocess.call([os.path.join(HERE, "wine-run"), BUILD, "--system", "reg"]
                               + list(args), stdout=null, stderr=null, timeout=120)
    assert code == 0 or not check, args


class BrowserDetection(unittest.TestCase):
    START_MENU = "HKLM\\SOFTWARE\\Clients\\StartMenuInternet\\"

    def defaults(self):
        code, out, err = run_cli("--config", CONFIG, "config", "--defaults")
        self.assertEqual(0, code, err)
        return {line.split(": ")[0]: line.split(": ")[1] for line in out.splitlines()
                if line.startswith("Browsers.") and ": " in line}

    def tearDown(self):
        for key in ("FIREFOX.EXE", "Opera.exe", "Safari.exe", "Google Chrome"):
            wine_reg("delete", self.START_MENU + key, "/f", check=False)
        wine_reg("delete", "HKLM\\Software\\Microsoft\\MediaPlayer\\ShimInclusionList\\OPERA.EXE",
                 "/f", check=False)

    def test_registry_keys_of_the_machine_decide(self):
        # Firefox with a name, Safari with an empty default value, Chrome with a number,
        # Opera only in the media player's list (a key without values).
        wine_reg("add", self.START_MENU + "FIREFOX.EXE", "/ve", "/d", "Mozilla Firefox", "/f")
        wine_reg("add", self.START_MENU + "Safari.exe", "/ve", "/f")
        wine_reg("add", self.START_MENU + "Google Chrome", "/ve", "/t", "REG_DWORD", "/d", "1",
                 "/f")
        wine_reg("add", "HKLM\\Software\\Microsoft\\MediaPlayer\\ShimInclusionList\\OPERA.EXE",
                 "/f")
        self.assertEqual({"Browsers.InternetExplorer": "1", "Browsers.Firefox": "1",
                          "Browsers.Opera": "1", "Browsers.Safari": "0", "Browsers.Chrome": "0"},
                         {k: v for k, v in self.defaults().items() if k.count(".") == 1})

    def test_a_browser_of_the_current_user_only_is_not_detected(self):
        wine_reg("add", "HKCU\\SOFTWARE\\Clients\\StartMenuInternet\\FIREFOX.EXE", "/ve",
                 "/d", "Mozilla Firefox", "/f")
        self.assertEqual("0", self.defaults()["Browsers.Firefox"])
        wine_reg("delete", "HKCU\\SOFTWARE\\Clients\\StartMenuInternet\\FIREFOX.EXE", "/f",
                 check=False)


class FirefoxProfile(unittest.TestCase):
    """Firefox's profile list in the prefix's roaming application data; only C: is ticked and
    nothing but the Firefox sweep is switched on."""
    APPDATA = os.path.join(PREFIX_C, "users", os.environ.get("USER", "root"), "AppData")
    FIREFOX = os.path.join(APPDATA, "Roaming", "Mozilla", "Firefox")
    PROFILE = os.path.join(FIREFOX, "Profiles", "abc.default")
    KEY = "HKLM\\SOFTWARE\\Clients\\StartMenuInternet\\FIREFOX.EXE"

    def setUp(self):
        os.makedirs(self.PROFILE, exist_ok=True)
        with open(os.path.join(self.FIREFOX, "profiles.ini"), "w") as f:
            f.write("[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/abc.default\n")
        for name in ("cookies.sqlite", "prefs.js"):
            with open(os.path.join(self.PROFILE, name), "w") as f:
                f.write("x")
        wine_reg("add", self.KEY, "/ve", "/d", "Mozilla Firefox", "/f")
        set_delete_mode(None)
        tick_one_browser("Firefox")

    def tearDown(self):
        wine_reg("delete", self.KEY, "/f", check=False)
        shutil.rmtree(os.path.join(self.APPDATA, "Roaming", "Mozilla"), ignore_errors=True)

    def test_the_profiles_cookies_are_found_below_the_roaming_folder_and_deleted(self):
        code, out, err = run_cli("--config", CONFIG, "--drive", "C:\\", "--json", "clean")
        self.assertEqual(0, code, err)
        paths = {r["path"]: r["deleted"] for r in json.loads(out)["records"]}
        cookies = "C:\\users\\%s\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\" \
            "abc.default\\cookies.sqlite" % os.environ.get("USER", "root")
        self.assertEqual({cookies: True}, {k.replace("/", "\\"): v for k, v in paths.items()})
        self.assertFalse(os.path.exists(os.path.join(self.PROFILE, "cookies.sqlite")))
        self.assertTrue(os.path.exists(os.path.join(self.PROFILE, "prefs.js")))

    def test_the_history_database_is_cleaned_only_through_the_systems_own_sqlite(self):
        # places.sqlite holds the bookmarks too: without SQLite it can't be cleaned in place
        # and stays whole. The stand-in DLL answers every open with "busy".
        places = os.path.join(self.PROFILE, "places.sqlite")
        database = sqlite3.connect(places)
        database.executescript(
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
            "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, place_id INTEGER);"
            "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, fk INTEGER);"
            "INSERT INTO moz_places VALUES (1, 'https://visited.example/');"
            "INSERT INTO moz_historyvisits VALUES (1, 1);")
        database.close()
        with open(places, "rb") as f:
            before = f.read()
        windows_places = "C:\\users\\%s\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\" \
            "abc.default\\places.sqlite" % os.environ.get("USER", "root")
        system32 = os.path.join(PREFIX_C, "windows", "system32")
        program = os.path.join(BUILD, "bin")
        cases = [  # where a winsqlite3.dll lies, which one, the reason places.sqlite stays
            (None, None, "sqliteUnavailable", "SQLite not available"),  # wine as it is
            (system32, "whole", "inUse", "in use: close the browser first"),
            (system32, "partial", "sqliteUnavailable", "SQLite not available"),
            (program, "whole", "sqliteUnavailable", "SQLite not available"),  # never from there
            (PREFIX_C, "whole", "sqliteUnavailable", "SQLite not available"),  # nor the working one
        ]
        for folder, variant, reason, text in cases:
            with self.subTest(folder=folder, variant=variant):
                planted = os.path.join(folder, "winsqlite3.dll") if folder else None
                if planted:
                    shutil.copyfile(os.path.join(BUILD, "fake-sqlite", variant, "winsqlite3.dll"),
                                    planted)
                try:
                    code, out, err = run_cli("--config", CONFIG, "--drive", "C:\\", "--json",
                                             "clean")
                    self.assertEqual(1, code, err)
                    stayed = {r["path"].replace("/", "\\"): r["reason"]
                              for r in json.loads(out)["notDeleted"]}
                    self.assertEqual({windows_places: reason}, stayed)
                    code, out, err = run_cli("--config", CONFIG, "--drive", "C:\\", "clean")
                    self.assertEqual(1, code, err)
                    self.assertIn(windows_places + ": " + text + "\n", out.replace("/", "\\"))
                finally:
                    if planted:
                        os.remove(planted)
                with open(places, "rb") as f:
                    self.assertEqual(before, f.read())
        self.assertFalse(os.path.exists(os.path.join(self.PROFILE, "cookies.sqlite")))


class ChromeProfile(unittest.TestCase):
    """Chrome's profile below the prefix's local application data, which also holds the disk
    cache; only C: is ticked and nothing but the Chrome sweep is switched on."""
    LOCAL = os.path.join(PREFIX_C, "users", os.environ.get("USER", "root"), "AppData", "Local")
    CHROME = os.path.join(LOCAL, "Google")
    PROFILE = os.path.join(CHROME, "Chrome", "User Data", "Default")
    KEY = "HKLM\\SOFTWARE\\Clients\\StartMenuInternet\\Google Chrome"
    PREFERENCES = {"homepage": "https://home.example/", "profile": {"content_settings": {
        "exceptions": {"site_engagement": {"https://visited.example:443,*": {"setting": {}}},
                       "geolocation": {"https://granted.example:443,*": {"setting": 1}}}}}}
    KEPT = ("Bookmarks", "Login Data", "Secure Preferences",
            "Local Extension Settings\\abc\\000003.log")

    def setUp(self):
        for name in ("Cookies", "Cache\\Cache_Data\\data_0", "History", "Favicons") + self.KEPT:
            path = os.path.join(self.PROFILE, *name.split("\\"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write("x")
        with open(os.path.join(self.PROFILE, "Preferences"), "w") as f:
            json.dump(self.PREFERENCES, f)
        wine_reg("add", self.KEY, "/ve", "/d", "Google Chrome", "/f")
        set_delete_mode(None)
        tick_one_browser("Chrome")

    def tearDown(self):
        wine_reg("delete", self.KEY, "/f", check=False)
        shutil.rmtree(self.CHROME, ignore_errors=True)

    def test_the_caches_inside_the_profile_go_and_what_the_user_keeps_stays(self):
        code, out, err = run_cli("--config", CONFIG, "--drive", "C:\\", "--json", "clean")
        self.assertEqual(1, code, err)  # Favicons stays: no SQLite under wine
        prefix = "C:\\users\\%s\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\" \
            % os.environ.get("USER", "root")
        results = {r["path"].replace("/", "\\")[len(prefix):]: r["result"]
                   for r in json.loads(out)["records"]}
        self.assertEqual({"Cookies": "deleted", "Cache\\Cache_Data": "deleted",
                          "Cache\\Cache_Data\\data_0": "deleted", "History": "deleted",
                          "Favicons": "notDeleted", "Preferences": "cleaned"}, results)
        for name in self.KEPT:
            self.assertTrue(os.path.exists(os.path.join(self.PROFILE, *name.split("\\"))), name)
        with open(os.path.join(self.PROFILE, "Preferences")) as f:
            self.assertEqual({"homepage": "https://home.example/", "profile": {
                "content_settings": {"exceptions": {
                    "geolocation": {"https://granted.example:443,*": {"setting": 1}}}}}},
                json.load(f))

class DesktopJunk(unittest.TestCase):
    """Explorer's thumbnail and icon databases and the crash dumps of the prefix's C:, with
    only C: ticked, only the desktop-junk sweeps on and no minimum age. One thumbnail database
    is held open without sharing, as Explorer holds the ones it uses."""
    USER = os.environ.get("USER", "root")
    LOCAL = os.path.join(PREFIX_C, "users", USER, "AppData", "Local")
    EXPLORER = os.path.join(LOCAL, "Microsoft", "Windows", "Explorer")
    CRASH_DUMPS = os.path.join(LOCAL, "CrashDumps")
    MINIDUMP = os.path.join(PREFIX_C, "windows", "Minidump")
    TAKEN = {"Microsoft\\Windows\\Explorer\\thumbcache_256.db": 22,
             "Microsoft\\Windows\\Explorer\\iconcache_16.db": 22,
             "Microsoft\\Windows\\Explorer\\ThumbCacheToDelete\\thumbcache_old.db": 22,
             "CrashDumps\\app.exe.1234.dmp": 23}
    HELD = "Microsoft\\Windows\\Explorer\\thumbcache_idx.db"
    KEPT = [HELD, "Microsoft\\Windows\\Explorer\\ExplorerStartupLog.etl"]

    def local(self, name):
        return os.path.join(self.LOCAL, *name.split("\\"))

    def setUp(self):
        for folder in (self.EXPLORER, self.CRASH_DUMPS, self.MINIDUMP):
            shutil.rmtree(folder, ignore_errors=True)
        for name in list(self.TAKEN) + self.KEPT:
            os.makedirs(os.path.dirname(self.local(name)), exist_ok=True)
            with open(self.local(name), "w") as f:
                f.write("cache")
        os.makedirs(self.MINIDUMP)
        with open(os.path.join(self.MINIDUMP, "010124-01.dmp"), "w") as f:
            f.write("dump")
        set_delete_mode(None)
        with open(CONFIG_HOST, encoding="utf-8") as f:
            text = f.read()
        start = text.index("<Browsers ")
        text = text[:start] + '<Browsers InternetExplorer="0" Firefox="0" Opera="0" ' \
            'Safari="0" Chrome="0"/>' + text[text.index("</Browsers>") + len("</Browsers>"):]
        start = text.index("<AdditionalOptions ")
        text = text[:start] + '<AdditionalOptions FileSearchMasks="0" TemporaryDirectory="0" ' \
            'RecentDocuments="0" RecycleBin="0" OldUpdateFiles="0" SystemLog="0" ' \
            'JournalArchives="1" Thumbnails="1" CrashReports="1" ApplicationCaches="1" ' \
            'TemporaryMinimumAge="0"/>' + text[text.index("/>", start) + 2:]
        with open(CONFIG_HOST, "w", encoding="utf-8") as f:
            f.write(text)
        held = self.local(self.HELD)
        self.holder = subprocess.Popen(
            [os.path.join(HERE, "wine-run"), BUILD, "hold_file.exe",
             "C:\\users\\%s\\AppData\\Local\\%s" % (self.USER, self.HELD)],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(600):
            if os.path.exists(held + ".held") or self.holder.poll() is not None:
                break
            subprocess.call(["sleep", "0.1"])
        self.assertTrue(os.path.exists(held + ".held"), "the holder could not open the file")

    def tearDown(self):
        with open(self.local(self.HELD) + ".release", "w"):
            pass
        self.holder.wait(timeout=60)
        for folder in (self.EXPLORER, self.CRASH_DUMPS, self.MINIDUMP):
            shutil.rmtree(folder, ignore_errors=True)

    def found(self, out):
        """The records' groups by path (below the local application data folder relative to
        it), in lower case: wine spells the Windows folder as it likes."""
        prefix = ("C:\\users\\%s\\AppData\\Local\\" % self.USER).lower()
        found = {}
        for r in json.loads(out)["records"]:
            path = r["path"].replace("/", "\\").lower()
            found[path[len(prefix):] if path.startswith(prefix) else path] = r["group"]
        return found

    def test_only_unheld_thumbnail_databases_and_crash_dumps_go(self):
        expected = {name.lower(): group for name, group in self.TAKEN.items()}
        expected["c:\\windows\\minidump\\010124-01.dmp"] = 23
        code, out, err = run_cli("--config", CONFIG, "--drive", "C:\\", "--json", "preview")
        self.assertEqual(0, code, err)
        self.assertEqual(expected, self.found(out))
        code, out, err = run_cli("--config", CONFIG, "--drive", "C:\\", "--json", "clean")
        self.assertEqual(0, code, err)
        for name in self.TAKEN:
            self.assertFalse(os.path.exists(self.local(name)), name)
        self.assertFalse(os.path.exists(os.path.join(self.MINIDUMP, "010124-01.dmp")))
        for name in self.KEPT:
            self.assertTrue(os.path.exists(self.local(name)), name)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:])
