"""Prints each distinct Hewlett-Packard and Silicon Graphics notice that the
libstdc++ headers carry (the STL they descend from), once: these headers are
compiled into the binaries as inline code, and their notices ask to travel with it.

  stl_notices.py LIBSTDCXX_INCLUDE_DIR
"""
import glob
import os
import re
import sys

# From "Copyright (c)" to the end of the permission sentence, in a comment.
NOTICE = re.compile(r"^ \* (Copyright \(c\) .*?without express or implied warranty\.)$", re.MULTILINE | re.DOTALL)
HOLDERS = ("Hewlett-Packard", "Silicon Graphics")


def notices(include_dir):
    found = {}
    for header in sorted(glob.glob(os.path.join(include_dir, "**", "*"), recursive=True)):
        if not os.path.isfile(header):
            continue
        with open(header, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for match in NOTICE.finditer(text):
            lines = [re.sub(r"^ \*( |$)", "", line) for line in match.group(1).split("\n")]
            notice = "\n".join(lines).strip()
            if any(holder in notice.split("\n\n", 1)[0] for holder in HOLDERS) and "Copyright (c)" not in notice[1:]:
                found.setdefault(" ".join(notice.split()), notice)
    return found.values()


def main(args):
    if len(args) != 1 or args[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if args[:1] in (["-h"], ["--help"]) else 2
    found = notices(args[0])
    if not found:
        print(f"stl_notices: no notices found under {args[0]}", file=sys.stderr)
        return 1
    print("\n\n".join(found))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
