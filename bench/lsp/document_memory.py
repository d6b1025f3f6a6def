#!/usr/bin/env python3
"""The language server's memory with one large collection open: its resident
size after the collection is opened and checked, and after each of a few
keystrokes in a preset is checked (the text, its line index, the check and
the presets kept for the next one). Prints one JSON line; asserts nothing.

    bench/lsp/document_memory.py SERVER COLLECTION

Make COLLECTION with `varnix_bench_inspect_memory write FOLDER 20000`.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "lsp", "scripted"))
from lsp_client import ServerProcess  # noqa: E402

URI = "file:///memory.xml"


def resident_mib(process):
    with open("/proc/%d/status" % process.pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return round(int(line.split()[1]) / 1024, 1)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--keystrokes", type=int, default=5)
    parser.add_argument("server")
    parser.add_argument("collection")
    args = parser.parse_args()
    with open(args.collection, encoding="utf-8") as file:
        text = file.read()
    at = text.index('name="', text.index("<Preset")) + len('name="')
    place = {"line": text.count("\n", 0, at), "character": len(text[text.rfind("\n", 0, at) + 1:at].encode("utf-16-le")) // 2}
    server = ServerProcess([args.server])
    try:
        server.initialize()
        server.open(URI, text)
        server.diagnostics_for(URI, 1, timeout=600)
        opened = resident_mib(server.process)
        after = []
        for number in range(args.keystrokes):
            server.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": number + 2},
                                                     "contentChanges": [{"range": {"start": place, "end": place}, "text": "x"}]})
            server.diagnostics_for(URI, number + 2, timeout=600)
            after.append(resident_mib(server.process))
        print(json.dumps({"text_mib": round(len(text.encode()) / 2**20, 1), "opened_mib": opened, "after_keystrokes_mib": after,
                          "peak_mib": round((server.peak_memory() or 0) / 2**20, 1)}))
        server.stop()
    finally:
        server.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
