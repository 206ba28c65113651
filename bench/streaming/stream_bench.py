#!/usr/bin/env python3
"""stream_bench.py - memory and time of cursor loops with STREAMING 1 beside
the stored cursor, in one run:

  - the embedded engine and PostgreSQL: a REXX loop of one-row SQLFETCHes
    over ROWS rows x 4 columns and over SMALL rows with STREAMING 1, and
    over ROWS rows with STREAMING 0 (the result stored whole); on the
    embedded engine also Python's sqlite3 fetchone loop over the same rows
    of the same file;
  - the replay server (tests/wire) answering with WIRE rows x 4 columns,
    streamed;
  - the memory a stored result of STORED rows x 4 columns takes on
    PostgreSQL beside the embedded engine.

Memory is the peak resident set of the process running the loop (from
wait4), time the loop's own, from SQLOPEN to the end (Python's: execute to
the last fetchone), with the CPU time of the whole process beside it; of
ROUNDS runs in fresh processes, the least times and the most memory. The PostgreSQL server is started for the run with
tests/postgres/pg_server.py and stopped at the end.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "tests")
sys.path.insert(0, os.path.join(TESTS, "postgres"))
import pg_server  # noqa: E402

REPLAY = os.path.join(TESTS, "wire", "replay_server.py")
LOOP = os.path.join(HERE, "stream_loop.rexx")

FETCHONE = """
import sqlite3, sys, time
conn = sqlite3.connect(sys.argv[1])
start = time.perf_counter()
cur = conn.execute(sys.argv[2])
n = 0
while cur.fetchone() is not None:
    n += 1
print("ROWS", n, "SECONDS", time.perf_counter() - start)
"""


def measured_once(command, env):
    """Runs command; (rows, seconds, peak RSS in MB, CPU seconds of the
    process) from its ROWS line."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE)
    out = process.stdout.read().decode()
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0 or "CHECK" in out:
        raise SystemExit("failed: %s\n%s" % (" ".join(command[:4]), out))
    words = out.split()
    rows = int(words[words.index("ROWS") + 1])
    seconds = float(words[words.index("SECONDS") + 1])
    return rows, seconds, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


ROUNDS = 3


def measured(command, env):
    """measured_once over ROUNDS runs: the least times, the most memory."""
    runs = [measured_once(command, env) for _ in range(ROUNDS)]
    return (runs[0][0], min(run[1] for run in runs), max(run[2] for run in runs),
            min(run[3] for run in runs))


