#!/usr/bin/env python3
"""Completion of sweepline-cli against the built program: bash's as bash-completion runs it
(the completion function with COMP_WORDS and COMP_CWORD set), zsh's in an interactive zsh on
a pseudo-terminal that gets a line and a Tab (zsh_complete.zsh).

Usage: completion_test.py BUILD SOURCE [unittest arguments]. The test runs in its sandbox
(sandbox.py): a fixture drive whose root has a space in its name, HOME and the XDG folders
in the fixture (the program only lists its drives here).
"""
import os
import subprocess
import sys
import unittest

import cli_help
import sandbox

BUILD = os.path.abspath(sys.argv[1])
SOURCE = os.path.abspath(sys.argv[2])
CLI = os.path.join(BUILD, "bin", "sweepline-cli")
COMPLETIONS = os.path.join(SOURCE, "resources", "completion")

# Sources bash-completion and ours, sets the words ("$@", the last one is being completed),
# calls the function and prints what it offers, one per line.
DRIVER = r"""
source /usr/share/bash-completion/bash_completion
source "$COMPLETION"
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
_sweepline_cli
printf '%s\n' "${COMPREPLY[@]}"
"""


def complete(*words):
    """What bash completes for the last of `words` (the first is the program)."""
    run = subprocess.run(["bash", "-c", DRIVER, "bash"] + list(words), capture_output=True,
                         text=True, env=dict(os.environ, COMPLETION=os.path.join(
                             COMPLETIONS, "sweepline-cli.bash")), check=True)
    return [line for line in run.stdout.split("\n") if line]


def drive_roots():
    """The roots that `drives` lists, its escapes undone."""
    out = subprocess.run([CLI, "drives"], capture_output=True, text=True, check=True).stdout
    return [line.split("\t")[0].encode().decode("unicode_escape")
            for line in out.splitlines()]


class BashCompletion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.help = cli_help.help_text(CLI)
        cls.folder = os.path.join(sandbox.ROOT, "projects")
        os.makedirs(os.path.join(cls.folder, "sub"))
        open(os.path.join(cls.folder, "file.txt"), "w").close()
        cls.drive = sandbox.make_drive(os.path.join(sandbox.ROOT, "drive one"))

    def test_offers_every_command_and_option_of_the_help(self):
        commands = complete(CLI, "")
        options = complete(CLI, "-")
        self.assertEqual(set(), cli_help.help_commands(self.help) - set(commands))
        self.assertEqual(set(), cli_help.help_options(self.help) - {"--defaults", "--save"}
                         - set(options))

    def test_cases(self):
        cases = [
            ((CLI, "--dr"), ["--drive"]),
            ((CLI, "--json", "pre"), ["preview"]),
            ((CLI, "--drive", "/x", "--progress", "cl"), ["clean"]),
            ((CLI, "--config", "/no/such/file", "lo"), ["locations"]),
            ((CLI, "config", ""), ["--defaults", "--save"]),
            ((CLI, "config", "--s"), ["--save"]),
            ((CLI, "config", "--save", ""), []),
            ((CLI, "preview", ""), []),
            ((CLI, "match", "*.tmp", ""), []),
            ((CLI, "--folder", self.folder + "/"), [self.folder + "/sub"]),
        ]
        for words, expected in cases:
            with self.subTest(" ".join(words[1:])):
                self.assertEqual(expected, sorted(complete(*words)))

    def test_drive_completes_the_roots_that_drives_lists(self):
        roots = drive_roots()
        self.assertIn(self.drive, roots)
        self.assertEqual(sorted(root.replace(" ", "\\ ") for root in roots),
                         sorted(complete(CLI, "--drive", "")))

    def test_drive_completes_a_started_root(self):
        started = self.drive[:-len("drive one")] + "dr"
        self.assertEqual([self.drive.replace(" ", "\\ ")], complete(CLI, "--drive", started))
        self.assertEqual([self.drive.replace(" ", "\\ ")],
                         complete(CLI, "--json", "--drive", "/x", "--drive", started))


def zsh_complete(line):
    """What zsh offers for the last word of `line`, the built program first on PATH."""
    hits = os.path.join(sandbox.ROOT, "zsh-hits")
    run = subprocess.run(["zsh", os.path.join(os.path.dirname(__file__), "zsh_complete.zsh"),
                          COMPLETIONS, hits, line], capture_output=True, text=True, timeout=60,
                         env=dict(os.environ, PATH=os.path.dirname(CLI) + ":"
                                  + os.environ["PATH"]), check=True)
    return sorted(set(run.stdout.splitlines()))


class ZshCompletion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.help = cli_help.help_text(CLI)
        cls.drive = sandbox.make_drive(os.path.join(sandbox.ROOT, "zsh drive"))

    def test_offers_every_command_and_option_of_the_help(self):
        self.assertEqual(set(), cli_help.help_commands(self.help)
                         - set(zsh_complete("sweepline-cli ")))
        self.assertEqual(set(), cli_help.help_options(self.help) - {"--defaults", "--save"}
                         - set(zsh_complete("sweepline-cli -")))

    def test_cases(self):
        cases = [
            ("sweepline-cli --dr", ["--drive"]),
            ("sweepline-cli --json pr", ["preview"]),
            ("sweepline-cli config ", ["--defaults", "--save"]),
            # as zsh inserts them: a space quoted
            ("sweepline-cli --drive ", sorted(r.replace(" ", "\\ ") for r in drive_roots())),
        ]
        for line, expected in cases:
            with self.subTest(line):
                self.assertEqual(expected, zsh_complete(line))
        self.assertIn(self.drive, drive_roots())

    def test_parses(self):
        subprocess.run(["zsh", "-n", os.path.join(COMPLETIONS, "_sweepline-cli")], check=True)


if __name__ == "__main__":
    sandbox.enter()
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
