#!/usr/bin/env python3
"""An RFC 3161 timestamp authority of the test's own, on 127.0.0.1 only.

    local_tsa.py CONFIG

CONFIG is an `openssl ts` configuration (its TSA certificate, key and serial
file); each request posted to the server is answered by `openssl ts -reply`.
The port is printed on the first line of the output once the server listens.
"""
import http.server
import os
import subprocess
import sys
import tempfile


def make_handler(config):
    class TimestampRequest(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            with tempfile.TemporaryDirectory() as work:
                query_file = os.path.join(work, "query.tsq")
                reply_file = os.path.join(work, "reply.tsr")
                with open(query_file, "wb") as out:
                    out.write(query)
                made = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile", query_file,
                                       "-out", reply_file], capture_output=True)
                if made.returncode != 0:
                    sys.stderr.write(made.stderr.decode(errors="replace"))
                    self.send_error(500, "openssl ts -reply failed")
                    return
                with open(reply_file, "rb") as reply:
                    body = reply.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    return TimestampRequest


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    server = http.server.HTTPServer(("127.0.0.1", 0), make_handler(os.path.abspath(sys.argv[1])))
    print(server.server_address[1], flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
