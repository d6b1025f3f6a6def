"""varnix-inspect in every output format under a memory limit, on a file with
very many findings followed by a small one: whatever the limit, the tool ends
with a status of its own (0, 1, or 3 when a file could not be inspected;
never a signal), its output stays whole (JSON lines and
the SARIF log parse), running out is said on standard error, and the next file
is still reported. Native builds only (the limit is the address space's).

    memory_limit.py --tool varnix-inspect
"""

import argparse
import json
import os
import pathlib
import resource
import subprocess
import sys
import tempfile

FORMATS = ["text", "check", "json", "sarif"]


def run(tool, arguments, limit=None):
    def limited():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    return subprocess.run([tool] + arguments, capture_output=True, preexec_fn=limited, timeout=300)


def peak_memory(tool, arguments):
    """The peak resident memory of this one run, in bytes (RUSAGE_CHILDREN keeps the largest of all runs)."""
    process = subprocess.Popen([tool] + arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0  # reaped here; Popen must not wait for it again
    return usage.ru_maxrss * 1024


def small_file_reported(format_name, out, small):
    text = out.decode("utf-8", "replace")
    if format_name == "json":
        documents = [json.loads(line) for line in text.splitlines()]  # every line parses
        return any(document["file"] == small for document in documents)
    if format_name == "sarif":
        log = json.loads(text)
        uris = {location["physicalLocation"]["artifactLocation"]["uri"]
                for result in log["runs"][0]["results"] for location in result["locations"]}
        return any(uri.endswith("small.xml") for uri in uris)
    return small in text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        many = pathlib.Path(folder) / "many.xml"
        small = pathlib.Path(folder) / "small.xml"
        # Every child of the collection is a preset, and each gets a finding.
        many.write_text("<PresetCollection>" + "<a/>" * 100000 + "</PresetCollection>\n", encoding="utf-8")
        small.write_text("<PresetCollection><a/></PresetCollection>\n", encoding="utf-8")
        for format_name in FORMATS:
            peak = peak_memory(args.tool, ["--format", format_name, str(many)])
            for share in [0.3, 0.45, 0.6, 0.75, 0.9, 1.05]:
                limit = int(peak * share) + (64 << 20)
                case = "%s under %d MB" % (format_name, limit >> 20)
                result = run(args.tool, ["--format", format_name, str(many), str(small)], limit)
                errors = result.stderr.decode("utf-8", "replace")
                if result.returncode not in (0, 1, 3):
                    failures.append("%s: status %d; %s" % (case, result.returncode, errors[-300:]))
                    continue
                try:
                    if not small_file_reported(format_name, result.stdout, str(small)):
                        failures.append("%s: the next file is not reported" % case)
                except (ValueError, KeyError, IndexError) as problem:
                    failures.append("%s: the output is not whole: %s" % (case, problem))
                if "memory ran out" in errors and result.returncode == 0:
                    failures.append("%s: memory ran out but the status is 0" % case)
    for failure in failures:
        print("FAIL " + failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
