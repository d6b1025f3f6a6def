#!/usr/bin/env python3
"""associate_eh_frames.py AR INPUT.a OUTPUT.a

Copies a static library of GCC-built COFF objects (mingw-w64 i686 libstdc++),
giving every COMDAT section `.eh_frame$<name>` the associative section symbol
that ties it to `.text$<name>` of the same object.

GCC puts the unwind record of each COMDAT function (inline functions, template
instances) into such a section without any symbol. GNU ld keeps it with its
function; lld discards every COMDAT section that has no symbol, so an exception
could not pass through those functions and ended the process. With the
associative symbol, lld keeps the record exactly when it keeps the function.

Fails, writing nothing, when a member is not an i386 COFF object or when no
member has such a record: either way the archive is not the kind this was written
for, and a copy that silently changed nothing would hide it. Makes the folder of
OUTPUT.a when it is missing.
"""
import os
import struct
import subprocess
import sys
import tempfile

IMAGE_FILE_MACHINE_I386 = 0x14c
IMAGE_SCN_LNK_COMDAT = 0x1000
IMAGE_COMDAT_SELECT_ASSOCIATIVE = 5
IMAGE_SYM_CLASS_STATIC = 3
SYMBOL_SIZE = 18
SECTION_HEADER_SIZE = 40
FILE_HEADER_SIZE = 20


class NotCoff(Exception):
    """A member that is not the plain i386 COFF object GCC writes."""


def check_coff(data):
    """Raises NotCoff unless DATA is an i386 COFF object whose tables lie inside it."""
    if data.startswith(b'\x7fELF'):
        raise NotCoff('an ELF object')
    if len(data) < FILE_HEADER_SIZE:
        raise NotCoff(f'{len(data)} bytes, shorter than a COFF header')
    machine, sections = struct.unpack_from('<HH', data, 0)
    symbols_at, symbol_count, optional_size = struct.unpack_from('<IIH', data, 8)
    if machine != IMAGE_FILE_MACHINE_I386:
        raise NotCoff(f'machine 0x{machine:04x}, not i386 (0x{IMAGE_FILE_MACHINE_I386:04x})')
    if optional_size != 0:
        raise NotCoff('an image with an optional header, not an object')
    strings_at = symbols_at + SYMBOL_SIZE * symbol_count
    if FILE_HEADER_SIZE + SECTION_HEADER_SIZE * sections > len(data) or strings_at + 4 > len(data):
        raise NotCoff('section or symbol table past the end of the file')
    if strings_at + struct.unpack_from('<I', data, strings_at)[0] > len(data):
        raise NotCoff('string table past the end of the file')


def section_headers(data):
    sections, optional_size = struct.unpack_from('<H', data, 2)[0], struct.unpack_from('<H', data, 16)[0]
    return [20 + optional_size + SECTION_HEADER_SIZE * i for i in range(sections)]


def section_name(data, header, strings):
    raw = data[header:header + 8]
    if raw.startswith(b'/'):
        offset = int(raw[1:].rstrip(b'\0'))
        return strings[offset:strings.index(b'\0', offset)].decode()
    return raw.rstrip(b'\0').decode()


def sections_with_symbols(data, symbols_at, symbol_count):
    """Numbers of the sections that already have a section-definition symbol."""
    defined = set()
    index = 0
    while index < symbol_count:
        value, number, _, storage, aux_count = struct.unpack_from('<IhHBB', data, symbols_at + SYMBOL_SIZE * index + 8)
        if storage == IMAGE_SYM_CLASS_STATIC and aux_count == 1 and value == 0 and number > 0:
            defined.add(number)
        index += 1 + aux_count
    return defined


def section_symbol(data, header, number, parent):
    """A static section symbol with the auxiliary record of an associative COMDAT."""
    size, relocations, line_numbers, flags = struct.unpack_from('<I12xHHI', data, header + 16)
    if data[header] == ord('/'):
        name = struct.pack('<II', 0, int(data[header + 1:header + 8].rstrip(b'\0')))
    else:
        name = data[header:header + 8]
    symbol = name + struct.pack('<IhHBB', 0, number, 0, IMAGE_SYM_CLASS_STATIC, 1)
    aux = struct.pack('<IHHIHB3x', size, relocations, line_numbers, 0, parent, IMAGE_COMDAT_SELECT_ASSOCIATIVE)
    return symbol + aux


def associate(data):
    """The object with the missing symbols added, and how many were added."""
    symbols_at, symbol_count = struct.unpack_from('<II', data, 8)
    strings_at = symbols_at + SYMBOL_SIZE * symbol_count
    strings = data[strings_at:strings_at + struct.unpack_from('<I', data, strings_at)[0]]
    headers = section_headers(data)
    names = [section_name(data, header, strings) for header in headers]
    number_of = {name: i + 1 for i, name in enumerate(names)}
    defined = sections_with_symbols(data, symbols_at, symbol_count)
    added = []
    for i, (header, name) in enumerate(zip(headers, names)):
        flags = struct.unpack_from('<I', data, header + 36)[0]
        if not name.startswith('.eh_frame$') or not flags & IMAGE_SCN_LNK_COMDAT or i + 1 in defined:
            continue
        parent = number_of.get('.text$' + name[len('.eh_frame$'):])
        if parent is not None:
            added.append(section_symbol(data, header, i + 1, parent))
    if not added:
        return data, 0
    # New symbols go after the old ones, so every relocation keeps its symbol index.
    fixed = bytearray(data[:strings_at]) + b''.join(added) + data[strings_at:]
    struct.pack_into('<I', fixed, 12, symbol_count + 2 * len(added))
    return bytes(fixed), len(added)


def fail(message):
    sys.exit(f'associate_eh_frames.py: {message}')


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[0])
    ar, source, target = sys.argv[1:]
    members = subprocess.run([ar, 't', source], check=True, capture_output=True, text=True).stdout.split()
    if len(set(members)) != len(members):
        fail(f'{source}: members with the same name; cannot copy it member by member')
    tied = changed = 0
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([ar, 'x', os.path.abspath(source)], cwd=work, check=True)
        for member in members:
            path = os.path.join(work, member)
            with open(path, 'rb') as f:
                data = f.read()
            try:
                check_coff(data)
            except NotCoff as reason:
                fail(f'{member} in {source} is not an i386 COFF object ({reason}); nothing was written')
            fixed, count = associate(data)
            if count:
                tied += count
                changed += 1
                with open(path, 'wb') as f:
                    f.write(fixed)
        if not tied:
            fail(f'{source}: no member has an unwind record (.eh_frame$<name>) without its symbol, so there is '
                 'nothing to tie and nothing was written; this archive does not need the rewrite '
                 '(cmake/LibstdcxxForLld.cmake decides whether it is needed)')
        os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
        partial = target + '.partial'
        if os.path.exists(partial):
            os.remove(partial)
        # D: no time stamps, owners or modes, so the copy is the same on every machine.
        subprocess.run([ar, 'rcsD', os.path.abspath(partial)] + members, cwd=work, check=True)
        os.replace(partial, target)
    print(f'associate_eh_frames.py: tied {tied} unwind records to their functions in {changed} of '
          f'{len(members)} members of {source}')


if __name__ == '__main__':
    main()
