#!/usr/bin/env python3
"""dump_bench.py - msqladmin dump and load beside sqlite3 and pg_dump/psql.

Makes a database of ROWS rows in four tables (integers, CHAR, REAL, MONEY,
DATE, TEXT with quotes, newlines and NULLs) in a fresh MSQL_DATA_DIR, then
times, side by side in one run:
  - `msqladmin dump` against `sqlite3 DB .dump`, both to files;
  - `msqladmin load` into a new embedded database against `sqlite3 NEW <
    dump.sql`;
  - on a PostgreSQL server of its own (tests/postgres/pg_server.py):
    `msqladmin -h load` of the dump against `psql < pg_dump's file`, and
    `msqladmin -h dump` against `pg_dump`.
For each run it prints the seconds and the peak resident memory, and the
peak memory of dump and load for a tenth of the rows too, to show whether it
grows with the rows. Not a test: it exits 1 only when a run failed or the
rows did not come back whole.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "postgres"))
import pg_server  # noqa: E402

TABLES = ("alpha", "beta", "gamma", "delta")
TIME = "/usr/bin/time"  # GNU time (Debian package time)


def run(command, stdin=None, stdout=None, env=None):
    """Runs COMMAND; (seconds, peak resident memory in MB). The memory is
    GNU time's figure: a child of this process would count this process's
    memory as its own (the peak survives fork and exec)."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        subprocess.run([TIME, "-q", "-f", "%M", "-o", peak.name] + command, stdin=stdin,
                       stdout=stdout, env=env, check=True)
        took = time.perf_counter() - start
        return took, int(peak.read().split()[-1]) / 1024.0


def fill(admin, data, name, rows, env):
    """A dump file of ROWS rows in the four tables, loaded into NAME."""
    path = os.path.join(os.path.dirname(data), name + "-input.msql")
    each = rows // len(TABLES)
    with open(path, "w") as out:
        for table in TABLES:
            out.write("create table %s (id int not null, name char(24), price money, ratio real,"
                      " born date, note text(40))\\g\n" % table)
            out.write("create unique index %s_id on %s (id)\\g\n" % (table, table))
            for i in range(1, each + 1):
                note = "NULL" if i % 10 == 0 else "'it\\'s row %d,\nof %s'" % (i, table)
                out.write("insert into %s values (%d, 'name %d', %d.%02d, %d.125, '%02d-Jan-%d', %s)\\g\n"
                          % (table, i, i, i % 100000, i % 100, i, 1 + i % 28, 1970 + i % 50, note))
    subprocess.run([admin, "create", name], env=env, check=True, stdout=subprocess.DEVNULL)
    with open(path) as source:
        subprocess.run([admin, "-q", "load", name], env=env, check=True, stdin=source)
    os.unlink(path)


def count(admin, name, env, host=None):
    total = 0
    for table in TABLES:
        command = [admin] + (["-h", host] if host else []) + ["export", name, table]
        out = subprocess.run(command, env=env, check=True, stdout=subprocess.PIPE).stdout
        total += out.count(b"\n") - 1 - out.count(b"\nof ")
    return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--msqladmin", required=True)
    parser.add_argument("--sqlite3", default="sqlite3")
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--no-postgres", action="store_true")
    args = parser.parse_args()
    admin = args.msqladmin
    figures = []  # (what, ours, theirs, our MB, their MB)
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        env = dict(os.environ, MSQL_DATA_DIR=data)
        small = max(args.rows // 10, len(TABLES))
        fill(admin, data, "small", small, env)
        fill(admin, data, "bench", args.rows, env)
        files = {}
        for name in ("small", "bench"):
            files[name] = os.path.join(work, name + ".msql")
            with open(files[name], "wb") as sink:
                files[name + " dump"] = run([admin, "-q", "dump", name], stdout=sink, env=env)
            subprocess.run([admin, "create", name + "_new"], env=env, check=True,
                           stdout=subprocess.DEVNULL)
            with open(files[name]) as source:
                files[name + " load"] = run([admin, "-q", "load", name + "_new"], stdin=source,
                                            env=env)
        sqlite_dump = os.path.join(work, "sqlite.sql")
        with open(sqlite_dump, "wb") as sink:
            theirs = run([args.sqlite3, os.path.join(data, "bench.db"), ".dump"], stdout=sink)
        figures.append(("dump", files["bench dump"], theirs))
        with open(sqlite_dump) as source:
            theirs = run([args.sqlite3, os.path.join(work, "sqlite-new.db")], stdin=source)
        figures.append(("load", files["bench load"], theirs))
        if count(admin, "bench_new", env) != args.rows // len(TABLES) * len(TABLES):
            print("the load does not hold the dumped rows", file=sys.stderr)
            return 1
        if not args.no_postgres:
            figures += postgres(admin, files["bench"], args.rows, work, env)
        print("%d rows in %d tables; dump file %.1f MB" % (args.rows // len(TABLES) * len(TABLES),
              len(TABLES), os.path.getsize(files["bench"]) / 1e6))
        print("%-16s %10s %10s %6s %10s %10s" % ("", "msqladmin", "other", "ratio", "our MB",
                                                  "other MB"))
        others = {"dump": "sqlite3 .dump", "load": "sqlite3 <", "pg load": "psql <",
                  "pg dump": "pg_dump"}
        for what, ours, theirs in figures:
            print("%-16s %9.2fs %9.2fs %6.2f %10.1f %10.1f   (%s)" % (
                what, ours[0], theirs[0], ours[0] / theirs[0], ours[1], theirs[1], others[what]))
        print("peak memory for %d and %d rows: dump %.1f and %.1f MB, load %.1f and %.1f MB" % (
            small // len(TABLES) * len(TABLES), args.rows // len(TABLES) * len(TABLES),
            files["small dump"][1], files["bench dump"][1], files["small load"][1],
            files["bench load"][1]))
    return 0


def postgres(admin, dump_file, rows, work, env):
    # A directory of its own, which pg_server makes for the server's user.
    directory = tempfile.mkdtemp(prefix="dorvak-dump-bench.")
    os.rmdir(directory)
    pg_server.start(directory)
    try:
        host = pg_server.socket_uri(directory)
        pgenv = dict(env, PGUSER=pg_server.SUPERUSER)
        pg_server.fresh_database(directory, "ours")
        pg_server.fresh_database(directory, "theirs")
        with open(dump_file) as source:
            ours_load = run([admin, "-q", "-h", host, "load", "ours"], stdin=source, env=pgenv)
        pg_file = os.path.join(work, "pg.sql")
        with open(pg_file, "wb") as sink:
            theirs_dump = run([pg_server.pg_bin("pg_dump"), "-d",
                               host + "/ours?user=" + pg_server.SUPERUSER], stdout=sink)
        with open(os.path.join(work, "pg.msql"), "wb") as sink:
            ours_dump = run([admin, "-q", "-h", host, "dump", "ours"], stdout=sink, env=pgenv)
        with open(pg_file) as source:
            theirs_load = run([pg_server.pg_bin("psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d",
                               host + "/theirs?user=" + pg_server.SUPERUSER],
                              stdin=source, stdout=subprocess.DEVNULL)
        if count(admin, "ours", pgenv, host) != rows // len(TABLES) * len(TABLES):
            raise SystemExit("the load into PostgreSQL does not hold the dumped rows")
        return [("pg load", ours_load, theirs_load), ("pg dump", ours_dump, theirs_dump)]
    finally:
        pg_server.stop(directory)


if __name__ == "__main__":
    sys.exit(main())
