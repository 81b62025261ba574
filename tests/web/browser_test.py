#!/usr/bin/env python3
"""The web build in a real browser: headless Chromium at a phone's size, driven over its DevTools protocol.

    tests/web/browser_test.py [BUILD_DIR] [--screenshots DIR] [--out DIR] [--autoplay-timeout SECONDS]

Serves BUILD_DIR (default build-web) on 127.0.0.1, loads index.html at 390 x 844 CSS px and pixel ratio 3 with
touch input, checks the sound starts only with the first tap, taps the start button, drags a finger in a circle on
the joystick and checks the progress rises and a screenshot shows the level; then lets the bot (?autoplay=1) finish a
level with the page's vibration call stubbed, checks the level-complete pulse was asked for and the saved level
survives a reload; last, at a desktop's size without touch, clicks the start button and drags with the mouse. Prints the
frames per second the page reported and a one-line summary; exits 1 with the reason on any
failure. Screenshots go to BUILD_DIR/test-web/ (or --out); --screenshots DIR also writes the phone-size pictures of
the start screen and of a level in play there, for the documentation.
"""

import argparse
import json
import math
import os
import signal
import statistics
import struct
import sys
import time
import types
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import cdp  # noqa: E402

WIDTH, HEIGHT, RATIO = 390, 844, 3


class Failure(Exception):
    """A check that did not hold; the message says which and what was seen."""


def load_server():
    """scripts/serve-web as a module (it has no .py name, being a command)."""
    path = os.path.join(REPO, "scripts", "serve-web")
    module = types.ModuleType("serve_web")
    module.__file__ = path
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


# --- PNG ------------------------------------------------------------------------------------------------------------

def decode_png(data):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG, rows being one bytes object per line."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    at, idat, header = 8, [], None
    while at + 8 <= len(data):
        length, kind = struct.unpack("!I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack("!IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise Failure("the screenshot PNG has no IHDR")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise Failure(f"the screenshot PNG is of a kind this check does not read (depth {depth}, colour type "
                      f"{colour}, interlace {interlace})")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != (stride + 1) * height:
        raise Failure(f"the screenshot PNG holds {len(raw)} bytes of pixels, not {(stride + 1) * height}")
    rows, previous = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = _unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, channels)
        rows.append(row)
        previous = row
    return width, height, channels, rows


def _add_bytes(a, b, count):
    # Byte-wise addition modulo 256 of two whole rows at once, without carries crossing bytes.
    x, y = int.from_bytes(a, "little"), int.from_bytes(b, "little")
    low = int.from_bytes(b"\x7f" * count, "little")
    high = int.from_bytes(b"\x80" * count, "little")
    return (((x & low) + (y & low)) ^ ((x ^ y) & high)).to_bytes(count, "little")


