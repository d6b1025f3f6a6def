"""The language server's protocol, driven by a scripted client: the life cycle,
malformed input of every kind, document sync, position encodings, stale
versions and very large documents. Usage:

    protocol_test.py [--emulator WINE] SERVER [unittest options]
"""

import argparse
import json
import os
import re
import tempfile
import sys
import time
import unittest
import urllib.parse

from lsp_client import ServerProcess, encoded, frame

SERVER = []  # the command that starts the server, set by main()

PARSE_ERROR, INVALID_REQUEST, METHOD_NOT_FOUND, INVALID_PARAMS, NOT_INITIALIZED = -32700, -32600, -32601, -32602, -32002

COLLECTION = """<?xml version="1.0" encoding="UTF-8"?>
<PresetCollection version="1">
  <Preset name="one" category="Audio" id="a1"/>
  <Preset name="two" category="Audio" id="a2"/>
</PresetCollection>
"""


def start(*extra_args):
    return ServerProcess(SERVER, extra_args)


def symbol_names(server, uri):
    answer = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})
    assert "result" in answer, answer
    return [symbol["name"] for symbol in answer["result"]]


def byte_offset(text, position, encoding):
    """The byte offset of a protocol position in a UTF-8 text."""
    lines = text.encode("utf-8").split(b"\n")
    line = lines[position["line"]]
    column = position["character"]
    start = sum(len(earlier) + 1 for earlier in lines[: position["line"]])
    if encoding == "utf-8":
        return start + column
    units = line.decode("utf-8").encode("utf-16-le")[: 2 * column]
    return start + len(units.decode("utf-16-le").encode("utf-8"))


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.servers = []

    def tearDown(self):
        # Every server ends before any stream is closed: under Wine one server may
        # hold another's pipes open.
        for server in self.servers:
            server.kill()
        for server in self.servers:
            server.close_streams()

    def started(self, *extra_args, capabilities=None, initialize=True, options=None):
        server = start(*extra_args)
        self.servers.append(server)
        if initialize:
            server.initialize(capabilities, options)
        return server

    def assertError(self, answer, code):
        self.assertIn("error", answer, answer)
        self.assertEqual(answer["error"]["code"], code, answer)
        self.assertTrue(answer["error"]["message"], answer)


class LifeCycle(ServerTest):
    def test_requests_before_initialize_are_refused_and_notifications_dropped(self):
        server = self.started(initialize=False)
        server.open("file:///early.xml", COLLECTION)
        self.assertError(server.request("textDocument/documentSymbol", {"textDocument": {"uri": "file:///early.xml"}}), NOT_INITIALIZED)
        self.assertIn("capabilities", server.request("initialize", {"capabilities": {}})["result"])
        # The didOpen before initialize was dropped.
        self.assertError(server.request("textDocument/documentSymbol", {"textDocument": {"uri": "file:///early.xml"}}), INVALID_PARAMS)
        self.assertError(server.request("initialize", {"capabilities": {}}), INVALID_REQUEST)
        self.assertEqual(server.stop(), 0)

    def test_capabilities(self):
        server = self.started(initialize=False)
        result = server.request("initialize", {"capabilities": {}})["result"]
        capabilities = result["capabilities"]
        self.assertEqual(capabilities["positionEncoding"], "utf-16")
        self.assertEqual(capabilities["textDocumentSync"]["change"], 2)
        self.assertTrue(capabilities["textDocumentSync"]["openClose"])
        self.assertTrue(capabilities["hoverProvider"])
        self.assertTrue(capabilities["documentSymbolProvider"])
        self.assertEqual(capabilities["codeActionProvider"]["codeActionKinds"], ["quickfix", "source.fixAll"])
        self.assertEqual(capabilities["completionProvider"]["triggerCharacters"], ["<", "/", '"'])
        self.assertEqual(result["serverInfo"]["name"], "varnix-language-server")

    def test_utf8_is_chosen_only_when_offered(self):
        for offered, chosen in [([], "utf-16"), (["utf-16"], "utf-16"), (["utf-32", "utf-8", "utf-16"], "utf-8")]:
            server = self.started(initialize=False)
            answer = server.request("initialize", {"capabilities": {"general": {"positionEncodings": offered}}})
            self.assertEqual(answer["result"]["capabilities"]["positionEncoding"], chosen, offered)

    def test_exit_status_says_whether_shutdown_came_first(self):
        server = self.started()
        self.assertEqual(server.stop(), 0)
        server = self.started()
        server.notify("exit")
        self.assertEqual(server.finish(), 1)
        server = self.started()
        self.assertEqual(server.finish(), 1)  # the input simply ended

    def test_exit_ends_the_server_while_the_client_keeps_its_input_open(self):
        server = self.started()
        self.assertIsNone(server.request("shutdown")["result"])
        server.notify("exit")
        self.assertEqual(server.process.wait(60), 0)  # stdin still open: the server ends its reader itself

    def test_after_shutdown_only_exit_is_accepted(self):
        server = self.started()
        self.assertIsNone(server.request("shutdown")["result"])
        self.assertError(server.request("textDocument/hover", {}), INVALID_REQUEST)
        server.notify("exit")
        self.assertEqual(server.finish(), 0)


