#!/usr/bin/env python3
"""Runs varnix-inspect on the fixtures and compares its output with the expected files.

    run_inspect.py --tool BIN --fixtures DIR --expected DIR --docs FILE [--emulator CMD] [--update] GROUP

GROUP is one of: text, json, check, fix, team, exit-codes, documented-checks, cases,
severities, matcher, sarif, sarif-validator, schema. --update
rewrites the expected files of the group from the tool's output instead of
comparing (review the diff before committing it). The tool runs with the fixtures
folder as its working folder and relative file names, so the output is the same
on every target; only line ends are normalised (the Windows build writes CR LF).
"""
import argparse
import difflib
import json
import pathlib
import re
import subprocess
import sys
import tempfile

# Every fixture, in the order the tool is given them; missing.xml does not exist.
FIXTURES = ["good.xml", "warnings.xml", "lost-values.xml", "instruction.xml", "no-collection.xml",
            "utf16.xml", "author-mistakes.xml", "latin1-declared.xml", "not-utf8.xml", "malformed.xml",
            "unreadable.xml", "missing.xml"]

# The severity of every check, by the rule of docs/inspect.md: error when the host
# loses a value or gets another one than the author wrote, warning when it gets
# what was written but very likely not what was meant, note when it is harmless.
# Checks the command line adds itself, which no fixture's JSON shows, with the reason.
SEVERITIES = {
    "unreadable-file": "error", "malformed-xml": "error", "load-failed": "error",
    "unreadable-number": "error", "lost-value": "error", "pair-without-colon": "error",
    "partial-number": "error", "hex-number": "error", "number-out-of-range": "error",
    "unknown-name": "error", "ignored-parameter": "error", "stream-type": "error",
    "long-text": "error", "cut-utf8": "error", "empty-preset": "error",
    "no-collection": "error", "instruction-collection": "error",
    "name-inside-word": "error", "misnamed-element": "error", "misnamed-attribute": "error",
    "split-value": "error", "unexpanded-entity": "error", "utf8-declared-latin1": "error", "not-utf8": "error",
    "substring-name": "warning", "repeated-parameter": "warning", "ignored-element": "warning",
    "ignored-attribute": "warning", "ignored-container": "warning", "duplicate-id": "warning",
    "default-preset": "warning", "duplicate-name": "warning", "unlisted-category": "warning",
    "category-case": "warning", "categories-separator": "warning", "extension-dot": "warning",
    "bare-ampersand": "warning", "less-than-in-attribute": "warning", "hyphens-in-comment": "warning",
    "unknown-suppression": "warning", "unused-suppression": "note",
    "loose-stream-type": "note", "preset-element-name": "note", "ignored-instruction": "note",
    "invisible-space": "note",
}
NOT_IN_FIXTURES = {
    "unreadable-file": "a file that cannot be read has no JSON findings; --check shows it (exit-codes)",
    "load-failed": "only a load failing without a finding to explain it, such as memory running out",
}

# The exit status when a FILE cannot be read, as missing.xml of the fixtures.
UNREADABLE = 3

# (arguments, exit status, text the output must contain)
EXIT_CASES = [
    (["good.xml"], 0, "summary: 2 presets, 0 errors, 0 warnings, 0 notes"),
    (["--strict", "good.xml"], 0, "summary: 2 presets"),
    (["warnings.xml"], 1, "error: "),
    (["--check", "ignored.xml"], 0, "warning: "),
    (["--check", "--strict", "ignored.xml"], 1, "[ignored-attribute]"),
    (["--check", "noted.xml"], 0, "note: "),
    (["--check", "--strict", "noted.xml"], 0, "[preset-element-name]"),
    (["--check", "no-collection.xml"], 1, "no-collection"),
    (["malformed.xml"], 1, "parse error at line 6, column 7"),
    (["unreadable.xml"], 1, "invalid stoi argument"),
    (["missing.xml"], 3, "there is no such file"),
    (["--check", "missing.xml"], 3, "missing.xml:1:1: error: cannot open missing.xml"),
    (["good.xml", "missing.xml"], 3, "file: missing.xml"),
    (["warnings.xml", "missing.xml"], 3, "file: missing.xml"),
    (["--fail-on", "note", "--check", "noted.xml"], 1, "[preset-element-name]"),
    (["--fail-on=warning", "--check", "ignored.xml"], 1, "[ignored-attribute]"),
    (["--fail-on", "fatal", "good.xml"], 2, "unknown severity 'fatal'"),
    (["--check", "folder"], 1, "folder/b/second.xml:1:"),
    (["--check", "empty-folder"], 3, "holds no *.xml file"),
    (["--format", "check", "lost-values.xml"], 1, "[lost-value]"),
    (["--format=json", "warnings.xml"], 1, "\"severity\":\"error\""),
    (["--help"], 0, "usage: varnix-inspect"),
    ([], 2, "no preset collection file given"),
    (["--colour", "good.xml"], 2, "unknown option '--colour'"),
    (["--json", "--check", "good.xml"], 2, "exclude each other"),
    (["--format", "xml", "good.xml"], 2, "unknown format 'xml'"),
    (["--diff", "good.xml"], 2, "give both (--fix --diff)"),
    (["--fix", "-"], 2, "standard input is no file"),
]

# Documents written to the fixtures' folder for the exit cases, given on standard
# input too ("-" reads the document from there).
GENERATED = {
    "ignored.xml": '<PresetCollection><Preset colour="red"/></PresetCollection>',
    "noted.xml": '<PresetCollection><Group name="g"/></PresetCollection>',
}
STDIN_CASES = [
    (["--check", "-"], '<PresetCollection><Preset rank="7abc"/></PresetCollection>', 1,
     "-:1:33: error: rank \"7abc\" is read as 7"),
    (["--json", "-"], GENERATED["ignored.xml"], 0, '"file":"-"'),
]