def _unfilter(kind, line, previous, bpp):
    if kind == 0:
        return bytes(line)
    if kind == 2:
        return _add_bytes(line, previous, len(line))
    out = bytearray(line)
    count = len(out)
    if kind == 1:
        for i in range(bpp, count):
            out[i] = (out[i] + out[i - bpp]) & 0xFF
    elif kind == 3:
        for i in range(count):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(count):
            if i >= bpp:
                a, c = out[i - bpp], previous[i - bpp]
            else:
                a = c = 0
            b = previous[i]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            out[i] = (out[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
    else:
        raise Failure(f"the screenshot PNG uses an unknown row filter {kind}")
    return bytes(out)


def picture_facts(png):
    """(width, height, distinct colours, share of pixels unlike the top-left corner) of a PNG, on a sample grid."""
    width, height, channels, rows = decode_png(png)
    corner = rows[0][0:3]
    colours, unlike, seen = set(), 0, 0
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width * channels, 4 * channels):
            pixel = row[x:x + 3]
            colours.add(pixel)
            seen += 1
            if abs(pixel[0] - corner[0]) + abs(pixel[1] - corner[1]) + abs(pixel[2] - corner[2]) > 24:
                unlike += 1
    return width, height, len(colours), unlike / max(1, seen)


def check_picture(png, what):
    width, height, colours, unlike = picture_facts(png)
    expected = (WIDTH * RATIO, HEIGHT * RATIO)
    if (width, height) != expected:
        raise Failure(f"{what} is {width} x {height}, not {expected[0]} x {expected[1]}")
    if colours < 64 or unlike < 0.1:
        raise Failure(f"{what} looks blank: {colours} distinct colours, {unlike:.0%} of it unlike the corner")
    return colours, unlike


# --- The page -------------------------------------------------------------------------------------------------------

class Game:
    """The page under test, read through window.vantoStatus."""

    def __init__(self, page):
        self.page = page
        self.fps = []

    def status(self):
        value = self.page.evaluate(
            "window.vantoError ? {error: String(window.vantoError)} : (window.vantoStatus || null)")
        if value and "error" in value:
            raise Failure(f"the game failed to start: {value['error']}")
        if value and value.get("frame", 0) > 0 and isinstance(value.get("fps"), (int, float)) and value["fps"] > 0:
            self.fps.append(float(value["fps"]))
        return value

    def wait_for(self, what, predicate, timeout, progress=None, every=10.0):
        """The first status that satisfies predicate; fails naming what it waited for."""
        deadline = time.monotonic() + timeout
        started = time.monotonic()
        next_report = started + every
        while True:
            status = self.status()
            if status and predicate(status):
                return status
            now = time.monotonic()
            if now >= deadline:
                raise Failure(f"waited {timeout:g} s for {what}; last status: {json.dumps(status)}")
            if progress and now >= next_report:
                progress(status, now - started)
                next_report = now + every
            time.sleep(0.1)

    def wait_frames(self, count, timeout=10.0):
        first = (self.status() or {}).get("frame", 0)
        return self.wait_for(f"{count} more frames", lambda s: s.get("frame", 0) >= first + count, timeout)

    def point(self, fraction):
        """CSS pixels of a point given as fractions of the canvas from its top-left corner."""
        rect = self.page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                                  " return [r.left, r.top, r.width, r.height]; })()")
        if not rect or rect[2] <= 0 or rect[3] <= 0:
            raise Failure(f"the canvas has no size on the page ({rect})")
        return rect[0] + fraction[0] * rect[2], rect[1] + fraction[1] * rect[3]

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        # Down and up in separate frames, as a finger does: the game reads its input once a frame.
        self.wait_frames(2)
        self.touch("touchEnd")

    def load(self, url, timeout):
        self.page.navigate(url, timeout)
        return self.wait_for(f"the first frame of {url} (vantoStatus.frame > 0)",
                             lambda s: s.get("frame", 0) > 0, timeout)


def shown_path(path):
    relative = os.path.relpath(path)
    return path if relative.startswith("..") else relative


def median_fps(samples):
    return statistics.median(samples) if samples else 0.0


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def play(game, base, args, out):
    """Start screen, tap, drag; returns facts for the summary."""
    game.load(base + "index.html", args.load_timeout)
    status = game.wait_for("a visible start button (vantoStatus.startButton)",
                           lambda s: s.get("startButton") and not s.get("playing"), 60)
    # A little longer so the start screen has finished fading in when the picture is taken.
    settle = time.monotonic() + 1.5
    game.wait_frames(10, 30)
    time.sleep(max(0.0, settle - time.monotonic()))
    start_png = game.page.screenshot_png()
    write(os.path.join(out, "start.png"), start_png)
    check_picture(start_png, "the start screen's screenshot")
    if args.screenshots:
        write(os.path.join(args.screenshots, "web-start.png"), start_png)

    # Browsers let a page sound only after a gesture: nothing may have started before the first tap.
    if status.get("audioStarted"):
        raise Failure(f"the sound started before any tap; status: {json.dumps(status)}")

    # A tap that lands during a fade may be ignored as it would be for a person; a few tries, each reported.
    for attempt in range(1, 4):
        status = game.status()
        if status.get("playing"):
            break
        if not status.get("startButton"):
            raise Failure(f"the start button went away without the level starting; status: {json.dumps(status)}")
        x, y = game.point(status["startButton"])
        print(f"  tapping the start button at {x:.0f}, {y:.0f} CSS px" + (f" (try {attempt})" if attempt > 1 else ""))
        game.tap(x, y)
        try:
            status = game.wait_for("the level to start after the tap (vantoStatus.playing)",
                                   lambda s: s.get("playing"), 15)
            break
        except Failure:
            if attempt == 3:
                raise

    status = game.wait_for("the sound to start after the first tap (vantoStatus.audioStarted)",
                           lambda s: s.get("audioStarted"), 10)
    context = game.page.evaluate("(typeof Module !== 'undefined' && Module.SDL2 && Module.SDL2.audioContext) ? "
                                 "Module.SDL2.audioContext.state : null")
    print(f"  sound started after the tap (audio context: {context})")
    if context not in (None, "running"):
        raise Failure(f"the page's audio context is {context} after the first tap")

    # A finger held down at 50 % / 60 % of the canvas and moved round a circle of 70 CSS px steers the player
    # all the way round, so progress rises whichever way the level starts out facing.
    cx, cy = game.point((0.5, 0.6))
    radius, period = 70.0, 2.5
    game.touch("touchStart", cx, cy)
    game.wait_frames(2)
    started = time.monotonic()
    least = args.drag_seconds
    most = max(least, 40.0 if args.screenshots else 30.0)
    wanted = 25 if args.screenshots else 1
    percent, next_poll = 0, started
    while True:
        now = time.monotonic()
        elapsed = now - started
        angle = 2 * math.pi * elapsed / period
        game.touch("touchMove", cx + radius * math.sin(angle), cy - radius * math.cos(angle))
        if now >= next_poll:
            status = game.status()
            percent = status.get("percent", 0)
            next_poll = now + 0.25
            if not status.get("playing") and not status.get("nextButton"):
                raise Failure(f"the level stopped playing during the drag; status: {json.dumps(status)}")
            if elapsed >= least and percent >= wanted:
                break
            if elapsed >= most:
                break
        time.sleep(1 / 30)
    level_png = game.page.screenshot_png()
    game.touch("touchEnd")
    drag_seconds = time.monotonic() - started
    print(f"  dragged for {drag_seconds:.1f} s: {status.get('levelName')} at {percent} %")
    if percent <= 0:
        raise Failure(f"progress stayed at 0 % after {drag_seconds:.0f} s of dragging the joystick; "
                      f"status: {json.dumps(status)}")
    write(os.path.join(out, "level.png"), level_png)
    colours, unlike = check_picture(level_png, "the level's screenshot")
    if args.screenshots:
        write(os.path.join(args.screenshots, "web-level.png"), level_png)
    return {"percent": percent, "levelName": status.get("levelName"), "colours": colours, "unlike": unlike}


