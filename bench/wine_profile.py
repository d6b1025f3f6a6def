#!/usr/bin/env python3
"""Names the functions in a `perf record` of a Windows program run under Wine.

  wine_profile.py PERF_DATA PROGRAM_EXE [TOP]

perf resolves no symbol of a PE image: samples in the program show as "[JIT]" with
their address, samples in a DLL as an offset into it. This reads `perf report`,
names addresses of the program and of the DLLs beside it from their symbol tables
(i686-w64-mingw32-nm) or, for images without one (the clang build keeps its symbols
in PDB files), through llvm-symbolizer and the PDB, taking the function that the
inlined code sits in; and those of Wine's own DLLs from their symbol tables, or
their export tables where they have none (then a function that is not exported
shows as the export before it); and prints the TOP (default 40) functions by share
of all samples, with the share of each shared object.
"""
import bisect
import collections
import glob
import os
import re
import subprocess
import sys

WINE_DLLS = "/usr/lib/i386-linux-gnu/wine/i386-windows"


def symbols_of_image(path):
    """[(address, name)] sorted, from the symbol table, with the image base."""
    out = subprocess.run(["i686-w64-mingw32-nm", "-C", "--defined-only", path],
                         capture_output=True, text=True).stdout
    table = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "tTwW":
            table.append((int(parts[0], 16), parts[2]))
    table.sort()
    return table


def exports_of_dll(path):
    """[(rva, name)] sorted, from the export table."""
    out = subprocess.run(["i686-w64-mingw32-objdump", "-p", path], capture_output=True, text=True).stdout
    rvas, names, in_names = {}, {}, False
    for line in out.splitlines():
        m = re.match(r"\s+\[\s*\d+\] \+base\[\s*(\d+)\]\s+([0-9a-f]+) Export RVA", line)
        if m:
            rvas[int(m.group(1))] = int(m.group(2), 16)
            continue
        if "[Ordinal/Name Pointer] Table" in line:
            in_names = True
            continue
        m = re.match(r"\s+\[\s*(\d+)\] (\S+)$", line)
        if in_names and m:
            names[int(m.group(1)) + 1] = m.group(2)
        elif in_names and line.strip() == "":
            in_names = False
    return sorted((rvas[o], n) for o, n in names.items() if o in rvas)


def image_base(path):
    out = subprocess.run(["i686-w64-mingw32-objdump", "-p", path], capture_output=True, text=True).stdout
    m = re.search(r"^ImageBase\s+([0-9a-fA-F]+)", out, re.M)
    return int(m.group(1), 16) if m else 0


def symbolize(path, addresses):
    """{address: function} through llvm-symbolizer (reads the PDB beside the image)."""
    tool = next((t for t in ("llvm-symbolizer-14", "llvm-symbolizer")
                 if subprocess.run(["which", t], capture_output=True).returncode == 0), None)
    if not tool or not addresses:
        return {}
    ordered = sorted(addresses)
    out = subprocess.run([tool, "--obj=" + path, "--demangle"], input="\n".join(hex(a) for a in ordered),
                         capture_output=True, text=True).stdout
    blocks = [b for b in out.strip("\n").split("\n\n")]
    names = {}
    for address, block in zip(ordered, blocks):
        lines = block.splitlines()
        functions = lines[0::2]  # function, location, function, location... innermost first
        names[address] = functions[-1] if functions else "?"
    return names


def lookup(table, address):
    i = bisect.bisect_right(table, (address, "\uffff")) - 1
    return table[i][1] if i >= 0 else "?"


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    data, program = sys.argv[1], sys.argv[2]
    bin_dir = os.path.dirname(os.path.abspath(program))
    top = int(sys.argv[3]) if len(sys.argv) == 4 else 40
    ours = {os.path.basename(p): p for p in glob.glob(os.path.join(bin_dir, "*.dll"))}
    tables = {}

    def table_for(dso):
        if dso not in tables:
            if dso in ours:
                path = ours[dso]
                tables[dso] = [(a - image_base(path), n) for a, n in symbols_of_image(path)]
            elif os.path.exists(os.path.join(WINE_DLLS, dso)):
                # Wine's DLLs keep a symbol table with their static functions; exports otherwise.
                path = os.path.join(WINE_DLLS, dso)
                base = image_base(path)
                tables[dso] = [(a - base, n) for a, n in symbols_of_image(path)] or exports_of_dll(path)
            else:
                tables[dso] = None
        return tables[dso]

    program_table = symbols_of_image(program)
    # perf report keeps each unresolved address as an offset into its object.
    report = subprocess.run(["perf", "report", "-i", data, "--stdio", "--sort", "dso,sym", "-t", "|",
                             "--percent-limit", "0", "-g", "none"], capture_output=True, text=True).stdout
    functions, objects, total = collections.Counter(), collections.Counter(), 0.0
    for line in report.splitlines():
        parts = [p.strip() for p in line.split("|")]
        if len(parts) < 3 or not parts[0].endswith("%"):
            continue
        share, dso, sym = float(parts[0].rstrip("%")), os.path.basename(parts[1]), parts[2]
        m = re.match(r"\[.\] 0x([0-9a-f]+)$", sym)
        name = re.sub(r"^\[.\] ", "", sym)
        if m and (dso.startswith("[JIT]") or dso.startswith("perf-")):
            address = int(m.group(1), 16)
            dso, name = "program", lookup(program_table, address) if program_table else address
        elif m and table_for(dso) is not None:
            name = lookup(tables[dso], int(m.group(1), 16))
        total += share
        objects[dso] += share
        functions[(dso, name)] += share
    if not total:
        sys.exit("wine_profile.py: no samples")
    unnamed = {name for (dso, name) in functions if isinstance(name, int)}
    if unnamed:
        names = symbolize(program, unnamed)
        merged = collections.Counter()
        for (dso, name), share in functions.items():
            merged[(dso, names.get(name, hex(name)) if isinstance(name, int) else name)] += share
        functions = merged
    mangled = sorted({name for (dso, name) in functions if name.startswith("_Z")})
    if mangled:
        plain = subprocess.run(["c++filt"], input="\n".join(mangled), capture_output=True, text=True).stdout.split("\n")
        readable = dict(zip(mangled, plain))
        merged = collections.Counter()
        for (dso, name), share in functions.items():
            merged[(dso, readable.get(name, name) or name)] += share
        functions = merged
    print("| shared object | share |\n|---|---:|")
    for dso, n in objects.most_common(12):
        print(f"| {dso} | {n:.1f}% |")
    print("\n| function | in | share |\n|---|---|---:|")
    for (dso, name), n in functions.most_common(top):
        print(f"| `{name[:90]}` | {dso} | {n:.1f}% |")


if __name__ == "__main__":
    main()
