#!/usr/bin/env python3
"""The manual pages: sweepline-cli(1) documents every command and option that
`sweepline-cli --help` lists, both read as they are now, and groff formats both pages
without a warning.

Usage: manual_pages_test.py BUILD SOURCE [unittest arguments]. Nothing here searches or
deletes: the program is only asked for its usage.
"""
import os
import subprocess
import sys
import unittest

import cli_help

BUILD = os.path.abspath(sys.argv[1])
SOURCE = os.path.abspath(sys.argv[2])
CLI = os.path.join(BUILD, "bin", "sweepline-cli")
PAGES = ["sweepline", "sweepline-cli"]


def page_source(name):
    with open(os.path.join(SOURCE, "resources", "man", name + ".1.in"), encoding="utf-8") as f:
        return f.read()


class CliPageAgreesWithHelp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.help = cli_help.help_text(CLI)
        cls.items = cli_help.page_items(page_source("sweepline-cli"))

    def test_every_command_of_the_help_has_an_item(self):
        missing = cli_help.help_commands(self.help) - cli_help.page_commands(self.items)
        self.assertEqual(set(), missing)

    def test_the_page_lists_no_command_the_help_lacks_but_help(self):
        # "help" is a command the usage does not list; it prints the usage as --help does.
        extra = cli_help.page_commands(self.items) - cli_help.help_commands(self.help)
        self.assertEqual({"help"}, extra)
        run = subprocess.run([CLI, "help"], capture_output=True, text=True)
        self.assertEqual((0, self.help), (run.returncode, run.stdout))

    def test_every_option_of_the_help_has_an_item(self):
        missing = cli_help.help_options(self.help) - cli_help.page_options(self.items)
        self.assertEqual(set(), missing)

    def test_the_synopsis_names_every_option_of_the_usage_line(self):
        usage = self.help.split("\n", 1)[0]
        synopsis = page_source("sweepline-cli").split(".SH SYNOPSIS", 1)[1].split(".SH", 1)[0]
        synopsis_options = cli_help.OPTION.findall(cli_help.roff_to_text(synopsis))
        self.assertEqual(set(), set(cli_help.OPTION.findall(usage)) - set(synopsis_options))


class PagesFormat(unittest.TestCase):
    def test_groff_formats_each_page_without_a_warning(self):
        for name in PAGES:
            with self.subTest(name):
                page = os.path.join(BUILD, "resources", "man", name + ".1")
                run = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                                      page], capture_output=True, text=True,
                                     env=dict(os.environ, LC_ALL="C.UTF-8"))
                self.assertEqual((0, ""), (run.returncode, run.stderr))

    def test_the_build_fills_in_the_version(self):
        version = subprocess.run([CLI, "--version"], capture_output=True, text=True,
                                 check=True).stdout.split()[-1]
        for name in PAGES:
            with self.subTest(name), open(os.path.join(BUILD, "resources", "man", name + ".1"),
                                          encoding="utf-8") as page:
                self.assertIn('"Sweepline %s"' % version, page.read())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
