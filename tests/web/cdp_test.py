#!/usr/bin/env python3
"""Checks of the DevTools driver: its WebSocket client against a scripted server on loopback, and, where Chromium
is installed, the browser test against the stand-in page in stub/.

    python3 tests/web/cdp_test.py
"""

import base64
import contextlib
import hashlib
import io
import json
import os
import queue
import socket
import struct
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import browser_test  # noqa: E402
import cdp  # noqa: E402


class ScriptedServer:
    """One WebSocket connection on 127.0.0.1 whose server side runs script(peer) in a thread."""

    def __init__(self, script, accept=None):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.script, self.accept = script, accept
        self.errors = queue.Queue()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        try:
            conn, _ = self.listener.accept()
            with conn:
                conn.settimeout(10)
                peer = Peer(conn)
                head = peer.read_until(b"\r\n\r\n").decode()
                key = [line.split(":", 1)[1].strip() for line in head.split("\r\n")
                       if line.lower().startswith("sec-websocket-key:")][0]
                accept = self.accept or base64.b64encode(
                    hashlib.sha1((key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
                conn.sendall(f"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             f"Sec-WebSocket-Accept: {accept}\r\n\r\n".encode())
                self.script(peer)
        except Exception as error:  # reported to the test through errors
            self.errors.put(error)
        finally:
            self.listener.close()

    def finish(self):
        self.thread.join(10)
        if not self.errors.empty():
            raise self.errors.get()


class Peer:
    """The server's end: unmasked frames out, masked client frames in."""

    def __init__(self, conn):
        self.conn, self.buffer = conn, b""

    def read_until(self, marker):
        while marker not in self.buffer:
            self.buffer += self.conn.recv(65536)
        head, self.buffer = self.buffer.split(marker, 1)
        return head

    def read(self, count):
        while len(self.buffer) < count:
            chunk = self.conn.recv(65536)
            if not chunk:
                raise EOFError("client went away")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def send(self, opcode, payload, fin=True):
        self.conn.sendall(self.frame(opcode, payload, fin))

    @staticmethod
    def frame(opcode, payload, fin=True):
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", (0x80 if fin else 0) | opcode, length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", (0x80 if fin else 0) | opcode, 126, length)
        else:
            header = struct.pack("!BBQ", (0x80 if fin else 0) | opcode, 127, length)
        return header + payload

    def receive(self):
        """(fin, opcode, payload) of one client frame; fails if it is not masked."""
        first, second = self.read(2)
        if not second & 0x80:
            raise AssertionError("a client frame was sent unmasked")
        length = second & 0x7F
        if length == 126:
            (length,) = struct.unpack("!H", self.read(2))
        elif length == 127:
            (length,) = struct.unpack("!Q", self.read(8))
        mask = self.read(4)
        payload = cdp._masked(self.read(length), mask)
        return bool(first & 0x80), first & 0x0F, payload


@contextlib.contextmanager
def connected(script, accept=None):
    server = ScriptedServer(script, accept)
    ws = cdp.WebSocket.connect("127.0.0.1", server.port, "/devtools/browser/x", timeout=10)
    try:
        yield ws
    finally:
        ws.close()
        server.finish()


class WebSocketTest(unittest.TestCase):
    def test_every_length_form_round_trips_masked(self):
        # 7-bit, 16-bit and 64-bit lengths; the server echoes what it unmasked.
        sizes = [0, 5, 125, 126, 300, 65535, 65536, 3_000_000]

        def echo(peer):
            for _ in sizes:
                fin, opcode, payload = peer.receive()
                peer.send(opcode, payload)

        with connected(echo) as ws:
            for size in sizes:
                text = ("vanto" * (size // 5 + 1))[:size]
                ws.send_text(text)
                opcode, data = ws.receive(10)
                self.assertEqual((opcode, data.decode()), (cdp.OP_TEXT, text), f"{size} bytes")

    def test_fragments_join_and_a_ping_between_them_is_answered(self):
        pongs = queue.Queue()

        def fragmented(peer):
            peer.send(cdp.OP_TEXT, b"hel", fin=False)
            peer.send(cdp.OP_PING, b"are you there")
            peer.send(cdp.OP_CONTINUATION, b"lo", fin=False)
            peer.send(cdp.OP_CONTINUATION, b" world")
            pongs.put(peer.receive())

        with connected(fragmented) as ws:
            self.assertEqual(ws.receive(10), (cdp.OP_TEXT, b"hello world"))
        self.assertEqual(pongs.get(timeout=10), (True, cdp.OP_PONG, b"are you there"))

    def test_a_timeout_part_way_through_a_message_loses_nothing(self):
        go_on = threading.Event()

        def stalling(peer):
            rest = peer.frame(cdp.OP_CONTINUATION, b"x" * 1000)
            peer.send(cdp.OP_TEXT, b"split ", fin=False)
            peer.conn.sendall(rest[:500])
            go_on.wait(10)
            peer.conn.sendall(rest[500:])
            peer.read(1)

        with connected(stalling) as ws:
            with self.assertRaises(TimeoutError):
                ws.receive(0.3)
            go_on.set()
            self.assertEqual(ws.receive(10), (cdp.OP_TEXT, b"split " + b"x" * 1000))

    def test_a_close_from_the_browser_is_answered_and_reported(self):
        answers = queue.Queue()

        def closing(peer):
            peer.send(cdp.OP_CLOSE, struct.pack("!H", 1001))
            answers.put(peer.receive())

        with connected(closing) as ws:
            with self.assertRaisesRegex(cdp.CdpError, "1001"):
                ws.receive(10)
            with self.assertRaises(cdp.CdpError):
                ws.receive(10)
        self.assertEqual(answers.get(timeout=10)[1], cdp.OP_CLOSE)

    def test_a_wrong_handshake_answer_is_refused(self):
        server = ScriptedServer(lambda peer: None, accept="bm90IHRoZSByaWdodCBrZXk=")
        with self.assertRaisesRegex(cdp.CdpError, "Sec-WebSocket-Accept"):
            cdp.WebSocket.connect("127.0.0.1", server.port, "/", timeout=10)
        server.finish()

    def test_a_silent_server_times_out(self):
        with connected(lambda peer: peer.read(1)) as ws:
            with self.assertRaises(TimeoutError):
                ws.receive(0.2)


class ConnectionTest(unittest.TestCase):
    def test_events_before_the_answer_are_kept_and_errors_raise(self):
        def browser(peer):
            command = json.loads(peer.receive()[2])
            peer.send(cdp.OP_TEXT, json.dumps({"method": "Page.loadEventFired", "params": {"timestamp": 1}}).encode())
            peer.send(cdp.OP_TEXT, json.dumps({"id": command["id"] + 100, "result": {}}).encode())
            peer.send(cdp.OP_TEXT, json.dumps({"id": command["id"], "result": {"value": 42}}).encode())
            command = json.loads(peer.receive()[2])
            peer.send(cdp.OP_TEXT, json.dumps({"id": command["id"], "error": {"message": "No such method"}}).encode())
            peer.receive()

        with connected(browser) as ws:
            connection = cdp.Connection(ws)
            self.assertEqual(connection.send("Runtime.evaluate", {"expression": "42"}), {"value": 42})
            self.assertEqual(connection.wait_event("Page.loadEventFired", timeout=1), {"timestamp": 1})
            with self.assertRaisesRegex(cdp.CdpError, "Nope.method: No such method"):
                connection.send("Nope.method")


@unittest.skipUnless(cdp.find_chromium(), "no Chromium on this machine")
class BrowserTest(unittest.TestCase):
    def test_the_browser_and_its_profile_go_away_when_the_caller_fails(self):
        with self.assertRaises(RuntimeError):
            with cdp.Browser.start() as browser:
                profile, pid = browser.profile, browser.process.pid
                self.assertEqual(browser.new_page().evaluate("6 * 7"), 42)
                raise RuntimeError("the caller's own failure")
        self.assertFalse(os.path.exists(profile))
        with self.assertRaises(ProcessLookupError):
            os.killpg(pid, 0)

    def test_the_browser_test_passes_on_the_stand_in_page(self):
        with tempfile.TemporaryDirectory() as out:
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(printed):
                code = browser_test.main([os.path.join(HERE, "stub"), "--out", out, "--drag-seconds", "2"])
            self.assertEqual(code, 0, printed.getvalue())
            self.assertIn("kept across a reload", printed.getvalue())
            self.assertTrue(os.path.isfile(os.path.join(out, "level.png")))

    def test_a_game_that_fails_to_start_fails_the_test_with_its_message(self):
        with tempfile.TemporaryDirectory() as build:
            with open(os.path.join(build, "index.html"), "w") as f:
                f.write("<canvas id=canvas></canvas><script>console.error('vanto: no WebGL 2');"
                        "window.vantoError = 'WebGL 2 is not available';</script>")
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(printed):
                code = browser_test.main([build, "--load-timeout", "20"])
            self.assertEqual(code, 1)
            self.assertIn("the game failed to start: WebGL 2 is not available", printed.getvalue())
            self.assertIn("vanto: no WebGL 2", printed.getvalue())


if __name__ == "__main__":
    unittest.main(verbosity=2)