def query(rows):
    return "select id, name, price, d from q4 where id <= %d" % rows


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dorvak", required=True)
    parser.add_argument("--msqladmin", required=True)
    parser.add_argument("--rows", type=int, default=5000000)
    parser.add_argument("--small", type=int, default=500000)
    parser.add_argument("--wire", type=int, default=1000000)
    parser.add_argument("--stored", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--skip-postgres", action="store_true")
    args = parser.parse_args()
    global ROUNDS
    ROUNDS = max(1, args.rounds)

    work = tempfile.mkdtemp(prefix="dorvak-stream-bench.")
    data = os.path.join(work, "data")
    os.mkdir(data)
    env = dict(os.environ, MSQL_DATA_DIR=data)
    results = []  # (engine, what, rows, seconds, MB, CPU seconds)

    def loop(engine, what, host, db, streaming, rows, extra_env=None):
        got = measured([args.dorvak, LOOP, host, db, str(streaming), query(rows)],
                       dict(env, **(extra_env or {})))
        if got[0] != rows:
            raise SystemExit("%s %s: %d rows, not %d" % (engine, what, got[0], rows))
        results.append((engine, what) + got)
        return got

    try:
        subprocess.run([args.msqladmin, "create", "bench"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        make = os.path.join(work, "make.rexx")
        with open(make, "w") as f:
            f.write("call sqlconnect 'c', , , 'bench'\n"
                    "call sqlcommand 'create table q4 (id int, name char(20), price int,"
                    " d char(12))'\n"
                    "if sqlcommand('WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1"
                    " FROM c WHERE x < %d) INSERT INTO q4 SELECT x, ''name '' || x, x %% 1000,"
                    " ''d-'' || (10000000 + x) FROM c') <> 0 then say 'CHECK' sqlca.sqlerrm\n"
                    % args.rows)
        subprocess.run([args.dorvak, make], env=env, check=True)

        loop("embedded", "streamed", "-", "bench", 1, args.small)
        loop("embedded", "streamed", "-", "bench", 1, args.rows)
        loop("embedded", "stored", "-", "bench", 0, args.rows)
        loop("embedded", "stored", "-", "bench", 0, args.stored)
        database = os.path.join(data, "bench")
        if not os.path.exists(database):
            database = [os.path.join(data, name) for name in os.listdir(data)
                        if name.startswith("bench") and not name.endswith(("-wal", "-shm"))][0]
        got = measured([sys.executable, "-c", FETCHONE, database, query(args.rows)], env)
        results.append(("embedded", "python sqlite3 fetchone") + got)

        socket = os.path.join(work, "msqld.sock")
        subprocess.run([sys.executable, REPLAY, "--daemon", "--idle", "600", "--unix", socket,
                        "--rows", str(args.wire)], check=True)
        got = measured([args.dorvak, LOOP, socket, "bench", "1", "select * from bench"], env)
        results.append(("mSQL replay", "streamed") + got)

        if not args.skip_postgres:
            directory = tempfile.mkdtemp(prefix="dorvak-stream-bench-pg.")
            os.rmdir(directory)  # made by pg_server, open to the server's user
            pg_server.start(directory)
            try:
                host = pg_server.socket_uri(directory)
                pg_server.fresh_database(directory, "bench")
                psql = [pg_server.pg_bin("psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d",
                        host + "/bench?user=" + pg_server.SUPERUSER]
                subprocess.run(psql + ["-c",
                               "create table q4 (id int, name text, price int, d text);"
                               "insert into q4 select g, 'name ' || g, g %% 1000,"
                               " 'd-' || (10000000 + g) from generate_series(1, %d) g;"
                               "create index on q4 (id)" % args.rows], check=True)
                subprocess.run(psql + ["-c", "vacuum analyze q4"], check=True)
                pg_env = {"PGUSER": pg_server.SUPERUSER}
                loop("PostgreSQL", "streamed", host, "bench", 1, args.small, pg_env)
                loop("PostgreSQL", "streamed", host, "bench", 1, args.rows, pg_env)
                loop("PostgreSQL", "stored", host, "bench", 0, args.rows, pg_env)
                loop("PostgreSQL", "stored", host, "bench", 0, args.stored, pg_env)
            finally:
                pg_server.stop(directory)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("cursor loops (one-row SQLFETCH, each row read once), 4 columns:")
    print("  %-12s %-26s %10s %9s %10s %9s" % ("engine", "loop", "rows", "seconds", "peak MB",
                                             "CPU s"))
    for engine, what, rows, seconds, mb, cpu in results:
        print("  %-12s %-26s %10d %9.2f %10.1f %9.2f" % (engine, what, rows, seconds, mb, cpu))

    def find(engine, what, rows):
        for e, w, r, s, m, c in results:
            if e == engine and w == what and r == rows:
                return s, m, c
        return None

    print("targets:")
    for engine in ("embedded", "PostgreSQL"):
        big = find(engine, "streamed", args.rows)
        small = find(engine, "streamed", args.small)
        stored = find(engine, "stored", args.rows)
        if not big:
            continue
        print("  %-10s streamed %d rows: %.1f MB (under 32), %d vs %d rows: %.1f MB apart"
              " (under 4), time %.2fx the stored loop (at most 1.1; the process's CPU time"
              " %.2fx)"
              % (engine, args.rows, big[1], args.small, args.rows, abs(big[1] - small[1]),
                 big[0] / stored[0], big[2] / stored[2]))
    python = find("embedded", "python sqlite3 fetchone", args.rows)
    big = find("embedded", "streamed", args.rows)
    print("  embedded streamed loop %.2fx Python's fetchone loop (at most 1.3; CPU time %.2fx)"
          % (big[0] / python[0], big[2] / python[2]))
    wire = find("mSQL replay", "streamed", args.wire)
    print("  mSQL replay streamed %d rows: %.1f MB (under 32)" % (args.wire, wire[1]))
    pg = find("PostgreSQL", "stored", args.stored)
    embedded = find("embedded", "stored", args.stored)
    if pg:
        print("  stored %d rows: PostgreSQL %.1f MB, embedded %.1f MB: %.2fx (at most 1.3)"
              % (args.stored, pg[1], embedded[1], pg[1] / embedded[1]))


if __name__ == "__main__":
    main()
