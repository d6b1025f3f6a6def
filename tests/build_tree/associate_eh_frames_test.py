#!/usr/bin/env python3
"""associate_eh_frames_test.py SCRIPT AR OBJDUMP WORK LLD_DROPS_RECORDS EMULATOR TIED_HOST UNTIED_HOST

cmake/tools/associate_eh_frames.py on a small archive the build made from
member.cpp (WORK/libuntied.a, stripped as distributions strip libstdc++.a, and
WORK/tied/libtied.a, the script's copy of it): every unwind record is tied to its
function, the symbols are unchanged, and an exception through the member is
caught once the tied copy is linked with lld (and, where the build found that lld
drops such records, not caught without it). Then bad input: an archive in which
nothing needs tying, and one with a member that is not a COFF object, must fail
loudly and write nothing.
"""
import os
import re
import subprocess
import sys
import tempfile

script, ar, objdump, work, drops, emulator, tied_host, untied_host = sys.argv[1:]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def symbols(archive):
    """Per member, its symbol table as objdump lists it: (name, section, class, aux)."""
    listing = subprocess.run([objdump, '-t', archive], check=True, capture_output=True, text=True).stdout
    tables, table, entry = {}, None, None
    for line in listing.splitlines():
        member = re.match(r'^(\S+):\s+file format', line)
        if member:
            table = tables.setdefault(member.group(1), [])
            continue
        symbol = re.match(r'^\[\s*\d+\]\(sec\s+(-?\d+)\).*\(scl\s+(\d+)\).*0x[0-9a-f]+ (.*)$', line)
        if symbol and table is not None:
            entry = [symbol.group(3), int(symbol.group(1)), int(symbol.group(2)), '']
            table.append(entry)
        elif line.startswith('AUX') and entry is not None:
            entry[3] = line
    return tables


def section_numbers(archive):
    """Per member, its section names by number (objdump counts from 0, COFF from 1)."""
    listing = subprocess.run([objdump, '-h', archive], check=True, capture_output=True, text=True).stdout
    sections, current = {}, None
    for line in listing.splitlines():
        member = re.match(r'^(\S+):\s+file format', line)
        if member:
            current = sections.setdefault(member.group(1), {})
            continue
        section = re.match(r'^\s*(\d+) (\S+)', line)
        if section and current is not None:
            current[section.group(2)] = int(section.group(1)) + 1
    return sections


def records_tied_and_symbols_kept():
    untied, tied = symbols(os.path.join(work, 'libuntied.a')), symbols(os.path.join(work, 'tied', 'libtied.a'))
    sections = section_numbers(os.path.join(work, 'tied', 'libtied.a'))
    check(untied.keys() == tied.keys(), f'members differ: {sorted(untied)} and {sorted(tied)}')
    records = 0
    for member, table in tied.items():
        before = untied.get(member, [])
        check(table[:len(before)] == before, f'{member}: the symbols it had changed')
        for name, number in sections[member].items():
            if not name.startswith('.eh_frame$'):
                continue
            records += 1
            parent = sections[member].get('.text$' + name[len('.eh_frame$'):])
            tie = [aux for symbol, section, _, aux in table if symbol == name and section == number]
            check(len(tie) == 1 and f'assoc {parent} comdat 5' in tie[0],
                  f'{member}: {name} is not tied to section {parent}: {tie}')
    check(records > 0, 'the member has no unwind record in a COMDAT section of its own: the test shows nothing')


def run(program):
    command = ([emulator] if emulator else []) + [program]
    return subprocess.run(command, capture_output=True, text=True, env=dict(os.environ, WINEDEBUG='-all'))


def exceptions_pass_the_tied_member():
    caught = run(tied_host)
    check(caught.returncode == 0, f'with the tied copy the exception was not caught: {caught.returncode} '
          f'{caught.stdout}{caught.stderr}')
    if drops == 'ON':
        lost = run(untied_host)
        check(lost.returncode not in (0, 1), 'without the tied copy the exception was caught, though the build '
              'found that lld drops the records: the test member does not show what the rewrite is for')


def rewrite(archive, target):
    return subprocess.run([sys.executable, script, ar, archive, target], capture_output=True, text=True)


def bad_input_fails_loudly():
    with tempfile.TemporaryDirectory() as scratch:
        cases = []
        # Nothing to tie: GCC's own object, unstripped, has a symbol for every record.
        cases.append(('nothing to tie', [os.path.join(work, 'member.o')], 'nothing to tie'))
        elf = os.path.join(scratch, 'elf.o')
        with open(elf, 'wb') as f:
            f.write(b'\x7fELF\x01\x01\x01' + bytes(57))
        short = os.path.join(scratch, 'short.o')
        with open(short, 'wb') as f:
            f.write(b'\x4c\x01')
        cases.append(('an ELF member', [os.path.join(work, 'member-stripped.o'), elf], 'not an i386 COFF object'))
        cases.append(('a truncated member', [short], 'not an i386 COFF object'))
        for label, members, expected in cases:
            archive = os.path.join(scratch, label.replace(' ', '-') + '.a')
            subprocess.run([ar, 'rcs', archive] + members, check=True)
            target = os.path.join(scratch, 'out', label.replace(' ', '-') + '.a')
            result = rewrite(archive, target)
            check(result.returncode != 0 and expected in result.stderr,
                  f'{label}: exit {result.returncode}, stderr {result.stderr!r}, not a failure saying "{expected}"')
            check(not os.path.exists(target), f'{label}: an output was written')


records_tied_and_symbols_kept()
exceptions_pass_the_tied_member()
bad_input_fails_loudly()
for failure in failures:
    print('FAIL:', failure, file=sys.stderr)
if failures:
    sys.exit(1)
print('associate_eh_frames.py: records tied, symbols kept, the exception caught, bad input refused')
