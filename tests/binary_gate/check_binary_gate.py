#!/usr/bin/env python3
"""Reads back from built Windows binaries what a host's security review checks:

- DYNAMIC_BASE and NX_COMPAT, and no section both writable and executable;
- SafeSEH: the NO_SEH flag with an empty handler table, and no code that
  registers a handler (writes fs:[0]);
- a load-configuration directory whose security cookie lies in writable data
  and is the stack protector's guard, read by the code of many functions;
- the PE checksum, and, with --signed, an Authenticode signature;
- for MSVC import libraries (.lib), only short import records for the exports.

  check_binary_gate.py [--signed] FILE...
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "tools"))
import pe_image  # noqa: E402

DYNAMIC_BASE, NX_COMPAT, NO_SEH, GUARD_CF = 0x40, 0x100, 0x400, 0x4000
SCN_EXECUTE, SCN_WRITE = 0x20000000, 0x80000000
SECURITY_DIRECTORY, LOAD_CONFIG_DIRECTORY = 4, 10
DEFAULT_COOKIE = 0xBB40E64E
# mov fs:[0], eax (64 A3 00000000) or mov fs:[0], reg (64 89 /r with a 32-bit address).
HANDLER_REGISTRATION = re.compile(rb"\x64\xA3\x00\x00\x00\x00|\x64\x89[\x05\x0D\x15\x1D\x25\x2D\x35\x3D]\x00\x00\x00\x00")
# A protected function reads the guard twice, on entry and before it returns.
MIN_GUARD_READS = 2


class Image:
    def __init__(self, data):
        self.data = data
        header = pe_image.optional_header_offset(data)
        (magic,) = struct.unpack_from("<H", data, header)
        if magic != 0x10B:
            raise ValueError("not a 32-bit image")
        self.image_base, = struct.unpack_from("<I", data, header + 28)
        self.checksum, = struct.unpack_from("<I", data, header + 64)
        self.dll_characteristics, = struct.unpack_from("<H", data, header + 70)
        directory_count, = struct.unpack_from("<I", data, header + 92)
        self.directories = [struct.unpack_from("<II", data, header + 96 + 8 * i) for i in range(directory_count)]
        coff = header - 20
        section_count, = struct.unpack_from("<H", data, coff + 2)
        optional_size, = struct.unpack_from("<H", data, coff + 16)
        self.sections = []
        for i in range(section_count):
            entry = header + optional_size + 40 * i
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
            characteristics, = struct.unpack_from("<I", data, entry + 36)
            self.sections.append((name, rva, max(virtual_size, raw_size), raw_offset, raw_size, characteristics))

    def section_of(self, rva):
        for section in self.sections:
            if section[1] <= rva < section[1] + section[2]:
                return section
        return None

    def read(self, rva, size):
        section = self.section_of(rva)
        if section is None or rva - section[1] + size > section[4]:
            return None
        start = section[3] + rva - section[1]
        return self.data[start:start + size]

    def code(self):
        return b"".join(self.data[s[3]:s[3] + s[4]] for s in self.sections if s[5] & SCN_EXECUTE)


def check_image(path, data, signed):
    image = Image(data)
    failures = []
    for flag, name in ((DYNAMIC_BASE, "DYNAMIC_BASE"), (NX_COMPAT, "NX_COMPAT"), (NO_SEH, "NO_SEH")):
        if not image.dll_characteristics & flag:
            failures.append(f"{name} is not set")
    for name, *_rest, characteristics in image.sections:
        if characteristics & SCN_EXECUTE and characteristics & SCN_WRITE:
            failures.append(f"section {name} is writable and executable")
    if HANDLER_REGISTRATION.search(image.code()):
        failures.append("code writes fs:[0] (registers an exception handler) although NO_SEH says it never does")

    load_config_rva, load_config_size = image.directories[LOAD_CONFIG_DIRECTORY]
    directory = image.read(load_config_rva, 0x48) if load_config_rva else None
    if directory is None or load_config_size < 0x48:
        failures.append("no load-configuration directory with a security cookie and the SafeSEH table")
    else:
        cookie_va, handler_table, handler_count = struct.unpack_from("<III", directory, 0x3C)
        if handler_table or handler_count:
            failures.append(f"SafeSEH table of {handler_count} handlers beside NO_SEH")
        cookie_rva = cookie_va - image.image_base
        section = image.section_of(cookie_rva)
        if section is None or not section[5] & SCN_WRITE:
            failures.append(f"security cookie 0x{cookie_va:X} lies in no writable section")
        elif struct.unpack("<I", image.read(cookie_rva, 4))[0] != DEFAULT_COOKIE:
            failures.append("security cookie does not hold the default value the loader replaces")
        else:
            # The code reaches the guard through a pointer to it that the image holds.
            pointer = struct.pack("<I", cookie_va)
            code = image.code()
            reads = 0
            for match in re.finditer(re.escape(pointer), data):
                slot_rva = next((s[1] + match.start() - s[3] for s in image.sections
                                 if s[3] <= match.start() < s[3] + s[4] and not s[5] & SCN_EXECUTE), None)
                if slot_rva is not None and slot_rva != load_config_rva + 0x3C:
                    reads += code.count(struct.pack("<I", image.image_base + slot_rva))
            if reads < MIN_GUARD_READS:
                failures.append(f"the stack protector's guard is read {reads} times: the code is not protected")

    if image.checksum != pe_image.image_checksum(data):
        failures.append(f"CheckSum 0x{image.checksum:08X}, should be 0x{pe_image.image_checksum(data):08X}")
    security = image.directories[SECURITY_DIRECTORY]
    if signed and not security[0]:
        failures.append("not signed (no certificate table)")
    if image.dll_characteristics & GUARD_CF:
        failures.append("GUARD_CF is set, but the runtime linked in has no guard tables")
    return failures


def check_import_library(data):
    """An archive (!<arch>) whose members are short import records or the linker's
    own descriptor objects; a long-format member would carry object code."""
    failures = []
    offset, short_imports = 8, 0
    while offset + 60 <= len(data):
        name = data[offset:offset + 16].decode("ascii", "replace").strip()
        size = int(data[offset + 48:offset + 58].decode("ascii").strip())
        member = data[offset + 60:offset + 60 + size]
        if name not in ("/", "//"):
            if member[:4] == b"\0\0\xff\xff":
                short_imports += 1
            elif b".text" in member[:20 + 40 * struct.unpack_from("<H", member, 2)[0]]:
                failures.append(f"member {name} is an object file with code: a long-format import library")
        offset += 60 + size + (size & 1)
    if short_imports == 0:
        failures.append("no short import records")
    return failures


def main(args):
    signed = "--signed" in args
    paths = [a for a in args if a != "--signed"]
    if not paths or "--help" in args or "-h" in args:
        print(__doc__.strip())
        return 0 if paths or "--help" in args else 2
    failed = 0
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        failures = check_import_library(data) if data.startswith(b"!<arch>\n") else check_image(path, data, signed)
        for failure in failures:
            print(f"FAIL: {os.path.basename(path)}: {failure}", file=sys.stderr)
        failed += bool(failures)
    if failed:
        return 1
    print(f"check_binary_gate: {len(paths)} files pass" + (" (signed)" if signed else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
