"""varnix-inspect --fix writes a file whole or not at all.

    fix_writes.py --tool BIN [--emulator WORD]... [--cc CC]

Every case runs --fix on a file in a folder of its own and then holds the file
to one of two states, which the tool's messages must name: the bytes it was
read with, or all of the fixed bytes. No new file may be left beside it. The
cases: permission bits, a symbolic link, a read-only file and folder, a full
disk at every write of the new file, and natively a file size limit at every
write, a signal at every write and at the rename, and the file saved by someone
else while --fix runs (the last two with the preloaded interrupting_writes.c).
"""
import argparse
import os
import pathlib
import resource
import signal
import stat
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 300
SMALL = b'<PresetCollection>\n<Preset Name="a" rank="0x10"/>\n</PresetCollection>\n'
SMALL_FIXED = b'<PresetCollection>\n<Preset name="a" rank="16"/>\n</PresetCollection>\n'
WRITE_CHUNK = 64 * 1024  # the size of each write of the new file


def large(fixed):
    """A file of several writes, every preset with one fix."""
    rank = b'rank="16"' if fixed else b'rank="0x10"'
    presets = b"".join(b'<Preset name="p%d" %s/>\n' % (index, rank) for index in range(9000))
    return b"<PresetCollection>\n" + presets + b"</PresetCollection>\n"


class Runner:
    def __init__(self, args):
        self.command = (args.emulator or []) + [str(pathlib.Path(args.tool).resolve())]
        self.native = not args.emulator
        self.cc = args.cc
        self.size_limit = not args.no_size_limit
        self.failures = []
        self.skipped = []

    def fail(self, message):
        self.failures.append(message)

    def fix(self, folder, name, environment=None, limit=None):
        def limited():
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        env = dict(os.environ, **(environment or {}))
        done = subprocess.run(self.command + ["--fix", "--check", name], cwd=folder, capture_output=True,
                              timeout=TIMEOUT_SECONDS, env=env, preexec_fn=limited if limit is not None else None)
        return done.returncode, done.stderr.decode("utf-8", errors="replace")

    def expect(self, label, path, original, fixed, status, said, state):
        """`state`: "replaced", "unchanged" or "either" (a signal decides); the message must agree."""
        now = path.read_bytes()
        if now not in (original, fixed):
            self.fail(f"{label}: the file is neither the original nor the fixed one ({len(now)} bytes): {said!r}")
            return
        replaced = now == fixed
        left = sorted(entry.name for entry in path.parent.iterdir() if ".varnix-" in entry.name)
        if left and status != -signal.SIGKILL:
            self.fail(f"{label}: a new file was left beside it: {left}")
        if state != "either" and replaced != (state == "replaced"):
            self.fail(f"{label}: expected the file {state}, it is {'replaced' if replaced else 'unchanged'}: {said!r}")
        if status is not None and status < 0:
            return  # ended by the signal: nothing more to say
        if replaced and ("not written" in said or status == 3):
            self.fail(f"{label}: the file was replaced, but the tool says otherwise (status {status}): {said!r}")
        if not replaced and (status != 3 or not ("is unchanged" in said or "left as it is" in said)):
            self.fail(f"{label}: the file is unchanged, but the tool does not say so (status {status}): {said!r}")


def case_permissions(runner, folder):
    path = folder / "kept.xml"
    path.write_bytes(SMALL)
    path.chmod(0o604)
    inode = path.stat().st_ino
    status, said = runner.fix(folder, "kept.xml")
    runner.expect("permissions", path, SMALL, SMALL_FIXED, status, said, "replaced")
    if runner.native:
        if stat.S_IMODE(path.stat().st_mode) != 0o604:
            runner.fail(f"permissions: mode {oct(path.stat().st_mode)} after --fix, expected 0o604")
        if path.stat().st_ino == inode:
            runner.fail("permissions: the file was written in place, not replaced by a new one")


