# The part of scripts/install-xscreensaver that edits the settings file:
#   python3 install-xscreensaver.py PROGRAM SETTINGS DEFAULTS
# PROGRAM is the saver's absolute path, SETTINGS the user's ~/.xscreensaver (made when
# missing), DEFAULTS XScreenSaver's app-defaults file, whose list of savers a missing list
# starts from.
import os, re, shlex, sys

program, settings, defaults = sys.argv[1:4]
command = shlex.quote(program) + " /s"
# An entry of the list: [-] [VISUAL:] ["Name"] COMMAND, entries separated by "\n" and the
# resource going on over lines that end in a backslash.
entry = '  "Corvessa"  ' + command + ' \\n\\\n'

def resource(lines, name):
    """The range of lines holding the resource name, or None."""
    pattern = re.compile(r"^\s*" + re.escape(name) + r"\s*:")
    for first, line in enumerate(lines):
        if pattern.match(line):
            last = first
            while lines[last].rstrip("\n").endswith("\\") and last + 1 < len(lines):
                last += 1
            return first, last
    return None

lines = []
if os.path.exists(settings):
    with open(settings, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.readlines()
if lines and not lines[-1].endswith("\n"):
    lines[-1] += "\n"

found = resource(lines, "programs")
if found is None:
    # No list of the user's own: XScreenSaver's default list, to which Corvessa is added.
    start = ["programs:\t\\\n", "\n"]
    if os.path.exists(defaults):
        with open(defaults, encoding="utf-8", errors="surrogateescape") as f:
            shipped = f.readlines()
        block = resource(shipped, "*programs")
        if block:
            start = shipped[block[0]:block[1] + 1]
            start[0] = re.sub(r"^\s*\*programs", "programs", start[0])
            if start[-1].rstrip("\n").endswith("\\"):
                start.append("\n")
    if lines and lines[-1].strip():
        lines.append("\n")
    lines += start
    found = resource(lines, "programs")

def words(text):
    """The words of one entry's line, without the separator and continuation at its end."""
    try:
        return shlex.split(re.sub(r"(\\n)?\\?\s*$", "", text))
    except ValueError:
        return []

first, last = found
for index in range(first, last + 1):
    text = lines[index].split(":", 1)[1] if index == first else lines[index]
    if program in words(text):
        print("install-xscreensaver: Corvessa is already in " + settings)
        sys.exit(0)

header = lines[first].rstrip("\n")
if header.endswith("\\"):
    lines.insert(first + 1, entry)
else:
    # The whole list on its one line: it goes below Corvessa's entry, and the resource now
    # goes on over lines.
    name, value = header.split(":", 1)
    rest = [("  " + value.strip() + "\n") if value.strip() else "\n"]
    lines[first:first + 1] = [name + ":\t\\\n", entry] + rest

tmp = settings + ".corvessa-new"
with open(tmp, "w", encoding="utf-8", errors="surrogateescape") as f:
    f.writelines(lines)
if os.path.exists(settings):
    os.chmod(tmp, os.stat(settings).st_mode & 0o7777)
os.replace(tmp, settings)
print("install-xscreensaver: Corvessa added to " + settings)