def reload_keeps_level(game, base, args):
    """The bot finishes a level; the saved level must be the same after a reload."""
    status = game.load(base + "index.html?autoplay=1", args.load_timeout)
    # The page's vibration call, stubbed: it records what the game asked for.
    game.page.evaluate("Object.defineProperty(navigator, 'vibrate', {configurable: true, value: function (ms) {"
                       "(window.vantoVibrations = window.vantoVibrations || []).push(ms); return true; }}), true")
    before = status.get("level")
    print(f"  autoplay from saved level {before} ({status.get('levelName')})")

    def report(s, elapsed):
        fps = s.get("fps", 0) if s else 0
        print(f"  autoplay: {elapsed:4.0f} s  {s.get('levelName') if s else '?'}  {s.get('percent', 0) if s else 0:3d} %"
              f"  finished {s.get('finished', 0) if s else 0}  {fps:.1f} fps", flush=True)

    status = game.wait_for(f"the bot to finish a level (vantoStatus.finished >= 1) and the saved level to move "
                           f"on from {before}",
                           lambda s: s.get("finished", 0) >= 1 and s.get("level") != before,
                           args.autoplay_timeout, report)
    saved, saved_name = status.get("level"), status.get("levelName")
    print(f"  the bot finished {saved_name}: the saved level went from {before} to {saved}")
    pulses = game.page.evaluate("window.vantoVibrations || []")
    strong = [ms for ms in pulses if ms >= 50]
    print(f"  vibration asked for {len(pulses)} times, {len(strong)} of them the level-complete pulse")
    if not strong:
        raise Failure(f"no level-complete vibration was asked for (the stub saw {pulses})")
    # The save goes to IndexedDB asynchronously; a moment for it, as a person's reload would take.
    time.sleep(1.0)
    status = game.load(base + "index.html", args.load_timeout)
    status = game.wait_for("the start screen after the reload (vantoStatus.startButton)",
                           lambda s: s.get("startButton") is not None or s.get("playing"), 60)
    if status.get("level") != saved:
        raise Failure(f"the saved level did not survive the reload: {saved} ({saved_name}) before it, "
                      f"{status.get('level')} ({status.get('levelName')}) after it")
    print(f"  after the reload: level {status.get('level')} ({status.get('levelName')})")
    return {"before": before, "saved": saved}


