#!/usr/bin/env python3
"""crash_safety.py - a writer killed with SIGKILL loses nothing it reported.

A dorvak script (scripts/insert_loop.rexx) inserts rows in a loop through
SQLCOMMAND and prints each row's key after its call returned 0, and now
and then a batch of 100 rows in one statement. At a random moment the test
kills it with SIGKILL, then checks with the sqlite3 command that the
database passes PRAGMA integrity_check, that every printed key is there and
that every batch is there whole or not at all. The same database goes
through several rounds, so each round also opens a database whose last
writer was killed. A last run of the launcher reads the database back.
"""

import os
import random
import signal
import subprocess
import threading
import time

import harness

ROUNDS = 6


def kill_at_random(work, round_number, first_key, rng):
    """One round: start the writer, kill it, return (printed keys, printed batches, lines)."""
    command = work.launcher([harness.script("insert_loop.rexx"), "crash", str(first_key)])
    process = subprocess.Popen(command, cwd=work.dir, env=work.env(), stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    lines = []
    first_line = threading.Event()

    def read():
        for raw in process.stdout:
            if raw.endswith(b"\n"):  # a line cut by the kill tells nothing
                lines.append(raw.decode(errors="replace")[:-1])
            first_line.set()
        first_line.set()

    reader = threading.Thread(target=read)
    reader.start()
    first_line.wait(timeout=60)
    time.sleep(rng.uniform(0.05, 1.5))  # a random point in the loop
    os.killpg(process.pid, signal.SIGKILL)
    process.wait()
    reader.join()
    process.stderr.close()
    keys = set()
    batches = set()
    for line in lines:
        if line.startswith("batch "):
            batches.add(int(line.split()[1]))
        elif line.isdigit():
            keys.add(int(line))
        else:
            raise AssertionError("round %d: the writer said %r" % (round_number, line))
    return keys, batches, lines, process.returncode


def check_database(work, printed_keys, printed_batches):
    """None when the database is sound and holds everything printed, else the problem."""
    integrity = work.sql("crash", "PRAGMA integrity_check")
    if integrity != "ok":
        return "integrity_check says: " + integrity
    stored = set(int(k) for k in work.sql("crash", "SELECT k FROM t").split())
    missing = printed_keys - stored
    if missing:
        return "%d printed keys are missing, e.g. %s" % (len(missing), sorted(missing)[:5])
    counts = work.sql("crash", "SELECT batch, count(*) FROM b GROUP BY batch").split()
    partial = [c for c in counts if not c.endswith("|100")]
    if partial:
        return "batches stored in part: %s" % partial[:5]
    stored_batches = set(int(c.split("|")[0]) for c in counts)
    if printed_batches - stored_batches:
        return "printed batches are missing: %s" % sorted(printed_batches - stored_batches)[:5]
    return None


def main():
    def extra(parser):
        parser.add_argument("--seed", type=int, default=None)
        parser.add_argument("--rounds", type=int, default=ROUNDS)

    args = harness.arguments(__doc__.splitlines()[0], extra)
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print("crash safety: seed %d" % seed)
    tally = harness.Tally("crash safety")
    all_keys = set()
    all_batches = set()
    with harness.Work(args, "crash") as work:
        work.create("crash")
        first_key = 1
        for round_number in range(1, args.rounds + 1):
            try:
                keys, batches, lines, code = kill_at_random(work, round_number, first_key, rng)
            except AssertionError as error:
                tally.check("round %d" % round_number, str(error))
                continue
            all_keys |= keys
            all_batches |= batches
            problem = None
            if code != -signal.SIGKILL:
                problem = "the writer ended by itself (exit %s): %s" % (code, lines[-3:])
            elif not keys:
                problem = "the writer printed no key before it was killed"
            else:
                problem = check_database(work, all_keys, all_batches)
            print("round %d: killed after %d keys and %d batches" % (round_number, len(keys), len(batches)))
            tally.check("round %d" % round_number, problem)
            first_key = (max(keys) if keys else first_key) + 1000

        # The launcher still reads the database its killed writers left.
        reader = work.write("count.rexx", "\n".join([
            "if SQLCONNECT(, , , 'crash') \\= 0 then exit 1",
            "if SQLCOMMAND('C', 'SELECT count(*) AS n FROM t') \\= 0 then exit 2",
            "say c.n.1",
            "exit 0", ""]))
        run = work.run([reader])
        stored = work.sql("crash", "SELECT count(*) FROM t")
        tally.check("read back", run.trouble() or (None if run.code == 0 and run.lines == [stored]
                                                   else "count %s, sqlite3 says %s: %s" % (run.lines, stored, run.describe())))
    return tally.finish("%d rows and %d batches printed before the kills, seed %d"
                        % (len(all_keys), len(all_batches), seed))


if __name__ == "__main__":
    raise SystemExit(main())
