#!/usr/bin/env python3
"""two_writers.py - two dorvak scripts writing to one database at once.

Each round starts two launchers on scripts/writer.rexx together: one
inserts its rows through SQLCOMMAND, the other through SQLPREPARE and
SQLEXECUTE, each with its own range of keys, and both read the table's
row count now and then. Both must finish with every insert accepted, and
the database must pass PRAGMA integrity_check and hold every row of both.
"""

import subprocess

import harness

ROUNDS = 3
ROWS = 4000


def start(work, first, how):
    command = work.launcher([harness.script("writer.rexx"), "shared", str(first), str(ROWS), how])
    return subprocess.Popen(command, cwd=work.dir, env=work.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def main():
    args = harness.arguments(__doc__.splitlines()[0])
    tally = harness.Tally("two writers")
    with harness.Work(args, "writers") as work:
        work.create("shared")
        expected = set()
        switches = []
        for round_number in range(1, ROUNDS + 1):
            base = round_number * 1000000
            writers = [("command", base), ("prepare", base + 500000)]
            processes = [(how, first, start(work, first, how)) for how, first in writers]
            for how, first, process in processes:
                try:
                    out, err = process.communicate(timeout=300)
                    problem = None
                    if process.returncode != 0 or out.decode().split() != ["inserted", str(ROWS)]:
                        problem = "exit %d: %s %s" % (process.returncode, out.decode()[-500:], err.decode()[-500:])
                    for mark in harness.SANITIZER_MARKS:
                        if mark in err.decode(errors="replace"):
                            problem = "sanitizer report: " + err.decode(errors="replace")[-2000:]
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.communicate()
                    problem = "did not end in time"
                expected |= set(range(first, first + ROWS))
                tally.check("round %d, writer through %s" % (round_number, how), problem)
            integrity = work.sql("shared", "PRAGMA integrity_check")
            stored = [int(k) for k in work.sql("shared", "SELECT k FROM w").split()]
            problem = None
            if integrity != "ok":
                problem = "integrity_check says: " + integrity
            elif len(stored) != len(set(stored)):
                problem = "rows stored twice"
            elif set(stored) != expected:
                problem = "%d rows missing, %d unexpected" % (len(expected - set(stored)), len(set(stored) - expected))
            tally.check("round %d, every row of both" % round_number, problem)
            # How often the writer changes along the order of storing: more
            # than once means the two really wrote at the same time.
            order = work.sql("shared", "SELECT writer FROM w WHERE k >= %d AND k < %d ORDER BY rowid"
                             % (base, base + 1000000)).split()
            switches.append(sum(1 for a, b in zip(order, order[1:]) if a != b))
        tally.check("the writers overlapped", None if max(switches) > 1 else "they took turns: %s" % switches)
    return tally.finish("%d rounds of 2 x %d inserts, writer switches per round %s" % (ROUNDS, ROWS, switches))


if __name__ == "__main__":
    raise SystemExit(main())