# Each entry: a name, the bytes sent, and what the server answers: an error code
# (a response with that code), "log" (a window/logMessage) or None (nothing).
MALFORMED = [
    ("not JSON", frame(b"{\"jsonrpc\": \"2.0\", "), PARSE_ERROR),
    ("not UTF-8", frame(b"{\"jsonrpc\":\"2.0\",\"method\":\"x\xff\xfe\"}"), PARSE_ERROR),
    ("empty body", frame(b""), PARSE_ERROR),
    ("an array (batch)", frame(b"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}]"), INVALID_REQUEST),
    ("a number", frame(b"42"), INVALID_REQUEST),
    ("null", frame(b"null"), INVALID_REQUEST),
    ("no jsonrpc", frame(b"{\"id\":1,\"method\":\"shutdown\"}"), INVALID_REQUEST),
    ("wrong jsonrpc", frame(b"{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"shutdown\"}"), INVALID_REQUEST),
    ("id an object", frame(b"{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"shutdown\"}"), INVALID_REQUEST),
    ("id a fraction", frame(b"{\"jsonrpc\":\"2.0\",\"id\":1.5,\"method\":\"shutdown\"}"), INVALID_REQUEST),
    ("method a number", frame(b"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":7}"), INVALID_REQUEST),
    ("no method", frame(b"{\"jsonrpc\":\"2.0\",\"id\":1}"), INVALID_REQUEST),
    ("params a string", frame(b"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"textDocument/hover\",\"params\":\"x\"}"), INVALID_REQUEST),
    ("deeply nested", frame(b"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"textDocument/hover\",\"params\":{\"x\":" + b"[" * 200000 + b"]" * 200000 + b"}}"), INVALID_PARAMS),
    ("unknown request", frame(encoded({"jsonrpc": "2.0", "id": 1, "method": "textDocument/formatting", "params": {}})), METHOD_NOT_FOUND),
    ("unknown $/ request", frame(encoded({"jsonrpc": "2.0", "id": 1, "method": "$/unknown", "params": {}})), METHOD_NOT_FOUND),
    ("unknown notification", frame(encoded({"jsonrpc": "2.0", "method": "workspace/didChangeWatchedFiles", "params": {}})), None),
    ("cancel", frame(encoded({"jsonrpc": "2.0", "method": "$/cancelRequest", "params": {"id": 99}})), None),
    ("a response", frame(encoded({"jsonrpc": "2.0", "id": 5, "result": None})), None),
    ("hover without a position", frame(encoded({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///a.xml"}}})), INVALID_PARAMS),
    ("hover on a document never opened", frame(encoded({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///never.xml"}, "position": {"line": 0, "character": 0}}})), INVALID_PARAMS),
    ("negative line", frame(encoded({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///a.xml"}, "position": {"line": -1, "character": 0}}})), INVALID_PARAMS),
    ("code action without a range", frame(encoded({"jsonrpc": "2.0", "id": 1, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///a.xml"}}})), INVALID_PARAMS),
    ("didOpen without text", frame(encoded({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///b.xml", "version": 1}}})), "log"),
    ("change for a document never opened", frame(encoded({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///never.xml", "version": 2}, "contentChanges": [{"text": "x"}]}})), "log"),
    ("change that is not a list", frame(encoded({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///a.xml", "version": 2}, "contentChanges": {"text": "x"}}})), "log"),
    ("header without a length", b"Content-Type: application/json\r\n\r\n", "log"),
    ("length not a number", b"Content-Length: twelve\r\n\r\n", "log"),
    ("header that is not a header", b"GET / HTTP/1.1\r\n\r\n", "log"),
]


class MalformedInput(ServerTest):
    def test_every_malformed_message_gets_its_answer_and_the_server_stays_up(self):
        server = self.started()
        server.open("file:///a.xml", COLLECTION)
        server.diagnostics_for("file:///a.xml")
        for name, data, expected in MALFORMED:
            with self.subTest(name):
                server.send_bytes(data)
                # A request that is always answered shows the server is still up and in step.
                probe = server.send_request("textDocument/documentSymbol", {"textDocument": {"uri": "file:///a.xml"}})
                arrived = []
                while True:
                    message = server.receive()
                    if message.get("id") == probe and "method" not in message:
                        break
                    arrived.append(message)
                self.assertEqual([s["name"] for s in message["result"]], ["one", "two"])
                if expected is None:
                    self.assertEqual(arrived, [])
                elif expected == "log":
                    self.assertEqual([m.get("method") for m in arrived], ["window/logMessage"], arrived)
                    self.assertTrue(arrived[0]["params"]["message"], arrived)
                else:
                    self.assertEqual(len(arrived), 1, arrived)
                    self.assertError(arrived[0], expected)
        self.assertEqual(server.stop(), 0)

    def test_a_message_over_the_limit_is_skipped_and_said(self):
        server = self.started()
        server.send_bytes(b"Content-Length: 300000000\r\n\r\n")
        # Only the header is sent: the server must not wait for, or keep, the body.
        log = server.wait_for(lambda m: m.get("method") == "window/logMessage")
        self.assertIn("300000000", log["params"]["message"])
        server.send_bytes(b"x" * 300000000)
        self.assertEqual(server.stop(), 0)


def request_body(request_id, method="textDocument/documentSymbol", uri="file:///a.xml"):
    return encoded({"jsonrpc": "2.0", "id": request_id, "method": method, "params": {"textDocument": {"uri": uri}}})


def with_length(length, body):
    return b"Content-Length: " + length + b"\r\n\r\n" + body


# Frames whose header is wrong, each followed by requests that must all be answered.
BAD_FRAMES = [
    ("length 10 too large", lambda body: with_length(b"%d" % (len(body) + 10), body)),
    ("length 5 too small", lambda body: with_length(b"%d" % (len(body) - 5), body)),
    ("negative length", lambda body: with_length(b"-5", body)),
    ("letters", lambda body: with_length(b"abc", body)),
    ("hexadecimal", lambda body: with_length(b"0x20", body)),
    ("a plus sign", lambda body: with_length(b"+48", body)),
    ("19 digits", lambda body: with_length(b"1" * 19, body)),
    ("two different lengths", lambda body: b"Content-Length: %d\r\nContent-Length: %d\r\n\r\n" % (len(body), len(body) + 1) + body),
    ("no empty line", lambda body: b"Content-Length: %d\r\n" % len(body) + body),
    ("a line of junk", lambda body: b"this is no header at all\r\n"),
]


class Resynchronization(ServerTest):
    def test_after_any_bad_frame_every_later_request_is_answered(self):
        server = self.started()
        server.open("file:///a.xml", COLLECTION)
        server.diagnostics_for("file:///a.xml")
        for name, bad_frame in BAD_FRAMES:
            with self.subTest(name):
                first = server.next_id
                server.next_id += 201
                following = list(range(first + 1, first + 201))
                data = bad_frame(request_body(first)) + b"".join(frame(request_body(i)) for i in following)
                server.send_bytes(data)
                answered = set()
                while not set(following) <= answered:
                    message = server.receive()
                    if "method" not in message and message.get("id") in following:
                        self.assertEqual([s["name"] for s in message["result"]], ["one", "two"], message)
                        answered.add(message["id"])
        self.assertEqual(server.stop(), 0)


class DocumentSync(ServerTest):
    def test_full_and_incremental_changes(self):
        server = self.started("--debounce-ms", "0")
        uri = "file:///sync.xml"
        server.open(uri, COLLECTION)
        server.diagnostics_for(uri, 1)
        # Rename "two" to "zwei" by a range, then replace the whole text.
        line = COLLECTION.splitlines()[3]
        column = line.index('"two"') + 1
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": 2},
            "contentChanges": [{"range": {"start": {"line": 3, "character": column}, "end": {"line": 3, "character": column + 3}}, "text": "zwei"}],
        })
        self.assertEqual(symbol_names(server, uri), ["one", "zwei"])
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": 3},
            "contentChanges": [{"text": COLLECTION.replace('"one"', '"uno"')}],
        })
        self.assertEqual(symbol_names(server, uri), ["uno", "two"])
        server.notify("textDocument/didSave", {"textDocument": {"uri": uri}})
        server.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        cleared = server.diagnostics_for(uri)
        self.assertEqual(cleared["diagnostics"], [])
        self.assertError(server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}}), INVALID_PARAMS)
        self.assertEqual(server.stop(), 0)

    def test_incremental_changes_count_columns_in_the_negotiated_encoding(self):
        text = COLLECTION.replace('"one"', '"é𝄞one"')
        line = text.splitlines()[2]
        for encoding in ["utf-16", "utf-8"]:
            with self.subTest(encoding):
                server = self.started("--debounce-ms", "0", capabilities={"general": {"positionEncodings": [encoding]}})
                uri = "file:///columns.xml"
                server.open(uri, text)
                server.diagnostics_for(uri, 1)
                # Replace "one" after the non-ASCII characters with "ONE".
                before = line[: line.index("one")]
                column = len(before.encode("utf-16-le")) // 2 if encoding == "utf-16" else len(before.encode("utf-8"))
                server.notify("textDocument/didChange", {
                    "textDocument": {"uri": uri, "version": 2},
                    "contentChanges": [{"range": {"start": {"line": 2, "character": column}, "end": {"line": 2, "character": column + 3}}, "text": "ONE"}],
                })
                self.assertEqual(symbol_names(server, uri), ["é𝄞ONE", "two"])

    def test_the_buffer_is_checked_as_the_text_it_is_whatever_its_declaration(self):
        # The editor's buffer is Unicode; what the host gets is what it reads from
        # the file saved in the declared encoding (windows-1252 is read as UTF-8).
        cases = [("ISO-8859-1", 'name "Café"'), ("windows-1252", 'name "Caf\\xe9"'), ("UTF-16", 'name "Café"')]
        for declared, host_name in cases:
            with self.subTest(declared):
                server = self.started()
                uri = "file:///declared.xml"
                text = ('<?xml version="1.0" encoding="%s"?>\n<PresetCollection version="1">\n'
                        '  <Preset name="Café" category="Vidéo" id="c"><Stream type="audio"><Codec>aac</Codec>'
                        '<Bitrate>128k</Bitrate></Stream></Preset>\n</PresetCollection>\n' % declared)
                server.open(uri, text)
                diagnostics = server.diagnostics_for(uri)["diagnostics"]
                partial = [d for d in diagnostics if d["code"] == "partial-number"]
                self.assertEqual(len(partial), 1, diagnostics)
                start, end = (byte_offset(text, partial[0]["range"][side], "utf-16") for side in ("start", "end"))
                self.assertEqual(text.encode("utf-8")[start:end], b"128k")
                actions = server.request("textDocument/codeAction", {
                    "textDocument": {"uri": uri}, "range": partial[0]["range"], "context": {"diagnostics": partial}})["result"]
                edit = actions[0]["edit"]["changes"][uri][0]
                edit_start, edit_end = (byte_offset(text, edit["range"][side], "utf-16") for side in ("start", "end"))
                encoded_text = text.encode("utf-8")
                fixed = encoded_text[:edit_start] + edit["newText"].encode("utf-8") + encoded_text[edit_end:]
                self.assertIn(b"<Bitrate>128000</Bitrate>", fixed)
                line = text.splitlines()[2]
                column = len(line[: line.index("Café") + 1].encode("utf-16-le")) // 2
                hover = server.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 2, "character": column}})
                self.assertEqual(hover["result"]["contents"]["value"], host_name)

    def test_a_hover_on_a_header_attribute_shows_its_value_and_default_preset(self):
        server = self.started()
        uri = "file:///header-hover.xml"
        text = ('<PresetCollection categories="Web" defaultPreset="1" x="">\n<Preset name="a"/>\n<Preset name="b"/>\n'
                '</PresetCollection>\n')
        server.open(uri, text)
        server.diagnostics_for(uri)
        for column, shown in ((20, 'categories "Web"'), (38, 'defaultPreset 1\n\nthe default preset: preset 1 "b"')):
            hover = server.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 0, "character": column}})
            self.assertEqual(hover["result"]["contents"]["value"], shown)
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2},
                                                 "contentChanges": [{"text": text.replace('"1"', '"7"')}]})
        server.diagnostics_for(uri, 2)
        hover = server.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 0, "character": 38}})
        self.assertIn("no preset has the index 7", hover["result"]["contents"]["value"])
        self.assertEqual(server.stop(), 0)

    def test_versions_are_published_as_the_client_wrote_them(self):
        server = self.started("--debounce-ms", "0")
        for version in [18446744073709551615, -9223372036854775808, 0]:
            with self.subTest(version):
                uri = "file:///version-%d.xml" % version
                server.open(uri, COLLECTION, version=version)
                self.assertEqual(server.diagnostics_for(uri)["version"], version)
        self.assertEqual(server.stop(), 0)

    def test_a_lone_surrogate_is_one_replacement_character(self):
        # JavaScript's JSON.stringify writes half a UTF-16 pair as a lone escape.
        server = self.started("--debounce-ms", "0")
        uri = "file:///surrogate.xml"
        text = COLLECTION.replace('"one"', '"\ud800one"')
        server.send_bytes(frame(json.dumps({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
            "textDocument": {"uri": uri, "languageId": "xml", "version": 1, "text": text}}}).encode("ascii")))
        server.diagnostics_for(uri, 1)
        column = text.splitlines()[2].index("one")  # in UTF-16 units: the lone half is one
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": 2},
            "contentChanges": [{"range": {"start": {"line": 2, "character": column}, "end": {"line": 2, "character": column + 3}}, "text": "ONE"}],
        })
        self.assertEqual(symbol_names(server, uri), ["\ufffdONE", "two"])
        self.assertEqual(server.stop(), 0)

    def test_positions_name_the_same_bytes_in_either_encoding(self):
        # A mistake after non-ASCII text on the same line.
        text = '<PresetCollection>\n  <Preset name="é€𝄞 x" id="1"></Bad>\n</PresetCollection>\n'
        found = {}
        for encoding in ["utf-16", "utf-8"]:
            server = self.started(capabilities={"general": {"positionEncodings": [encoding]}})
            server.open("file:///mistake.xml", text)
            diagnostics = server.diagnostics_for("file:///mistake.xml")["diagnostics"]
            self.assertTrue(diagnostics)
            found[encoding] = [
                (byte_offset(text, d["range"]["start"], encoding), byte_offset(text, d["range"]["end"], encoding), d["code"])
                for d in diagnostics
            ]
            self.assertTrue(any(d["severity"] == 1 for d in diagnostics), diagnostics)
        self.assertEqual(found["utf-16"], found["utf-8"])

    def test_a_document_that_is_not_xml_gets_an_error_diagnostic(self):
        server = self.started()
        for number, text in enumerate(["hello, world", "", "\x00\x01\x02", "<PresetCollection><b></PresetCollection>", "<" * 100000]):
            uri = "file:///not-xml-%d.xml" % number
            server.open(uri, text)
            diagnostics = server.diagnostics_for(uri)["diagnostics"]
            self.assertTrue(diagnostics, text[:20])
            self.assertEqual(diagnostics[0]["severity"], 1, diagnostics)
            self.assertEqual(diagnostics[0]["source"], "varnix")
        self.assertEqual(server.stop(), 0)

    def test_a_200_mb_buffer_is_answered_not_crashed_on(self):
        server = self.started()
        uri = "file:///huge.xml"
        huge = "<PresetCollection>" + "<!--" + "x" * (200 << 20) + "-->" + "</PresetCollection>"
        server.open(uri, huge)
        del huge
        answer = server.wait_for(
            lambda m: m.get("method") == "window/logMessage"
            or (m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri),
            timeout=600,
        )
        if answer["method"] == "textDocument/publishDiagnostics":
            self.assertEqual([d["code"] for d in answer["params"]["diagnostics"]], ["document-too-large"])
        else:
            self.assertIn("memory", answer["params"]["message"])
        server.open("file:///small.xml", COLLECTION)
        self.assertEqual(symbol_names(server, "file:///small.xml"), ["one", "two"])
        self.assertEqual(server.stop(), 0)


class DocumentLimits(ServerTest):
    def test_a_document_over_the_limit_is_said_and_its_changes_still_handled(self):
        # 1 MiB documents; the message limit follows (5 MiB).
        server = self.started("--max-document-mib", "1", "--debounce-ms", "0")
        padded = lambda size: COLLECTION.replace("</PresetCollection>", "<!--" + "x" * size + "--></PresetCollection>")
        for name, size in [("read, over the document limit", 2 << 20), ("over the message limit", 6 << 20)]:
            with self.subTest(name):
                uri = "file:///large-%d.xml" % size
                server.open(uri, padded(size))
                published = server.diagnostics_for(uri, 1)
                self.assertEqual([d["code"] for d in published["diagnostics"]], ["document-too-large"], published)
                server.notify("textDocument/didChange", {
                    "textDocument": {"uri": uri, "version": 2},
                    "contentChanges": [{"range": {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}}, "text": " "}],
                })
                self.assertEqual([d["code"] for d in server.diagnostics_for(uri, 2)["diagnostics"]], ["document-too-large"])
                server.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 3}, "contentChanges": [{"text": COLLECTION}]})
                self.assertEqual(server.diagnostics_for(uri, 3)["diagnostics"], [])
                self.assertEqual(symbol_names(server, uri), ["one", "two"])
        logs = [m["params"]["message"] for m in server.seen if m.get("method") == "window/logMessage"]
        self.assertFalse([text for text in logs if "not open" in text], logs)
        self.assertEqual(server.stop(), 0)


class SlowClient(ServerTest):
    def test_a_client_that_stops_reading_costs_no_memory_per_change_and_loses_none(self):
        server = self.started("--debounce-ms", "0")
        uri = "file:///slow.xml"
        presets = "".join('  <Preset name="p%d" category="Audio" id="i%d"/>\n' % (i, i) for i in range(6000))
        text = lambda version: '<PresetCollection version="1">\n  <Preset name="v%d"/>\n%s</PresetCollection>\n' % (version, presets)
        server.open(uri, text(1))
        server.diagnostics_for(uri, 1)
        before = server.peak_memory()
        # The answers fill the pipe while nobody reads them; then the changes come.
        server.reading.clear()
        for _ in range(20):
            server.send_request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})
        changes = 400
        sent = 0
        for version in range(2, changes + 2):
            change = {"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
                "textDocument": {"uri": uri, "version": version}, "contentChanges": [{"text": text(version)}]}}
            server.send(change)
            sent += len(text(version))
        peak = server.peak_memory()
        server.reading.set()
        last = changes + 1
        server.diagnostics_for(uri, last, timeout=300)
        self.assertEqual(symbol_names(server, uri)[0], "v%d" % last)
        if before is not None and peak is not None and not os.environ.get("VARNIX_LSP_SANITIZED"):
            # Queued, the changes would take all they were sent.
            self.assertLess(peak - before, sent // 4, "peak %d MB, %d MB sent" % (peak >> 20, sent >> 20))
        self.assertEqual(server.stop(), 0)


class StaleVersions(ServerTest):
    def published_versions(self, messages, uri):
        return [m["params"]["version"] for m in messages
                if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri]

    def change(self, server, uri, version, text):
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": version}, "contentChanges": [{"text": text}]})

    def test_a_burst_of_changes_is_checked_once_at_its_last_version(self):
        server = self.started("--debounce-ms", "1000")
        uri = "file:///burst.xml"
        server.open(uri, COLLECTION)
        server.diagnostics_for(uri, 1)
        # The burst in one write: however loaded the machine, no pause falls inside it.
        server.send_bytes(b"".join(frame(encoded({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": [{"text": COLLECTION.replace("two", "two%d" % version)}]}})) for version in range(2, 12)))
        server.diagnostics_for(uri, 11)
        self.assertEqual(self.published_versions(server.seen, uri), [1, 11])
        self.assertEqual(self.published_versions(server.quiet_for(0.8), uri), [])
        self.assertEqual(server.stop(), 0)

    def test_versions_never_go_back_whatever_the_timing(self):
        server = self.started("--debounce-ms", "0")
        uri = "file:///race.xml"
        server.open(uri, COLLECTION)
        for version in range(2, 200):
            self.change(server, uri, version, COLLECTION.replace("two", "t" * version))
        server.diagnostics_for(uri, 199)
        server.quiet_for(0.3)
        versions = self.published_versions(server.seen, uri)
        self.assertEqual(versions, sorted(set(versions)), versions)
        self.assertEqual(versions[-1], 199)
        self.assertEqual(server.stop(), 0)

    def test_a_request_before_the_pause_sees_the_newest_text(self):
        server = self.started("--debounce-ms", "5000")
        uri = "file:///request.xml"
        server.open(uri, COLLECTION)
        server.diagnostics_for(uri, 1)
        self.change(server, uri, 2, COLLECTION.replace("two", "deux"))
        self.assertEqual(symbol_names(server, uri), ["one", "deux"])
        # The check made for the request was published, and is not published again.
        self.assertEqual(self.published_versions(server.seen, uri), [1, 2])
        self.assertEqual(self.published_versions(server.quiet_for(0.5), uri), [])
        self.assertEqual(server.stop(), 0)


def cursor_at(text, marker="|"):
    """The text without the marker, and the marker's protocol position (ASCII text)."""
    offset = text.index(marker)
    before = text[:offset]
    return text[:offset] + text[offset + 1:], {"line": before.count("\n"), "character": len(before) - (before.rfind("\n") + 1)}


def completion_items(server, uri, text, version=1):
    plain, position = cursor_at(text)
    server.open(uri, plain, version)
    answer = server.request("textDocument/completion", {"textDocument": {"uri": uri}, "position": position})
    assert "result" in answer, answer
    return answer["result"]["items"]


def labels(items):
    return [item["label"] for item in items]


PRESET_START = '<PresetCollection version="1">\n  <Preset name="p" id="p1">\n'


class Completion(ServerTest):
    def test_a_stream_offers_the_parameters_of_its_kind_not_those_written(self):
        server = self.started()
        for kind, wanted, unwanted in [("audio", ["SampleRate", "ChannelLayout"], ["Width", "FrameRate"]),
                                       ("video", ["Width", "FrameRate", "DAR"], ["SampleRate", "ChannelLayout"])]:
            with self.subTest(kind):
                text = PRESET_START + '    <Stream type="%s">\n      <Codec>x</Codec>\n      <|\n      <Bitrate>1</Bitrate>\n' % kind
                offered = labels(completion_items(server, "file:///%s.xml" % kind, text))
                for label in wanted + ["QScale", "/Stream"]:
                    self.assertIn(label, offered)
                for label in unwanted + ["Codec", "Bitrate"]:
                    self.assertNotIn(label, offered)
        self.assertEqual(server.stop(), 0)

    def test_codecs_of_the_stream_kind_replace_what_is_typed(self):
        server = self.started()
        items = completion_items(server, "file:///codec.xml", PRESET_START + '    <Stream type="video">\n      <Codec>h2|')
        by_label = {item["label"]: item for item in items}
        self.assertIn("h264", by_label)
        self.assertNotIn("aac", by_label)
        self.assertEqual(by_label["h264"]["detail"], "video codec, identifier 2")
        edit = by_label["h264"]["textEdit"]
        self.assertEqual(edit["newText"], "h264")
        self.assertEqual(edit["range"]["end"]["character"] - edit["range"]["start"]["character"], 2)  # "h2"
        self.assertEqual(server.stop(), 0)

    def test_a_broken_document_still_gets_completion(self):
        server = self.started()
        uri = "file:///broken.xml"
        # An unclosed start tag and no end tags at all: the parser gives up on it.
        items = completion_items(server, uri, PRESET_START + '    <Stream type="audio"\n      <Codec>a|')
        published = [m["params"] for m in server.seen if m.get("method") == "textDocument/publishDiagnostics"]
        diagnostics = (published[0] if published else server.diagnostics_for(uri))["diagnostics"]
        self.assertEqual(diagnostics[0]["severity"], 1, diagnostics)
        self.assertIn("aac", labels(items))
        self.assertNotIn("h264", labels(items))
        self.assertEqual(server.stop(), 0)

    def test_the_new_preset_is_a_snippet_only_for_clients_that_take_them(self):
        text = '<PresetCollection>\n  <|\n</PresetCollection>\n'
        for snippets, expected_format in [(False, 1), (True, 2)]:
            with self.subTest(snippets=snippets):
                capabilities = {"textDocument": {"completion": {"completionItem": {"snippetSupport": snippets}}}}
                server = self.started(capabilities=capabilities)
                items = completion_items(server, "file:///new.xml", text)
                preset = [item for item in items if item["kind"] == 15]
                self.assertEqual(len(preset), 1, items)
                self.assertEqual(preset[0]["insertTextFormat"], expected_format)
                new_text = preset[0]["textEdit"]["newText"]
                self.assertEqual(new_text.count("<Stream "), 2, new_text)
                self.assertIn("<Container>", new_text)

    def test_other_xml_gets_no_completion(self):
        server = self.started()
        self.assertEqual(completion_items(server, "file:///pom.xml", "<project>\n  <|"), [])
        self.assertEqual(server.stop(), 0)


OTHER_XML = {
    "file:///pom.xml": '<?xml version="1.0"?>\n<project><modelVersion>4.0.0</modelVersion></project>\n',
    "file:///schema.xsd": '<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="a"/></xs:schema>\n',
    "file:///broken-other.xml": "<a><b></a>",
}


class OtherXml(ServerTest):
    def test_a_document_that_is_not_a_collection_gets_no_diagnostics(self):
        server = self.started()
        for uri, text in OTHER_XML.items():
            with self.subTest(uri):
                server.open(uri, text)
                self.assertEqual(server.diagnostics_for(uri)["diagnostics"], [])
                self.assertEqual(symbol_names(server, uri), [])
                hover = server.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 0, "character": 2}})
                self.assertIsNone(hover["result"])
        self.assertEqual(server.stop(), 0)

    def test_the_idle_hint_when_the_settings_ask_for_it(self):
        server = self.started(options={"varnix": {"idleHint": True}})
        server.open("file:///pom.xml", OTHER_XML["file:///pom.xml"])
        diagnostics = server.diagnostics_for("file:///pom.xml")["diagnostics"]
        self.assertEqual([(d["severity"], d["code"]) for d in diagnostics], [(4, "not-a-preset-collection")])
        self.assertIn("<project>", diagnostics[0]["message"])
        self.assertEqual(server.stop(), 0)


class Configuration(ServerTest):
    def configure(self, server, settings):
        server.notify("workspace/didChangeConfiguration", {"settings": settings})

    def test_the_debounce_changes_while_the_server_runs(self):
        server = self.started("--debounce-ms", "60000")
        uri = "file:///debounce.xml"
        server.open(uri, COLLECTION)
        server.diagnostics_for(uri, 1)
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2}, "contentChanges": [{"text": COLLECTION}]})
        self.assertEqual([m for m in server.quiet_for(1.0) if m.get("method") == "textDocument/publishDiagnostics"], [])
        self.configure(server, {"varnix": {"debounceMs": 0}})
        server.diagnostics_for(uri, 2)  # the settings' change checks every document again
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 3}, "contentChanges": [{"text": COLLECTION}]})
        server.diagnostics_for(uri, 3)
        self.assertEqual(server.stop(), 0)

    def test_the_size_limit_and_the_idle_hint_change_while_the_server_runs(self):
        server = self.started()
        big, pom = "file:///big.xml", "file:///pom.xml"
        server.open(big, COLLECTION.replace("<Preset ", "<!--" + "x" * (3 << 19) + "-->\n  <Preset ", 1))
        server.open(pom, OTHER_XML[pom])
        codes = lambda published: {uri: [d["code"] for d in published[uri]["diagnostics"]] for uri in published}
        self.assertEqual(codes(server.diagnostics_of([big, pom])), {big: [], pom: []})
        self.configure(server, {"maxDocumentMiB": 1, "idleHint": True})
        self.assertEqual(codes(server.diagnostics_of([big, pom])), {big: ["document-too-large"], pom: ["not-a-preset-collection"]})
        huge = "file:///huge.xml"  # over the message limit, which followed the setting down to 5 MiB
        server.open(huge, COLLECTION.replace("<Preset ", "<!--" + "x" * (6 << 20) + "-->\n  <Preset ", 1))
        [too_large] = server.diagnostics_for(huge)["diagnostics"]
        self.assertIn("in a message of", too_large["message"])
        self.configure(server, {"varnix": {"maxDocumentMiB": 2, "idleHint": False}})
        self.assertEqual(codes(server.diagnostics_of([big, pom])), {big: [], pom: []})
        self.assertEqual(server.stop(), 0)

    def test_the_team_configuration_changes_while_the_server_runs(self):
        server = self.started()
        uri = "file:///team.xml"
        server.open(uri, MISTAKES)
        self.assertEqual([(d["code"], d["severity"]) for d in server.diagnostics_for(uri)["diagnostics"]], [("partial-number", 1)])
        self.configure(server, {"varnix": {"configuration": {"checks": {"partial-number": "note"}}}})
        self.assertEqual([(d["code"], d["severity"]) for d in server.diagnostics_for(uri)["diagnostics"]], [("partial-number", 3)])
        self.configure(server, {"varnix": {"configuration": {"checks": {"partial-number": "off"}}}})
        self.assertEqual(server.diagnostics_for(uri)["diagnostics"], [])
        self.configure(server, {"varnix": {"configuration": None}})
        self.assertEqual([d["code"] for d in server.diagnostics_for(uri)["diagnostics"]], ["partial-number"])
        self.assertEqual(server.stop(), 0)

    def test_the_configuration_file_beside_a_document_is_honoured(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, ".varnix-inspect.json"), "w", encoding="utf-8") as team:
                json.dump({"checks": {"partial-number": "off"}}, team)
            os.mkdir(os.path.join(folder, "presets"))
            server = self.started()
            uri = "file://" + urllib.parse.quote(os.path.join(folder, "presets", "a.xml"))
            server.open(uri, MISTAKES)
            self.assertEqual(server.diagnostics_for(uri)["diagnostics"], [])
            self.assertEqual(server.stop(), 0)

    def test_a_broken_configuration_file_is_a_diagnostic(self):
        for broken in ["[" * 200000 + "]" * 200000, '{"checks": {"partial-nmber": "off"}}']:
            with self.subTest(broken[:20]), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, ".varnix-inspect.json"), "w", encoding="utf-8") as team:
                    team.write(broken)
                server = self.started()
                uri = "file://" + urllib.parse.quote(os.path.join(folder, "a.xml"))
                server.open(uri, MISTAKES)
                codes = [d["code"] for d in server.diagnostics_for(uri)["diagnostics"]]
                self.assertEqual(codes, ["broken-configuration", "partial-number"])
                self.assertEqual(server.stop(), 0)

    def test_a_wrong_setting_is_refused_and_said(self):
        server = self.started()
        for settings in [{"debounceMs": -1}, {"debounceMs": "fast"}, {"maxDocumentMiB": 0}, {"maxDocumentMiB": 5000}, {"idleHint": "yes"},
                         {"configuration": {"checks": {"no-such-check": "off"}}}, {"configuration": "strict"}]:
            with self.subTest(settings):
                self.configure(server, settings)
                log = server.wait_for(lambda m: m.get("method") == "window/logMessage")
                self.assertIn(next(iter(settings)), log["params"]["message"])
        server.open("file:///a.xml", COLLECTION)
        self.assertEqual(symbol_names(server, "file:///a.xml"), ["one", "two"])
        self.assertEqual(server.stop(), 0)


