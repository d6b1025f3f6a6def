#!/usr/bin/env python3
"""Every path and file the project's documents name exists in the repository.

Checked, in every tracked Markdown file:
- links to local files ([text](docs/x.md)), relative to the document;
- paths in inline code or code blocks that start with a folder or file at the
  top of the repository (`scripts/check.sh`, `tests/<suite>/`, `preset.*`), where
  <placeholders> and * match anything;
- file names in inline code (`log_record.h`), which some tracked file must have,
  and header paths (`varnix/kestrin/logger.h`, `core/inspection.h`), which one of the
  include folders or the end of some tracked path must hold.
A merge conflict marker left in a document is reported too. What the build
makes (programs and libraries, files a build rule generates), build output
(build/...), installed layouts (bin/, lib/), absolute paths and
URLs are not repository paths and are not checked.
"""
import fnmatch
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
INCLUDE_DIRS = ["modules/varnix/include", "kestrin/include", "kestrin-standin/include"]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c", ".sh", ".cmake", ".py", ".md", ".xml", ".xsd", ".json",
                   ".def", ".map", ".in", ".dict", ".txt"}

LINK = re.compile(r"\]\(([^)\s]+)\)")
INLINE_CODE = re.compile(r"`([^`\n]+)`")
FENCE = re.compile(r"^\s*```")
CONFLICT = re.compile(r"^(<{7}|>{7}) |^={7}$")
TOKEN = re.compile(r"[A-Za-z0-9_.<>*/+-]+")


def tracked_files():
    out = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], check=True, capture_output=True).stdout
    return [name for name in out.decode().split("\0") if name]


FILES = tracked_files()
DIRS = set()
for f in FILES:
    for parent in Path(f).parents:
        DIRS.add(str(parent))
TOP = {Path(f).parts[0] for f in FILES}
BASENAMES = {Path(f).name for f in FILES}
# What the build makes is named by the documents but never tracked: programs and
# libraries by their suffix, generated files by a build rule that writes them
# into the build tree (a line of a CMake file naming the binary folder).
PRODUCT_SUFFIXES = {".exe", ".dll", ".lib", ".a", ".so", ".pdb", ".zip", ".gz"}
BUILD_RULES = [line for f in FILES if f.endswith((".cmake", "CMakeLists.txt"))
               for line in (ROOT / f).read_text(encoding="utf-8", errors="replace").splitlines()
               if "BINARY_DIR}" in line]


def is_built(token):
    return Path(token).suffix in PRODUCT_SUFFIXES or any(token in line for line in BUILD_RULES)


def as_pattern(path):
    return re.sub(r"<[^>]*>", "*", path).rstrip("/")


def exists_in_repo(path):
    pattern = as_pattern(path)
    if "*" not in pattern:
        return pattern in DIRS or pattern in FILES
    return any(fnmatch.fnmatchcase(name, pattern) for name in list(DIRS) + FILES)


def is_repo_path(token):
    first = token.split("/")[0]
    return first in TOP and ("/" in token or token in FILES or "*" in token)


def is_file_name(token):
    if "/" in token or token.startswith(".") or "<" in token:
        return False
    suffix = Path(token).suffix
    return suffix in SOURCE_SUFFIXES or token.endswith(".*")


def file_name_exists(token):
    if token.endswith(".*"):
        stem = token[:-2]
        return any(Path(name).stem == stem for name in BASENAMES)
    if "*" in token:
        return any(fnmatch.fnmatchcase(name, token) for name in BASENAMES)
    return token in BASENAMES


def include_exists(token):
    return any((ROOT / d / token).is_file() for d in INCLUDE_DIRS)


def problems_in(doc):
    text = (ROOT / doc).read_text(encoding="utf-8")
    found = []
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        if CONFLICT.match(line):
            found.append((number, line.strip(), "a merge conflict marker left in"))
            continue
        if FENCE.match(line):
            in_block = not in_block
            continue
        for target in LINK.findall(line) if not in_block else []:
            if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                continue
            local = target.split("#")[0]
            if local and not (ROOT / doc).parent.joinpath(local).exists():
                found.append((number, target, "link to a file that does not exist"))
        pieces = [line] if in_block else INLINE_CODE.findall(line)
        for piece in pieces:
            for token in TOKEN.findall(piece):
                token = token.rstrip(".,:;")
                if is_built(token):
                    continue
                if is_repo_path(token):
                    if not exists_in_repo(token) and not include_exists(token):
                        found.append((number, token, "no such path in the repository"))
                elif not in_block and is_file_name(token) and piece.strip() == token:
                    if not (file_name_exists(token) or include_exists(token)):
                        found.append((number, token, "no tracked file has this name"))
                elif not in_block and "/" in token and piece.strip() == token and Path(token).suffix in {".h", ".hpp"}:
                    if not include_exists(token) and not any(name.endswith("/" + token) for name in FILES):
                        found.append((number, token, "no tracked header has this path"))
    return found


def main():
    docs = [f for f in FILES if f.endswith(".md")]
    failures = 0
    for doc in docs:
        for number, token, why in problems_in(doc):
            print(f"{doc}:{number}: {token}: {why}")
            failures += 1
    if failures:
        print(f"check_doc_paths: {failures} name(s) in the documents point at nothing; fix the document or the name")
        return 1
    print(f"check_doc_paths: every path and file named in {len(docs)} documents exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
