#!/usr/bin/env python3
"""Runs varnix-inspect (and the example host) on hostile inputs and holds every output to its bounds.

    run_hostile.py --tool BIN [--host BIN] [--emulator CMD] GROUP

GROUP is `inputs` (the table of hostile documents and files, in every output
mode) or `write-errors` (standard output full or closed, for the tool and the
host). The documents are generated here, small; nothing large is committed.

For every case and mode it checks the exit status, that the output stays within
the bound docs/inspect.md states, that text and --check output (and standard
error) are strict UTF-8 holding no control character but tab and line feed, no
DEL, no C1 control and no bidirectional override, and that each JSON document
decodes as strict UTF-8 and holds no lone surrogate.
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

# The documented bound of the output, per FILE: a multiple of its size plus a
# fixed amount, plus a fixed amount per finding.
BYTES_PER_INPUT_BYTE = 8
FIXED_BYTES = 64 * 1024
BYTES_PER_FINDING = 1024

# Hangs are caught here; speed itself is measured in bench/, not in tests.
TIMEOUT_SECONDS = int(os.environ.get("HOSTILE_TIMEOUT", "120"))

UNSAFE = re.compile("[\x00-\x08\x0b-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]")

# Given after each case: it loads, and its one finding shows in every mode.
GOOD = (b'<PresetCollection version="1"><Preset name="Good" id="good" colour="red"><Container><MediaFormat>mp4'
        b'</MediaFormat></Container><Stream type="audio"><Codec>aac</Codec></Stream></Preset></PresetCollection>')


def collection(body):
    return b"<PresetCollection>" + body + b"</PresetCollection>"


def audio(parameters):
    return collection(b'<Preset name="p"><Stream type="audio">' + parameters + b"</Stream></Preset>")


def utf16_with_lone_surrogates():
    # 1,000 lone high surrogates on line 1, an unknown attribute on line 2: the
    # parser drops the surrogates, so positions must be counted in its copy.
    text = '<PresetCollection version="' + "\ud800" * 1000 + '">\n<Preset colour="red"/>\n</PresetCollection>'
    return b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")


def utf32_beyond_unicode():
    units = [0xFEFF] + [ord(c) for c in '<PresetCollection version="'] + [0xD800, 0xDFFF, 0x110000, 0x7FFFFFFF] + \
            [ord(c) for c in '"><Preset name="\u009b"/></PresetCollection>']
    return b"".join(unit.to_bytes(4, "little") for unit in units)


def case(name, data, status=0, arguments=(), kind="file", posix_only=False, max_findings=None, finding_lines=None,
         contains=None):
    return dict(name=name, data=data, status=status, arguments=list(arguments), kind=kind, posix_only=posix_only,
                max_findings=max_findings, finding_lines=finding_lines, contains=contains or {})


CASES = [
    # A valid list of 32,000 entries: no findings, linear time.
    case("long-list", audio(b"<SampleRate>" + b"|".join([b"48000"] * 32000) + b"</SampleRate>"), max_findings=0),
    # 16,000 entries read partly: one finding sums up the run, not one per entry.
    # (A number read partly is an error: the host gets something else than written.)
    case("partial-entries", audio(b"<SampleRate>" + b"|".join([b"1x"] * 16000) + b"</SampleRate>"),
         status=1, max_findings=4),
    # Sequences that retitle and clear a terminal, in a value the log quotes.
    case("terminal-sequences", audio(b"<Codec>\x1b]0;owned\x07\x1b[2J\x1b[31m</Codec>"), status=1,
         contains={"text": "\\x1b]0;owned\\x07"}),
    # C1 controls and bytes that are no UTF-8 in element and attribute names and values.
    case("names-and-values", collection(b'<Preset n\xc2\x9bame="x\xc2\x85y" colour\xff="1"><Strem\xc2\x9b/>'
                                        b'<Stream type="audio"><Codec>\xe2\x80\xaeaac</Codec></Stream></Preset>'), status=1),
    case("ill-formed-utf8", collection(b'<Preset name="\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xff\xc3" '
                                       b'category="\xe0\x80\x80"/>'), status=1),
    # A long hostile value: shown shortened, the same way everywhere.
    case("long-value", audio(b"<Codec>" + b"\x1b[2J" * 40000 + b"</Codec>"), status=1),
    # A long element name with many attributes: every finding names the element, shortened.
    case("long-name-many-attributes", collection(b"<" + b"A" * 100000 + b" " +
                                                 b" ".join(b'a%d=""' % i for i in range(1000)) + b"/>")),
    case("utf16-lone-surrogates", utf16_with_lone_surrogates(), finding_lines=[2]),
    case("utf32-beyond-unicode", utf32_beyond_unicode()),
    # A NUL byte in the line a parse error shows does not cut the report.
    case("nul-in-excerpt", b"<PresetCollection>\n<Preset name='a'>\x00 after the NUL </Strem>\n", status=1,
         contains={"text": "summary:"}),
    # Files that are not read: the next FILE is still processed.
    case("folder", None, status=3, kind="folder"),
    case("fifo", None, status=3, kind="fifo", posix_only=True),
    case("device", None, status=3, kind="device", posix_only=True),
    case("over-the-limit", collection(b"<Preset/>" * 200), status=3, arguments=["--max-size", "1K"]),
    case("hostile-name", None, status=3, kind="hostile-name"),
]


class Runner:
    def __init__(self, args):
        self.emulator = args.emulator or []
        self.tool = str(pathlib.Path(args.tool).resolve())
        self.host = str(pathlib.Path(args.host).resolve()) if args.host else None
        self.windows = self.tool.endswith(".exe")
        self.failures = []

    def fail(self, message):
        self.failures.append(message)

    def run(self, program, arguments, cwd, **streams):
        streams.setdefault("stdout", subprocess.PIPE)
        streams.setdefault("stderr", subprocess.PIPE)
        try:
            done = subprocess.run(self.emulator + [program] + arguments, cwd=cwd, timeout=TIMEOUT_SECONDS, **streams)
        except subprocess.TimeoutExpired as expired:
            self.fail(f"{' '.join(arguments)}: no end after {TIMEOUT_SECONDS} s")
            return None, expired.stdout or b"", expired.stderr or b""
        return done.returncode, done.stdout or b"", done.stderr or b""

    def modes(self, folder):
        _, help_text, _ = self.run(self.tool, ["--help"], folder)
        # JSON first: its findings count in the bound of the other modes.
        found = {"json": ["--json"], "text": [], "check": ["--check"]}
        if b"sarif" in help_text:
            found["sarif"] = ["--format", "sarif"]
        return found


def line_ends(data, windows):
    return data.replace(b"\r\n", b"\n") if windows else data


def check_terminal_safe(runner, label, data):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        runner.fail(f"{label}: not strict UTF-8 ({error})")
        return
    unsafe = UNSAFE.search(text)
    if unsafe:
        runner.fail(f"{label}: raw {unsafe.group()!r} at {unsafe.start()}: {text[max(0, unsafe.start() - 40):][:80]!r}")


def lone_surrogate_in(value):
    if isinstance(value, str):
        return any(0xD800 <= ord(c) <= 0xDFFF for c in value)
    if isinstance(value, list):
        return any(lone_surrogate_in(item) for item in value)
    if isinstance(value, dict):
        return any(lone_surrogate_in(k) or lone_surrogate_in(v) for k, v in value.items())
    return False


def json_documents(runner, label, data):
    documents = []
    for line in data.splitlines():
        try:
            document = json.loads(line.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as error:
            runner.fail(f"{label}: a line is no strict UTF-8 JSON ({error})")
            continue
        if lone_surrogate_in(document):
            runner.fail(f"{label}: a string holds a lone surrogate")
        documents.append(document)
    return documents


def prepare(runner, hostile, folder):
    """The FILE argument of a case, made in `folder`; None when the case does not apply here."""
    kind = hostile["kind"]
    if hostile["posix_only"] and (runner.windows or os.name != "posix"):
        return None
    if kind == "file":
        path = pathlib.Path(folder, hostile["name"] + ".xml")
        path.write_bytes(hostile["data"])
        return path.name
    if kind == "folder":
        pathlib.Path(folder, "a-folder.xml").mkdir(exist_ok=True)
        return "a-folder.xml"
    if kind == "fifo":
        path = pathlib.Path(folder, "fifo.xml")
        if not path.exists():
            os.mkfifo(path)
        return path.name
    if kind == "device":
        return "/dev/zero"
    if kind == "hostile-name":
        return "\x1b]0;owned\x07\x1b[2J\u009b.xml"
    raise ValueError(kind)


def input_size(folder, name):
    path = pathlib.Path(folder, name)
    return path.stat().st_size if path.is_file() else 0


def check_case(runner, hostile, folder, modes):
    name = prepare(runner, hostile, folder)
    if name is None:
        return
    size = input_size(folder, name)
    findings = 0
    for mode, mode_arguments in modes.items():
        # The good file after the case shows that one failing FILE never stops the others.
        arguments = hostile["arguments"] + mode_arguments + [name, "good.xml"]
        label = f"case {hostile['name']}, {mode}"
        status, out, err = runner.run(runner.tool, arguments, folder)
        out, err = line_ends(out, runner.windows), line_ends(err, runner.windows)
        if status != hostile["status"]:
            runner.fail(f"{label}: exit status {status}, expected {hostile['status']}; stderr: {err[-400:]!r}")
        check_terminal_safe(runner, label + " (stderr)", err)
        if mode in ("text", "check"):
            check_terminal_safe(runner, label, out)
        if mode == "json":
            documents = json_documents(runner, label, out)
            if len(documents) != 2 or documents[-1].get("file") != "good.xml":
                runner.fail(f"{label}: {len(documents)} documents, expected one for the case and one for good.xml")
            if documents:
                findings = len(documents[0].get("findings", []))
                check_findings(runner, hostile, label, documents[0])
        if mode == "sarif":
            json_documents(runner, label, out)
        wanted = hostile["contains"].get(mode)
        if wanted and wanted.encode() not in out:
            runner.fail(f"{label}: output lacks {wanted!r}")
        if mode in ("text", "check") and b"good.xml" not in out:
            runner.fail(f"{label}: good.xml after the case is missing from the output")
        bound = 2 * FIXED_BYTES + BYTES_PER_INPUT_BYTE * (size + len(GOOD)) + BYTES_PER_FINDING * (findings + 1)
        if len(out) > bound:
            runner.fail(f"{label}: {len(out)} bytes of output for {size} bytes and {findings} findings (bound {bound})")


def check_findings(runner, hostile, label, document):
    found = document.get("findings", [])
    if hostile["max_findings"] is not None and len(found) > hostile["max_findings"]:
        runner.fail(f"{label}: {len(found)} findings, expected at most {hostile['max_findings']}")
    if hostile["finding_lines"] is not None:
        lines = sorted({finding.get("line") for finding in found})
        if lines != hostile["finding_lines"]:
            runner.fail(f"{label}: findings on lines {lines}, expected {hostile['finding_lines']}: {found}")


def host_terminal_safe(runner, folder):
    """The example host and the stand-in's logger show what the file holds without obeying it."""
    sequences = b"\x1b]0;owned\x07\x1b[2J\xc2\x9b"
    data = (b'<PresetCollection version="v' + sequences + b'">' + b'<Preset name="a' + sequences + b'" category="c' + sequences + b'"><Stream type="audio"><Codec>'
                      + sequences + b"</Codec><Language>" + sequences + b"</Language></Stream></Preset></PresetCollection>")
    pathlib.Path(folder, "sequences.xml").write_bytes(data)
    _, out, err = runner.run(runner.host, ["sequences.xml"], folder)
    out, err = line_ends(out, runner.windows), line_ends(err, runner.windows)  # a Windows host writes CR LF
    check_terminal_safe(runner, "varnix-host sequences.xml", out)
    check_terminal_safe(runner, "varnix-host sequences.xml (stderr)", err)