class FixAll(ServerTest):
    def test_a_rename_of_both_tags_is_a_quick_fix(self):
        server = self.started()
        uri = "file:///rename.xml"
        text = PRESET_START + '    <stream type="audio"><Bitrate>1</Bitrate></stream>\n  </Preset>\n</PresetCollection>\n'
        server.open(uri, text)
        (misnamed,) = [d for d in server.diagnostics_for(uri)["diagnostics"] if d["code"] == "misnamed-element"]
        answer = server.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": misnamed["range"],
                                                            "context": {"diagnostics": [misnamed]}})
        (action,) = [a for a in answer["result"] if a["kind"] == "quickfix" and a["diagnostics"][0]["code"] == "misnamed-element"]
        (edit,) = action["edit"]["changes"][uri]
        self.assertEqual(edit["newText"], 'Stream type="audio"><Bitrate>1</Bitrate></Stream')
        self.assertEqual(server.stop(), 0)


    FIX_ALL_TEXT = PRESET_START + ('    <Stream type="audio"><Bitrate>128k</Bitrate></Stream>\n'
                                   '    <Stream type="video"><FrameRate>29.97</FrameRate></Stream>\n  </Preset>\n</PresetCollection>\n')

    def fix_all_actions(self, server, uri, only):
        context = {"diagnostics": []}
        if only is not None:
            context["only"] = only
        whole = {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}}
        return server.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": whole,
                                                          "context": context})["result"]

    def test_fix_all_is_one_edit_per_fix_and_only_when_asked_for(self):
        server = self.started()
        uri = "file:///fix-all.xml"
        server.open(uri, self.FIX_ALL_TEXT)
        before = [d["code"] for d in server.diagnostics_for(uri)["diagnostics"]]
        self.assertIn("partial-number", before)
        self.assertIn("pair-without-colon", before)
        self.assertEqual([a for a in self.fix_all_actions(server, uri, None) if a["kind"] == "source.fixAll"], [])
        (fix_all,) = self.fix_all_actions(server, uri, ["source.fixAll"])
        self.assertEqual(fix_all["kind"], "source.fixAll")
        edits = fix_all["edit"]["changes"][uri]
        self.assertEqual(sorted(edit["newText"] for edit in edits), ["128000", "30000:1001"])
        fixed = applied_edits(self.FIX_ALL_TEXT, edits)
        self.assertIn("<Bitrate>128000</Bitrate>", fixed)
        self.assertIn("<FrameRate>30000:1001</FrameRate>", fixed)
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2}, "contentChanges": [{"text": fixed}]})
        after = [d["code"] for d in server.diagnostics_for(uri, 2)["diagnostics"]]
        self.assertNotIn("partial-number", after)
        self.assertNotIn("pair-without-colon", after)
        self.assertEqual(self.fix_all_actions(server, uri, ["source.fixAll"]), [])  # nothing left to fix
        self.assertEqual(server.stop(), 0)

    def test_only_a_certain_fix_is_preferred_and_fix_all_leaves_suggestions(self):
        server = self.started()
        uri = "file:///certainty.xml"
        text = PRESET_START + ('    <Stream type="video"><Codec>h246</Codec><Width>1,920</Width></Stream>\n'
                               '  </Preset>\n</PresetCollection>\n')
        server.open(uri, text)
        whole = {"start": {"line": 0, "character": 0}, "end": {"line": 99, "character": 0}}
        answer = server.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": whole,
                                                            "context": {"diagnostics": []}})
        preferred = {a["diagnostics"][0]["code"]: a["isPreferred"] for a in answer["result"] if a["kind"] == "quickfix"}
        self.assertEqual(preferred, {"unknown-name": False, "partial-number": True})
        (fix_all,) = self.fix_all_actions(server, uri, ["source.fixAll"])
        # The nearest codec name is a guess, for a person to pick: fix-all leaves it.
        self.assertEqual([edit["newText"] for edit in fix_all["edit"]["changes"][uri]], ["1920"])
        self.assertEqual(server.stop(), 0)

    def test_fix_all_keeps_the_team_settings_and_names_the_version(self):
        server = self.started(capabilities={"workspace": {"workspaceEdit": {"documentChanges": True}}},
                              options={"varnix": {"configuration": {"checks": {"partial-number": "off"}}}})
        uri = "file:///fix-all-team.xml"
        server.open(uri, self.FIX_ALL_TEXT)
        self.assertNotIn("partial-number", [d["code"] for d in server.diagnostics_for(uri)["diagnostics"]])
        (fix_all,) = self.fix_all_actions(server, uri, ["source.fixAll"])
        (change,) = fix_all["edit"]["documentChanges"]
        self.assertEqual(change["textDocument"], {"uri": uri, "version": 1})
        self.assertEqual([edit["newText"] for edit in change["edits"]], ["30000:1001"])
        self.assertEqual(server.stop(), 0)


