#!/usr/bin/env python3
"""An RFC 3161 time-stamping server for the signing test: `openssl ts -reply` behind HTTP on 127.0.0.1."""
# Usage: timestamp_server.py TSA_FOLDER PORT_FILE [ANSWERS]
# TSA_FOLDER holds tsa.cnf (openssl ts's [tsa] section, its serial file beside it), tsa.key
# and tsa.pem. The server listens on a free port of 127.0.0.1 alone, writes the port to
# PORT_FILE once it listens, and answers each POSTed query until it is stopped; given
# ANSWERS, only that many, as a server that goes away half-way through a signing.
import http.server
import os
import subprocess
import sys
import tempfile


class TimestampHandler(http.server.BaseHTTPRequestHandler):
    folder = "."
    answers_left = -1

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        query = self.rfile.read(length)
        reply = b""
        if TimestampHandler.answers_left == 0:
            self.send_response(503)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        TimestampHandler.answers_left -= 1
        with tempfile.TemporaryDirectory() as work:
            query_file = os.path.join(work, "query.tsq")
            reply_file = os.path.join(work, "reply.tsr")
            with open(query_file, "wb") as file:
                file.write(query)
            made = subprocess.run(
                ["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile", query_file,
                 "-inkey", "tsa.key", "-signer", "tsa.pem", "-out", reply_file],
                cwd=self.folder, capture_output=True)
            if made.returncode == 0:
                with open(reply_file, "rb") as file:
                    reply = file.read()
            else:
                sys.stderr.write(made.stderr.decode(errors="replace"))
        self.send_response(200 if reply else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and not sys.argv[3].isdigit()):
        sys.exit("usage: timestamp_server.py TSA_FOLDER PORT_FILE [ANSWERS]")
    TimestampHandler.folder = os.path.abspath(sys.argv[1])
    if len(sys.argv) == 4:
        TimestampHandler.answers_left = int(sys.argv[3])
    server = http.server.HTTPServer(("127.0.0.1", 0), TimestampHandler)
    partial = sys.argv[2] + ".partial"
    with open(partial, "w") as file:
        file.write(f"{server.server_address[1]}\n")
    os.replace(partial, sys.argv[2])
    server.serve_forever()


if __name__ == "__main__":
    main()
