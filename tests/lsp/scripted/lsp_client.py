"""A small scripted client for the language server: frames and sends messages,
reads the server's messages on a thread of its own, and waits for answers."""

import json
import queue
import subprocess
import threading
import time

TIMEOUT = 60.0  # seconds; a server under Wine takes a few seconds to start
CHUNK = 1 << 20  # bytes written at a time


def frame(body: bytes) -> bytes:
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def encoded(message) -> bytes:
    return json.dumps(message, ensure_ascii=False).encode("utf-8")


class ServerProcess:
    def __init__(self, command, extra_args=()):
        self.process = subprocess.Popen(
            list(command) + list(extra_args),
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
        )
        self.messages = queue.Queue()
        self.reading = threading.Event()  # cleared: the client stops reading the server's output
        self.reading.set()
        self.seen = []  # every message received, in order
        self.next_id = 1
        self.stderr_lines = []
        self.readers = [threading.Thread(target=self._read, daemon=True), threading.Thread(target=self._read_stderr, daemon=True)]
        for reader in self.readers:
            reader.start()

    # Reading ---------------------------------------------------------------
    def _read(self):
        stream = self.process.stdout
        while True:
            self.reading.wait()
            length = None
            while True:
                line = stream.readline()
                if not line:
                    self.messages.put(None)
                    return
                line = line.strip()
                if not line:
                    break
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value)
            body = stream.read(length)
            self.messages.put(json.loads(body.decode("utf-8")))

    def _read_stderr(self):
        for line in self.process.stderr:
            self.stderr_lines.append(line.decode("utf-8", "replace"))

    def receive(self, timeout=TIMEOUT):
        try:
            message = self.messages.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError("no message from the server within %.0f s" % timeout)
        if message is None:
            raise AssertionError("the server closed its output; stderr: %s" % "".join(self.stderr_lines))
        self.seen.append(message)
        return message

    def wait_for(self, predicate, timeout=TIMEOUT, what="a message"):
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no %s within %.0f s; received %s" % (what, timeout, self.seen[-5:]))
            message = self.receive(left)
            if predicate(message):
                return message

    def quiet_for(self, seconds):
        """Every message that arrives within `seconds`."""
        arrived = []
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return arrived
            try:
                message = self.messages.get(timeout=left)
            except queue.Empty:
                return arrived
            if message is None:
                return arrived
            self.seen.append(message)
            arrived.append(message)

    def peak_memory(self):
        """The server's peak resident memory in bytes, or None where it cannot be read."""
        try:
            with open("/proc/%d/status" % self.process.pid) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1]) * 1024
        except OSError:
            pass
        return None

    # Writing ---------------------------------------------------------------
    def send_bytes(self, data: bytes, timeout=TIMEOUT):
        """Writes on a thread of its own, so that a server that stops reading is a
        failure, not a hang. The time allowed is for each piece, not for all of
        `data`: a large message on a loaded machine takes as long as it takes, as
        long as the server keeps reading."""
        problems = []
        written = [0]

        def write():
            try:
                for start in range(0, len(data), CHUNK):
                    self.process.stdin.write(data[start:start + CHUNK])
                    self.process.stdin.flush()
                    written[0] = start + CHUNK
            except OSError as problem:
                problems.append(problem)

        writer = threading.Thread(target=write, daemon=True)
        writer.start()
        progress = -1
        while writer.is_alive() and written[0] != progress:
            progress = written[0]
            writer.join(timeout)
        if writer.is_alive():
            raise AssertionError("the server has not read its input for %.0f s" % timeout)
        if problems:
            raise AssertionError("the server's input is closed: %s" % problems[0])

    def send(self, message):
        self.send_bytes(frame(encoded(message)))

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def send_request(self, method, params=None):
        request_id = self.next_id
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": request_id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return request_id

    def request(self, method, params=None, timeout=TIMEOUT):
        request_id = self.send_request(method, params)
        return self.response_to(request_id, timeout)

    def response_to(self, request_id, timeout=TIMEOUT):
        return self.wait_for(
            lambda m: m.get("id") == request_id and "method" not in m, timeout, "answer to request %s" % request_id
        )

    # Conveniences ----------------------------------------------------------
    def initialize(self, capabilities=None, options=None):
        params = {"processId": None, "rootUri": None, "capabilities": capabilities or {}}
        if options is not None:
            params["initializationOptions"] = options
        answer = self.request("initialize", params)
        self.notify("initialized", {})
        return answer

    def open(self, uri, text, version=1):
        self.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "xml", "version": version, "text": text}})

    def diagnostics_for(self, uri, version=None, timeout=TIMEOUT):
        def matches(message):
            if message.get("method") != "textDocument/publishDiagnostics":
                return False
            params = message["params"]
            return params["uri"] == uri and (version is None or params.get("version") == version)

        return self.wait_for(matches, timeout, "diagnostics for %s version %s" % (uri, version))["params"]

    def diagnostics_of(self, uris, timeout=TIMEOUT):
        """The next diagnostics of each of `uris`, in whatever order the server publishes them."""
        published = {}

        def matches(message):
            if message.get("method") == "textDocument/publishDiagnostics" and message["params"]["uri"] in uris:
                published.setdefault(message["params"]["uri"], message["params"])
            return set(published) == set(uris)

        self.wait_for(matches, timeout, "diagnostics for each of %s" % sorted(uris))
        return published

    def stop(self):
        """shutdown, exit; returns the exit status."""
        answer = self.request("shutdown")
        assert answer.get("result", "missing") is None, answer
        self.notify("exit")
        return self.finish()

    def finish(self, timeout=TIMEOUT):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the server did not end within %.0f s" % timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def close_streams(self):
        """After kill(). A reader still blocked holds its stream's lock: closing that
        stream would wait for it for ever. Under Wine another server process of the
        same test may keep this one's pipes open, so such a stream is left to the
        end of the run."""
        for reader in self.readers:
            reader.join(5)
        out_reader, err_reader = self.readers
        streams = [(self.process.stdin, None), (self.process.stdout, out_reader), (self.process.stderr, err_reader)]
        for stream, reader in streams:
            if reader is not None and reader.is_alive():
                continue
            try:
                stream.close()
            except (BrokenPipeError, OSError):
                pass
