#!/usr/bin/env python3
"""csv_bench.py - msqladmin export and import beside the sqlite3 command.

Makes a table of ROWS rows (an integer, a CHAR(20), a REAL and a TEXT with
quotes, commas and NULLs) in a fresh MSQL_DATA_DIR, then times
`msqladmin export` against `sqlite3 -csv` writing the same rows, and
`msqladmin import` (one transaction) against sqlite3's `.import --csv`
into an empty copy of the table. Both write to and read from files. Prints
one table of figures; it is not a test, and exits 1 only when a run failed
or the rows did not come back whole.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time


def timed(command, **kwargs):
    start = time.perf_counter()
    subprocess.run(command, check=True, **kwargs)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--msqladmin", required=True)
    parser.add_argument("--sqlite3", default="sqlite3")
    parser.add_argument("--rows", type=int, default=200000)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, MSQL_DATA_DIR=os.path.join(work, "data"))
        subprocess.run([args.msqladmin, "create", "bench"], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        db = os.path.join(work, "data", "bench.db")
        table = "(id INT NOT NULL, name CHAR(20), price REAL, note TEXT)"
        fill = (f"CREATE TABLE t {table}; CREATE TABLE empty {table};"
                f"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {args.rows})"
                " INSERT INTO t SELECT i, 'name ' || i, i + 0.25,"
                " CASE WHEN i % 10 = 0 THEN NULL ELSE 'say \"hi\", ' || i END FROM n;")
        subprocess.run([args.sqlite3, db, fill], check=True)
        out = os.path.join(work, "t.csv")
        with open(out, "wb") as sink:
            ours_export = timed([args.msqladmin, "export", "bench", "t"], env=env, stdout=sink)
        with open(os.path.join(work, "sqlite.csv"), "wb") as sink:
            theirs_export = timed([args.sqlite3, "-csv", "-header", db, "SELECT * FROM t"],
                                  stdout=sink)
        size = os.path.getsize(out)
        with open(out, "rb") as source:
            ours_import = timed([args.msqladmin, "import", "bench", "empty"], env=env,
                                stdin=source, stdout=subprocess.DEVNULL)
        check = subprocess.run(
            [args.sqlite3, db, "SELECT count(*), count(note), sum(id) FROM empty;"
             "SELECT count(*), count(note), sum(id) FROM t;"],
            check=True, capture_output=True, text=True).stdout.split()
        if check[0] != check[1]:
            print(f"the import does not hold the exported rows: {check}", file=sys.stderr)
            return 1
        subprocess.run([args.sqlite3, db, "DELETE FROM empty"], check=True)
        theirs_import = timed([args.sqlite3, db, f".import --csv --skip 1 {out} empty"])
        print(f"{args.rows} rows, {size / 1e6:.1f} MB of CSV")
        print(f"{'':8} {'msqladmin':>10} {'sqlite3':>10} {'ratio':>6}")
        for what, ours, theirs in (("export", ours_export, theirs_export),
                                   ("import", ours_import, theirs_import)):
            print(f"{what:8} {ours:9.2f}s {theirs:9.2f}s {ours / theirs:6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
