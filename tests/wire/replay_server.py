#!/usr/bin/env python3
"""A stand-in for an mSQL server in the tests: plays recorded conversations.

  replay_server.py (--unix PATH | --tcp PORT) [options] TRANSCRIPT ...

Each connection accepted gets the next TRANSCRIPT (a file of transcripts/
named with or without its directory and .txt, or a path). The server sends
the recorded S< frames and checks every C> frame the client sends against
the recorded one byte for byte; only the login name (the client's first
frame) may differ, unless --login NAME says which it must be. On a mismatch it answers `-1:replay mismatch ...`, says
so on standard error, closes, and exits 1 at the end. After the last
transcript (or --idle seconds without a connection) it exits.

Misbehaviour, at server frame --at N of the transcript (counted from 1 over
its S< frames; default: the first row of the first result set):
  --fault close    close the connection instead of sending the frame
  --fault half     send the first half of the frame, then close
  --fault stall    send nothing more, keep the connection open
  --fault garbage  a payload with letters where a value's length stands
  --fault huge     a frame header announcing 1 MiB
  --fault fewer    a row with one value where the result has more
  --fault overrun  a value whose length runs past the end of the frame
  --fault trickle  the frame, then the same frame again every 0.3 s, for ever
  --fault flood    the frame again and again, as fast as the client takes it
  --fault unasked  the frame twice: the second answers nothing
  --fault bigcount the payload 4294967297: (a count no int holds)
  --greeting TEXT  send TEXT (\\n allowed) as the greeting payload

  --library-calls  leave out the exchanges of calls the client library does
                   not have (as transcript_calls.py does)
  --rows N         no transcripts: a synthetic server whose every query is
                   answered with N rows of 4 columns (for the bench); it
                   serves connections until --idle seconds pass without one
  --daemon         return once the socket listens, serving in the background
                   (messages then go to the file SOCKET.log)
  --tcp 0          picks a free port
Once it listens, the server prints its port (TCP) or "ready" (UNIX, unless
--daemon) on a line of its own.
"""
import argparse
import os
import re
import socket
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_transcripts import frames  # noqa: E402
from transcript_calls import is_library_call, is_step_comment  # noqa: E402

STALL_SECONDS = 30


def transcript_path(name):
    for candidate in (name, os.path.join(HERE, name), os.path.join(HERE, name + ".txt"),
                      os.path.join(HERE, "transcripts", name),
                      os.path.join(HERE, "transcripts", name + ".txt")):
        if os.path.isfile(candidate):
            return candidate
    matches = [n for n in sorted(os.listdir(os.path.join(HERE, "transcripts")))
               if n.startswith(name)]
    if len(matches) == 1:
        return os.path.join(HERE, "transcripts", matches[0])
    raise SystemExit("replay: no transcript %r" % name)


def load(path, library_calls):
    """The steps of a transcript: (line, 'C' or 'S', payload), and (line, 'EOF',
    None) where the server closed. With LIBRARY_CALLS, the exchanges of calls
    the client library does not have are left out."""
    comment_at, comment = {}, None
    with open(path) as f:
        lines = f.read().split("\n")
    steps = []
    for n, line in enumerate(lines, 1):
        if line.startswith("# connect "):
            comment = None  # the header above it describes the file, not a call
        elif is_step_comment(line):
            comment = line
        comment_at[n] = comment
        if line.startswith("S< <EOF>"):
            steps.append((n, "EOF", None))
    steps += list(frames(path))
    steps.sort(key=lambda step: step[0])
    if library_calls:
        steps = [s for s in steps if s[1] == "EOF" or is_library_call(comment_at[s[0]])]
    return steps


def frame(payload):
    return len(payload).to_bytes(4, "little") + payload


