#!/usr/bin/env python3
"""Helpers of bench/search_bench.sh: the same masks in each tool's form, and the report.

    search_commands.py config MASKS_FILE DRIVE   configuration file: only FileSearchMasks on
    search_commands.py temp-config [trash]       configuration file: only the temporary folder
                                                 (of any age), removed or moved to the trash
    search_commands.py find MASKS_FILE           find's expression (after the start folder)
    search_commands.py fd MASKS_FILE             fdfind's options and pattern
    search_commands.py report HYPERFINE_JSON COUNTS_FILE
"""
import json
import sys
from xml.sax.saxutils import escape

DIRECTORY_EXCEPTIONS = ("$hf_mig$", "winsxs")
FILE_EXCEPTIONS = ("AUTOEXEC.BAT", "boot.ini", "CONFIG.SYS", "DATA.BAK", "Data.sav", "EDB.chk",
                   "INFO2", "INSTAL.log", "INSTALL.log", "IO.SYS", "MSDOS.SYS", "MSFORMS.exd",
                   "NTGRDT.log", "OPA??.bak", "REFEDIT.EXD", "Script.bak",
                   "SETUP LOG File.log", "System.bak", "System.old", "UNINSTAL.log",
                   "UNINSTALL.log", "UNPATCH.bak", "User.old", "WBEMESS.log", "Win.bak",
                   "Win.old", "WNCCDCTL.log")
# Characters that the regex syntax of fd (Rust's regex crate) lets or makes one escape.
REGEX_META = set("\\.+*?()|[]{}^$#&-~")


def read_masks(path):
    with open(path) as masks:
        return [line.rstrip("\n") for line in masks if line.strip()]


def config(masks, drive):
    lines = ['<?xml version="1.0" encoding="ISO-8859-1"?>',
             '<ORX Version="1.0.0" Language="en">', "  <FileSearchMasks>"]
    lines += ["    <FileMask>%s</FileMask>" % escape(m) for m in masks]
    lines += ["  </FileSearchMasks>", "  <Exceptions>"]
    lines += ["    <FileMask>%s</FileMask>" % escape(m) for m in FILE_EXCEPTIONS]
    lines += ["    <DirectoryMask>%s</DirectoryMask>" % escape(m) for m in DIRECTORY_EXCEPTIONS]
    lines += ["  </Exceptions>",
              '  <DeleteFiles ConformationDialog="0"/>',
              '  <Browsers InternetExplorer="0" Firefox="0" Opera="0" Safari="0" Chrome="0">',
              '    <Options Cookies="0" Cache="0" History="0"/>',
              "  </Browsers>",
              '  <AdditionalOptions FileSearchMasks="1" TemporaryDirectory="0" '
              'RecentDocuments="0" RecycleBin="0" OldUpdateFiles="0" SystemLog="0" '
              'JournalArchives="0" Thumbnails="0" CrashReports="0" ApplicationCaches="0"/>',
              "  <Drives>", "    <Drive>%s</Drive>" % escape(drive), "  </Drives>", "</ORX>"]
    return "\r\n".join(lines) + "\r\n"


def temporary_folder_config(trash):
    """The temporary folder of the run alone, every entry whatever its age: what the deletion
    and trash benchmarks clean."""
    method = ' MoveToRecycleBin="1"' if trash else ""
    lines = ['<?xml version="1.0" encoding="ISO-8859-1"?>',
             '<ORX Version="1.0.0" Language="en">', "  <FileSearchMasks/>", "  <Exceptions/>",
             '  <DeleteFiles ConformationDialog="0"%s/>' % method,
             '  <Browsers InternetExplorer="0" Firefox="0" Opera="0" Safari="0" Chrome="0">',
             '    <Options Cookies="0" Cache="0" History="0"/>',
             "  </Browsers>",
             '  <AdditionalOptions FileSearchMasks="0" TemporaryDirectory="1" '
             'RecentDocuments="0" RecycleBin="0" OldUpdateFiles="0" SystemLog="0" '
             'TemporaryMinimumAge="0" JournalArchives="0" Thumbnails="0" CrashReports="0" '
             'ApplicationCaches="0"/>',
             "</ORX>"]
    return "\r\n".join(lines) + "\r\n"


def find_expression(masks):
    prune = " -o ".join("-iname '%s'" % d for d in DIRECTORY_EXCEPTIONS)
    names = " -o ".join("-iname '%s'" % m for m in masks)
    return "'(' -type d '(' %s ')' -prune ')' -o '(' -type f '(' %s ')' -print ')'" % (
        prune, names)


def glob_to_regex(mask):
    out = []
    for c in mask:
        out.append(".*" if c == "*" else "." if c == "?" else "\\" + c if c in REGEX_META else c)
    return "".join(out)


def fd_arguments(masks):
    excludes = " ".join("-E '%s'" % d for d in DIRECTORY_EXCEPTIONS)
    pattern = "^(?:%s)$" % "|".join(glob_to_regex(m) for m in masks)
    return "-u -i -t f %s '%s'" % (excludes, pattern)


def report(results_file, counts_file):
    """Medians of the hyperfine runs with their spread (lowest to highest), and the ratios of
    the medians to the raw walk and the baseline where they ran."""
    with open(counts_file) as counts:
        words = counts.read().split()
    files = int(words[words.index("files") + 1])
    with open(results_file) as results:
        runs = {r["command"]: r for r in json.load(results)["results"]}
    peers = [p for p in ("raw walk", "baseline") if p in runs]
    print("\n%-22s %22s %8s %10s" % ("", "median s (spread)", "cpu s", "files/s") +
          "".join(" %12s" % ("/ " + p) for p in peers))
    for name, r in runs.items():
        cpu = r["user"] + r["system"]
        print("%-22s %7.3f (%.3f-%.3f) %8.3f %10.0f" %
              (name, r["median"], r["min"], r["max"], cpu, files / r["median"]) +
              "".join(" %12.2f" % (r["median"] / runs[p]["median"]) for p in peers))
    s = runs["sweepline"]
    off = runs.get("sweepline, no read-ahead")
    if off:
        print("\nsweepline / sweepline without reading ahead: %.2f" % (s["median"] / off["median"]))


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "config" and len(sys.argv) == 4:
        sys.stdout.write(config(read_masks(sys.argv[2]), sys.argv[3]))
    elif command == "temp-config" and sys.argv[2:] in ([], ["trash"]):
        sys.stdout.write(temporary_folder_config(sys.argv[2:] == ["trash"]))
    elif command == "find" and len(sys.argv) == 3:
        print(find_expression(read_masks(sys.argv[2])))
    elif command == "fd" and len(sys.argv) == 3:
        print(fd_arguments(read_masks(sys.argv[2])))
    elif command == "report" and len(sys.argv) == 4:
        report(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
