#!/usr/bin/env python3
"""Builds the synthetic tree of the search benchmark below ROOT, the same on every run.

About 300,000 empty files in 30,000 folders; about 1 % of the files have names that the
default search masks match. Two folders named like the default directory exceptions ("winsxs"
and "$hf_mig$") hold matching files too, which every searcher must leave out. Prints the
number of folders, files and files that a search must find.

    search_tree.py ROOT [FOLDERS [FILES]]
"""
import os
import random
import sys

WORDS = ("alpha bravo cedar delta ember fable garnet harbor iris jasper kernel lumen "
         "maple nectar orbit pixel quartz raven sable tundra umber vivid willow xenon yonder "
         "zephyr report draft photo invoice module widget sample config backup").split()
# Extensions that no default mask matches.
PLAIN_EXTENSIONS = ("txt c h py png jpg html json md so o xml css js svg conf pdf doc "
                    "odt csv ini rs go java").split()
# Names that one default mask or another matches; {w} is a word, {n} a number.
MATCHING = ("{w}{n}.tmp", "{w}{n}.bak", "{w}{n}.old", "~{w}{n}.doc", "{w}{n}.TMP",
            "{w}{n}.dmp", "{w}{n}.~1", "file{n}.chk", "{w}{n}~.txt", "{w}{n}.001",
            "{w}{n}.err", "{w}{n}.$$$", "swapfile.{n}")
MATCHING_SHARE = 0.01


def folder_paths(root, count, rng):
    """`count` folder paths below `root` (the root included), each parent before its
    children."""
    folders = [root]
    for i in range(1, count):
        # Any earlier folder as the parent: about ten levels deep at the end.
        folders.append(os.path.join(rng.choice(folders), "%s%d" % (rng.choice(WORDS), i)))
    return folders


def file_name(index, rng):
    word, number = rng.choice(WORDS), index
    if rng.random() < MATCHING_SHARE:
        return rng.choice(MATCHING).format(w=word, n=number), True
    return "%s%d.%s" % (word, number, rng.choice(PLAIN_EXTENSIONS)), False


def create_file(path):
    os.close(os.open(path, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    folder_count = int(sys.argv[2]) if len(sys.argv) > 2 else 30000
    file_count = int(sys.argv[3]) if len(sys.argv) > 3 else 300000
    rng = random.Random(20240611)

    folders = folder_paths(root, folder_count, rng)
    for folder in folders:
        os.makedirs(folder, exist_ok=folder == root)
    matching = 0
    for index in range(file_count):
        name, matches = file_name(index, rng)
        create_file(os.path.join(rng.choice(folders), name))
        matching += matches

    # Folders that the directory exceptions leave out, with junk that must not be found.
    for excepted in ("winsxs", "$hf_mig$"):
        base = os.path.join(folders[len(folders) // 2], excepted)
        os.makedirs(os.path.join(base, "inner"))
        for name in ("left.tmp", "inner/left.bak", "inner/Thumbs.db"):
            create_file(os.path.join(base, name))
    print("folders %d files %d matching %d" % (len(folders) + 4, file_count + 6, matching))


if __name__ == "__main__":
    main()
