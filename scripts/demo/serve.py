"""The demo origin: serves the demo page on 127.0.0.1 and shows the header
echo at work. Every page response carries a new Content-Id; /echo answers
with the Content-Id that the browser sent with that request.

Usage: serve.py PORT"""

import http.server
import itertools
import json
import os
import sys

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "index.html")


class DemoHandler(http.server.BaseHTTPRequestHandler):
    page_numbers = itertools.count(1)

    def do_GET(self):
        if self.path == "/echo":
            body = json.dumps({
                "content_id": self.headers.get("Content-Id"),
            }).encode()
            self.answer(body, "application/json")
        elif self.path in ("/", "/index.html"):
            with open(PAGE, "rb") as page:
                body = page.read()
            number = next(self.page_numbers)
            self.answer(body, "text/html; charset=utf-8",
                        {"Content-Id": f"tessera-demo-{number}"})
        else:
            self.send_error(404)

    def answer(self, body, content_type, headers=None):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        sys.stderr.write(f"{self.command} {self.path} "
                         f"Content-Id={self.headers.get('Content-Id')}\n")


if __name__ == "__main__":
    port = int(sys.argv[1])
    http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                    DemoHandler).serve_forever()
