#!/usr/bin/env python3
"""check_links.py FOLDER

Every relative link of every Markdown document under FOLDER (an unpacked
release archive) leads to a file or folder that exists under FOLDER, resolved
from the document's own place; links into a document's sections (#...) name a
heading it has. Plain-text notes (*.txt, such as tools/README.txt) name files
by their path in the archive (docs/editors.md, tools\\kestrin.dll); each such
path exists. Prints each broken link; exits 1 if there is one.
"""
import os
import re
import sys

LINK = re.compile(r'!?\[[^\]]*\]\(([^)\s]+)(?:\s+"[^"]*")?\)')
HEADING = re.compile(r'^#{1,6}\s+(.*?)\s*#*\s*$')
# A path from the archive's top in a plain-text note: a top folder, then names.
TEXT_PATH = re.compile(r'\b((?:bin|docs|examples|include|lib|symbols|tools)(?:[\\/][\w.-]*\w)+)')


def anchors(path):
    """GitHub-style anchors of the headings of a Markdown file."""
    found = set()
    in_code = False
    with open(path, encoding='utf-8') as document:
        for line in document:
            if line.startswith('```'):
                in_code = not in_code
            match = None if in_code else HEADING.match(line)
            if match:
                text = re.sub(r'[^\w\- ]', '', match.group(1).lower().replace('`', ''))
                found.add(text.replace(' ', '-'))
    return found


def broken_links(root, path):
    problems = []
    in_code = False
    with open(path, encoding='utf-8') as document:
        for number, line in enumerate(document, 1):
            if line.startswith('```'):
                in_code = not in_code
            if in_code:
                continue
            for target in LINK.findall(line):
                if re.match(r'^[a-z][a-z0-9+.-]*:', target):
                    continue  # http:, https:, mailto:
                file_part, _, anchor = target.partition('#')
                resolved = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                where = f'{os.path.relpath(path, root)}:{number}: {target}'
                if not resolved.startswith(os.path.abspath(root)) or not os.path.exists(resolved):
                    problems.append(f'{where}: no such file in the archive')
                elif anchor and resolved.endswith('.md') and anchor not in anchors(resolved):
                    problems.append(f'{where}: no such section')
    return problems


def broken_text_paths(root, path):
    problems = []
    with open(path, encoding='utf-8', errors='replace') as note:
        for number, line in enumerate(note, 1):
            for mention in TEXT_PATH.findall(line):
                if not os.path.exists(os.path.join(root, *re.split(r'[\\/]', mention))):
                    problems.append(f'{os.path.relpath(path, root)}:{number}: {mention}: no such file in the archive')
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check_links.py FOLDER')
    root = os.path.abspath(sys.argv[1])
    problems = []
    documents = 0
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith('.md'):
                documents += 1
                problems += broken_links(root, os.path.join(directory, name))
            elif name.endswith('.txt') and name != 'THIRD-PARTY-NOTICES.txt':
                documents += 1
                problems += broken_text_paths(root, os.path.join(directory, name))
    for problem in problems:
        print(f'broken link: {problem}')
    if not problems:
        print(f'check_links: every link of {documents} documents works')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