# Small documents, each with the findings it must give exactly, as (check, line,
# column), and values the host must see, as (preset, dictionary, key, value):
# the checks' claims about what the library does are held against what it did.
LONG = "d" * 1023
CASES = [
    ("clean", '<PresetCollection><Preset id="a"><Container><MediaFormat> MP4 </MediaFormat></Container>'
              '<Stream type="audio"><Codec>mp3onlyffmpeg</Codec><Bitrate><![CDATA[96000]]></Bitrate></Stream>'
              '</Preset><!-- a comment --></PresetCollection>',
     [], [(0, "container", "MediaFormat", [1]), (0, "audio", "Codec", [65538]), (0, "audio", "Bitrate", [96000])]),
    ("both-words", '<PresetCollection>\n<Preset><Stream type="videoaudio"><Codec>aac</Codec></Stream></Preset>'
                   '</PresetCollection>',
     [("loose-stream-type", 2, 17)], [(0, "audio", "Codec", [65539])]),
    ("pair", '<PresetCollection><Preset><Stream type="video">\n<FrameRate>25</FrameRate><DAR> 4 : 3 </DAR>'
             '</Stream></Preset></PresetCollection>',
     [("pair-without-colon", 2, 12)], [(0, "video", "FrameRate", [25, 25]), (0, "video", "DAR", [4, 3])]),
    ("pair-decimal", '<PresetCollection><Preset><Stream type="video">\n<FrameRate>29.97</FrameRate></Stream></Preset>'
                     '</PresetCollection>',
     [("pair-without-colon", 2, 12)], [(0, "video", "FrameRate", [29, 29])]),
    ("later-stream-wins", '<PresetCollection><Preset>\n<Stream type="video"><Codec>h264</Codec></Stream>\n'
                          '<Stream type="video"><Codec>vp8</Codec></Stream></Preset></PresetCollection>',
     [("repeated-parameter", 3, 29)], [(0, "video", "Codec", [10])]),
    ("first-element-wins", '<PresetCollection><Preset><Stream type="audio">\n<Codec>aac</Codec>\n<Codec>mp3</Codec>'
                           '</Stream></Preset></PresetCollection>',
     [("repeated-parameter", 3, 1)], [(0, "audio", "Codec", [65539])]),
    ("table-order", '<PresetCollection><Preset><Container>\n<MediaFormat>mov,mp4,m4a,3gp</MediaFormat></Container>'
                    '<Stream type="audio">\n<Codec>libmp3lame</Codec></Stream></Preset></PresetCollection>',
     [("substring-name", 2, 14), ("substring-name", 3, 8)],
     [(0, "container", "MediaFormat", [1]), (0, "audio", "Codec", [65537])]),
    ("nested-parameter", '<PresetCollection><Preset><Stream type="audio">\n<Group><Codec>aac</Codec></Group>'
                         '</Stream></Preset></PresetCollection>',
     [("ignored-parameter", 2, 1)], []),
    ("default-preset", '<PresetCollection defaultPreset="-1"><Preset/></PresetCollection>',
     [("default-preset", 1, 34)], []),
    ("default-preset-hex", '<PresetCollection defaultPreset="0x1"><Preset/><Preset/></PresetCollection>',
     [], []),
    ("default-preset-plus", '<PresetCollection defaultPreset="+0x1"><Preset/><Preset/></PresetCollection>',
     [("hex-number", 1, 34)], []),
    ("exactly-1023-bytes", f'<PresetCollection><Preset desc="{LONG}"/></PresetCollection>', [], []),
    ("1024-bytes", f'<PresetCollection><Preset desc="{LONG}e"/></PresetCollection>', [("long-text", 1, 33)], []),
    ("instruction-container", '<PresetCollection><Preset><?Container x?>\n<Container><MediaFormat>mp4</MediaFormat>'
                              '</Container></Preset></PresetCollection>',
     [("lost-value", 2, 1)], [(0, "container", "MediaFormat", None)]),
    ("instruction-parameter", '<PresetCollection><Preset><Stream type="audio"><?Bitrate y?>\n<Bitrate>128000</Bitrate>'
                              '</Stream></Preset></PresetCollection>',
     [("lost-value", 2, 1)], [(0, "audio", "Bitrate", None)]),
    ("no-kind-still-checked", '<PresetCollection><Preset><Stream type="Video">\n<Width>1280x</Width></Stream>'
                              '</Preset></PresetCollection>',
     [("stream-type", 1, 35), ("partial-number", 2, 8)], [(0, "video", "Width", None)]),
    ("schema-link", '<PresetCollection xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
                    'xsi:noNamespaceSchemaLocation="preset-collection.xsd"><Preset/></PresetCollection>', [], []),
    ("split-by-comment", '<PresetCollection><Preset><Stream type="audio">\n<Bitrate>128<!--k-->000</Bitrate></Stream>'
                         '</Preset></PresetCollection>',
     [("split-value", 2, 13)], [(0, "audio", "Bitrate", [128])]),
    ("html-entity", '<PresetCollection><Preset name="Caf&eacute;" id="a"/></PresetCollection>',
     [("unexpanded-entity", 1, 36)], []),
    ("declared-entity", '<!DOCTYPE PresetCollection [<!ENTITY webaudio "aac">]>\n<PresetCollection><Preset>'
                        '<Stream type="audio"><Codec>&webaudio;</Codec></Stream></Preset></PresetCollection>',
     [("unknown-name", 2, 55), ("unexpanded-entity", 2, 55)], [(0, "audio", "Codec", [0])]),
    ("bare-ampersand", '<PresetCollection><Preset name="A & B" id="a"/></PresetCollection>',
     [("bare-ampersand", 1, 35)], []),
    ("less-than-in-attribute", '<PresetCollection><Preset name="A < B" id="a"/></PresetCollection>',
     [("less-than-in-attribute", 1, 35)], []),
    ("hyphens-in-comment", '<PresetCollection><!-- old -- new --><Preset id="a"/></PresetCollection>',
     [("hyphens-in-comment", 1, 28)], []),
    ("trailing-no-break-space", '<PresetCollection><Preset><Stream type="audio">\n<Bitrate>64000&#160;</Bitrate>'
                                '</Stream></Preset></PresetCollection>',
     [("invisible-space", 2, 10)], [(0, "audio", "Bitrate", [64000])]),
    ("name-inside-word", '<PresetCollection><Preset><Container>\n<MediaFormat>dvd</MediaFormat></Container></Preset>'
                         '</PresetCollection>',
     [("name-inside-word", 2, 14)], [(0, "container", "MediaFormat", [22])]),
    ("stream-in-lower-case", '<PresetCollection><Preset>\n<stream type="video"><Codec>h264</Codec></stream></Preset>'
                             '</PresetCollection>',
     [("misnamed-element", 2, 1)], [(0, "video", "Codec", None)]),
    ("media-format-in-lower-case", '<PresetCollection><Preset><Container>\n<Mediaformat>mp4</Mediaformat></Container>'
                                   '</Preset></PresetCollection>',
     [("misnamed-element", 2, 1)], [(0, "container", "MediaFormat", None)]),
    ("attribute-in-capitals", '<PresetCollection><Preset Name="Phone" id="a"/></PresetCollection>',
     [("misnamed-attribute", 1, 27)], []),
    ("editor-instruction", '<PresetCollection><Preset><Stream type="audio">\n<?editor fold?><Codec>aac</Codec>'
                           '</Stream></Preset></PresetCollection>',
     [("ignored-instruction", 2, 1)], [(0, "audio", "Codec", [65539])]),
    ("same-name", '<PresetCollection><Preset name="A" id="a"/>\n<Preset name="A" id="b"/></PresetCollection>',
     [("duplicate-name", 2, 15)], []),
    ("categories", '<PresetCollection categories="Web|Audio" defaultCategory="web">\n'
                   '<Preset category="Phones" extension=".flv"/></PresetCollection>',
     [("category-case", 1, 59), ("unlisted-category", 2, 19), ("extension-dot", 2, 38)], []),
    ("categories-separator", '<PresetCollection categories="Web, Audio"><Preset category="Web"/></PresetCollection>',
     [("categories-separator", 1, 31)], []),
]


