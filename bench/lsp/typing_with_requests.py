#!/usr/bin/env python3
"""Typing in a large collection, with and without a codeAction request after
each keystroke (as editors send one): the time from the first keystroke to the
diagnostics of the last version, for a server each. Requests must not make the
server check every version: the run with them should end within 1.5 times the
run without. Prints one JSON line; asserts nothing unless --max-ratio is given.

    bench/lsp/typing_with_requests.py [--emulator wine] SERVER COLLECTION

Make COLLECTION with `varnix_bench_inspect_memory write FOLDER 20000`.
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "lsp", "scripted"))
from lsp_client import ServerProcess  # noqa: E402

URI = "file:///typing.xml"


def keystroke_position(text):
    """Where the keystrokes go: just inside the first preset's name."""
    at = text.index('name="', text.index("<Preset")) + len('name="')
    line = text.count("\n", 0, at)
    column = len(text[text.rfind("\n", 0, at) + 1 : at].encode("utf-16-le")) // 2
    return line, column


def typing_run(command, text, keystrokes, rate, with_requests):
    server = ServerProcess(command)
    try:
        server.initialize()
        server.open(URI, text)
        server.diagnostics_for(URI, 1, timeout=600)
        line, column = keystroke_position(text)
        requests = []
        started = time.monotonic()
        for number in range(keystrokes):
            at = {"line": line, "character": column + number}
            server.notify("textDocument/didChange", {
                "textDocument": {"uri": URI, "version": number + 2},
                "contentChanges": [{"range": {"start": at, "end": at}, "text": "x"}],
            })
            if with_requests:
                requests.append(server.send_request("textDocument/codeAction", {
                    "textDocument": {"uri": URI}, "range": {"start": at, "end": at}, "context": {"diagnostics": []}}))
            time.sleep(1.0 / rate)
        server.diagnostics_for(URI, keystrokes + 1, timeout=600)
        finished = time.monotonic() - started
        answered = {m["id"] for m in server.seen if "id" in m and "method" not in m}
        for request in requests:
            if request not in answered:
                server.response_to(request, timeout=600)
        checked = [m["params"]["version"] for m in server.seen
                   if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["version"] > 1]
        server.stop()
        return {"final_diagnostics_s": round(finished, 3), "versions_published": len(checked)}
    finally:
        server.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--emulator", action="append", default=[], help="run the server through this program (Wine)")
    parser.add_argument("--keystrokes", type=int, default=20)
    parser.add_argument("--rate", type=float, default=10.0, help="keystrokes a second")
    parser.add_argument("--max-ratio", type=float, help="fail when the run with requests takes longer than this times the other")
    parser.add_argument("server")
    parser.add_argument("collection")
    args = parser.parse_args()
    with open(args.collection, encoding="utf-8") as file:
        text = file.read()
    command = args.emulator + [args.server]
    alone = typing_run(command, text, args.keystrokes, args.rate, with_requests=False)
    with_requests = typing_run(command, text, args.keystrokes, args.rate, with_requests=True)
    ratio = with_requests["final_diagnostics_s"] / alone["final_diagnostics_s"]
    print(json.dumps({"keystrokes": args.keystrokes, "rate": args.rate, "without_requests": alone,
                      "with_a_code_action_per_keystroke": with_requests, "ratio": round(ratio, 2)}))
    if args.max_ratio is not None and ratio > args.max_ratio:
        print("typing_with_requests: the run with requests took %.2f times the run without" % ratio, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