def mouse_plays(browser, base, args):
    """A desktop browser: no touch screen, the mouse is the finger. A click starts the level and a drag with the
    button held steers it."""
    page = browser.new_page()
    page.send("Emulation.setDeviceMetricsOverride",
              {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    game = Game(page)
    game.load(base + "index.html", args.load_timeout)
    status = game.wait_for("a visible start button with the mouse (vantoStatus.startButton)",
                           lambda s: s.get("startButton") and not s.get("playing"), 60)
    before = status.get("percent", 0)

    def mouse(kind, x, y, buttons):
        page.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                               "buttons": buttons, "clickCount": 1})

    for attempt in range(1, 4):
        x, y = game.point(game.status()["startButton"])
        mouse("mouseMoved", x, y, 0)
        mouse("mousePressed", x, y, 1)
        game.wait_frames(2)
        mouse("mouseReleased", x, y, 0)
        try:
            game.wait_for("the level to start after a click (vantoStatus.playing)", lambda s: s.get("playing"), 15)
            break
        except Failure:
            if attempt == 3:
                raise
    cx, cy = game.point((0.5, 0.6))
    mouse("mousePressed", cx, cy, 1)
    started, percent = time.monotonic(), before
    while time.monotonic() - started < 30.0 and percent <= before:
        angle = 2 * math.pi * (time.monotonic() - started) / 2.5
        mouse("mouseMoved", cx + 70 * math.sin(angle), cy - 70 * math.cos(angle), 1)
        percent = game.status().get("percent", 0)
        time.sleep(1 / 30)
    mouse("mouseReleased", cx, cy, 0)
    if percent <= before:
        raise Failure(f"dragging with the mouse for 30 s left the progress at {percent} %")
    print(f"  with the mouse: clicked the start button and dragged {status.get('levelName')} to {percent} %")
    return percent


def run(args):
    build = os.path.abspath(args.build_dir)
    if not os.path.isfile(os.path.join(build, "index.html")):
        raise Failure(f"{args.build_dir}/index.html not found: build the web version first (make web)")
    out = os.path.abspath(args.out or os.path.join(build, "test-web"))
    server = load_server().serve(build)
    base = f"http://127.0.0.1:{server.port}/"
    print(f"browser test: serving {args.build_dir} at {base}")
    game = None
    try:
        with cdp.Browser.start() as browser:
            print(f"browser test: {browser.version().get('Browser', 'Chromium')} headless, SwiftShader WebGL, "
                  f"{WIDTH} x {HEIGHT} at pixel ratio {RATIO}")
            page = browser.new_page()
            page.send("Emulation.setDeviceMetricsOverride",
                      {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": RATIO, "mobile": True})
            page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            game = Game(page)
            try:
                played = play(game, base, args, out)
                kept = None if args.skip_reload else reload_keeps_level(game, base, args)
                # The phone's page goes first, so the two games do not share the machine.
                browser.connection.send("Target.closeTarget", {"targetId": page.target_id})
                mouse_percent = mouse_plays(browser, base, args)
            except (Failure, cdp.CdpError):
                lines = list(page.console)[-20:]
                if lines:
                    print("browser test: the page's last console lines:", file=sys.stderr)
                    for line in lines:
                        print(f"  {line}", file=sys.stderr)
                raise
    finally:
        server.shutdown()
        server.server_close()
    fps = median_fps(game.fps)
    print(f"browser test: frames per second in headless Chromium (software WebGL): median {fps:.1f} over "
          f"{len(game.fps)} samples (min {min(game.fps, default=0):.1f}, max {max(game.fps, default=0):.1f})")
    reload_text = "reload not checked" if kept is None else \
        f"saved level {kept['before']} -> {kept['saved']} kept across a reload"
    print(f"browser test: passed: start tapped, {played['levelName']} dragged to {played['percent']} %, "
          f"screenshot {WIDTH * RATIO}x{HEIGHT * RATIO} with {played['colours']} colours, {reload_text}, "
          f"mouse drag to {mouse_percent} %, "
          f"{fps:.1f} fps; screenshots in {shown_path(out)}")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="browser_test.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir", nargs="?", default="build-web", help="the web build's folder")
    parser.add_argument("--out", help="where the test's screenshots go (default BUILD_DIR/test-web)")
    parser.add_argument("--screenshots", metavar="DIR", help="also write the phone-size pictures for docs here")
    parser.add_argument("--load-timeout", type=float, default=90.0, help="seconds for a page's first frame")
    parser.add_argument("--drag-seconds", type=float, default=5.0, help="the shortest drag on the joystick")
    parser.add_argument("--autoplay-timeout", type=float, default=300.0,
                        help="seconds for the bot to finish a level (software GL is slow)")
    parser.add_argument("--skip-reload", action="store_true", help="leave out the autoplay and reload check")
    args = parser.parse_args(argv)
    # Stopped from outside (a make or CI time limit), the browser and its profile folder still go away.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda number, frame: sys.exit(128 + number))
    try:
        run(args)
    except (Failure, cdp.CdpError, OSError) as error:
        print(f"browser test: FAILED: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("browser test: interrupted", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
