#!/usr/bin/env python3
"""statement_bench.py - statements one at a time on the embedded engine, beside Python's sqlite3.

Each statement is a text of its own with its values written in it, sent by
SQLCOMMAND in autocommit, and the same texts run by Python's sqlite3 in
autocommit (con.execute, isolation_level None) on the same database, which
the package keeps in WAL with synchronous=NORMAL as Python then runs it too:
  insert   single-row INSERTs into a table made by the package's CREATE TABLE
  update   single-row UPDATEs by a unique key
  select   point SELECTs by the unique key, the row into a stem / variables
  mixed    an INSERT and a point SELECT in turn
  again    one point SELECT text run again and again
The column `py bound` is Python running the same work with `?` placemarkers,
compiling each statement once, for reference.

Every figure is the best of --repeat runs, each in a fresh process, all in
one run of this program. This prints figures; it is not a test. The exit
code is 1 only when the benchmark could not run or a run went wrong.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

DATABASE = "bench"

# Per work: the REXX loop body, the Python text of one statement (i bound),
# the Python bound statement and its values, and the check.
INSERT = ("INSERT INTO t1 (id, name, price, d) VALUES (\" || k || \", 'name \" || k || \"', \" || k + 0.25 || \", 'd-\" "
          "|| 10000000 + k || \"')")
SELECT = "SELECT id, name, price, d FROM t1 WHERE id = \" || j"
UPDATE = "UPDATE t1 SET name = 'new \" || j || \"' WHERE id = \" || j"


def rexx_body(work, n):
    insert = f"if sqlcommand(\"{INSERT}\") <> 0 then say 'insert failed' sqlca.sqlerrm"
    select = (f"if sqlcommand('R', \"{SELECT}) <> 0 | r.id.0 <> 1 | r.id.1 <> j then say 'select failed' "
              "j sqlca.sqlerrm")
    update = f"if sqlcommand(\"{UPDATE}) <> 0 | sqlca.rowcount <> 1 then say 'update failed' sqlca.sqlerrm"
    again = ("if sqlcommand('R', 'SELECT id, name, price, d FROM t1 WHERE id = 7') <> 0 | "
             "r.id.0 <> 1 | r.id.1 <> 7 then say 'select failed' sqlca.sqlerrm")
    step = {"insert": [insert], "select": [select], "update": [update],
            "mixed": [insert, select], "again": [again]}[work]
    lines = "\n  ".join(step)
    return f"""do i = 1 to {n}
  k = {n} * 2 + i; j = i
  {lines}
