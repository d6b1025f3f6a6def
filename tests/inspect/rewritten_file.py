"""varnix-inspect on a file another process keeps rewriting in place (two
versions of the same size): no report mixes the two; each is of one version or
says the file changed while it was read. Native builds (Windows compares the
time of change to the second only).

    rewritten_file.py --tool varnix-inspect
"""

import argparse
import subprocess
import sys
import tempfile
import threading
import pathlib


def collection(name):
    presets = "".join('<Preset name="%s%d" id="%d"/>' % (name, index, index) for index in range(100000))
    return ("<PresetCollection>" + presets + "</PresetCollection>").encode("ascii")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    first, second = collection("first"), collection("other")
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "rewritten.xml"
        path.write_bytes(first)
        stop = threading.Event()

        def rewrite():
            versions = [second, first]
            count = 0
            while not stop.is_set():
                with open(path, "r+b") as file:
                    file.write(versions[count % 2])
                count += 1

        writer = threading.Thread(target=rewrite)
        writer.start()
        mixed = 0
        try:
            for _ in range(10):
                out = subprocess.run([args.tool, "--json", str(path)], capture_output=True, timeout=120).stdout.decode()
                if "first" in out and "other" in out:
                    mixed += 1
        finally:
            stop.set()
            writer.join()
    print("%d of 10 reports mixed two versions" % mixed)
    return 1 if mixed else 0


if __name__ == "__main__":
    sys.exit(main())
