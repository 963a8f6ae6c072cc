#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Serves the puzzle's page on 127.0.0.1, to play it in a browser on this
machine: each file as it was compressed beforehand (brotli, else gzip), where
the browser takes that, and the program with the type that lets browsers
compile it while it arrives.

    scripts/serve-web.py FOLDER [PORT]

PORT 0 picks a free port; the address is printed on the first line."""
import functools
import http.server
import os
import sys

COMPRESSIONS = (("br", ".br"), ("gzip", ".gz"))


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".wasm": "application/wasm",
        ".txt": "text/plain; charset=utf-8",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = {part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")}
        if os.path.isfile(path):
            for encoding, suffix in COMPRESSIONS:
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self.send_compressed(path, encoding, suffix)
        return super().send_head()

    def send_compressed(self, path, encoding, suffix):
        body = open(path + suffix, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return body

    def end_headers(self):
        # Always the files just built, never a copy the browser kept.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8033
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
