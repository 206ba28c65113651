#!/usr/bin/env python3
"""Check that every frame line of the transcripts reads back into bytes whose
4-byte little-endian length prefix equals the length of the payload after it.

  check_transcripts.py [FILE_OR_DIR ...]     default: transcripts/ beside this file

Frame lines start with "C> " (client to server) or "S< " (server to client);
"S< <EOF>", "S< <timeout>" and "S< <no reply>" are markers, not frames.  Bytes 0x20..0x7e other
than the backslash stand for themselves; every other byte is written \\xNN.
Only the line's final newline is not part of the frame (a frame may end in a
space).  Exit status 0 when every frame is whole.
"""
import os
import sys

MARKERS = ("<EOF>", "<timeout>", "<no reply>")


def unescape(text):
    out, i = bytearray(), 0
    while i < len(text):
        ch = text[i]
        if ch == "\\":
            if text[i + 1:i + 2] != "x" or len(text) < i + 4:
                raise ValueError("bad escape at column %d" % (i + 4))
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            if not 0x20 <= ord(ch) <= 0x7e:
                raise ValueError("unescaped byte 0x%02x at column %d" % (ord(ch), i + 4))
            out.append(ord(ch))
            i += 1
    return bytes(out)


def frames(path):
    """Yield (line number, direction, payload bytes) for each frame line."""
    with open(path, "rb") as f:
        data = f.read().decode("ascii")
    for n, line in enumerate(data.split("\n"), 1):
        # A marker is the whole rest of the line; a frame may itself begin
        # with "<" (a length of 60).
        if line[:3] not in ("C> ", "S< ") or line[3:] in MARKERS:
            continue
        raw = unescape(line[3:])
        if len(raw) < 4:
            raise ValueError("line %d: frame shorter than its length prefix" % n)
        size = int.from_bytes(raw[:4], "little")
        if size != len(raw) - 4:
            raise ValueError("line %d: length prefix %d, payload %d bytes"
                             % (n, size, len(raw) - 4))
        yield n, line[:1], raw[4:]


def main(args):
    here = os.path.dirname(os.path.abspath(__file__))
    targets = args or [os.path.join(here, "transcripts")]
    files = []
    for t in targets:
        if os.path.isdir(t):
            files += sorted(os.path.join(t, n) for n in os.listdir(t) if n.endswith(".txt"))
        else:
            files.append(t)
    bad = total = 0
    for path in files:
        try:
            k = sum(1 for _ in frames(path))
            total += k
        except (ValueError, UnicodeDecodeError) as e:
            bad += 1
            print("%s: %s" % (os.path.basename(path), e))
    print("%d transcripts, %d frames, %d bad transcripts" % (len(files), total, bad))
    return 1 if bad or not files else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
