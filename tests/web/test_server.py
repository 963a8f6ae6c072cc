# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""scripts/serve-web.py, the server that plays the page on this machine:
each file as it was compressed beforehand where the browser takes that,
a copy asked for by name as itself, nothing sent again that the browser
has, no folder listed, and a short page in Russian for anything else,
whatever is asked; never a traceback.

    python3 tests/web/test_server.py"""
import http.client
import os
import socket
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Server  # noqa: E402
from page import run_tests  # noqa: E402

FILES = {"index.html": b"<!DOCTYPE html><p>page", "index.html.br": b"brotli",
         "index.html.gz": b"gzip", "velmarin.wasm": b"\0asm", "licenses/velmarin.txt": b"MIT"}


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        for name, data in FILES.items():
            path = os.path.join(cls.folder.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(data)
        cls.errors = tempfile.TemporaryFile("w+")
        cls.server = Server(cls.folder.name, stderr=cls.errors)
        cls.port = int(cls.server.url.rstrip("/").rpartition(":")[2])

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        cls.errors.seek(0)
        said = cls.errors.read()
        cls.errors.close()
        cls.folder.cleanup()
        assert not said, f"the server printed {said!r}"

    def get(self, path, method="GET", **headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.putrequest(method, path, skip_accept_encoding=True)
            for name, value in headers.items():
                connection.putheader(name.replace("_", "-"), value)
            connection.endheaders()
            answer = connection.getresponse()
            return answer.status, dict(answer.getheaders()), answer.read()
        finally:
            connection.close()

    def test_each_file_as_the_browser_takes_it(self):
        cases = [  # Accept-Encoding, what is sent, its Content-Encoding
            ("br, gzip", b"brotli", "br"),
            ("gzip, deflate, br;q=0", b"gzip", "gzip"),
            ("br;q=0, gzip;q=0", FILES["index.html"], None),
            ("*", b"brotli", "br"),
            ("", FILES["index.html"], None),
        ]
        for accepted, body, encoding in cases:
            with self.subTest(accepted=accepted):
                status, headers, sent = self.get("/", Accept_Encoding=accepted)
                self.assertEqual((status, sent), (200, body))
                self.assertEqual(headers.get("Content-Encoding"), encoding)
                self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8")
                self.assertIn("Accept-Encoding", headers["Vary"])
        # A copy asked for by name is sent as itself.
        status, headers, sent = self.get("/index.html.br", Accept_Encoding="br")
        self.assertEqual((status, sent), (200, b"brotli"))
        self.assertNotIn("Content-Encoding", headers)
        status, headers, _ = self.get("/velmarin.wasm")
        self.assertEqual(headers["Content-Type"], "application/wasm")

    def test_nothing_unchanged_is_sent_again(self):
        _, first, _ = self.get("/", Accept_Encoding="br")
        status, headers, sent = self.get("/", Accept_Encoding="br", If_None_Match=first["ETag"])
        self.assertEqual((status, sent), (304, b""))
        # Another encoding is another copy, with a tag of its own.
        status, _, _ = self.get("/", Accept_Encoding="gzip", If_None_Match=first["ETag"])
        self.assertEqual(status, 200)

    def test_anything_else_is_a_short_russian_page(self):
        for path in ("/nothing", "/licenses/", "/licenses", "/%00", "/%ff", "/../../etc/passwd",
                     "/%2e%2e/%2e%2e/etc/passwd", "//etc/passwd", "/index.html%00.txt",
                     "/" + "a" * 5000):
            with self.subTest(path=path[:40]):
                status, headers, sent = self.get(path)
                self.assertEqual(status, 404)
                page = sent.decode("utf-8")
                self.assertIn('lang="ru"', page)
                self.assertIn("Такой страницы здесь нет", page)
                self.assertNotIn("Directory listing", page)
        status, _, sent = self.get("/", method="POST")
        self.assertEqual(status, 501)
        self.assertIn("можно только смотреть", sent.decode("utf-8"))

    def test_a_broken_request_is_answered(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as raw:
            raw.sendall(b"\xff\xfe nonsense\r\n\r\n")
            answer = raw.recv(4096)
        self.assertIn("Неверный запрос", answer.decode("utf-8", "replace"))


if __name__ == "__main__":
    run_tests()
