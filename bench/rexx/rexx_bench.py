#!/usr/bin/env python3
"""rexx_bench.py - runs the dorvak benchmark and prints its figures.

Prepares a database with msqladmin in a fresh temporary MSQL_DATA_DIR,
fills its tables with the sqlite3 command, runs dorvak_bench.rexx through
dorvak (SQLCOMMAND queries and INSERTs, SQLFETCH one row at a time and in
blocks, each beside plain REXX doing the same assignments), times the
sqlite3 command on the same statements in the same run, and prints one
table of figures with the ratios and whether they reach their targets.

sqlite3 runs on a database in WAL mode with synchronous=NORMAL, as the
client library's databases are; its SELECT output goes to /dev/null and its
times include starting the process (shown on its own line).

This prints figures; it is not a test. The exit code is 1 only when the
benchmark itself could not run or a result held the wrong rows.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "dorvak_bench.rexx")
DATABASE = "bench"

# The statements the REXX script runs, so that sqlite3 runs the very same.
SELECT_SMALL = "SELECT id, name, price, d FROM Q4S"
SELECT_LARGE = "SELECT id, name, price, d FROM Q4L"
SELECT_WIDE = "SELECT * FROM W20"
SELECT_FETCH = "SELECT id, name, price, d FROM Q4F"
FOUR_COLUMNS = "(id int, name char(20), price real, d char(10))"


def insert_text(i):
    # As the REXX script builds it: i + 0.25 reads "i.25" for these i.
    return f"INSERT INTO ins VALUES ({i}, 'name {i}', {i}.25, 'd-{10000000 + i}')"


def fill_four(table, rows):
    return (f"CREATE TABLE {table} {FOUR_COLUMNS};\n"
            f"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
            f"INSERT INTO {table} SELECT i, 'name ' || i, i + 0.25, 'd-' || (10000000 + i) FROM n;\n")


def fill_wide(rows):
    # id, then C1..C19: odd K text 'vK i', even K the number i + K.
    columns = ", ".join(f"c{k} char(12)" if k % 2 else f"c{k} int" for k in range(1, 20))
    values = ", ".join(f"'v{k} ' || i" if k % 2 else f"i + {k}" for k in range(1, 20))
    return (f"CREATE TABLE W20 (id int, {columns});\n"
            f"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
            f"INSERT INTO W20 SELECT i, {values} FROM n;\n")


class Bench:
    def __init__(self, args, workdir):
        self.args = args
        self.workdir = workdir
        self.env = dict(os.environ, MSQL_DATA_DIR=workdir)
        self.env.pop("DORVAK_DEBUG", None)
        self.db = os.path.join(workdir, DATABASE + ".db")
        self.side_db = os.path.join(workdir, "sqlite_side.db")

    def run(self, argv, stdin_text=None, stdout=subprocess.PIPE, timeout=None):
        done = subprocess.run(argv, input=stdin_text, stdout=stdout, stderr=subprocess.PIPE,
                              text=True, env=self.env, timeout=timeout)
        if done.returncode != 0:
            sys.exit(f"rexx_bench: {' '.join(argv[:2])} failed ({done.returncode}): "
                     f"{done.stderr.strip()}")
        return done

    def sqlite(self, db, text):
        return self.run([self.args.sqlite3, "-batch", db], text).stdout

    def prepare(self):
        self.run([self.args.msqladmin, "create", DATABASE])
        a = self.args
        self.sqlite(self.db, fill_four("Q4S", a.small) + fill_four("Q4L", a.large)
                    + fill_four("Q4F", a.fetch)
                    + fill_wide(a.wide) + f"CREATE TABLE ins {FOUR_COLUMNS};\n")
        self.sqlite(self.side_db, "PRAGMA journal_mode=WAL;\n")
        for db in (self.db, self.side_db):
            mode = self.sqlite(db, "PRAGMA journal_mode;\n").strip()
            if mode != "wal":
                sys.exit(f"rexx_bench: {db} is in journal mode {mode}, not wal")

    def time_sqlite(self, db, statements, before=None):
        """Best of --repeat runs of sqlite3 over `statements`, output to
        /dev/null; `before` (untimed) runs ahead of each."""
        text = "PRAGMA synchronous=NORMAL;\n" + statements
        best = None
        for _ in range(self.args.repeat):
            if before:
                self.sqlite(db, before)
            start = time.perf_counter()
            self.run([self.args.sqlite3, "-batch", db], text, stdout=subprocess.DEVNULL)
            took = time.perf_counter() - start
            best = took if best is None else min(best, took)
        return best

    def sqlite_figures(self):
        a = self.args
        inserts = "".join(insert_text(i) + ";\n" for i in range(1, a.inserts + 1))
        return {
            "start": self.time_sqlite(self.db, "SELECT 1;\n"),
            "query4.small": self.time_sqlite(self.db, SELECT_SMALL + ";\n"),
            "query4.large": self.time_sqlite(self.db, SELECT_LARGE + ";\n"),
            "query20": self.time_sqlite(self.db, SELECT_WIDE + ";\n"),
            "insert": self.time_sqlite(self.side_db, inserts,
                                       before=f"DROP TABLE IF EXISTS ins; CREATE TABLE ins {FOUR_COLUMNS};\n"),
            "fetch": self.time_sqlite(self.db, SELECT_FETCH + ";\n"),
        }

    def rexx_figures(self):
        a = self.args
        argv = [a.dorvak, SCRIPT, DATABASE, str(a.small), str(a.large), str(a.wide),
                str(a.inserts), str(a.fetch), str(a.block)]
        figures, checks, walls = {}, [], []
        for _ in range(a.repeat):
            start = time.perf_counter()
            try:
                done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      text=True, env=self.env, timeout=a.timeout)
            except subprocess.TimeoutExpired:
                sys.exit(f"rexx_bench: dorvak did not finish within {a.timeout} s "
                         "(use smaller row counts)")
            walls.append(time.perf_counter() - start)
            for line in done.stdout.splitlines():
                word, _, rest = line.partition(" ")
                if word == "FIGURE":
                    key, value = rest.split()
                    figures[key] = min(float(value), figures.get(key, float("inf")))
                elif word == "CHECK":
                    checks.append(rest)
                else:
                    checks.append("unexpected output: " + line)
            if done.returncode != 0 or done.stderr.strip():
                checks.append(f"dorvak exit code {done.returncode}: {done.stderr.strip()}")
            if checks:
                break
        return figures, checks, walls


def ratio(a, b):
    return a / b if a is not None and b else None


def fmt_s(x):
    return "-" if x is None else f"{x:.3f}"


def fmt_x(x):
    return "-" if x is None else f"{x:.2f}x"


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--dorvak", required=True)
    p.add_argument("--msqladmin", required=True)
    p.add_argument("--sqlite3", default=shutil.which("sqlite3") or "sqlite3")
    p.add_argument("--small", type=int, default=10000, help="rows of the small 4-column query")
    p.add_argument("--large", type=int, default=100000, help="rows of the large 4-column query")
    p.add_argument("--wide", type=int, default=20000, help="rows of the 20-column query")
    p.add_argument("--inserts", type=int, default=10000, help="single-row INSERTs")
    p.add_argument("--fetch", type=int, default=100000, help="rows read with SQLFETCH")
    p.add_argument("--block", type=int, default=1000, help="rows per SQLFETCH block")
    p.add_argument("--repeat", type=int, default=3,
                   help="runs of dorvak and of each sqlite3 command; the best counts")
    p.add_argument("--timeout", type=float, default=600, help="seconds dorvak may take")
    a = p.parse_args()

    workdir = tempfile.mkdtemp(prefix="dorvak_bench_")
    try:
        bench = Bench(a, workdir)
        bench.prepare()
        lite = bench.sqlite_figures()
        rexx, checks, walls = bench.rexx_figures()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    version = subprocess.run([a.sqlite3, "-version"], stdout=subprocess.PIPE,
                             text=True).stdout.split()[:1]
    print(f"dorvak benchmark (sqlite3 {' '.join(version)}, journal_mode=WAL, synchronous=NORMAL;"
          f" times in seconds)")
    rows = [
        (f"SQLCOMMAND query {a.small:,} x 4", "query4.small.sqlcommand", "query4.small.plain",
         lite["query4.small"]),
        (f"SQLCOMMAND query {a.large:,} x 4", "query4.large.sqlcommand", "query4.large.plain",
         lite["query4.large"]),
        (f"SQLCOMMAND query {a.wide:,} x 20", "query20.sqlcommand", "query20.plain",
         lite["query20"]),
        (f"SQLCOMMAND {a.inserts:,} INSERTs", "insert.sqlcommand", "insert.plain", lite["insert"]),
        (f"SQLFETCH {a.fetch:,} rows, 1 a call", "fetch1.sqlfetch", "fetch1.plain", lite["fetch"]),
        (f"SQLFETCH {a.fetch:,} rows, {a.block:,} a call", f"fetch{a.block}.sqlfetch",
         f"fetch{a.block}.plain", lite["fetch"]),
    ]
    head = f"{'work':<36} {'dorvak':>8} {'REXX':>8} {'x REXX':>8} {'sqlite3':>8} {'x sqlite3':>9}"
    print(head)
    print("-" * len(head))
    for label, key, plain_key, lite_s in rows:
        d, r = rexx.get(key), rexx.get(plain_key)
        print(f"{label:<36} {fmt_s(d):>8} {fmt_s(r):>8} {fmt_x(ratio(d, r)):>8} "
              f"{fmt_s(lite_s):>8} {fmt_x(ratio(d, lite_s)):>9}")
    print(f"(sqlite3 times include its start, {fmt_s(lite['start'])} s; REXX for INSERTs is "
          f"building the texts only)")
    print(f"best of {a.repeat} runs; dorvak runs took "
          + ", ".join(f"{w:.1f}" for w in walls) + " s")

    scale = a.large / a.small
    growth_d = ratio(rexx.get("query4.large.sqlcommand"), rexx.get("query4.small.sqlcommand"))
    growth_r = ratio(rexx.get("query4.large.plain"), rexx.get("query4.small.plain"))
    growth_l = ratio(lite["query4.large"], lite["query4.small"])
    print(f"growth {a.large:,} vs {a.small:,} rows ({scale:g}x): SQLCOMMAND {fmt_x(growth_d)}, "
          f"plain REXX {fmt_x(growth_r)}, sqlite3 {fmt_x(growth_l)}")

    def target(text, value, limit):
        verdict = "-" if value is None else ("met" if value <= limit else "MISSED")
        print(f"target {text:<48} {fmt_x(value):>8}  (at most {limit:g}x)  {verdict}")

    target(f"SQLCOMMAND {a.large:,} rows vs plain REXX",
           ratio(rexx.get("query4.large.sqlcommand"), rexx.get("query4.large.plain")), 2)
    target(f"SQLCOMMAND growth for {scale:g}x the rows", growth_d, 1.2 * scale)
    target(f"{a.inserts:,} INSERTs vs sqlite3",
           ratio(rexx.get("insert.sqlcommand"), lite["insert"]), 1.5)

    for c in checks:
        print("CHECK", c)
    return 1 if checks else 0


if __name__ == "__main__":
    sys.exit(main())
