"""A small Chrome DevTools Protocol driver: starts a headless Chromium and talks to it over one WebSocket.

Standard library only, so the browser test runs wherever Python 3 and Debian's chromium are.

    with Browser.start() as browser:
        page = browser.new_page()
        page.send("Page.navigate", {"url": "http://127.0.0.1:8080/"})
        print(page.evaluate("document.title"))
"""

import base64
import collections
import hashlib
import http.client
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time

_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

OP_CONTINUATION, OP_TEXT, OP_BINARY, OP_CLOSE, OP_PING, OP_PONG = 0x0, 0x1, 0x2, 0x8, 0x9, 0xA


class CdpError(Exception):
    """A failure talking to the browser: a closed connection, a timeout, or an error answer to a command."""


class WebSocket:
    """A minimal client WebSocket (RFC 6455): text and binary messages, fragments, ping/pong and close."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = bytearray()
        self.closed = False
        self.message_opcode = None
        self.parts = []

    @classmethod
    def connect(cls, host, port, path, timeout=10.0):
        """Opens ws://host:port/path and checks the server's handshake answer."""
        sock = socket.create_connection((host, port), timeout=timeout)
        try:
            key = base64.b64encode(os.urandom(16)).decode()
            request = (f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                       f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
            sock.sendall(request.encode())
            ws = cls(sock)
            head = ws._read_until(b"\r\n\r\n", time.monotonic() + timeout)
            lines = head.decode("latin-1").split("\r\n")
            status = lines[0].split(" ", 2)
            if len(status) < 2 or status[1] != "101":
                raise CdpError(f"ws://{host}:{port}{path}: handshake refused: {lines[0]}")
            headers = {}
            for line in lines[1:]:
                name, _, value = line.partition(":")
                headers[name.strip().lower()] = value.strip()
            expected = base64.b64encode(hashlib.sha1((key + _GUID).encode()).digest()).decode()
            if headers.get("sec-websocket-accept") != expected:
                raise CdpError(f"ws://{host}:{port}{path}: handshake answer has a wrong Sec-WebSocket-Accept")
            return ws
        except BaseException:
            sock.close()
            raise

    def _fill(self, deadline):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise TimeoutError("timed out waiting for the browser")
        self.sock.settimeout(remaining)
        try:
            chunk = self.sock.recv(1 << 20)
        except socket.timeout:
            raise TimeoutError("timed out waiting for the browser") from None
        if not chunk:
            self.closed = True
            raise CdpError("the browser closed the connection")
        self.buffer += chunk

    def _read_until(self, marker, deadline):
        while True:
            at = self.buffer.find(marker)
            if at >= 0:
                data = bytes(self.buffer[:at])
                del self.buffer[:at + len(marker)]
                return data
            self._fill(deadline)

    def send_frame(self, opcode, payload, fin=True):
        """Sends one frame, masked as every client frame must be."""
        header = bytearray([(0x80 if fin else 0) | opcode])
        length = len(payload)
        if length < 126:
            header.append(0x80 | length)
        elif length < 1 << 16:
            header.append(0x80 | 126)
            header += struct.pack("!H", length)
        else:
            header.append(0x80 | 127)
            header += struct.pack("!Q", length)
        mask = os.urandom(4)
        header += mask
        self.sock.sendall(bytes(header) + _masked(payload, mask))

    def send_text(self, text):
        """Sends one text message."""
        self.send_frame(OP_TEXT, text.encode())

    def _read_frame(self, deadline):
        # A frame leaves the buffer only once all of it is there, so a timeout part-way loses nothing.
        while True:
            frame = self._parse_frame()
            if frame:
                return frame
            self._fill(deadline)

    def _parse_frame(self):
        buffer = self.buffer
        if len(buffer) < 2:
            return None
        fin, opcode = bool(buffer[0] & 0x80), buffer[0] & 0x0F
        masked, length, at = bool(buffer[1] & 0x80), buffer[1] & 0x7F, 2
        if length == 126:
            if len(buffer) < 4:
                return None
            (length,) = struct.unpack_from("!H", buffer, 2)
            at = 4
        elif length == 127:
            if len(buffer) < 10:
                return None
            (length,) = struct.unpack_from("!Q", buffer, 2)
            at = 10
        mask = None
        if masked:
            if len(buffer) < at + 4:
                return None
            mask, at = bytes(buffer[at:at + 4]), at + 4
        if len(buffer) < at + length:
            return None
        payload = bytes(buffer[at:at + length])
        del buffer[:at + length]
        return fin, opcode, _masked(payload, mask) if mask else payload

    def receive(self, timeout=30.0):
        """The next whole message as (opcode, bytes); answers pings on the way. Raises CdpError once closed."""
        if self.closed:
            raise CdpError("the connection is closed")
        deadline = time.monotonic() + timeout
        while True:
            fin, opcode, payload = self._read_frame(deadline)
            if opcode == OP_PING:
                self.send_frame(OP_PONG, payload)
                continue
            if opcode == OP_PONG:
                continue
            if opcode == OP_CLOSE:
                if not self.closed:
                    try:
                        self.send_frame(OP_CLOSE, payload[:2])
                    except OSError:
                        pass
                self.closed = True
                code = struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else 1005
                raise CdpError(f"the browser closed the connection (code {code})")
            # The fragments of a message so far are kept on the object: a timeout between two of them is not
            # the end of the message.
            if opcode == OP_CONTINUATION:
                if self.message_opcode is None:
                    raise CdpError("a continuation frame without a message to continue")
            elif opcode in (OP_TEXT, OP_BINARY):
                if self.message_opcode is not None:
                    raise CdpError("a new message began inside a fragmented one")
                self.message_opcode = opcode
            else:
                raise CdpError(f"unknown WebSocket opcode {opcode}")
            self.parts.append(payload)
            if fin:
                message = (self.message_opcode, b"".join(self.parts))
                self.message_opcode, self.parts = None, []
                return message

    def close(self):
        """Sends a close frame (when still open) and closes the socket."""
        if not self.closed:
            self.closed = True
            try:
                self.send_frame(OP_CLOSE, struct.pack("!H", 1000))
            except OSError:
                pass
        self.sock.close()


def _masked(payload, mask):
    # XOR through one big integer: byte by byte in Python is far too slow for a screenshot-sized message.
    if not payload:
        return b""
    count = len(payload)
    key = (mask * (count // 4 + 1))[:count]
    return (int.from_bytes(payload, "little") ^ int.from_bytes(key, "little")).to_bytes(count, "little")


class Connection:
    """DevTools commands and events over one WebSocket; events that arrive while waiting are kept in order."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.events = collections.deque(maxlen=10000)
        self.listeners = {}

    def listen(self, method, handler):
        """Calls handler(params, session_id) for each event of method instead of keeping it."""
        self.listeners.setdefault(method, []).append(handler)

    def _receive(self, deadline):
        _, data = self.ws.receive(max(0.0, deadline - time.monotonic()) or 0.001)
        message = json.loads(data)
        if "id" not in message and "method" in message:
            handlers = self.listeners.get(message["method"])
            if handlers:
                for handler in handlers:
                    handler(message.get("params", {}), message.get("sessionId"))
                return None
            self.events.append(message)
            return None
        return message

    def send(self, method, params=None, session_id=None, timeout=30.0):
        """Sends a command and returns its result, keeping the events that arrive before the answer."""
        self.next_id += 1
        command_id = self.next_id
        message = {"id": command_id, "method": method, "params": params or {}}
        if session_id:
            message["sessionId"] = session_id
        self.ws.send_text(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            try:
                answer = self._receive(deadline)
            except TimeoutError:
                raise CdpError(f"{method}: no answer within {timeout:g} s") from None
            if answer is None or answer.get("id") != command_id:
                continue
            if "error" in answer:
                error = answer["error"]
                raise CdpError(f"{method}: {error.get('message', error)} {error.get('data', '')}".rstrip())
            return answer.get("result", {})

    def wait_event(self, method, predicate=None, session_id=None, timeout=30.0):
        """The params of the first event of method (for session_id, matching predicate), queued or still to come."""
        def matches(event):
            return (event.get("method") == method and (session_id is None or event.get("sessionId") == session_id)
                    and (predicate is None or predicate(event.get("params", {}))))

        for event in list(self.events):
            if matches(event):
                self.events.remove(event)
                return event.get("params", {})
        deadline = time.monotonic() + timeout
        while True:
            try:
                self._receive(deadline)
            except TimeoutError:
                raise CdpError(f"no {method} event within {timeout:g} s") from None
            if self.events and matches(self.events[-1]):
                return self.events.pop().get("params", {})

    def close(self):
        self.ws.close()


class Page:
    """One page target, attached through a flat session of the browser's connection."""

    def __init__(self, connection, target_id, session_id):
        self.connection = connection
        self.target_id = target_id
        self.session_id = session_id
        self.console = collections.deque(maxlen=200)
        connection.listen("Runtime.consoleAPICalled", self._on_console)
        connection.listen("Runtime.exceptionThrown", self._on_exception)
        connection.listen("Log.entryAdded", self._on_log)

    def _on_console(self, params, session_id):
        if session_id == self.session_id:
            values = [_describe(argument) for argument in params.get("args", [])]
            self.console.append(f"console.{params.get('type', 'log')}: {' '.join(values)}")

    def _on_exception(self, params, session_id):
        if session_id == self.session_id:
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append(f"exception: {text}")

    def _on_log(self, params, session_id):
        if session_id == self.session_id:
            entry = params.get("entry", {})
            self.console.append(f"{entry.get('source', 'log')}.{entry.get('level', '')}: {entry.get('text', '')} "
                                f"{entry.get('url', '')}".rstrip())

    def send(self, method, params=None, timeout=30.0):
        """A command to this page."""
        return self.connection.send(method, params, self.session_id, timeout)

    def wait_event(self, method, predicate=None, timeout=30.0):
        """An event of this page."""
        return self.connection.wait_event(method, predicate, self.session_id, timeout)

    def evaluate(self, expression, timeout=30.0):
        """The value of a JavaScript expression in the page (promises awaited); page exceptions raise CdpError."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text", "")
            raise CdpError(f"evaluating {expression!r}: {text}")
        return result.get("result", {}).get("value")

    def navigate(self, url, timeout=60.0):
        """Loads url and waits for its load event."""
        self.send("Page.enable")
        # A load event left over from an earlier page must not stand for this one.
        for event in [e for e in self.connection.events if e.get("method") == "Page.loadEventFired"
                      and e.get("sessionId") == self.session_id]:
            self.connection.events.remove(event)
        result = self.send("Page.navigate", {"url": url}, timeout)
        if result.get("errorText"):
            raise CdpError(f"loading {url}: {result['errorText']}")
        self.wait_event("Page.loadEventFired", timeout=timeout)

    def screenshot_png(self, timeout=60.0):
        """A PNG screenshot of the page as bytes."""
        result = self.send("Page.captureScreenshot", {"format": "png"}, timeout)
        return base64.b64decode(result["data"])


def _describe(remote_object):
    if "value" in remote_object:
        value = remote_object["value"]
        return value if isinstance(value, str) else json.dumps(value)
    return remote_object.get("description") or remote_object.get("unserializableValue") or remote_object.get(
        "type", "?")


def find_chromium():
    """The browser to run: VANTO_CHROMIUM when set, else chromium, chromium-browser or google-chrome on PATH."""
    chosen = os.environ.get("VANTO_CHROMIUM")
    if chosen:
        found = shutil.which(chosen)
        if not found:
            raise CdpError(f"VANTO_CHROMIUM={chosen}: no such program")
        return found
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    return None


class Browser:
    """A headless Chromium in a fresh profile folder; closing it ends the browser and removes the folder."""

    def __init__(self, process, profile, connection, port, log_path):
        self.process = process
        self.profile = profile
        self.connection = connection
        self.port = port
        self.log_path = log_path

    @classmethod
    def start(cls, executable=None, extra_args=(), timeout=30.0):
        """Starts the browser and connects to its DevTools endpoint."""
        executable = executable or find_chromium()
        if not executable:
            raise CdpError("no Chromium found: install Debian's chromium (scripts/install-web-deps) or set "
                           "VANTO_CHROMIUM to the browser to run")
        profile = tempfile.mkdtemp(prefix="vanto-chromium-")
        log_path = os.path.join(profile, "browser.log")
        args = [executable, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", f"--user-data-dir={profile}", "--disable-gpu-sandbox",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--no-default-browser-check"]
        # Chromium refuses to start its sandbox as root; anyone else keeps it.
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(extra_args)
        args.append("about:blank")
        process = None
        try:
            with open(log_path, "wb") as log:
                # A session of its own, so closing ends the renderer and GPU processes along with the browser.
                process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                           start_new_session=True)
            port, path = cls._wait_for_port(process, profile, log_path, timeout)
            connection = Connection(WebSocket.connect("127.0.0.1", port, path, timeout))
            return cls(process, profile, connection, port, log_path)
        except BaseException:
            _stop(process)
            shutil.rmtree(profile, ignore_errors=True)
            raise

    @staticmethod
    def _wait_for_port(process, profile, log_path, timeout):
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if process.poll() is not None:
                raise CdpError(f"the browser exited with status {process.returncode} before it was ready:\n"
                               f"{_tail(log_path)}")
            try:
                with open(port_file) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[0].strip().isdigit() and lines[1].strip():
                    return int(lines[0]), lines[1].strip()
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise CdpError(f"the browser wrote no DevToolsActivePort within {timeout:g} s:\n{_tail(log_path)}")

    def version(self):
        """The browser's /json/version answer (Browser, Protocol-Version, ...)."""
        http_connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            http_connection.request("GET", "/json/version")
            return json.loads(http_connection.getresponse().read())
        finally:
            http_connection.close()

    def new_page(self, url="about:blank"):
        """A new page target with Runtime and Log events on (console lines are kept in page.console)."""
        target_id = self.connection.send("Target.createTarget", {"url": url})["targetId"]
        session_id = self.connection.send("Target.attachToTarget", {"targetId": target_id, "flatten": True})[
            "sessionId"]
        page = Page(self.connection, target_id, session_id)
        page.send("Runtime.enable")
        page.send("Log.enable")
        return page

    def log_tail(self, lines=20):
        """The last lines the browser printed."""
        return _tail(self.log_path, lines)

    def close(self):
        """Ends the browser (and every process it started) and removes its profile folder."""
        try:
            try:
                self.connection.send("Browser.close", timeout=5)
            except (CdpError, OSError):
                pass
            self.connection.close()
        finally:
            _stop(self.process, grace=5)
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _stop(process, grace=0.0):
    if process is None:
        return
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        pass
    # The group holds only what this browser started; its renderer and GPU processes may outlive the main one.
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            process.poll()
            try:
                os.killpg(process.pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)
        else:
            continue
        break
    process.wait()


def _tail(path, lines=20):
    try:
        with open(path, "rb") as f:
            text = f.read()[-8192:].decode("utf-8", "replace")
    except OSError:
        return "(no browser output)"
    return "\n".join(text.splitlines()[-lines:])

