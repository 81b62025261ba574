#!/usr/bin/env python3
"""Checks of scripts/serve-web: what a browser needs from it to start the web build, and what it must not serve.

    python3 tests/web/serve_web_test.py
"""

import contextlib
import http.client
import io
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import browser_test  # noqa: E402

serve_web = browser_test.load_server()


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        cls.build = os.path.join(cls.root.name, "build-web")
        os.mkdir(cls.build)
        for name, data in [("index.html", b"<canvas id=canvas></canvas>"), ("vanto.js", b"var Module;"),
                           ("vanto.wasm", b"\0asm\1\0\0\0"), ("vanto.data", bytes(range(256)))]:
            with open(os.path.join(cls.build, name), "wb") as f:
                f.write(data)
        # Beside the served folder, so a path that climbs out of it would reach this.
        with open(os.path.join(cls.root.name, "secret.txt"), "w") as f:
            f.write("not for the browser")
        cls.server = serve_web.serve(cls.build)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.root.cleanup()

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request("GET", path)
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def test_each_file_of_the_build_has_the_type_a_browser_needs_and_no_caching(self):
        for path, content_type in [("/index.html", "text/html; charset=utf-8"), ("/vanto.js", "text/javascript"),
                                   ("/vanto.wasm", "application/wasm"),
                                   ("/vanto.data", "application/octet-stream")]:
            with self.subTest(path):
                status, headers, body = self.get(path)
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("Content-type"), content_type)
                self.assertEqual(headers.get("Cache-Control"), "no-cache")
                with open(os.path.join(self.build, path[1:]), "rb") as f:
                    self.assertEqual(body, f.read())

    def test_paths_that_climb_out_of_the_folder_stay_inside_it(self):
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/vanto.js/../../secret.txt"]:
            with self.subTest(path):
                status, _, body = self.get(path)
                self.assertNotIn(b"not for the browser", body)
                self.assertEqual(status, 404)

    def test_it_listens_on_loopback_unless_told_otherwise(self):
        self.assertEqual(self.server.server_address[0], "127.0.0.1")
        server = serve_web.Server(self.build, port=0, quiet=True)
        try:
            self.assertEqual(server.server_address[0], "127.0.0.1")
            self.assertNotEqual(server.port, 0)
        finally:
            server.server_close()

    def test_a_missing_folder_or_a_bad_port_is_a_clear_error(self):
        for argv, message in [([os.path.join(self.root.name, "nothing-here")], "no such folder"),
                              ([self.build, "70000"], "not between 0 and 65535")]:
            with self.subTest(argv[-1]):
                printed = io.StringIO()
                with contextlib.redirect_stderr(printed), contextlib.redirect_stdout(printed):
                    try:
                        code = serve_web.main(argv)
                    except SystemExit as exit:
                        code = exit.code
                self.assertNotEqual(code, 0)
                self.assertIn(message, printed.getvalue())


if __name__ == "__main__":
    unittest.main(verbosity=2)