class Runner:
    def __init__(self, args):
        self.command = (args.emulator or []) + [str(pathlib.Path(args.tool).resolve())]
        self.fixtures = pathlib.Path(args.fixtures)
        self.expected = pathlib.Path(args.expected)
        self.docs = pathlib.Path(args.docs)
        self.update = args.update
        self.validator = args.validator
        self.failures = []

    def run(self, arguments, stdin=b""):
        done = subprocess.run(self.command + arguments, cwd=self.fixtures, capture_output=True, timeout=120,
                              input=stdin)
        # Byte for byte: the Windows build writes line feeds too, no carriage returns.
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")

    def fail(self, message):
        self.failures.append(message)

    def expect_status(self, arguments, status, wanted):
        if status != wanted:
            self.fail(f"varnix-inspect {' '.join(arguments)}: exit status {status}, expected {wanted}")

    def compare_text(self, name, actual):
        path = self.expected / name
        if self.update:
            path.write_text(actual, encoding="utf-8", newline="\n")
            return
        expected = path.read_text(encoding="utf-8") if path.exists() else ""
        if actual != expected:
            diff = difflib.unified_diff(expected.splitlines(True), actual.splitlines(True), str(path), "actual")
            self.fail("".join(diff))


def sections(text):
    """The text report split into one section per file, keyed by file name."""
    found = {}
    for part in re.split(r"\n(?=file: )", text):
        name = part.split("\n", 1)[0][len("file: "):]
        found[name] = part if part.endswith("\n") else part + "\n"
    return found


def group_text(runner):
    status, out, err = runner.run(FIXTURES)
    runner.expect_status(FIXTURES, status, UNREADABLE)
    if err:
        runner.fail(f"unexpected output on stderr: {err}")
    by_file = sections(out)
    if sorted(by_file) != sorted(FIXTURES):
        runner.fail(f"text report sections {sorted(by_file)}, expected one per fixture")
    for name, section in by_file.items():
        runner.compare_text(pathlib.Path(name).stem + ".txt", section)


def check_summary(runner, document):
    summary = document["summary"]
    if summary["presets"] != len(document["presets"]):
        runner.fail(f"{document['file']}: summary {summary} disagrees with the presets listed")
    for severity in ("error", "warning", "note"):
        count = sum(1 for finding in document["findings"] if finding["severity"] == severity)
        if summary[severity + "s"] != count:
            runner.fail(f"{document['file']}: summary counts {summary[severity + 's']} {severity}s, "
                        f"the findings hold {count}")
    if document["result"] is not None and document["loaded"] != (document["result"] == 0):
        runner.fail(f"{document['file']}: loaded and result disagree")


def group_json(runner):
    arguments = ["--json"] + FIXTURES
    status, out, err = runner.run(arguments)
    runner.expect_status(arguments, status, UNREADABLE)
    lines = out.splitlines()
    if len(lines) != len(FIXTURES):
        runner.fail(f"{len(lines)} JSON documents for {len(FIXTURES)} files")
    for line in lines:
        document = json.loads(line)
        check_summary(runner, document)
        path = runner.expected / (pathlib.Path(document["file"]).stem + ".json")
        if runner.update:
            path.write_text(json.dumps(document, indent=2, ensure_ascii=False) + "\n", encoding="utf-8", newline="\n")
        elif document != json.loads(path.read_text(encoding="utf-8")):
            actual = json.dumps(document, indent=2, ensure_ascii=False).splitlines(True)
            expected = path.read_text(encoding="utf-8").splitlines(True)
            runner.fail("".join(difflib.unified_diff(expected, actual, str(path), "actual")))


def group_check(runner):
    arguments = ["--check"] + FIXTURES
    status, out, _ = runner.run(arguments)
    runner.expect_status(arguments, status, UNREADABLE)
    runner.compare_text("check.txt", out)


# A folder of collections, read in sorted order: a.xml, b/second.xml, c.XML (not notes.txt).
FOLDER = {"folder/b/second.xml": GENERATED["ignored.xml"].replace("colour", "rank=\"1x\" colour"),
          "folder/a.xml": GENERATED["noted.xml"], "folder/c.XML": GENERATED["noted.xml"],
          "folder/notes.txt": "not a collection"}


def group_exit_codes(runner):
    # The generated documents go into a copy of the fixtures, never into the
    # source tree, so builds tested at once (or a read-only tree) cannot meet.
    import shutil
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch) / "fixtures"
        shutil.copytree(runner.fixtures, copy)
        for name, xml in {**GENERATED, **FOLDER}.items():
            (copy / name).parent.mkdir(parents=True, exist_ok=True)
            (copy / name).write_text(xml, encoding="utf-8")
        (copy / "empty-folder").mkdir()
        source, runner.fixtures = runner.fixtures, copy
        try:
            exit_cases(runner)
        finally:
            runner.fixtures = source