end"""


def python_body(work, n, bound):
    if bound:
        insert = ("con.execute('INSERT INTO t1 (id, name, price, d) VALUES (?, ?, ?, ?)', "
                  "(k, f'name {k}', k + 0.25, f'd-{10000000 + k}'))")
        select = "r = con.execute('SELECT id, name, price, d FROM t1 WHERE id = ?', (j,)).fetchall()"
        update = "con.execute('UPDATE t1 SET name = ? WHERE id = ?', (f'new {j}', j))"
    else:
        insert = ("con.execute(f\"INSERT INTO t1 (id, name, price, d) VALUES ({k}, 'name {k}', {k + 0.25}, "
                  "'d-{10000000 + k}')\")")
        select = "r = con.execute(f'SELECT id, name, price, d FROM t1 WHERE id = {j}').fetchall()"
        update = "con.execute(f\"UPDATE t1 SET name = 'new {j}' WHERE id = {j}\")"
    select += "\n    i_, name, price, d = r[0]\n    assert i_ == j"
    again = select.replace("{j}", "7").replace("(j,)", "(7,)").replace("== j", "== 7")
    step = {"insert": [insert], "select": [select], "update": [update],
            "mixed": [insert, select], "again": [again]}[work]
    lines = "\n    ".join(step)
    return f"""for i in range(1, {n} + 1):
    k = {n} * 2 + i; j = i
    {lines}"""


class Bench:
    def __init__(self, args, workdir):
        self.a = args
        self.work = workdir
        self.env = dict(os.environ, MSQL_DATA_DIR=workdir)
        self.env.pop("DORVAK_DEBUG", None)
        self.db = os.path.join(workdir, DATABASE + ".db")
        self.checks = []

    def script(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def run(self, argv, key):
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              env=self.env, cwd=self.work, timeout=self.a.timeout)
        figure = None
        for line in done.stdout.splitlines():
            word, _, rest = line.partition(" ")
            if word == "FIGURE":
                figure = float(rest)
            else:
                self.checks.append(f"{key}: {line}")
        if done.returncode != 0 or done.stderr.strip() or figure is None:
            self.checks.append(f"{key}: exit {done.returncode} {done.stderr.strip()}")
            return None
        return figure

    def fresh_table(self):
        """t1 made anew by the package's CREATE TABLE, n rows, unique on id."""
        n = self.a.statements
        path = self.script("make.rexx", f"""
if sqlconnect('B', , , '{DATABASE}') <> 0 then do; say 'cannot connect' sqlca.sqlerrm; exit 1; end
call sqlcommand 'drop table t1'
if sqlcommand('create table t1 (id int, name char(20), price real, d char(10))') <> 0 then do
  say 'create failed' sqlca.sqlerrm; exit 1; end
if sqlcommand('create unique index t1id on t1 (id)') <> 0 then do
  say 'index failed' sqlca.sqlerrm; exit 1; end
call sqlcommand 'BEGIN'
do i = 1 to {n}
  call sqlcommand "INSERT INTO t1 VALUES (" i ", 'name" i "'," i + 0.25 ", 'd-" || 10000000 + i || "')"
end
if sqlcommit() <> 0 then say 'commit failed' sqlca.sqlerrm
say 'FIGURE 0'
""")
        self.run([self.a.dorvak, path], "make")

    def dorvak(self, work):
        path = self.script(f"{work}.rexx", f"""
if sqlconnect('B', , , '{DATABASE}') <> 0 then do; say 'cannot connect' sqlca.sqlerrm; exit 1; end
call time 'R'
{rexx_body(work, self.a.statements)}
t = time('E')
say 'FIGURE' t
""")
        return self.run([self.a.dorvak, path], work)

    def python(self, work, bound):
        text = f"""import sqlite3, time
con = sqlite3.connect({self.db!r}, isolation_level=None)
con.execute('PRAGMA synchronous=NORMAL')  # as the package's databases are
t0 = time.perf_counter()
{python_body(work, self.a.statements, bound)}
print('FIGURE', time.perf_counter() - t0)
"""
        return self.run([sys.executable, "-c", text], work + (".bound" if bound else ".python"))

    def measure(self, work):
        """Best of --repeat (dorvak, python, python bound), interleaved, each on a fresh table."""
        best = [None, None, None]
        for _ in range(self.a.repeat):
            for k, run in enumerate((lambda: self.dorvak(work), lambda: self.python(work, False),
                                     lambda: self.python(work, True))):
                self.fresh_table()
                figure = run()
                if figure is not None and (best[k] is None or figure < best[k]):
                    best[k] = figure
        return best


def ratio(a, b):
    return a / b if a is not None and b else None


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--dorvak", required=True)
    p.add_argument("--msqladmin", required=True)
    p.add_argument("--statements", type=int, default=10000, help="statements (or pairs) per run")
    p.add_argument("--repeat", type=int, default=5, help="runs of each; the best counts")
    p.add_argument("--timeout", type=float, default=600, help="seconds one run may take")
    p.add_argument("--limit", type=float, default=1.3, help="the target: at most this times python")
    a = p.parse_args()
    a.dorvak, a.msqladmin = os.path.abspath(a.dorvak), os.path.abspath(a.msqladmin)

    workdir = tempfile.mkdtemp(prefix="dorvak_statements_")
    try:
        b = Bench(a, workdir)
        subprocess.run([a.msqladmin, "create", DATABASE], check=True, env=b.env,
                       stdout=subprocess.DEVNULL)
        figures = {work: b.measure(work) for work in ("insert", "update", "select", "mixed", "again")}
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    import sqlite3
    n = a.statements
    print(f"statements one at a time, autocommit, WAL, synchronous=NORMAL; Python sqlite3 "
          f"{sqlite3.sqlite_version}; best of {a.repeat} fresh processes each, seconds")
    head = f"{'work':<42} {'dorvak':>7} {'python':>7} {'xpy':>6} {'py bound':>8}  target"
    print(head)
    print("-" * len(head))
    labels = {"insert": f"{n:,} INSERTs", "update": f"{n:,} UPDATEs by key",
              "select": f"{n:,} point SELECTs", "mixed": f"{n:,} x (INSERT, point SELECT)",
              "again": f"{n:,} x one point SELECT"}
    for work, (d, py, bound) in figures.items():
        x = ratio(d, py)
        verdict = "-" if x is None else ("met" if x <= a.limit else "MISSED")
        fs = lambda v: "-" if v is None else f"{v:.3f}"
        print(f"{'SQLCOMMAND ' + labels[work]:<42} {fs(d):>7} {fs(py):>7} "
              f"{'-' if x is None else f'{x:.2f}x':>6} {fs(bound):>8}  {verdict} (at most {a.limit:g}x)")
    for c in b.checks:
        print("CHECK", c)
    return 1 if b.checks else 0


if __name__ == "__main__":
    sys.exit(main())
