#!/usr/bin/env python3
"""check_linkable.py INCLUDE_DIR EXPORTS_FILE

Nothing in the public headers is declared but not linkable: every function they
declare with KESTRIN_CDECL is exported by one of the DLLs (EXPORTS_FILE: their
export names, one per line), and every virtual function is pure (an interface's
operation), since a virtual function with a body elsewhere would need code that
no shipped library provides. Prints each problem; exits 1 if there is one.
"""
import os
import re
import sys


def declarations(include_dir):
    for directory, _, files in os.walk(include_dir):
        for name in sorted(files):
            if name.endswith('.h'):
                path = os.path.join(directory, name)
                with open(path, encoding='utf-8') as header:
                    text = re.sub(r'//[^\n]*', '', header.read())
                yield os.path.relpath(path, include_dir), ' '.join(text.split())


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: check_linkable.py INCLUDE_DIR EXPORTS_FILE')
    include_dir, exports_file = sys.argv[1:]
    with open(exports_file, encoding='utf-8') as listing:
        exports = set(listing.read().split())
    problems = []
    functions = 0
    for header, text in declarations(include_dir):
        # Function declarations, not the KESTRIN_CDECL* of function-pointer types.
        for name in re.findall(r'KESTRIN_CDECL\s+(\w+)\s*\(', text):
            functions += 1
            if name not in exports:
                problems.append(f'{header}: {name} is declared but no DLL exports it')
        for declaration in re.findall(r'\bvirtual\b[^;{]*[;{]|[^;{}]*\boverride\s*;', text):
            if not re.search(r'=\s*0\s*;$', declaration):
                problems.append(f'{header}: "{declaration}" is not a pure operation')
    for problem in problems:
        print(f'FAIL: {problem}')
    if not problems:
        print(f'check_linkable: the {functions} functions of the public headers are all exported; '
              'every virtual function is an interface operation')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