def exit_cases(runner):
    _, out, _ = runner.run(["--check", "folder"])
    named = [line.split(":", 1)[0] for line in out.splitlines()]
    if named != ["folder/a.xml", "folder/b/second.xml", "folder/b/second.xml", "folder/c.XML"]:
        runner.fail(f"varnix-inspect --check folder: files {named}, expected a.xml, b/second.xml, c.XML")
    for arguments, wanted, text in EXIT_CASES:
        status, out, err = runner.run(arguments)
        runner.expect_status(arguments, status, wanted)
        if text not in out + err:
            runner.fail(f"varnix-inspect {' '.join(arguments)}: output lacks {text!r}:\n{out}{err}")
    for arguments, xml, wanted, text in STDIN_CASES:
        status, out, err = runner.run(arguments, stdin=xml.encode("utf-8"))
        runner.expect_status(arguments, status, wanted)
        if text not in out + err:
            runner.fail(f"varnix-inspect {' '.join(arguments)} < document: output lacks {text!r}:\n{out}{err}")


def host_value(document, preset, dictionary, key):
    for parameter in document["presets"][preset][dictionary]:
        if parameter["key"] == key:
            return parameter["value"]
    return None


def group_cases(runner):
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for name, xml, _, _ in CASES:
            pathlib.Path(folder, name + ".xml").write_text(xml, encoding="utf-8")
            names.append(str(pathlib.Path(folder, name + ".xml")))
        _, out, _ = runner.run(["--json"] + names)
    documents = [json.loads(line) for line in out.splitlines()]
    if len(documents) != len(CASES):
        runner.fail(f"{len(documents)} JSON documents for {len(CASES)} cases")
        return
    for (name, _, findings, values), document in zip(CASES, documents):
        found = [(finding["check"], finding["start"]["line"], finding["start"]["column"])
                 for finding in document["findings"]]
        if found != findings:
            runner.fail(f"case {name}: findings {found}, expected {findings}: {document['findings']}")
        for preset, dictionary, key, value in values:
            seen = host_value(document, preset, dictionary, key)
            if seen != value:
                runner.fail(f"case {name}: preset {preset} {dictionary} {key} is {seen}, expected {value}")


def help_checks(help_text):
    """{check: severity} as --help lists them."""
    listed = help_text.split("\nChecks", 1)[1].split("\nOptions:", 1)[0]
    return dict(re.findall(r"^  ([a-z][a-z0-9-]+) \((error|warning|note)(?:, fix: [a-z ]+)?\)$", listed, re.MULTILINE))


def help_fixes(help_text):
    """{check: its fixes} as --help lists them, for the checks that offer any."""
    listed = help_text.split("\nChecks", 1)[1].split("\nOptions:", 1)[0]
    return dict(re.findall(r"^  ([a-z][a-z0-9-]+) \((?:error|warning|note), fix: ([a-z ]+)\)$", listed, re.MULTILINE))


def group_documented_checks(runner):
    """Every check the help lists is documented and shown by some fixture, and vice versa; every
    finding's fix is of a certainty its check declares."""
    _, help_text, _ = runner.run(["--help"])
    fixes = help_fixes(help_text)
    listed = set(help_checks(help_text))
    _, out, _ = runner.run(["--json"] + FIXTURES)
    found = {finding["check"] for line in out.splitlines() for finding in json.loads(line)["findings"]}
    for line in out.splitlines():
        for finding in json.loads(line)["findings"]:
            if "suggestion" in finding and finding["suggestion"]["certainty"] not in fixes.get(finding["check"], ""):
                runner.fail(f"a {finding['suggestion']['certainty']} fix of {finding['check']}, which declares "
                            f"{fixes.get(finding['check'], 'none')}")
    found |= set(NOT_IN_FIXTURES)
    docs = runner.docs.read_text(encoding="utf-8")
    documented = set(re.findall(r"^### `([a-z0-9-]+)`", docs, re.MULTILINE))
    if found != listed:
        runner.fail(f"checks found in the fixtures but not in --help: {sorted(found - listed)}; "
                    f"listed in --help but shown by no fixture: {sorted(listed - found)}")
    if documented != listed:
        runner.fail(f"checks in --help but not in docs/inspect.md: {sorted(listed - documented)}; "
                    f"in docs/inspect.md but not in --help: {sorted(documented - listed)}")


def group_severities(runner):
    """The severity of every check, in --help and in every finding, is the table's."""
    _, help_text, _ = runner.run(["--help"])
    listed = help_checks(help_text)
    if listed != SEVERITIES:
        wrong = {name: (listed.get(name), SEVERITIES.get(name)) for name in set(listed) | set(SEVERITIES)
                 if listed.get(name) != SEVERITIES.get(name)}
        runner.fail(f"severities in --help differ from the table, as (--help, table): {wrong}")
    _, out, _ = runner.run(["--json"] + FIXTURES)
    for line in out.splitlines():
        for finding in json.loads(line)["findings"]:
            if finding["severity"] != SEVERITIES.get(finding["check"]):
                runner.fail(f"{finding['check']} reported as {finding['severity']}")


def matcher_expression(docs):
    """The problem matcher's regular expression, as docs/inspect.md shows it."""
    found = re.search(r"<!-- problem-matcher -->\s*```[a-z]*\n(.*?)\n```", docs, re.DOTALL)
    return re.compile(found.group(1).strip()) if found else None


def group_matcher(runner):
    """Every --check line is picked up by the compiler-style problem matcher of the docs."""
    expression = matcher_expression(runner.docs.read_text(encoding="utf-8"))
    if not expression:
        runner.fail("docs/inspect.md shows no problem matcher (a ``` block after <!-- problem-matcher -->)")
        return
    _, out, _ = runner.run(["--check"] + FIXTURES)
    lines = out.splitlines()
    if not lines:
        runner.fail("--check printed nothing")
    for line in lines:
        match = expression.match(line)
        if not match:
            runner.fail(f"the problem matcher does not pick up: {line}")
        elif match.group(4) not in ("error", "warning", "note") or not match.group(6) in SEVERITIES:
            runner.fail(f"the problem matcher reads a wrong severity or check from: {line}")


