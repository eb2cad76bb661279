#!/usr/bin/env python3
"""The game server's WebSocket as a hostile client sees it, on loopback: an
origin not the server's refused, a link of no game refused, a message over
64 bytes or more than 50 in a second closing the connection, and a client
that keeps to the limits served; and a page closed on the game's end.

Usage: protocol_test.py SENESCHAL_BIN
"""
import base64
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

SENESCHAL = sys.argv[1]


def connect(port, origin):
    s = socket.create_connection(("127.0.0.1", port), timeout=30)
    key = base64.b64encode(os.urandom(16)).decode()
    s.sendall((f"GET /play HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
               f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n"
               f"Origin: {origin}\r\n\r\n").encode())
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = s.recv(1)
        if not chunk:
            break
        head += chunk
    return s, head.split(b"\r\n")[0]


def send(s, data):
    mask = os.urandom(4)
    n = len(data)
    head = bytes([0x82]) + (bytes([0x80 | n]) if n < 126 else bytes([0x80 | 126]) + struct.pack(">H", n))
    s.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))


def receive(s):
    """The next message's kind and body; None once the server has closed."""
    def exactly(n):
        data = b""
        while len(data) < n:
            chunk = s.recv(n - len(data))
            if not chunk:
                raise EOFError
            data += chunk
        return data
    try:
        head = exactly(2)
        n = head[1] & 127
        if n == 126:
            n = struct.unpack(">H", exactly(2))[0]
        elif n == 127:
            n = struct.unpack(">Q", exactly(8))[0]
        body = exactly(n)
    except (EOFError, ConnectionResetError):
        return None
    return head[0] & 15, body


def closed(s):
    """True once the server closes the connection (a close frame, then the end)."""
    while True:
        message = receive(s)
        if message is None or message[0] == 8:
            return True


def children(parent):
    """The processes whose parent is parent (the server's turns)."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as f:
                if int(f.read().rsplit(")", 1)[1].split()[1]) == parent:
                    found.append(int(entry))
        except (OSError, ValueError, IndexError):
            pass
    return found


def main():
    work = tempfile.mkdtemp(prefix="seneschal-protocol-")
    games = os.path.join(work, "games")
    os.mkdir(games)
    made = subprocess.run([SENESCHAL, "serve", "new", "--games", games, "duel", "--houses", "2",
                           "--seed", "3"], capture_output=True, text=True, check=True).stdout
    links = [line.split("#", 1)[1] for line in made.splitlines() if line.startswith("house ")]
    # A game of one year, against a computer house: its end comes at the first year.
    made = subprocess.run([SENESCHAL, "serve", "new", "--games", games, "last", "--houses", "2",
                           "--players", "1", "--years", "1", "--seed", "3"],
                          capture_output=True, text=True, check=True).stdout
    last = [line.split("#", 1)[1] for line in made.splitlines() if line.startswith("house ")]
    log_path = os.path.join(work, "server.log")
    log = open(log_path, "w")
    server = subprocess.Popen([SENESCHAL, "serve", "--games", games, "--listen", "127.0.0.1:0"],
                              stdout=subprocess.PIPE, stderr=log, text=True)
    passed = 0
    try:
        port = int(server.stdout.readline().strip().rsplit(":", 1)[1].rstrip("/"))
        own = f"http://127.0.0.1:{port}"

        s, status = connect(port, "http://elsewhere.example")
        assert b" 403 " in status, status
        passed += 1
        print("ok: a page from another origin is refused")

        s, status = connect(port, own)
        assert b" 101 " in status, status
        send(s, b"A" + b"x" * 43)
        kind, body = receive(s)
        assert b"plays no game" in body, body
        assert closed(s)
        passed += 1
        print("ok: a link of no game is refused")

        s, _ = connect(port, own)
        send(s, b"A" + links[0].encode())
        kind, body = receive(s)
        assert b'"house":1' in body, body
        while receive(s)[1][:1] != b"S":
            pass
        send(s, b"K" + b"a" * 64)  # 65 bytes
        assert closed(s)
        passed += 1
        print("ok: a message over 64 bytes closes the connection")

        s, _ = connect(port, own)
        send(s, b"A" + links[0].encode())
        for _ in range(60):
            send(s, b"K\x00")
        assert closed(s)
        passed += 1
        print("ok: more than 50 messages a second close the connection")

        s, _ = connect(port, own)
        send(s, b"A" + links[0].encode())
        s.settimeout(30)
        kind, body = receive(s)
        assert b'"house":1' in body, body
        screens = 0
        for i in range(20):  # 20 keys at 20 a second: within the limits
            send(s, b"K" + (b" " if i == 0 else b"6"))
            time.sleep(0.05)
        s.settimeout(2)
        try:
            while True:
                message = receive(s)
                assert message is not None and message[0] != 8, "closed within the limits"
                screens += message[1][:1] == b"S"
        except socket.timeout:
            pass
        assert screens >= 2, screens
        passed += 1
        print("ok: a client within the limits is served")

        # The last year's end shown in the page, and the page closed on it:
        # the turn's process ends as it would at a terminal, the game saved.
        s, _ = connect(port, own)
        send(s, b"A" + last[0].encode())
        s.settimeout(30)
        while receive(s)[1][:1] != b"S":
            pass
        for key in (b" ", b"Q"):
            send(s, b"K" + key)
            time.sleep(0.1)
        while True:
            message = receive(s)
            assert message is not None, "closed before the end"
            if message[1][:1] == b"H" and b"The end of the game" in message[1]:
                break
        s.close()
        end = time.time() + 60
        while children(server.pid) and time.time() < end:
            time.sleep(0.05)
        assert not children(server.pid), "the turn did not end"
        with open(log_path) as f:
            said = f.read()
        assert "unexpected error" not in said, said
        passed += 1
        print("ok: a page closed on the game's end ends its turn cleanly")
    finally:
        server.terminate()
        server.wait()
        log.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"protocol test: {passed} passed, 0 failed")


if __name__ == "__main__":
    main()
