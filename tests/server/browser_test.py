#!/usr/bin/env python3
"""The game in a web page, in a real browser: Debian's Chromium, headless,
driven through its DevTools pipe. A game server on loopback serves a small
game of two player houses; the page at scale 1 is held pixel for pixel to the
window's reference picture, a turn is typed and clicked, the tab is closed and
the turn resumed, a second tab of the house is refused, and the other
house's link never shows this house's map.

Usage: browser_test.py SENESCHAL_BIN KNOWN_PAGE_PNG
"""
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SENESCHAL, KNOWN_PAGE = sys.argv[1], sys.argv[2]
WAIT = 60  # seconds any one condition may take on a loaded machine


def wait_for(what, test):
    end = time.time() + WAIT
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


# ---- PNG pictures, as 0xRRGGBB pixels

def read_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
            size = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks += body
    raw = zlib.decompress(chunks)
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - size] if i >= size else 0
            up = previous[i]
            upleft = previous[i - size] if i >= size else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else upleft
                row[i] = (row[i] + pred) & 255
        rows.append([(row[x * size] << 16) | (row[x * size + 1] << 8) | row[x * size + 2]
                     for x in range(width)])
        previous = row
    return width, height, rows


# ---- the browser

class Browser:
    def __init__(self, directory):
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        # Its descriptors 3 and 4 are the pipe: moved out of their way first.
        to_r, from_w = os.dup2(to_r, 40), os.dup2(from_w, 41)

        def pipes():
            os.dup2(40, 3)
            os.dup2(41, 4)

        chromium = shutil.which("chromium")
        if chromium is None:
            raise AssertionError("no chromium: scripts/deps.sh test installs it")
        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--no-first-run", "--disable-extensions", "--force-device-scale-factor=1",
             f"--user-data-dir={directory}", "--window-size=800,600", "about:blank"],
            preexec_fn=pipes, close_fds=False, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_r)
        os.close(from_w)
        self.out, self.input = to_w, from_r
        self.count, self.pending = 0, b""

    def call(self, method, params=None, session=None):
        self.count += 1
        message = {"id": self.count, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.pending:
                chunk = os.read(self.input, 1 << 20)
                if not chunk:
                    raise AssertionError("the browser has gone")
                self.pending += chunk
            text, self.pending = self.pending.split(b"\0", 1)
            reply = json.loads(text)
            if reply.get("id") == self.count:
                if "error" in reply:
                    raise AssertionError(f"{method}: {reply['error']}")
                return reply["result"]

    def close(self):
        self.process.kill()
        self.process.wait()


# Counts the screens a page is sent, for the test alone.
COUNT_SCREENS = """
(() => {
  const Real = WebSocket;
  window.screensSeen = 0;
  window.WebSocket = function (url) {
    const s = new Real(url);
    s.addEventListener('message', (e) => { if (typeof e.data !== 'string') window.screensSeen++; });
    return s;
  };
  window.WebSocket.OPEN = Real.OPEN;
})();
"""


class Tab:
    def __init__(self, browser, url, script=COUNT_SCREENS):
        self.b = browser
        self.target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": self.target, "flatten": True})["sessionId"]
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})
        self.call("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        self.call("Page.navigate", {"url": url})

    def call(self, method, params=None):
        return self.b.call(method, params, self.session)

    def js(self, expression):
        return self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})[
            "result"].get("value")

    def key(self, key, text=None, code=None):
        params = {"key": key, "code": code or key}
        if text is not None:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", dict(params, type="keyDown"))
        self.call("Input.dispatchKeyEvent", dict(params, type="keyUp"))

    def type(self, text):
        for c in text:
            self.key(c, c, "Key" + c.upper() if c.isalpha() else None)

    def click(self, row, col):
        box = self.js("(() => { const r = document.getElementById('page').getBoundingClientRect();"
                      " return [r.left, r.top, r.width / 672]; })()")
        x = box[0] + (16 + (col - 1) * 16 + 8) * box[2]
        y = box[1] + (16 + (row - 1) * 16 + 8) * box[2]
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def picture(self):
        box = self.js("(() => { const r = document.getElementById('page').getBoundingClientRect();"
                      " return [r.left, r.top, r.width, r.height]; })()")
        data = self.call("Page.captureScreenshot", {
            "format": "png",
            "clip": {"x": box[0], "y": box[1], "width": box[2], "height": box[3], "scale": 1}})["data"]
        return read_png(base64.b64decode(data))

    def title(self):
        return self.js("document.title")

    def close(self):
        self.b.call("Target.closeTarget", {"targetId": self.target})