def case_symbolic_link(runner, folder):
    (folder / "real").mkdir()
    target = folder / "real" / "target.xml"
    target.write_bytes(SMALL)
    link = folder / "link.xml"
    try:
        link.symlink_to(pathlib.Path("real") / "target.xml")
    except OSError as error:
        runner.skipped.append(f"symbolic link: {error}")
        return
    status, said = runner.fix(folder, "link.xml")
    runner.expect("symbolic link", target, SMALL, SMALL_FIXED, status, said, "replaced")
    if not link.is_symlink() or os.readlink(link) != os.path.join("real", "target.xml"):
        runner.fail("symbolic link: the link was replaced by a file; its target should have been")


def case_read_only_file(runner, folder):
    path = folder / "locked.xml"
    path.write_bytes(SMALL)
    path.chmod(0o444)
    status, said = runner.fix(folder, "locked.xml")
    runner.expect("read-only file", path, SMALL, SMALL_FIXED, status, said, "unchanged")
    if "read-only" not in said:
        runner.fail(f"read-only file: the message does not say why: {said!r}")


def case_read_only_folder(runner, folder):
    """Root writes any folder its mode forbids: then the folder is made immutable, where the system allows."""
    (folder / "shut").mkdir()
    path = folder / "shut" / "inside.xml"
    path.write_bytes(SMALL)
    shut = folder / "shut"
    if os.geteuid() == 0:
        if subprocess.run(["chattr", "+i", str(shut)], capture_output=True).returncode != 0:
            runner.skipped.append("read-only folder: chattr +i is not allowed here (root ignores a folder's mode)")
            return
        undo = ["chattr", "-i", str(shut)]
    else:
        shut.chmod(0o555)
        undo = ["chmod", "755", str(shut)]
    try:
        status, said = runner.fix(shut, "inside.xml")
    finally:
        subprocess.run(undo, check=True)
    runner.expect("read-only folder", path, SMALL, SMALL_FIXED, status, said, "unchanged")
    if "folder" not in said:
        runner.fail(f"read-only folder: the message does not name the folder: {said!r}")


def fill_points(fixed):
    """Where the new file's writes stop: at each write, and one above the file's size (which succeeds)."""
    return list(range(0, len(fixed), WRITE_CHUNK)) + [len(fixed) + WRITE_CHUNK]


def expect_full(runner, label, path, original, fixed, status, said, room):
    state = "replaced" if room > len(fixed) else "unchanged"
    runner.expect(label, path, original, fixed, status, said, state)
    if state == "unchanged" and "disk is full" not in said:
        runner.fail(f"{label}: the message does not say why: {said!r}")


def case_size_limit_at_every_write(runner, folder):
    """A file size limit (ulimit -f) at each write of the new file. Natively: under
    Wine the limit would end the process, as Windows knows no such limit."""
    if not runner.size_limit:
        runner.skipped.append("file size limit: the tool's runtime cannot start under one")
        return
    original, fixed = large(False), large(True)
    for limit in fill_points(fixed):
        path = folder / f"limit-{limit}.xml"
        path.write_bytes(original)
        status, said = runner.fix(folder, path.name, limit=limit)
        expect_full(runner, f"file size limit {limit}", path, original, fixed, status, said, limit)
        path.unlink()


def case_full_disk_at_every_write(runner, folder):
    """A small file system that fills up at each write of the new file (root only)."""
    original, fixed = large(False), large(True)
    disk = folder / "disk"
    disk.mkdir()
    page = 4096
    for room in fill_points(fixed):
        size = (len(original) + page - 1) // page * page + room
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(disk)], capture_output=True)
        if mounted.returncode != 0:
            runner.skipped.append(f"full disk: a small file system cannot be mounted here: {mounted.stderr!r}")
            return
        try:
            path = disk / "full.xml"
            path.write_bytes(original)
            status, said = runner.fix(disk, path.name)
            expect_full(runner, f"full disk with {room} bytes free", path, original, fixed, status, said, room)
        finally:
            subprocess.run(["umount", str(disk)], check=True)