def group_sarif(runner):
    """--format sarif validates against the SARIF 2.1.0 schema and holds every finding of --json."""
    import jsonschema
    schema = json.loads((pathlib.Path(__file__).parent / "sarif" / "sarif-2.1.0.json").read_text(encoding="utf-8"))
    validator = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())
    status, out, _ = runner.run(["--format", "sarif"] + FIXTURES)
    runner.expect_status(["--format", "sarif"], status, UNREADABLE)
    log = json.loads(out)
    errors = sorted(validator.iter_errors(log), key=lambda error: list(error.path))
    for error in errors[:10]:
        runner.fail(f"SARIF: {'/'.join(map(str, error.path))}: {error.message}")
    broken = json.loads(out)
    broken["runs"][0]["results"][0]["level"] = "fatal"
    if validator.is_valid(broken):
        runner.fail("the SARIF validator accepts a result of level 'fatal': it checks nothing")
    run = log["runs"][0]
    driver = run["tool"]["driver"]
    rules = {rule["id"]: rule for rule in driver["rules"]}
    if driver["name"] != "varnix-inspect" or not driver.get("version"):
        runner.fail(f"SARIF tool is {driver['name']} {driver.get('version')}")
    if set(rules) != set(SEVERITIES):
        runner.fail(f"SARIF rules {sorted(rules)} differ from the checks {sorted(SEVERITIES)}")
    for name, rule in rules.items():
        if rule["defaultConfiguration"]["level"] != SEVERITIES.get(name) or not rule["help"]["text"]:
            runner.fail(f"SARIF rule {name}: level or help text wrong: {rule}")
        if rule.get("helpUri", "https:").startswith("file:"):
            runner.fail(f"SARIF rule {name} links a file of the machine that wrote the log: {rule['helpUri']}")
    if driver.get("informationUri", "https:").startswith("file:"):
        runner.fail(f"the SARIF log's tool links a file of the machine that wrote it: {driver['informationUri']}")
    _, out_json, _ = runner.run(["--json"] + FIXTURES)
    findings = [(pathlib.Path(document["file"]).as_posix(), finding)
                for line in out_json.splitlines() for document in [json.loads(line)]
                for finding in document["findings"]]
    results = run["results"]
    if len(results) != len(findings):
        runner.fail(f"{len(results)} SARIF results for {len(findings)} findings")
    for result, (uri, finding) in zip(results, findings):
        region = result["locations"][0]["physicalLocation"]["region"]
        where = (result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], result["ruleId"],
                 result["level"], region["startLine"], region["startColumn"], region["endLine"], region["endColumn"])
        wanted = (uri, finding["check"], finding["severity"], finding["start"]["line"], finding["start"]["column"],
                  finding["end"]["line"], finding["end"]["column"])
        if where != wanted:
            runner.fail(f"SARIF result {where} for the finding {wanted}")
        certain = "suggestion" in finding and finding["suggestion"]["certainty"] == "certain"
        if ("fixes" in result) != certain:
            runner.fail(f"SARIF result {where}: a fix only where the finding has a certain one")
        elif "fixes" in result:
            replacement = result["fixes"][0]["artifactChanges"][0]["replacements"][0]
            if replacement["insertedContent"]["text"] != finding["suggestion"]["replacement"]:
                runner.fail(f"SARIF fix {replacement} for the suggestion {finding['suggestion']}")
    absolute = (runner.fixtures / "warnings.xml").resolve()
    _, out_absolute, _ = runner.run(["--format", "sarif", str(absolute)])
    log_absolute = json.loads(out_absolute)
    uris = {result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
            for result in log_absolute["runs"][0]["results"]}
    if len(uris) != 1 or not next(iter(uris)).startswith("file:///") or not validator.is_valid(log_absolute):
        runner.fail(f"SARIF for an absolute path: the results' URIs are {uris}, expected one file:/// URI")
    unreadable = run["invocations"][0]["toolExecutionNotifications"]
    if [notice["locations"][0]["physicalLocation"]["artifactLocation"]["uri"] for notice in unreadable] != ["missing.xml"]:
        runner.fail(f"SARIF notifications {unreadable}: expected one for missing.xml")


# The variables an Azure Pipelines build sets, which its code scanning wants in the log.
AZURE_PIPELINE = {
    "BUILD_BUILDID": "42", "SYSTEM_DEFINITIONID": "7", "SYSTEM_PHASEID": "5c9e1f0a-3b2d-4c6e-8f7a-1d2b3c4d5e6f",
    "SYSTEM_COLLECTIONURI": "https://dev.azure.com/presets/", "SYSTEM_TEAMPROJECT": "varnix",
    "BUILD_SOURCEBRANCH": "refs/heads/main", "BUILD_DEFINITIONNAME": "presets", "SYSTEM_PHASENAME": "Inspect",
}


def group_sarif_validator(runner):
    """The published SARIF validator finds nothing under its default rules and those of
    GitHub's and Azure DevOps' code scanning (the latter with a pipeline's variables)."""
    import os
    validator = runner.validator
    if not validator or not pathlib.Path(validator).exists():
        message = "the SARIF validator is not installed: run scripts/install-deps.sh"
        if os.environ.get("CI") == "true":
            runner.fail(message)
            return
        print(message, file=sys.stderr)
        sys.exit(SKIPPED)
    with tempfile.TemporaryDirectory() as folder:
        for environment, kinds in (({}, [[], ["--rule-kind", "Gh"]]), (AZURE_PIPELINE, [["--rule-kind", "Ado"]])):
            done = subprocess.run(runner.command + ["--format", "sarif"] + FIXTURES, cwd=runner.fixtures,
                                  capture_output=True, timeout=120, env={**os.environ, **environment})
            log = pathlib.Path(folder, "log.sarif")
            log.write_bytes(done.stdout)
            for kind in kinds:
                checked = subprocess.run([validator, "validate", str(log), *kind, "--output",
                                          str(pathlib.Path(folder, "validation.sarif")), "--log", "ForceOverwrite"],
                                         capture_output=True, timeout=300,
                                         env={**os.environ, "DOTNET_SYSTEM_GLOBALIZATION_INVARIANT": "1"})
                output = checked.stdout.decode("utf-8", errors="replace")
                problems = [line for line in output.splitlines() if re.search(r": (error|warning) ", line)]
                # A build without VARNIX_GUIDE_URL links no guide: its log names no path of
                # the build machine, and the rules carry their help as text instead.
                driver = json.loads(done.stdout)["runs"][0]["tool"]["driver"]
                if "informationUri" not in driver:
                    problems = [line for line in problems if "SARIF2005" not in line or "'informationUri'" not in line]
                if checked.returncode != 0 or problems:
                    runner.fail(f"SARIF validator {' '.join(kind) or '(default rules)'}: exit status "
                                f"{checked.returncode}:\n" + "\n".join(problems[:20] or [output[-2000:]]))


