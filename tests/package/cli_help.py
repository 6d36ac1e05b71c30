"""What `sweepline-cli --help` lists, and what a manual page lists as its items."""
import re
import subprocess

# An option word: "-h", "--drive"; not the dash inside "read-only" or "Ctrl-C".
OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*)")
# A command line of the usage text: two spaces, then the command's synopsis (an option
# line such as "  --folder PATH" is no command).
COMMAND_LINE = re.compile(r"^  (?![ -])(\S+)", re.MULTILINE)


def help_text(cli):
    return subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout


def help_commands(text):
    return set(COMMAND_LINE.findall(text))


def help_options(text):
    return set(OPTION.findall(text))


def roff_to_text(line):
    """The words of one roff line: macro name, font escapes, quotes and \\& dropped."""
    line = re.sub(r"^\.[A-Z]{1,2}\s*", "", line)
    line = re.sub(r"\\f[BIRP]", "", line).replace("\\&", "").replace("\\-", "-")
    return line.replace('"', " ")


def page_items(page_source):
    """{section: [tag text of each .TP item]} of a manual page's roff source."""
    items = {}
    section = None
    lines = page_source.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            section = line[4:].strip().strip('"')
        elif line.startswith(".TP") and i + 1 < len(lines):
            items.setdefault(section, []).append(roff_to_text(lines[i + 1]).strip())
    return items


def page_commands(items):
    return {tag.split()[0] for tag in items.get("COMMANDS", [])}


def page_options(items):
    """The options that the items of the COMMANDS and OPTIONS sections document."""
    return {option for section in ("COMMANDS", "OPTIONS") for tag in items.get(section, [])
            for option in OPTION.findall(tag)}