def applied_edits(text, edits):
    """`text` (ASCII) with the protocol's TextEdits applied."""
    starts = [0] + [index + 1 for index, c in enumerate(text) if c == "\n"]
    offset = lambda position: starts[position["line"]] + position["character"]
    for edit in sorted(edits, key=lambda each: offset(each["range"]["start"]), reverse=True):
        text = text[:offset(edit["range"]["start"])] + edit["newText"] + text[offset(edit["range"]["end"]):]
    return text


def path_of_file_uri(uri):
    """The local path of a file: URI; under Wine the drive Z: is the root."""
    path = urllib.parse.unquote(urllib.parse.urlparse(uri).path)
    if re.match(r"^/[A-Za-z]:/", path):
        path = path[3:] if path[1] in "zZ" else path
        path = "/" + path.lstrip("/")
    return path


MISTAKES = PRESET_START + '    <Stream type="audio"><Bitrate>128k</Bitrate></Stream>\n  </Preset>\n</PresetCollection>\n'


DUPLICATES = ('<PresetCollection>\n  <Preset name="a" id="same"/>\n  <Preset name="b" id="same"/>\n'
              '  <Preset name="c" id="c"><Stream type="audio"><Bitrate>1</Bitrate>\n    <Bitrate>2</Bitrate></Stream></Preset>\n'
              '</PresetCollection>\n')


