#!/usr/bin/env python3
"""big_statements.py - a statement holding a literal of 100 MB costs a small multiple of its size.

A table of statements, each holding one literal of SIZE bytes, run by
big_statement_probe (a program on the client library alone, so the figures
are the statement's, not an interpreter's) against a fresh database. Each
must give its answer, end within a generous time, and raise the process's
resident memory above what it held before the call (the text included)
by no more than a generous multiple of the text's size: a copy of the
text per step of its translation would be several more. Under a wrapper or
in an instrumented build (--instrumented: the sanitizers' allocator keeps
freed blocks a while) the text is 8 MB and only the answers are checked.
"""

import os
import subprocess

import harness

SIZE = 100 * 1024 * 1024
INSTRUMENTED_SIZE = 8 * 1024 * 1024
# Bounds with room: 2 to 5 times the text and a second or two are what the
# statements take; a copy of the text at each step of the translation made
# it 6 times and more.
MOST_TIMES = 5.5
MOST_SECONDS = 60.0

TABLE = "CREATE TABLE t (k INT, v TEXT(10), c CHAR(8))"
CASES = [
    # (what, statement, the return code)
    ("an INSERT of a long text", "INSERT INTO t VALUES (1, '%s', 'c')", 1),
    ("an INSERT naming its fields", "INSERT INTO t (v, k) VALUES ('%s', 2)", 1),
    ("an UPDATE setting a long text", "UPDATE t SET v = '%s' WHERE k = 2", 1),
    ("a query comparing with a long text", "SELECT k FROM t WHERE v = '%s'", 2),
    ("a query with a long escaped text", "SELECT k FROM t WHERE v = '\\\\%s' OR k = 9", 0),
    ("a DELETE comparing with a long text", "DELETE FROM t WHERE v = '%s'", 2),
    ("a long text cut into a CHAR", "INSERT INTO t VALUES (3, 'v', '%s')", 1),
    ("a long text passed on as written", "INSERT INTO t SELECT 4, '%s', 'c'", 1),
]


def main():
    def extra(parser):
        parser.add_argument("--probe", required=True)
        parser.add_argument("--instrumented", action="store_true")

    args = harness.arguments(__doc__.splitlines()[0], extra)
    measured = not args.wrap and not args.instrumented
    size = SIZE if measured else INSTRUMENTED_SIZE
    tally = harness.Tally("big_statements")
    figures = []
    with harness.Work(args, "big") as work:
        work.create("big")
        made = work.run([work.write("make.rexx", "call SQLCONNECT 'C', , , 'big'\n"
                                    "say SQLCOMMAND('%s') sqlca.sqlerrm\n" % TABLE)])
        if made.lines != ["0 "]:
            print("cannot make the table:", made.describe())
            return 1
        for what, statement, expected in CASES:
            command = args.wrap.split() + [args.probe, "big", str(size), statement]
            try:
                done = subprocess.run(command, env=work.env(), stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=MOST_SECONDS * 4)
            except subprocess.TimeoutExpired:
                tally.check(what, "did not end within %d s" % (MOST_SECONDS * 4))
                continue
            out = done.stdout.decode(errors="replace").split()
            if done.returncode != 0 or len(out) < 8 or out[0] != "rc":
                tally.check(what, "the probe failed: exit %s\n%s\n%s" % (
                    done.returncode, done.stdout.decode(errors="replace"),
                    done.stderr.decode(errors="replace")[-2000:]))
                continue
            rc, before, peak, seconds = int(out[1]), int(out[3]), int(out[5]), float(out[7])
            times = (peak - before) * 1024.0 / size
            figures.append(times)
            print("%-40s rc %d  %.2f times the text above %d MB, %.2f s" % (
                what, rc, times, before // 1024, seconds))
            problem = None
            if rc != expected:
                problem = "rc %d, not %d: %s" % (rc, expected, " ".join(out[9:]))
            elif measured and times > MOST_TIMES:
                problem = "the call took %.1f times the text's size (at most %.0f)" % (
                    times, MOST_TIMES)
            elif measured and seconds > MOST_SECONDS:
                problem = "the call took %.1f s (at most %.0f)" % (seconds, MOST_SECONDS)
            tally.check(what, problem)
    return tally.finish("most memory %.2f times the text" % max(figures or [0]))


if __name__ == "__main__":
    raise SystemExit(main())