# Documents in forms the library reads as written and docs/preset-format.md calls
# harmless: the schema must accept them, and the inspector finds nothing.
HARMLESS_FORMS = [
    ("container-after-stream", '<PresetCollection><Preset name="n" id="i"><Stream type="audio"><Codec>aac</Codec></Stream>'
                               '<Container><MediaFormat>mp4</MediaFormat></Container>'
                               '<Stream type="video"><Codec>h264</Codec></Stream></Preset></PresetCollection>'),
    ("white-space-around-numbers", '<PresetCollection defaultPreset=" 0 "><Preset rank=" 7 "><Stream type="video">'
                                   '<Bitrate> 128000 </Bitrate><Width>1920 | 1280</Width>'
                                   '<FrameRate> 30000 : 1001 </FrameRate></Stream></Preset></PresetCollection>'),
    ("names-in-any-case", '<PresetCollection><Preset><Container><MediaFormat> MP4 </MediaFormat></Container>'
                          '<Stream type="audio"><Codec>AAC</Codec></Stream></Preset></PresetCollection>'),
    ("no-name-or-id", '<PresetCollection><Preset/><Preset rank="3"/></PresetCollection>'),
    ("hexadecimal-default-preset", '<PresetCollection defaultPreset="0x1"><Preset/><Preset/></PresetCollection>'),
]

# One mistake each: the inspector flags it, and the schema must reject it.
def one_preset(content, attributes=""):
    return f'<PresetCollection><Preset name="n" id="i"{attributes}>{content}</Preset></PresetCollection>'


MISTAKES = [
    ("partial-bitrate", one_preset('<Stream type="audio"><Bitrate>128k</Bitrate></Stream>')),
    ("hexadecimal-bitrate", one_preset('<Stream type="audio"><Bitrate>0x10</Bitrate></Stream>')),
    ("bitrate-out-of-range", one_preset('<Stream type="audio"><Bitrate>2147483648</Bitrate></Stream>')),
    ("hexadecimal-rank", one_preset("", ' rank="0x10"')),
    ("rank-out-of-range", one_preset("", ' rank="9999999999"')),
    ("frame-rate-without-colon", one_preset('<Stream type="video"><FrameRate>29.97</FrameRate></Stream>')),
    ("empty-list-piece", one_preset('<Stream type="audio"><SampleRate>48000|</SampleRate></Stream>')),
    ("unknown-codec", one_preset('<Stream type="video"><Codec>x264</Codec></Stream>')),
    ("codec-inside-a-text", one_preset('<Stream type="audio"><Codec>libmp3lame</Codec></Stream>')),
    ("stream-type-in-capitals", one_preset('<Stream type="Audio"><Codec>aac</Codec></Stream>')),
    ("parameter-of-the-other-kind", one_preset('<Stream type="audio"><Width>640</Width></Stream>')),
    ("empty-parameter", one_preset('<Stream type="audio"><QScale></QScale></Stream>')),
    ("misspelt-parameter", one_preset('<Stream type="audio"><Bitrte>1</Bitrte></Stream>')),
    ("misspelt-element", one_preset('<Strem type="audio"/>')),
    ("unknown-attribute", one_preset("", ' colour="red"')),
    ("second-container", one_preset('<Container><MediaFormat>mp4</MediaFormat></Container>'
                                    '<Container><MediaFormat>mov</MediaFormat></Container>')),
    ("long-ascii-text", one_preset("", ' desc="' + "d" * 1024 + '"')),
    ("long-utf8-text", one_preset("", ' desc="' + "\u00e9" * 600 + '"')),
    ("stray-text", '<PresetCollection><Preset name="n" id="i"/>stray</PresetCollection>'),
    ("no-collection", '<Presets><Preset name="n" id="i"/></Presets>'),
]

# Where the schema and the inspector disagree on purpose: case -> why. The test
# fails when one of these agrees again, so the list stays true.
SCHEMA_DIFFERENCES = {
    "instruction-container": "XML Schema does not see processing instructions: <?Container?> hiding a value passes",
    "instruction-parameter": "XML Schema does not see processing instructions: <?Bitrate?> hiding a value passes",
    "later-stream-wins": "XML Schema cannot compare two Streams: a key written again by a later one passes",
    "default-preset": "XML Schema cannot count the presets: a defaultPreset that is no index passes",
    "parameter-of-the-other-kind": "XML Schema 1.0 cannot tie a Stream's content to its type: Width passes in audio",
    "long-utf8-text": "XML Schema counts characters: 600 two-byte characters (1200 bytes) pass its 1023",
    "split-by-comment": "XML Schema joins the text around a comment: 128<!--k-->000 passes as 128000",
    "same-name": "XML Schema keeps ids unique, not names: two presets of one name pass",
    "categories": "XML Schema cannot hold a category against the header's list, nor an extension's dot",
    "categories-separator": "XML Schema does not split the categories list: any separator passes",
    "latin1-declared.xml": "XML Schema sees characters, not bytes: UTF-8 bytes read as ISO-8859-1 are valid text",
}


def schema_verdicts(runner, documents):
    """{name: (schema valid, inspector finds an error or warning)} for (name, path) documents;
    None for the inspector when it finds only notes, which the schema may accept or not."""
    schema = runner.docs.parent / "preset-collection.xsd"
    verdicts = {}
    _, out, _ = runner.run(["--json"] + [str(path) for _, path in documents])
    reports = [json.loads(line) for line in out.splitlines()]
    for (name, path), report in zip(documents, reports):
        valid = subprocess.run(["xmllint", "--noout", "--schema", str(schema), str(path)],
                               capture_output=True).returncode == 0
        severities = {finding["severity"] for finding in report["findings"]}
        flagged = bool(severities & {"error", "warning"}) or (None if severities else False)
        verdicts[name] = (valid, flagged)
    return verdicts


def group_schema(runner):
    """docs/preset-collection.xsd and the inspector agree, document by document."""
    with tempfile.TemporaryDirectory() as folder:
        documents = [(name, (runner.fixtures / name).resolve()) for name in FIXTURES
                     if name not in ("missing.xml", "malformed.xml")]
        for name, xml in [(name, xml) for name, xml, _, _ in CASES] + HARMLESS_FORMS + MISTAKES:
            path = pathlib.Path(folder, name + ".xml")
            path.write_text(xml, encoding="utf-8")
            documents.append((name, path))
        verdicts = schema_verdicts(runner, documents)
    for name, (valid, flagged) in verdicts.items():
        if flagged is None:
            continue
        agree = valid != flagged
        if name in SCHEMA_DIFFERENCES and agree:
            runner.fail(f"{name}: schema and inspector agree now; remove it from SCHEMA_DIFFERENCES")
        elif name not in SCHEMA_DIFFERENCES and not agree:
            runner.fail(f"{name}: the schema finds it {'valid' if valid else 'invalid'}, the inspector "
                        f"{'flags' if flagged else 'does not flag'} it")
    for name, _ in HARMLESS_FORMS:
        if verdicts[name] != (True, False):
            runner.fail(f"{name}: a harmless form must be valid and give no finding, got {verdicts[name]}")