def group_inputs(runner):
    with tempfile.TemporaryDirectory() as folder:
        pathlib.Path(folder, "good.xml").write_bytes(GOOD)
        modes = runner.modes(folder)
        for hostile in CASES:
            check_case(runner, hostile, folder, modes)
        if runner.host:
            host_terminal_safe(runner, folder)


def expect_write_error(runner, label, status, out, err, stream_name, reporter):
    wanted = 4 if reporter == "varnix-inspect" else 1  # the inspector's status for output that was not written
    if status != wanted:
        runner.fail(f"{label}: exit status {status}, expected {wanted}")
    said = err if stream_name == "standard output" else out
    if f"cannot write to {stream_name}".encode() not in said:
        runner.fail(f"{label}: no message about {stream_name} on the other stream: {said[-300:]!r}")


def closed_stdout():
    os.close(1)


def reader_gone(runner, folder, arguments):
    """Standard output a pipe whose reader has closed it: the run ends quietly."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        status, out, err = runner.run(runner.tool, arguments, folder, stdout=write_end)
    finally:
        os.close(write_end)
    # Ended by SIGPIPE natively (as the shell's 141); on Windows status 4, the report
    # not written; no message either way.
    if status not in (-13, 4):
        runner.fail(f"varnix-inspect | (closed): exit status {status}, expected SIGPIPE or 4")
    if b"cannot write" in err:
        runner.fail(f"varnix-inspect | (closed): a message although the reader has gone: {err[-300:]!r}")


def group_write_errors(runner):
    with tempfile.TemporaryDirectory() as folder:
        pathlib.Path(folder, "good.xml").write_bytes(GOOD)
        reader_gone(runner, folder, ["good.xml"])
        pathlib.Path(folder, "good.xml").write_bytes(GOOD)
        # A codec the tables lack: the host's base library logs a warning on standard error.
        pathlib.Path(folder, "warning.xml").write_bytes(GOOD.replace(b"aac", b"x264"))
        programs = [("varnix-inspect", runner.tool, ["good.xml"])]
        if runner.host:
            programs.append(("varnix-host", runner.host, ["good.xml"]))
        for label, program, arguments in programs:
            with open("/dev/full", "wb") as full:
                status, out, err = runner.run(program, arguments, folder, stdout=full)
            expect_write_error(runner, f"{label} > /dev/full", status, out, err, "standard output", label)
            status, out, err = runner.run(program, arguments, folder, stdout=None, preexec_fn=closed_stdout)
            expect_write_error(runner, f"{label} >&-", status, out, err, "standard output", label)
        if runner.host:
            with open("/dev/full", "wb") as full:
                status, out, err = runner.run(runner.host, ["warning.xml"], folder, stderr=full)
            expect_write_error(runner, "varnix-host 2> /dev/full", status, out, err, "standard error", "varnix-host")


GROUPS = {"inputs": group_inputs, "write-errors": group_write_errors}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--host")
    parser.add_argument("--emulator", action="append", help="a word of the command that runs the tools (repeatable)")
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    runner = Runner(args)
    GROUPS[args.group](runner)
    for failure in runner.failures:
        print(failure, file=sys.stderr)
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