def read_exactly(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def read_frame(conn):
    header = read_exactly(conn, 4)
    if header is None:
        return None
    return read_exactly(conn, int.from_bytes(header, "little"))


def first_row_index(steps):
    """The number (from 1, over S< frames) of the first row of a result set."""
    number, header_seen = 0, False
    for _, direction, payload in steps:
        if direction != "S":
            continue
        number += 1
        if header_seen:
            return number
        header_seen = re.fullmatch(rb"1:\d+:\n", payload) is not None
    return None


def spoil(conn, payload, fault):
    """Sends PAYLOAD spoilt by FAULT; False when the conversation ends here."""
    if fault == "close":
        return False
    if fault == "half":
        data = frame(payload)
        conn.sendall(data[:len(data) // 2])
        return False
    if fault == "stall":
        conn.settimeout(STALL_SECONDS)
        try:
            while conn.recv(4096):  # until the client gives up and closes
                pass
        except socket.timeout:
            pass
        return False
    if fault == "garbage":
        conn.sendall(frame(b"xy:abc\n"))
    elif fault == "huge":
        conn.sendall((1 << 20).to_bytes(4, "little") + b"1:" + b"x" * 100)
        return False
    elif fault == "fewer":
        conn.sendall(frame(b"1:x\n"))
    elif fault == "overrun":
        conn.sendall(frame(b"99:ab\n"))
    elif fault in ("trickle", "flood"):
        data = frame(payload)
        conn.settimeout(STALL_SECONDS)
        try:
            while True:  # until the client gives up and closes
                conn.sendall(data)
                if fault == "trickle":
                    time.sleep(0.3)
        except OSError:
            pass
        return False
    elif fault == "unasked":
        conn.sendall(frame(payload) * 2)
    elif fault == "bigcount":
        conn.sendall(frame(b"4294967297:\n"))
    return True


def play(conn, path, options):
    """Plays one transcript on CONN; returns False on a mismatch."""
    steps = load(path, options.library_calls)
    fault_at = options.at or (first_row_index(steps) if options.fault else None)
    server_frames = 0
    client_frames = 0
    for line, direction, payload in steps:
        if direction == "S":
            server_frames += 1
            if server_frames == 1 and options.greeting is not None:
                payload = options.greeting.encode("latin-1").replace(b"\\n", b"\n")
            if options.fault and server_frames == fault_at:
                if not spoil(conn, payload, options.fault):
                    return True
                continue
            conn.sendall(frame(payload))
        elif direction == "C":
            client_frames += 1
            got = read_frame(conn)
            if got is None:
                if options.greeting is not None:
                    return True  # the client gave up on the greeting, as it should
                print("replay: %s line %d: the client closed, expected %r"
                      % (os.path.basename(path), line, payload), file=sys.stderr)
                return False
            login = (client_frames == 1 and got.endswith(b"\n") and b"\n" not in got[:-1]
                     and (options.login is None or got == options.login.encode() + b"\n"))
            if got != payload and not login:
                print("replay: %s line %d: expected %r, got %r"
                      % (os.path.basename(path), line, payload, got), file=sys.stderr)
                conn.sendall(frame(b"-1:replay mismatch at line %d" % line))
                return False
        else:  # EOF: the recording ends with the server closing
            return True
    return True


def bench_reply(rows):
    """A result of ROWS rows of 4 columns as one block of frames."""
    parts = [frame(b"1:4:\n")]
    for i in range(rows):
        values = [b"%d" % i, b"name %06d" % i, b"%d.25" % (i % 1000), b"2024-12-%02d" % (i % 28 + 1)]
        parts.append(frame(b"".join(b"%d:%s" % (len(v), v) for v in values) + b"\n"))
    parts.append(frame(b"-100:\n"))
    for name, kind, length in ((b"id", b"1", b"4"), (b"name", b"2", b"20"),
                               (b"price", b"3", b"8"), (b"day", b"2", b"10")):
        parts.append(frame(b"5:bench%d:%s%d:%s%d:%s1:N1: " % (len(name), name, len(kind), kind,
                                                               len(length), length)))
    parts.append(frame(b"-100:\n"))
    return b"".join(parts)


def serve_bench(conn, reply):
    conn.sendall(frame(b"0:24:4.2\n"))
    while True:
        got = read_frame(conn)
        if got is None:
            return
        if got.startswith(b"1:"):
            return
        if got.startswith(b"3:"):
            conn.sendall(reply)
        elif got.startswith(b"2:"):
            conn.sendall(frame(b"1:\n"))
        else:
            conn.sendall(frame(b"-100:\n"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--unix")
    where.add_argument("--tcp", type=int)
    parser.add_argument("--fault", choices=["close", "half", "stall", "garbage", "huge",
                                            "fewer", "overrun", "trickle", "flood", "unasked",
                                            "bigcount"])
    parser.add_argument("--at", type=int)
    parser.add_argument("--greeting")
    parser.add_argument("--rows", type=int)
    parser.add_argument("--library-calls", action="store_true")
    parser.add_argument("--login")
    parser.add_argument("--idle", type=float, default=30.0)
    parser.add_argument("--daemon", action="store_true")
    parser.add_argument("transcripts", nargs="*")
    options = parser.parse_args()
    paths = [transcript_path(name) for name in options.transcripts]
    reply = bench_reply(options.rows) if options.rows is not None else None

    if options.unix:
        if os.path.exists(options.unix):
            os.unlink(options.unix)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(options.unix)
    else:
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", options.tcp))
    listener.listen(8)
    # Ready: the port, or a line for whoever waits for the socket.
    if options.tcp is not None:
        print(listener.getsockname()[1], flush=True)
    elif not options.daemon:
        print("ready", flush=True)
    listener.settimeout(options.idle)
    if options.daemon:
        if os.fork() > 0:
            os._exit(0)
        # Nothing of the caller's stays open (whoever reads its output would
        # wait for the server's end); messages go to a log beside the socket.
        os.setsid()
        log = os.open((options.unix or "replay") + ".log", os.O_WRONLY | os.O_CREAT | os.O_APPEND)
        null = os.open(os.devnull, os.O_RDONLY)
        os.dup2(null, 0)
        os.dup2(log, 1)
        os.dup2(log, 2)

    good = True
    try:
        while reply is not None or paths:
            try:
                conn, _ = listener.accept()
            except socket.timeout:
                break
            conn.settimeout(STALL_SECONDS + 5)
            with conn:
                try:
                    if reply is not None:
                        serve_bench(conn, reply)
                    else:
                        good = play(conn, paths.pop(0), options) and good
                except (OSError, socket.timeout) as problem:
                    # A client that gives up on a misbehaving server closes early.
                    if not options.fault and options.greeting is None:
                        print("replay: %s" % problem, file=sys.stderr)
                        good = False
    finally:
        listener.close()
        if options.unix and os.path.exists(options.unix):
            os.unlink(options.unix)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
