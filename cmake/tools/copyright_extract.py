"""Prints the part of a Debian machine-readable copyright file that applies to
what a binary contains: the header paragraph, the Files paragraphs of the
source folders given (and of `*`, the package's default), without those of the
folders left out, and the License paragraphs those name. Licences of the parts
of the package that are not linked (tools, headers of other APIs, tests) stay out.

  copyright_extract.py COPYRIGHT --keep FOLDER/... [--drop FOLDER/...]
"""
import argparse
import re
import sys


def paragraphs(text):
    return [p for p in re.split(r"\n[ \t]*\n", text) if p.strip()]


def field(paragraph, name):
    """The value of a field, continuation lines included, or None."""
    match = re.search(rf"^{name}:(.*(?:\n[ \t].*)*)", paragraph, re.MULTILINE)
    return match.group(1) if match else None


def license_names(value):
    first_line = value.split("\n", 1)[0]
    return {name.strip() for name in re.split(r"\s+(?:and|or)\s+|,", first_line) if name.strip()}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("copyright")
    parser.add_argument("--keep", nargs="+", required=True, help="source folders whose paragraphs apply")
    parser.add_argument("--drop", nargs="*", default=[], help="folders inside those that do not")
    args = parser.parse_args(argv)
    with open(args.copyright, encoding="utf-8") as f:
        parts = paragraphs(f.read())

    def applies(pattern):
        if pattern == "*":
            return True
        return any(pattern.startswith(k) for k in args.keep) and not any(pattern.startswith(d) for d in args.drop)

    kept, named = [], set()
    for paragraph in parts:
        files = field(paragraph, "Files")
        if files is None:
            continue
        if any(applies(pattern) for pattern in files.split()):
            kept.append(paragraph)
            named |= license_names(field(paragraph, "License") or "")
    licenses = [p for p in parts if field(p, "Files") is None and field(p, "License") is not None
                and field(p, "License").split("\n", 1)[0].strip() in named]
    header = [parts[0]] if field(parts[0], "Format") is not None else []
    sys.stdout.write("\n\n".join(header + kept + licenses) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