def interrupting_library(runner, folder):
    source = pathlib.Path(__file__).with_name("interrupting_writes.c")
    library = folder / "interrupting_writes.so"
    built = subprocess.run([runner.cc, "-shared", "-fPIC", "-O1", "-o", str(library), str(source), "-ldl"],
                           capture_output=True)
    if built.returncode != 0:
        runner.fail(f"cannot build the preloaded library: {built.stderr.decode(errors='replace')}")
        return None
    return library


def preloading(library, settings):
    # A sanitizer's runtime wants to come first; the preloaded library does not mind.
    options = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    return dict(settings, LD_PRELOAD=str(library), ASAN_OPTIONS=options)


def case_signal_at_every_step(runner, folder):
    """SIGINT, SIGTERM and SIGKILL at each write of the new file and right after the rename."""
    library = interrupting_library(runner, folder)
    if not library:
        return
    original, fixed = large(False), large(True)
    steps = (len(fixed) + WRITE_CHUNK - 1) // WRITE_CHUNK + 1  # the writes, then the rename
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGKILL):
        for at in range(1, steps + 1):
            work = folder / f"{number.name}-{at}"
            work.mkdir()
            path = work / "interrupted.xml"
            path.write_bytes(original)
            environment = preloading(library, {"FIX_WRITES_AT": str(at), "FIX_WRITES_SIGNAL": str(int(number))})
            status, said = runner.fix(work, path.name, environment)
            label = f"{number.name} at step {at} of {steps}"
            if status != -number:
                runner.fail(f"{label}: exit status {status}, expected the signal's end")
            runner.expect(label, path, original, fixed, status, said, "replaced" if at == steps else "unchanged")
            if at < steps and number != signal.SIGKILL and "interrupted" not in said:
                runner.fail(f"{label}: nothing says the file is unchanged: {said!r}")


def case_saved_meanwhile(runner, folder):
    """The file saved by an editor while the new one is written: it is left as the editor saved it."""
    library = interrupting_library(runner, folder)
    if not library:
        return
    path = folder / "edited.xml"
    path.write_bytes(SMALL)
    environment = preloading(library, {"FIX_WRITES_AT": "1", "FIX_WRITES_EDIT": str(path)})
    status, said = runner.fix(folder, path.name, environment)
    saved = SMALL + b"<!-- saved meanwhile -->\n"
    if path.read_bytes() != saved:
        runner.fail(f"saved meanwhile: the editor's save was overwritten: {path.read_bytes()!r}")
    if status != 3 or "changed after it was read" not in said:
        runner.fail(f"saved meanwhile: exit status {status}, message {said!r}")
    left = [entry.name for entry in folder.iterdir() if ".varnix-" in entry.name]
    if left:
        runner.fail(f"saved meanwhile: a new file was left beside it: {left}")


CASES = [
    (case_permissions, "all"),
    (case_symbolic_link, "all"),
    (case_read_only_file, "all"),
    (case_read_only_folder, "all"),
    (case_size_limit_at_every_write, "native"),
    (case_full_disk_at_every_write, "all"),
    (case_signal_at_every_step, "native"),
    (case_saved_meanwhile, "native"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator", action="append", help="a word of the command that runs the tool (repeatable)")
    parser.add_argument("--cc", default="cc", help="the native C compiler, for the preloaded library")
    parser.add_argument("--no-size-limit", action="store_true",
                        help="skip the file size limit: the tool's runtime cannot start under one")
    args = parser.parse_args()
    runner = Runner(args)
    for case, targets in CASES:
        if targets == "native" and not runner.native:
            continue
        with tempfile.TemporaryDirectory() as folder:
            case(runner, pathlib.Path(folder))
    for skipped in runner.skipped:
        print(f"skipped: {skipped}")
    for failure in runner.failures:
        print(failure, file=sys.stderr)
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