# ---- the known page, as the window's tests draw it

def known_page_packet():
    cells = [[(0x20, 0x07) for _ in range(40)] for _ in range(25)]
    for i, c in enumerate("Seneschal: Arden's turn"):
        cells[0][i] = (ord(c), 0x1E)
    for c in range(16):
        cells[1][c] = (219, c)
        cells[2][c] = (ord("A") + c, c << 4)
        cells[3][c] = (ord("a") + c, (c << 4) | (15 - c))
    for b in range(1, 32):
        cells[5][b - 1] = (b, 0x07)
    box = b"\xC9\xCD\xCB\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF"
    for i, ch in enumerate(box):
        cells[7][i] = (ch, 0x0B)
    more = b"\xE0\xE1\xE3\xEA\xEB\xEE \xF8\xFA\xFB\xFE \x7F \x9B\x9C\x9D"
    for i, ch in enumerate(more):
        cells[8][i] = (ch, 0x0D)
    cells[19][9] = (ord("x"), 0x4B)
    cells[24][39] = (ord("!"), 0x6F)
    packet = bytearray(b"S") + bytes([2, 20, 10, 1])  # green border, the cursor at 20, 10
    for r in range(25):
        for c in range(40):
            packet += bytes([r + 1, c + 1, 1, cells[r][c][1], cells[r][c][0]])
    return bytes(packet)


def fake_socket(packet):
    """A WebSocket that the page believes: it sends the one screen."""
    return """
(() => {
  const screen = Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0));
  window.WebSocket = function () {
    this.readyState = 1;
    setTimeout(() => {
      this.onopen && this.onopen();
      this.onmessage({ data: screen.buffer });
    }, 0);
  };
  window.WebSocket.OPEN = 1;
  window.WebSocket.prototype.send = function () {};
})();
""" % base64.b64encode(packet).decode()


# ---- processes

