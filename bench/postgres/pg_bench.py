#!/usr/bin/env python3
"""pg_bench.py - the package on a PostgreSQL server beside what users would
use instead, in one run on one server:

  - ROWS rows x 4 columns into a stem with SQLCOMMAND (dorvak), beside
    psql -c 'select ...' > /dev/null and Python's psycopg2 fetchall;
  - INSERTS single-row INSERTs in one transaction: with bind values through
    the client library (msqlQueryParams), through SQLCOMMAND and through
    SQLPREPARE/SQLEXECUTE, as literal SQLCOMMANDs, the same literal INSERTs
    as one script through psql, and psycopg2's executemany; beside them as
    many calls of the package's cheapest function, SQLVARIABLE, in a REXX
    loop: what the interpreter itself takes for the calls.

The server is started for the run in a temporary directory with
tests/postgres/pg_server.py and stopped at the end. Each figure is the best
of ROUNDS runs, in seconds (psql's script of INSERTs runs once); psql's
include starting the program, Python's and the package's are timed inside
the script.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tests", "postgres", "pg_server.py")
sys.path.insert(0, os.path.dirname(SERVER))
import pg_server  # noqa: E402

FETCHALL = """
import sys, time, psycopg2
conn = psycopg2.connect(sys.argv[1])
best = None
for _ in range(int(sys.argv[3])):
    start = time.perf_counter()
    cur = conn.cursor()
    cur.execute("select id, name, price, d from q4")
    rows = cur.fetchall()
    took = time.perf_counter() - start
    assert len(rows) == int(sys.argv[2])
    best = took if best is None or took < best else best
print(best)
"""

EXECUTEMANY = """
import sys, time, psycopg2
conn = psycopg2.connect(sys.argv[1])
n = int(sys.argv[2])
best = None
for _ in range(int(sys.argv[3])):
    cur = conn.cursor()
    cur.execute("truncate ins")
    conn.commit()
    start = time.perf_counter()
    cur.executemany("insert into ins values (%s, %s)", ((i, "name %d" % i) for i in range(1, n + 1)))
    conn.commit()
    took = time.perf_counter() - start
    cur.execute("select count(*) from ins")
    assert cur.fetchone()[0] == n
    best = took if best is None or took < best else best
print(best)
"""


def psycopg2_python():
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import psycopg2"], stderr=subprocess.DEVNULL).returncode == 0:
            return python
    return None


def best_of(rounds, command, **kwargs):
    best = None
    for _ in range(rounds):
        start = time.perf_counter()
        subprocess.run(command, check=True, **kwargs)
        took = time.perf_counter() - start
        best = took if best is None or took < best else best
    return best


def psql(uri, *args, **kwargs):
    return [pg_server.pg_bin("psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", uri] + list(args)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dorvak", required=True)
    parser.add_argument("--insert-bench", required=True)
    parser.add_argument("--rows", type=int, default=100000)
    parser.add_argument("--inserts", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()

    directory = tempfile.mkdtemp(prefix="dorvak-pg-bench.")
    os.rmdir(directory)
    pg_server.start(directory)
    try:
        host = pg_server.socket_uri(directory)
        env = dict(os.environ, PGUSER=pg_server.SUPERUSER)
        uri = host + "/bench?user=" + pg_server.SUPERUSER
        pg_server.fresh_database(directory, "bench")
        subprocess.run(psql(uri, "-c",
                            "create table q4 (id int, name text, price numeric(12,2), d text);"
                            "insert into q4 select g, 'name ' || g, g + 0.25, 'd-' || (10000000 + g)"
                            " from generate_series(1, %d) g;"
                            "create table ins (id int, name text)" % args.rows),
                       check=True)
        subprocess.run(psql(uri, "-c", "vacuum analyze"), check=True)
        figures = {}
        out = subprocess.run([args.dorvak, os.path.join(HERE, "pg_bench.rexx"), host, "bench",
                              str(args.rows), str(args.inserts), str(args.rounds)],
                             env=env, check=True, stdout=subprocess.PIPE).stdout.decode()
        out += subprocess.run([args.insert_bench, host, "bench", str(args.inserts),
                               str(args.rounds)], env=env,
                              check=True, stdout=subprocess.PIPE).stdout.decode()
        for line in out.splitlines():
            words = line.split()
            if words and words[0] == "FIGURE":
                figures[words[1]] = float(words[2])
            elif words and words[0] == "CHECK":
                print("check failed: " + line[6:])
        with open(os.devnull, "w") as null:
            figures["psql select"] = best_of(args.rounds, psql(uri, "-c",
                                                               "select id, name, price, d from q4"),
                                             stdout=null)
        python = psycopg2_python()
        if python:
            figures["psycopg2"] = float(subprocess.run(
                [python, "-c", FETCHALL, uri, str(args.rows), str(args.rounds)], check=True,
                stdout=subprocess.PIPE).stdout.decode())
            figures["executemany"] = float(subprocess.run(
                [python, "-c", EXECUTEMANY, uri, str(args.inserts), str(args.rounds)], check=True,
                stdout=subprocess.PIPE).stdout.decode())
        script = os.path.join(directory, "inserts.sql")
        with open(script, "w") as f:
            f.write("begin;\n")
            for i in range(1, args.inserts + 1):
                f.write("insert into ins values (%d, 'name %d');\n" % (i, i))
            f.write("commit;\n")
        subprocess.run(psql(uri, "-c", "truncate ins"), check=True)
        figures["psql insert"] = best_of(1, psql(uri, "-f", script), stdout=subprocess.DEVNULL)

        print("PostgreSQL %s, %d rows x 4 columns, %d inserts, best of %d"
              % (subprocess.run(psql(uri, "-A", "-t", "-c", "show server_version"),
                                stdout=subprocess.PIPE).stdout.decode().strip(),
                 args.rows, args.inserts, args.rounds))
        print("select all rows:")
        print("  dorvak SQLCOMMAND into a stem   %8.3f s" % figures["select"])
        print("  psql -c ... > /dev/null         %8.3f s" % figures["psql select"])
        if "psycopg2" in figures:
            print("  psycopg2 execute + fetchall     %8.3f s   (dorvak %.2fx of it)"
                  % (figures["psycopg2"], figures["select"] / figures["psycopg2"]))
        else:
            print("  psycopg2: not installed (python3-psycopg2)")
        print("%d inserts in one transaction:" % args.inserts)
        print("  msqlQueryParams, bound values   %8.3f s" % figures["bound"])
        print("  dorvak SQLCOMMAND, bound values %8.3f s" % figures["rexx-bound"])
        print("  dorvak SQLPREPARE + SQLEXECUTE  %8.3f s" % figures["rexx-execute"])
        print("  dorvak SQLCOMMAND, literals     %8.3f s" % figures["insert"])
        print("  psql -f script, literals        %8.3f s" % figures["psql insert"])
        if "executemany" in figures:
            print("  psycopg2 executemany            %8.3f s   (SQLEXECUTE %.2fx of it)"
                  % (figures["executemany"], figures["rexx-execute"] / figures["executemany"]))
        print("  as many calls of SQLVARIABLE    %8.3f s   (the interpreter's floor)"
              % figures["call-floor"])
    finally:
        pg_server.stop(directory)


if __name__ == "__main__":
    main()
