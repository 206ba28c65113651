#!/usr/bin/env python3
"""pg_concurrent_bench.py - many clients at once on one PostgreSQL server,
directly and through PgBouncer in transaction mode: CLIENTS scripts
(pg_concurrent.rexx, each its own launcher process) of COUNT single-row
INSERTs with bound values and COUNT point SELECTs each, beside the same
work from Python's psycopg2 in CLIENTS processes.

The server and the pooler (POOL server connections) are started for the run
in a temporary directory (tests/postgres/pg_server.py, pg_cluster.py) and
stopped at the end. Each figure is the wall time from starting the clients
to the last one's end, best of ROUNDS, as statements per second.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "postgres"))
import pg_cluster  # noqa: E402
import pg_server  # noqa: E402

CLIENT = """
import sys, psycopg2
address, database, tag, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
conn = psycopg2.connect(address + "/" + database)
conn.autocommit = True
cur = conn.cursor()
for n in range(1, count + 1):
    cur.execute("insert into kv values (%s, %s, %s)", (tag, n, "value %d %d" % (tag, n)))
for n in range(1, count + 1):
    cur.execute("select v from kv where tag = %s and n = %s", (tag, n))
    rows = cur.fetchall()
    if rows != [("value %d %d" % (tag, n),)]:
        print("CHECK select", n, "read", rows)
        sys.exit(1)
conn.close()
"""


def psycopg2_python():
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import psycopg2"],
                          stderr=subprocess.DEVNULL).returncode == 0:
            return python
    return None


def run_clients(commands, env):
    start = time.perf_counter()
    clients = [subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True) for command in commands]
    outputs = [client.communicate()[0] for client in clients]
    took = time.perf_counter() - start
    for client, output in zip(clients, outputs):
        if client.returncode != 0 or output.strip():
            sys.exit("a client failed (status %d): %s" % (client.returncode, output.strip()))
    return took


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dorvak", required=True)
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("--count", type=int, default=5000)
    parser.add_argument("--pool", type=int, default=4)
    parser.add_argument("--rounds", type=int, default=2)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="dvk-pgcb-", dir="/tmp")
    pg_cluster.make_directory(work)
    os.chmod(work, 0o755)
    server = pg_cluster.Server(os.path.join(work, "server"))
    pg_server.start(server.directory, settings=["max_connections=200"])
    pooler = pg_cluster.Pooler(os.path.join(work, "pooler"), server, pool_size=args.pool)
    try:
        server.query("create database bench")
        server.query("create table kv (tag int, n int, v text, primary key (tag, n))", "bench")
        pooler.start()
        env = {name: value for name, value in os.environ.items() if not name.startswith("PG")}
        env["PGUSER"] = pg_server.SUPERUSER
        python = psycopg2_python()
        ways = {"direct": server.address, "PgBouncer": pooler.address}
        clients = {
            # Both name the database in the address, so each makes one
            # connection.
            "dorvak": lambda address, tag: [args.dorvak, os.path.join(HERE, "pg_concurrent.rexx"),
                                            address + "/bench", "bench", str(tag),
                                            str(args.count)],
        }
        if python:
            clients["psycopg2"] = lambda address, tag: [python, "-c", CLIENT, address, "bench",
                                                        str(tag), str(args.count)]
        figures = {}
        for way, address in ways.items():
            for name, command in clients.items():
                best = None
                for _ in range(args.rounds):
                    server.query("truncate kv", "bench")
                    took = run_clients([command(address, tag)
                                        for tag in range(1, args.clients + 1)], env)
                    best = took if best is None or took < best else best
                figures[way, name] = best
        statements = 2 * args.count * args.clients
        print("PostgreSQL %s, %d clients x (%d bound INSERTs + %d point SELECTs), "
              "PgBouncer pool of %d, best of %d"
              % (server.query("show server_version"), args.clients, args.count, args.count,
                 args.pool, args.rounds))
        for way in ways:
            line = "  %-10s" % way
            for name in clients:
                took = figures[way, name]
                line += "  %-8s %6.2f s %8.0f statements/s" % (name, took, statements / took)
            if "psycopg2" in clients:
                line += "   dorvak takes %.2fx psycopg2's time" % (
                    figures[way, "dorvak"] / figures[way, "psycopg2"])
            print(line)
        if "psycopg2" not in clients:
            print("  psycopg2: not installed (python3-psycopg2)")
    finally:
        pooler.stop()
        pg_server.stop(server.directory)
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