def turn_processes(server):
    """The processes the server (through seneschal serve's exec) started."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == server:
            found.append(int(entry))
    return found


def descriptors(pid):
    out = []
    for fd in sorted(os.listdir(f"/proc/{pid}/fd"), key=int):
        try:
            out.append((fd, os.readlink(f"/proc/{pid}/fd/{fd}")))
        except OSError:
            pass
    return out


def main():
    work = tempfile.mkdtemp(prefix="seneschal-browser-")
    games = os.path.join(work, "games")
    os.mkdir(games)
    made = subprocess.run(
        [SENESCHAL, "serve", "new", "--games", games, "duel", "--houses", "3", "--players", "2",
         "--seed", "7", "--url", "http://placeholder/"],
        capture_output=True, text=True, check=True).stdout
    links = [line.split("#", 1)[1] for line in made.splitlines() if line.startswith("house ")]
    assert len(links) == 2, made
    server = subprocess.Popen([SENESCHAL, "serve", "--games", games, "--listen", "127.0.0.1:0"],
                              stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        first = server.stdout.readline()
        base = first.strip().rsplit(" ", 1)[-1]
        assert base.startswith("http://127.0.0.1:"), first
        browser = Browser(os.path.join(work, "profile"))

        # The page at scale 1 is the window's reference picture, pixel for
        # pixel, the cursor lit (it blinks: looked at until it is).
        width, height, expected = read_png(open(KNOWN_PAGE, "rb").read())
        tab = Tab(browser, base + "#known", fake_socket(known_page_packet()))
        wait_for("the known page", lambda: tab.js(
            "document.getElementById('page').style.display") == "block")
        for attempt in range(40):
            w, h, shown = tab.picture()
            if (w, h) == (width, height) and shown == expected:
                break
        else:
            diff = next(((x, y) for y in range(min(h, height)) for x in range(min(w, width))
                         if shown[y][x] != expected[y][x]), None)
            raise AssertionError(f"the page is {w}x{h}, first difference at {diff}")
        tab.close()
        print("ok: the page at scale 1 is the window's reference picture")

        # House 2's link while it is house 1's turn: whose turn and the
        # standings, never a screen of house 1's.
        other = Tab(browser, base + "#" + links[1])
        wait_for("the other house's standings", lambda: "turn (house 1)" in (
            other.js("document.getElementById('waiting').textContent") or ""))
        assert other.js("window.screensSeen") == 0
        assert other.js("document.getElementById('page').style.display") != "block"
        print("ok: another house's link shows whose turn it is, and no map")

        # House 1's turn, typed: the greeting's key, then a few moves.
        tab = Tab(browser, base + "#" + links[0])
        wait_for("your turn", lambda: tab.title() == "Seneschal - your turn")
        wait_for("the page", lambda: tab.js("document.getElementById('page').style.display") == "block")
        tab.type(" ")
        seen = wait_for("the map", lambda: tab.js("window.screensSeen") >= 2 and tab.js("window.screensSeen"))
        tab.key("ArrowRight")
        tab.key("ArrowDown")
        wait_for("a move", lambda: tab.js("window.screensSeen") > seen)
        time.sleep(0.5)
        before = tab.picture()

        # The turn's process holds no socket of the server's but its own:
        # not the listening one, nor any page's connection.
        turns = turn_processes(server.pid)
        assert len(turns) == 1, turns
        sockets = [fd for fd, target in descriptors(turns[0]) if target.startswith("socket:")]
        assert sockets == ["3"], sockets
        print("ok: a turn holds its own socket alone")

        # A second tab of the house is told that it is played elsewhere.
        second = Tab(browser, base + "#" + links[0])
        wait_for("played elsewhere", lambda: "elsewhere" in (
            second.js("document.getElementById('waiting').textContent") or ""))
        assert second.js("window.screensSeen") == 0
        print("ok: a second tab of the house is refused")

        # The first tab closed: the turn stops with its journal, and the
        # second tab takes the house over and goes on where it stopped.
        tab.close()
        journal = os.path.join(games, "duel", "game.state.house1.journal")
        wait_for("the journal", lambda: os.path.exists(journal))
        tab = second
        wait_for("the turn again", lambda: tab.js("window.screensSeen") >= 1)

        def same_as_before():
            # The cursor blinks: the picture matches in one of its two phases.
            return tab.picture() == before
        wait_for("the turn where it stopped", same_as_before)
        print("ok: a closed tab's turn resumes from its journal, in the tab that waited")

        # F5, which the browser keeps for reloading, is the game's view key:
        # the page stays, and the game says there is no year to show yet.
        tab.js("window.notReloaded = true")
        tab.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "F5", "code": "F5",
                                            "windowsVirtualKeyCode": 116})
        tab.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": "F5", "code": "F5",
                                            "windowsVirtualKeyCode": 116})
        wait_for("the view key's hint", lambda: "last year" in (
            tab.js("document.getElementById('hint').textContent") or ""))
        assert tab.js("window.notReloaded") is True
        print("ok: F5 is the view key, not a reload")

        # The chronicle's button does what F6 does: the chronicle's page, and
        # any other key back to the map as it was.
        shown = tab.js("window.screensSeen")
        tab.js("document.getElementById('chronicle').click()")
        wait_for("the chronicle", lambda: tab.js("window.screensSeen") > shown)
        assert not same_as_before()
        tab.type("x")
        wait_for("the map again", same_as_before)
        print("ok: the chronicle's button shows the chronicle")

        # A click on the map walks the cursor there; Q ends the turn, and the
        # other house's page says at once that its turn has come.
        clicks = tab.js("window.screensSeen")
        tab.click(5, 5)
        wait_for("the click's walk", lambda: tab.js("window.screensSeen") > clicks)
        tab.type("Q")
        wait_for("house 2's turn", lambda: other.title() == "Seneschal - your turn")
        wait_for("house 2's page", lambda: other.js("window.screensSeen") >= 1)
        wait_for("house 1 waits", lambda: tab.title() != "Seneschal - your turn")
        print("ok: a turn typed and clicked, and the next house told live")

        # House 2 ends its turn: the year is played, house 1's next turn
        # begins, and house 2's page, waiting, tells its own chronicle.
        wait_for("house 1's chronicle, empty", lambda: "Nothing is told yet" in (
            tab.js("document.getElementById('waiting').textContent") or ""))
        other.type(" ")
        time.sleep(0.3)
        other.type("Q")
        waiting = lambda: other.js("document.getElementById('waiting').textContent") or ""
        wait_for("house 2's chronicle", lambda: "Year 1" in waiting())
        told = waiting()
        own = other.js("document.querySelector('#waiting h2').textContent.split(', year')[0]")
        assert "The chronicle of " + own in told, told
        wait_for("house 1's next turn", lambda: tab.title() == "Seneschal - your turn")
        print("ok: the waiting page tells the house's chronicle")

        # What the turns said went to the log: the server's output is its
        # address alone, so that a caller who reads only that never stops a turn.
        os.set_blocking(server.stdout.fileno(), False)
        try:
            said = os.read(server.stdout.fileno(), 4096)
        except BlockingIOError:
            said = b""
        assert said == b"", said
        print("ok: the turns speak to the log, not the server's output")
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("browser test: 10 passed, 0 failed")


if __name__ == "__main__":
    main()
