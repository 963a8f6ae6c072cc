#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Serves the puzzle's page on 127.0.0.1, to play it in a browser on this
machine: each file as it was compressed beforehand (brotli, else gzip),
where the browser takes that, with validators so that a reload fetches
nothing unchanged. Only the page's own files are served: no folder is
listed, and anything else is a short page in Russian.

    scripts/serve-web.py FOLDER [PORT]

PORT 0 picks a free port; the address is printed on the first line."""
import email.utils
import http.server
import os
import sys
import urllib.parse

# The encodings of the copies made beforehand, best first.
COMPRESSIONS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".txt": "text/plain; charset=utf-8",
    ".svg": "image/svg+xml",
    ".br": "application/x-brotli",
    ".gz": "application/gzip",
    ".zip": "application/zip",
}
MESSAGES = {
    400: "Неверный запрос.",
    404: "Такой страницы здесь нет. Игра — на главной странице.",
    501: "Здесь можно только смотреть страницы.",
    500: "Сервер не смог ответить. Попробуйте ещё раз.",
}


def accepted_encodings(header):
    """The content codings a browser takes, by its Accept-Encoding: each
    named with a quality above zero, or covered by a '*' that is."""
    qualities = {}
    for part in header.split(","):
        name, _, parameters = part.partition(";")
        name = name.strip().lower()
        quality = 1.0
        for parameter in parameters.split(";"):
            key, _, value = parameter.partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name:
            qualities[name] = quality
    star = qualities.get("*", 0.0)
    return {encoding for encoding, _ in COMPRESSIONS
            if qualities.get(encoding, star) > 0}


class PageHandler(http.server.BaseHTTPRequestHandler):
    folder = "."
    server_version = "velmarin"
    sys_version = ""

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        try:
            self.send_page_file(body)
        except OSError:
            self.send_error(500)

    def send_page_file(self, body):
        path = self.page_file()
        if path is None:
            self.send_error(404)
            return
        encoding, sent = None, path
        for name, suffix in COMPRESSIONS:
            if name in accepted_encodings(self.headers.get("Accept-Encoding", "")) and \
                    os.path.isfile(path + suffix):
                encoding, sent = name, path + suffix
                break
        status = os.stat(sent)
        tag = f'"{status.st_mtime_ns:x}-{status.st_size:x}-{encoding or "identity"}"'
        fresh = tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        self.send_response(304 if fresh else 200)
        self.send_header("Content-Type",
                         TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(status.st_mtime, usegmt=True))
        # Kept, but asked after each time: a page just built shows at once.
        self.send_header("Cache-Control", "no-cache")
        if fresh:
            self.end_headers()
            return
        self.send_header("Content-Length", str(status.st_size))
        self.end_headers()
        if body:
            with open(sent, "rb") as data:
                self.wfile.write(data.read())

    def page_file(self):
        """The file of the page that the request names, or None."""
        try:
            name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="strict")
        except ValueError:
            return None
        if "\0" in name or not name.startswith("/"):
            return None
        if name.endswith("/"):
            name += "index.html"
        root = os.path.realpath(self.folder)
        path = os.path.realpath(os.path.join(root, name.lstrip("/")))
        if os.path.commonpath([root, path]) != root or not os.path.isfile(path):
            return None
        return path

    def send_error(self, code, message=None, explain=None):
        text = MESSAGES.get(code, MESSAGES[400 if code < 500 else 500])
        page = ('<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8">'
                '<meta name="viewport" content="width=device-width, initial-scale=1">'
                f'<title>Вельмарин</title></head><body><p>{text}</p></body></html>'
                ).encode("utf-8")
        self.close_connection = True
        try:
            self.send_response(code)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(page)))
            self.send_header("Connection", "close")
            self.end_headers()
            if self.command != "HEAD" and code >= 200 and code not in (204, 304):
                self.wfile.write(page)
        except OSError:
            pass

    def log_message(self, *args):
        pass


class PageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        """A request that failed is the browser's affair: it was answered
        where it could be, and nothing is printed."""


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    PageHandler.folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8033
    with PageServer(("127.0.0.1", port), PageHandler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