def group_fix(runner):
    """--fix --diff shows what --fix then writes; a second --fix finds nothing to fix; the
    bytes outside the fixes are kept; a fix the self-check refuses is told on stderr."""
    import shutil
    with tempfile.TemporaryDirectory() as folder:
        for name in ("author-mistakes.xml", "warnings.xml", "utf16.xml", "latin1-declared.xml", "not-utf8.xml"):
            shutil.copy(runner.fixtures / name, folder)
        original = (pathlib.Path(folder) / "author-mistakes.xml").read_bytes()
        crlf = pathlib.Path(folder) / "crlf.xml"
        crlf.write_bytes(b'<PresetCollection>\r\n<Preset Name="a" rank="0x10"/>\r\n</PresetCollection>\r\n')
        names = sorted(path.name for path in pathlib.Path(folder).iterdir())
        command = runner.command
        run = lambda arguments: subprocess.run(command + arguments, cwd=folder, capture_output=True, timeout=120)
        shown = run(["--fix", "--diff"] + names)
        if (pathlib.Path(folder) / "author-mistakes.xml").read_bytes() != original:
            runner.fail("--fix --diff wrote the file")
        diff = shown.stdout.decode("utf-8", errors="replace")
        if "+++ b/author-mistakes.xml" not in diff or '+    <Stream type="video">' not in diff:
            runner.fail(f"--fix --diff shows no fix of author-mistakes.xml:\n{diff}")
        native = len(runner.command) == 1  # under an emulator, standard output's line ends are its own
        # The diff is of the text in UTF-8: git apply takes it for the files in UTF-8.
        in_utf8 = [name for name in names if name not in ("utf16.xml", "latin1-declared.xml")]
        patched = subprocess.run(["git", "apply", "--check", "-"], cwd=folder, capture_output=True,
                                 input=run(["--fix", "--diff"] + in_utf8).stdout)
        if native and patched.returncode != 0:
            runner.fail(f"git apply does not take the diff of --fix --diff: {patched.stdout!r} {patched.stderr!r}")
        # In a repository, from a folder inside it: the patch names the file from the root.
        inside = pathlib.Path(folder) / "repository" / "presets"
        inside.mkdir(parents=True)
        (inside.parent / ".git").mkdir()
        shutil.copy(runner.fixtures / "author-mistakes.xml", inside / "web.xml")
        from_inside = subprocess.run(command + ["--fix", "--diff", "web.xml"], cwd=inside, capture_output=True,
                                     timeout=120).stdout
        if b"--- a/presets/web.xml\n+++ b/presets/web.xml\n" not in from_inside.replace(b"\r\n", b"\n"):
            runner.fail(f"--fix --diff inside a repository does not name the file from its root:\n{from_inside[:200]!r}")
        (inside.parent / ".git").rmdir()
        patched = subprocess.run(["git", "apply", "--check", "-"], cwd=inside.parent, capture_output=True,
                                 input=from_inside)
        if native and patched.returncode != 0:
            runner.fail(f"git apply from the repository's root refuses --fix --diff: {patched.stderr!r}")
        notices = shown.stderr.decode("utf-8", errors="replace")
        if "author-mistakes.xml:6:5: fixed: rename to <Stream> [misnamed-element]" not in notices:
            runner.fail(f"--fix --diff does not tell the fixes on stderr:\n{notices}")
        first = run(["--fix", "--check"] + names)
        if first.returncode != 1:
            runner.fail(f"--fix --check: exit status {first.returncode}, expected 1 (findings without a fix remain)")
        fixed = crlf.read_bytes()
        if fixed != b'<PresetCollection>\r\n<Preset name="a" rank="16"/>\r\n</PresetCollection>\r\n':
            runner.fail(f"--fix changed more than the fixed ranges of crlf.xml: {fixed!r}")
        again = run(["--fix", "--diff"] + names)
        if again.stdout:
            runner.fail(f"a second --fix still changes:\n{again.stdout.decode('utf-8', errors='replace')}")