class LinkedDiagnostics(ServerTest):
    def test_a_finding_that_names_another_place_links_to_it(self):
        server = self.started()
        uri = "file:///duplicates.xml"
        server.open(uri, DUPLICATES)
        diagnostics = {d["code"]: d for d in server.diagnostics_for(uri)["diagnostics"]}
        for code, line, column, first_line, first_column in [("duplicate-id", 2, 23, 1, 23), ("repeated-parameter", 4, 4, 3, 47)]:
            with self.subTest(code):
                diagnostic = diagnostics[code]
                self.assertEqual(diagnostic["range"]["start"], {"line": line, "character": column})
                (related,) = diagnostic["relatedInformation"]
                self.assertEqual(related["location"]["uri"], uri)
                self.assertEqual(related["location"]["range"]["start"], {"line": first_line, "character": first_column})
                self.assertTrue(related["message"])
        self.assertEqual(server.stop(), 0)

    def test_each_finding_links_to_its_checks_section_of_the_shipped_guide(self):
        server = self.started()
        server.open("file:///linked.xml", MISTAKES)
        (diagnostic,) = server.diagnostics_for("file:///linked.xml")["diagnostics"]
        href = diagnostic["codeDescription"]["href"]
        self.assertTrue(href.startswith("file:///"), href)
        self.assertTrue(href.endswith("/inspect.md#partial-number"), href)
        with open(path_of_file_uri(href.split("#")[0]), encoding="utf-8") as guide:
            self.assertIn("### `partial-number`", guide.read())
        self.assertEqual(server.stop(), 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--emulator", action="append", default=[], help="run the server through this program (Wine)")
    parser.add_argument("server", help="the varnix-language-server binary")
    args, rest = parser.parse_known_args()
    SERVER.extend(args.emulator + [args.server])
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
