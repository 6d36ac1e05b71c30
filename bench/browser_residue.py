#!/usr/bin/env python3
"""Lists what still names the given words (the visited sites' host names) below the given
folders: every file name, every file's bytes (as ASCII and as UTF-16, the way LevelDB and
IndexedDB keep strings, and a host name also hashed as Chromium keeps the hosts known to use
https), Firefox's mozlz4 files decompressed, and every row of every SQLite
database (read from a copy with its -wal and -journal, so the profile stays as it is).

  browser_residue.py ROOT [--skip FOLDER]... [--keep TEXT]... [--keep-host HOST]...
                     [--keep-file PATTERN]... [--keep-db PATTERN]... -- WORD...

What the user keeps is listed as KEPT: in a database whose path matches a --keep-db pattern
(the bookmarks' own stores), a row that holds a --keep text (a bookmarked page, its icon) and
a moz_origins row of a --keep-host (the bookmarked site); and what a file whose path matches a
--keep-file pattern (the bookmarks file) says of a --keep-host. Everything else is listed as RESIDUE, and the last line counts
them: "residue: N files, M rows". Exits 0.
"""
import argparse
import base64
import hashlib
import os
import re
import shutil
import sqlite3
import sys
import tempfile

SQLITE_MAGIC = b"SQLite format 3\0"
MOZLZ4_MAGIC = b"mozLz40\0"
LARGEST = 256 << 20


def lz4_block(data):
    """Decompresses one LZ4 block (the body of a mozlz4 file)."""
    out = bytearray()
    i = 0

    def length(value):
        nonlocal i
        if value == 15:
            while True:
                more = data[i]
                i += 1
                value += more
                if more != 255:
                    break
        return value

    while i < len(data):
        token = data[i]
        i += 1
        literals = length(token >> 4)
        out += data[i:i + literals]
        i += literals
        if i >= len(data):
            break
        offset = data[i] | data[i + 1] << 8
        i += 2
        match = length(token & 15) + 4
        start = len(out) - offset
        for k in range(match):
            out.append(out[start + k])
    return bytes(out)


def hashed_host(word):
    """A host name as Chromium's list of hosts known to use https keeps it: the SHA-256 of its
    DNS form (each label after its length, then a zero), in base64."""
    labels = [label.encode() for label in word.split(".") if label]
    wire = b"".join(bytes([len(label)]) + label for label in labels) + b"\0"
    return base64.b64encode(hashlib.sha256(wire).digest())


def patterns(word):
    both = (word.encode(), word.encode("utf-16-le"))
    return both + (hashed_host(word),) if " " not in word else both


def named(data, words):
    return [w for w in words if any(p in data for p in patterns(w))]


def cell_text(value):
    if isinstance(value, bytes):
        return value
    return str(value).encode() if value is not None else b""


def shown(text):
    """The start of a row, printable."""
    return "".join(c if c.isprintable() else "." for c in
                   text.decode("utf-8", "replace"))[:100]


def database_rows(path, words, keep, keep_rows):
    """(table, word, kept, row) for every row that names a word, read from a copy; `keep_rows`:
    whether a row with a --keep text is kept in this database."""
    folder = tempfile.mkdtemp()
    try:
        copy = os.path.join(folder, "db")
        for suffix in ("", "-wal", "-journal"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, copy + suffix)
        db = sqlite3.connect(copy)
        db.text_factory = bytes
        found = []
        tables = [r[0].decode() for r in
                  db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        for table in tables:
            try:
                rows = db.execute('SELECT * FROM "%s"' % table.replace('"', '""'))
                for row in rows:
                    text = b"\x1f".join(cell_text(c) for c in row)
                    for word in named(text, words):
                        kept = keep_rows and (any(k.encode() in text for k in keep.texts) or (
                            table == "moz_origins" and word in keep.hosts))
                        found.append((table, word, kept, shown(text)))
            except sqlite3.DatabaseError as error:
                found.append((table + " (unreadable: %s)" % error, "?", False, ""))
        db.close()
        return found
    except sqlite3.DatabaseError as error:
        return [("(not readable: %s)" % error, "?", False, "")]
    finally:
        shutil.rmtree(folder)


class Keep:
    def __init__(self, texts, files, databases, hosts):
        self.texts = texts
        self.files = [re.compile(p) for p in files]
        self.databases = [re.compile(p) for p in databases]
        self.hosts = hosts


def scan(root, skip, words, keep):
    """Yields (kept, line) for what names a word."""
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders
                               if os.path.join(folder, s) not in skip)
        for name in sorted(files) + [s for s in subfolders]:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            kept_file = any(p.search(relative) for p in keep.files)
            for word in named(relative.encode(), words):
                yield kept_file and word in keep.hosts, "%s: its name (%s)" % (relative, word)
            if name in subfolders or os.path.islink(path) or not os.path.isfile(path):
                continue
            if os.path.getsize(path) > LARGEST:
                yield False, "%s: too large to read" % relative
                continue
            with open(path, "rb") as f:
                data = f.read()
            if data.startswith(SQLITE_MAGIC):
                rows = {}
                keep_rows = any(p.search(relative) for p in keep.databases)
                for table, word, kept, row in database_rows(path, words, keep, keep_rows):
                    key = (table, word, kept)
                    count, example = rows.get(key, (0, row))
                    rows[key] = (count + 1, example)
                for (table, word, kept), (count, example) in sorted(rows.items()):
                    yield kept, "%s: %s: %d row%s (%s) like: %s" % (
                        relative, table, count, "" if count == 1 else "s", word, example)
                in_rows = {word for (_, word, _) in rows}
                for word in named(data, words):
                    if word not in in_rows:
                        yield False, "%s: unused pages (%s)" % (relative, word)
                continue
            if data.startswith(MOZLZ4_MAGIC):
                try:
                    data = lz4_block(data[12:])
                except IndexError:
                    yield False, "%s: broken mozlz4" % relative
            for word in named(data, words):
                yield kept_file and word in keep.hosts, "%s: bytes (%s)" % (relative, word)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--skip", action="append", default=[])
    parser.add_argument("--keep", action="append", default=[])
    parser.add_argument("--keep-host", action="append", default=[])
    parser.add_argument("--keep-file", action="append", default=[])
    parser.add_argument("--keep-db", action="append", default=[])
    parser.add_argument("words", nargs="+")
    arguments = parser.parse_args()
    keep = Keep(arguments.keep, arguments.keep_file, arguments.keep_db, arguments.keep_host)
    skip = {os.path.abspath(s) for s in arguments.skip}
    files = set()
    rows = 0
    for kept, line in scan(os.path.abspath(arguments.root), skip, arguments.words, keep):
        print(("KEPT     " if kept else "RESIDUE  ") + line)
        if not kept:
            files.add(line.split(": ", 1)[0])
            match = re.search(r": (\d+) rows? \(", line)
            rows += int(match.group(1)) if match else 0
    print("residue: %d files, %d rows" % (len(files), rows))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