def group_team(runner):
    """A team's settings: the configuration file found from the file's folder upward, the
    suppression comment, and --baseline."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "presets" / "web").mkdir(parents=True)
        document = ('<PresetCollection>\n<Preset name="a" extension=".flv"/>\n'
                    '<!-- varnix-inspect-ignore misnamed-attribute -->\n<Preset name="a" Rank="1"/>\n'
                    '<Preset name="b" colour="red"/>\n</PresetCollection>\n')
        (root / "presets" / "web" / "p.xml").write_text(document, encoding="utf-8")
        run = lambda arguments, cwd=root: subprocess.run(runner.command + arguments, cwd=cwd, capture_output=True,
                                                         timeout=120)
        checks = lambda done: [line.rsplit("[", 1)[-1].rstrip("]") + ":" + line.split(": ")[1]
                               for line in done.stdout.decode("utf-8").splitlines()]
        plain = run(["--check", "presets/web/p.xml"])
        if checks(plain) != ["extension-dot:warning", "duplicate-name:warning", "ignored-attribute:warning"] \
                or plain.returncode != 0:
            runner.fail(f"without a configuration: {checks(plain)}, exit status {plain.returncode} "
                        "(the suppression comment silences misnamed-attribute on the next element)")
        (root / ".varnix-inspect.json").write_text(
            '{"checks": {"extension-dot": "off", "duplicate-name": "error"}, "failOn": "warning"}', encoding="utf-8")
        configured = run(["--check", "p.xml"], cwd=root / "presets" / "web")
        if checks(configured) != ["duplicate-name:error", "ignored-attribute:warning"] or configured.returncode != 1:
            runner.fail(f"with the configuration two folders up: {checks(configured)}, exit status "
                        f"{configured.returncode}")
        overridden = run(["--check", "--fail-on", "error", "presets/web/p.xml"])
        if overridden.returncode != 1 or checks(overridden) != checks(configured):
            runner.fail(f"--fail-on error with the configuration's duplicate-name error: exit {overridden.returncode}")
        (root / ".varnix-inspect.json").write_text('{"checks": {"no-such-check": "off"}, "failOn": "fatal"}',
                                                    encoding="utf-8")
        broken = run(["--check", "presets/web/p.xml"])
        said = broken.stderr.decode("utf-8")
        if broken.returncode != 2 or '"no-such-check" is no check' not in said or '"failOn" is "fatal"' not in said:
            runner.fail(f"a broken configuration: exit status {broken.returncode}, stderr {said!r}")
        not_fixed = run(["--fix", "--check", "presets/web/p.xml"])
        if not_fixed.returncode != 2 or (root / "presets" / "web" / "p.xml").read_text(encoding="utf-8") != document:
            runner.fail(f"--fix under a broken configuration: exit status {not_fixed.returncode}, the file "
                        f"{'kept' if (root / 'presets' / 'web' / 'p.xml').read_text(encoding='utf-8') == document else 'rewritten'}")
        group_team_files(runner, root, run, checks)
        (root / ".varnix-inspect.json").unlink()
        saved = run(["--format", "sarif", "presets/web/p.xml"])
        (root / "baseline.sarif").write_bytes(saved.stdout)
        changed = '<!-- a line above moves every finding -->\n' + document.replace('</PresetCollection>',
                                                                                   '<Preset name="c" size="2"/>\n</PresetCollection>')
        (root / "presets" / "web" / "p.xml").write_text(changed, encoding="utf-8")
        new = run(["--check", "--fail-on", "warning", "--baseline", "baseline.sarif", "presets/web/p.xml"])
        if checks(new) != ["ignored-attribute:warning"] or b"size" not in new.stdout or new.returncode != 1:
            runner.fail(f"--baseline: {new.stdout!r}, exit status {new.returncode}: expected only the new attribute")
        dotted = run(["--check", "--fail-on", "warning", "--baseline", "baseline.sarif", "./presets/web/../web/p.xml"])
        if checks(dotted) != checks(new):
            runner.fail(f"--baseline with ./presets/web/../web/p.xml: {checks(dotted)}, not the file's {checks(new)}")
        states = json.loads(run(["--format", "sarif", "--baseline", "baseline.sarif", "presets/web/p.xml"]).stdout)
        states = sorted(result["baselineState"] for result in states["runs"][0]["results"])
        if states != ["new", "unchanged", "unchanged", "unchanged"]:
            runner.fail(f"--baseline in SARIF: baselineState {states}")
        (root / "presets" / "web" / "broken.xml").write_text('<PresetCollection>\n<Preset name="a">\n', encoding="utf-8")
        (root / "baseline.sarif").write_bytes(run(["--format", "sarif", "presets/web/broken.xml"]).stdout)
        still = run(["--check", "--baseline", "baseline.sarif", "presets/web/broken.xml"])
        if still.returncode != 1 or b"[malformed-xml]" not in still.stdout:
            runner.fail(f"--baseline of a file that still fails to load: exit status {still.returncode}, {still.stdout!r}")
        missing = run(["--check", "--baseline", "nothing.sarif", "presets/web/p.xml"])
        if missing.returncode != 3 or b"--baseline" not in missing.stderr:
            runner.fail(f"--baseline of a missing file: exit status {missing.returncode}, {missing.stderr!r}")


def group_team_files(runner, root, run, checks):
    """Configuration files in several folders: merged from the nearest up to the
    repository's root or a file that says "root": true, and --print-config."""
    top, near = root / ".varnix-inspect.json", root / "presets" / ".varnix-inspect.json"
    top.write_text('{"checks": {"extension-dot": "off"}, "failOn": "warning"}', encoding="utf-8")
    near.write_text('{"checks": {"duplicate-name": "off"}}', encoding="utf-8")
    merged = run(["--check", "presets/web/p.xml"])
    if checks(merged) != ["ignored-attribute:warning"] or merged.returncode != 1:
        runner.fail(f"two configuration files: {checks(merged)}, exit status {merged.returncode} "
                    "(expected both checks off, and failOn from the file further up)")
    if b"presets/.varnix-inspect.json" not in merged.stderr.replace(b"\\", b"/"):
        runner.fail(f"the configuration files in use are not named: {merged.stderr!r}")
    printed = run(["--print-config", "presets/web/p.xml"])
    settings = json.loads(printed.stdout) if printed.returncode == 0 else {}
    if len(settings.get("files", [])) != 2 or settings.get("failOn") != "warning" \
            or settings.get("checks", {}).get("duplicate-name") != "off" \
            or settings.get("checks", {}).get("partial-number") != "error":
        runner.fail(f"--print-config: exit status {printed.returncode}, {printed.stdout!r}")
    for stop, why in (('{"root": true, "checks": {"duplicate-name": "off"}}', '"root": true'), (None, "a .git folder")):
        if stop:
            near.write_text(stop, encoding="utf-8")
        else:
            (root / "presets" / ".git").mkdir()
        alone = run(["--check", "presets/web/p.xml"])
        if checks(alone) != ["extension-dot:warning", "ignored-attribute:warning"] or alone.returncode != 0:
            runner.fail(f"with {why} in presets/ the file above it still applies: {checks(alone)}, "
                        f"exit status {alone.returncode}")
    (root / "presets" / ".git").rmdir()
    near.unlink()
    near.mkdir()
    folder = run(["--check", "presets/web/p.xml"])
    if folder.returncode != 2 or b"is a folder" not in folder.stderr:
        runner.fail(f"a folder named .varnix-inspect.json: exit status {folder.returncode}, {folder.stderr!r}")
    near.rmdir()


SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this runner

GROUPS = {"team": group_team, "sarif-validator": group_sarif_validator, "fix": group_fix, "schema": group_schema, "sarif": group_sarif, "severities": group_severities, "matcher": group_matcher, "text": group_text, "json": group_json, "check": group_check,
          "exit-codes": group_exit_codes, "documented-checks": group_documented_checks, "cases": group_cases}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator", action="append", help="a word of the command that runs the tool (repeatable)")
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--expected", required=True)
    parser.add_argument("--docs", required=True)
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--validator", help="the SARIF validator (Sarif.Multitool), for the sarif-validator group")
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    runner = Runner(args)
    GROUPS[args.group](runner)
    for failure in runner.failures:
        print(failure, file=sys.stderr)
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
