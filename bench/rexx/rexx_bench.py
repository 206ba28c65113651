#!/usr/bin/env python3
"""rexx_bench.py - result sets into REXX variables, beside what users would use instead.

Every figure comes from a process of its own, started afresh for each run,
and is the best of --repeat runs, all in one run of this program:
  dorvak      the package: SQLCOMMAND into a stem, SQLFETCH one row a call,
              single INSERTs; the time measured inside the script
  REXX        a fresh `regina` assigning the same values to the same
              variables with literal assignments (the floor the package is
              measured against)
  floor       the package's own variable layer setting the same values,
              already in memory, into the same variables as the package
              does (dorvak_pool_floor, --floor): what the interpreter's
              variable pool costs before any database work
  python      Python's sqlite3: the rows into a dict of lists, or a
              fetchone() loop unpacking each row into variables
  perl        Perl DBI with DBD::SQLite (fetchrow_arrayref into a hash of
              lists, fetchrow_array into variables), when installed
The wall time of a whole dorvak run (start to exit) is set beside the time
its script measured itself, which shows what ending the run costs, and, for
the large fills (--large and --huge rows), beside the wall time of a plain
regina assigning the same values, which ends without freeing them; the floor
program's, which runs its script through RexxStart as the launcher does,
shows what ending the run costs the interpreter alone.

The inserts go into a table made by Python, and again into one made by the
package's CREATE TABLE, whose keeping of mSQL's row numbers and times (the
table's triggers) Python's inserts into it pay for too.

The wide results have 20 columns named three ways: ID, C1..C19 (digits);
anagrams of one set of letters (ABCDE, ABCED, ...); and pairs with equal
letter sums (AZ, BY, ...). The last two collide in Regina's stem tables; plain
REXX with those names is quadratic and is measured with the digit names only.

This prints figures; it is not a test. The exit code is 1 only when the
benchmark could not run or a result held the wrong rows.
"""
import argparse
import itertools
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

DATABASE = "bench"


def four_values(i):
    return (i, f"name {i}", i + 0.25, f"d-{10000000 + i}")


FOUR = ["ID", "NAME", "PRICE", "D"]
FAMILIES = {
    "digits": ["ID"] + [f"C{k}" for k in range(1, 20)],
    "anagrams": ["".join(p) for p in itertools.islice(itertools.permutations("ABCDE"), 20)],
    "equal sums": [chr(65 + k) + chr(90 - k) for k in range(20)],
}


def wide_value(i, k):
    # Column k of row i: odd k a text, even k a number.
    return f"v{k} {i}" if k % 2 else i + k


def rexx_value(k, columns):
    """The REXX expression for column k of row i, as wide_value makes it."""
    if columns == FOUR:
        return ["i", "'name' i", "i + 0.25", "'d-' || (10000000 + i)"][k]
    return f"'v{k}' i" if k % 2 else f"i + {k}"


class Bench:
    def __init__(self, args, workdir):
        self.a = args
        self.work = workdir
        self.env = dict(os.environ, MSQL_DATA_DIR=workdir)
        self.env.pop("DORVAK_DEBUG", None)
        self.db = os.path.join(workdir, DATABASE + ".db")
        self.values = {}  # table: the file of its values for the floor program
        self.checks = []
        self.perl = args.perl and subprocess.run(
            [args.perl, "-MDBD::SQLite", "-e", "1"], stderr=subprocess.DEVNULL).returncode == 0

    # --- the data --------------------------------------------------------
    def prepare(self):
        subprocess.run([self.a.msqladmin, "create", DATABASE], check=True, env=self.env,
                       stdout=subprocess.DEVNULL)
        con = sqlite3.connect(self.db)
        a = self.a
        for table, rows in (("Q4A", a.rows), ("Q4B", a.large), ("Q4F", a.fetch)):
            con.execute(f"CREATE TABLE {table} (id int, name char(20), price real, d char(10))")
            con.executemany(f"INSERT INTO {table} VALUES (?, ?, ?, ?)",
                            (four_values(i) for i in range(1, rows + 1)))
            self.write_values(table, (four_values(i) for i in range(1, rows + 1)))
        if a.huge:
            con.execute("CREATE TABLE Q4H (id int, name char(20), price real, d char(10))")
            con.executemany("INSERT INTO Q4H VALUES (?, ?, ?, ?)",
                            (four_values(i) for i in range(1, a.huge + 1)))
        for n, (family, names) in enumerate(FAMILIES.items()):
            self.wide_table(con, f"W{n}", names, a.wide)
        self.wide_table(con, "WIDE", [f"C{k}" for k in range(1, a.columns + 1)], a.columns)
        con.execute("CREATE TABLE ins (id int, name char(20), price real, d char(10))")
        con.commit()
        # The same table made by mSQL's CREATE TABLE, with the package's
        # own keeping of row numbers and times, which Python's inserts into
        # it pay for as well (they are the table's triggers).
        made = self.script("make.rexx", f"""
if sqlconnect('B', , , '{DATABASE}') <> 0 then do; say 'cannot connect' sqlca.sqlerrm; exit 1; end
if sqlcommand('create table insm (id int, name char(20), price real, d char(10))') <> 0 then do
  say 'create failed' sqlca.sqlerrm; exit 1; end
""")
        subprocess.run([self.a.dorvak, made], check=True, env=self.env, cwd=self.work)
        mode = con.execute("PRAGMA journal_mode").fetchone()[0]
        con.close()
        if mode != "wal":
            sys.exit(f"rexx_bench: {self.db} is in journal mode {mode}, not wal")

    def wide_table(self, con, table, names, rows):
        con.execute(f"CREATE TABLE {table} ({', '.join(names)})")
        marks = ", ".join("?" * len(names))
        def values():
            return ([i if k == 0 else wide_value(i, k) for k in range(len(names))]
                    for i in range(1, rows + 1))
        con.executemany(f"INSERT INTO {table} VALUES ({marks})", values())
        self.write_values(table, values())

    def write_values(self, table, rows):
        """The values of table as the package shows them, one a line."""
        if not self.a.floor:
            return
        path = os.path.join(self.work, f"{table}.values")
        with open(path, "w") as f:
            for row in rows:
                f.writelines(f"{v}\n" for v in row)
        self.values[table] = path

    # --- running ---------------------------------------------------------
    def best(self, argv, key, wall=None, repeat=None):
        """Best of --repeat (or repeat) runs of argv, each printing 'FIGURE
        seconds'; wall receives the fastest run's [start to exit, FIGURE]."""
        best = None
        for _ in range(repeat or self.a.repeat):
            start = time.perf_counter()
            done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True, env=self.env, cwd=self.work, timeout=self.a.timeout)
            took = time.perf_counter() - start
            figure = None
            for line in done.stdout.splitlines():
                word, _, rest = line.partition(" ")
                if word == "FIGURE":
                    figure = float(rest)
                elif word == "RUN":  # the floor program's own start to exit, its loading left out
                    took = float(rest)
                else:
                    self.checks.append(f"{key}: {line}")
            if done.returncode != 0 or done.stderr.strip() or figure is None:
                self.checks.append(f"{key}: exit {done.returncode} {done.stderr.strip()}")
                return None
            if wall is not None and (not wall or took < wall[0]):
                wall[:] = [took, figure]
            best = figure if best is None else min(best, figure)
        return best

    def script(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def dorvak(self, key, body, wall=None, repeat=None):
        path = self.script(f"{key}.rexx", f"""
if sqlconnect('B', , , '{DATABASE}') <> 0 then do; say 'cannot connect' sqlca.sqlerrm; exit 1; end
call time 'R'
{body}
t = time('E')
say 'FIGURE' t
""")
        return self.best([self.a.dorvak, path], key, wall, repeat)

    def floor(self, key, table, body, wall=None):
        if table not in self.values:
            return None
        path = self.script(f"{key}.rexx", f"call time 'R'\n{body}\nt = time('E')\nsay 'FIGURE' t\n")
        return self.best([self.a.floor, self.values[table], path], key, wall)

    def regina(self, key, body, wall=None, repeat=None):
        path = self.script(f"{key}.rexx", f"call time 'R'\n{body}\nt = time('E')\nsay 'FIGURE' t\n")
        return self.best([self.a.regina, path], key, wall, repeat)

    def python(self, key, body):
        text = f"""import sqlite3, time
con = sqlite3.connect({self.db!r})
con.execute('PRAGMA synchronous=NORMAL')  # as the package's databases are
t0 = time.perf_counter()
{body}
print('FIGURE', time.perf_counter() - t0)
"""
        return self.best([sys.executable, "-c", text], key)

    def perl_run(self, key, body):
        if not self.perl:
            return None
        text = f"""use strict; use DBI; use Time::HiRes qw(time);
my $dbh = DBI->connect('dbi:SQLite:dbname={self.db}', '', '', {{RaiseError => 1}});
my $t0 = time;
{body}
printf "FIGURE %.6f\\n", time - $t0;
"""
        return self.best([self.a.perl, "-e", text], key)

    # --- the work --------------------------------------------------------
    def query(self, key, table, columns, rows, plain=True, wall=None, floor_wall=None,
              plain_wall=None):
        """SELECT * of table into stem Q.: dorvak, plain REXX, floor, python, perl."""
        last = columns[-1]
        check = (f"if rc <> 0 | q.{columns[0]}.0 <> {rows} | q.{last}.0 <> {rows}"
                 f" | q.{columns[0]}.{rows} <> {rows} then say 'rows' q.{columns[0]}.0 rc sqlca.sqlerrm")
        d = self.dorvak(key, f"rc = sqlcommand('Q', 'SELECT * FROM {table}')\n{check}", wall)
        r = None
        if plain:
            r = self.regina(key + ".plain", self.plain_fill(columns, rows), plain_wall)
        fl = self.floor(key + ".floor", table, f"x = floorfill('Q', '{' '.join(columns)}')\n{check}"
                        .replace("rc <> 0 |", "x <> 0 |"), floor_wall)
        py = self.python(key + ".python", f"""cur = con.execute('SELECT * FROM {table}')
names = [c[0] for c in cur.description]
cols = {{n: [] for n in names}}
lists = [cols[n] for n in names]
for row in cur:
    for l, v in zip(lists, row):
        l.append(v)
assert len(lists[0]) == {rows}""")
        pl = self.perl_run(key + ".perl", f"""my $sth = $dbh->prepare('SELECT * FROM {table}'); $sth->execute;
my @names = @{{$sth->{{NAME}}}}; my %cols; my @lists = map {{ $cols{{$_}} = [] }} @names;
while (my $r = $sth->fetchrow_arrayref) {{ push @{{$lists[$_]}}, $r->[$_] for 0..$#lists; }}
die unless @{{$lists[0]}} == {rows};""")
        return d, r, fl, py, pl

    def plain_fill(self, columns, rows):
        """Plain REXX assigning the values of a fill of rows into Q."""
        sets = "\n".join(f"  q.{c}.i = {rexx_value(k, columns)}" for k, c in enumerate(columns))
        zeros = "\n".join(f"q.{c}.0 = {rows}" for c in columns)
        return f"do i = 1 to {rows}\n{sets}\nend\n{zeros}"

    def huge_run(self):
        """The --huge-row fill, best of --huge-repeat runs from start to exit:
        (dorvak's [wall, inside], plain regina's [wall, inside])."""
        rows, repeat = self.a.huge, self.a.huge_repeat
        wall, plain_wall = [], []
        self.dorvak("q4huge", f"rc = sqlcommand('Q', 'SELECT * FROM Q4H')\n"
                    f"if rc <> 0 | q.ID.0 <> {rows} | q.D.{rows} <> 'd-{10000000 + rows}' then"
                    f" say 'rows' q.ID.0 rc sqlca.sqlerrm", wall, repeat)
        self.regina("q4huge.plain", self.plain_fill(FOUR, rows), plain_wall, repeat)
        return wall, plain_wall

    def fetch_one(self):
        n = self.a.fetch
        d = self.dorvak("fetch1", f"""rc = sqlprepare('S', 'SELECT id, name, price, d FROM Q4F')
if rc = 0 then rc = sqlopen('S')
got = 0
if rc = 0 then do while sqlfetch('S') > 0; got = got + 1; end
call sqlclose 'S'
if got <> {n} | s.id <> {n} then say 'rows' got rc sqlca.sqlerrm""")
        r = self.regina("fetch1.plain", f"""do i = 1 to {n}
  s.id = i; s.name = 'name' i; s.price = i + 0.25; s.d = 'd-' || (10000000 + i)
end""")
        fl = self.floor("fetch1.floor", "Q4F", f"""got = 0
do while floorfetch('S', 'ID NAME PRICE D') > 0; got = got + 1; end
if got <> {n} | s.id <> {n} then say 'rows' got""")
        py = self.python("fetch1.python", f"""cur = con.execute('SELECT id, name, price, d FROM Q4F')
got = 0
while True:
    row = cur.fetchone()
    if row is None:
        break
    id_, name, price, d = row
    got += 1
assert got == {n}""")
        pl = self.perl_run("fetch1.perl", f"""my $sth = $dbh->prepare('SELECT id, name, price, d FROM Q4F'); $sth->execute;
my ($got, $id, $name, $price, $d) = (0);
while (my @r = $sth->fetchrow_array) {{ ($id, $name, $price, $d) = @r; $got++; }}
die unless $got == {n};""")
        return d, r, fl, py, pl

    def inserts(self):
        n = self.a.inserts
        text = ("\"INSERT INTO ins VALUES (\" || i || \", 'name \" || i || \"', \" "
                "|| i + 0.25 || \", 'd-\" || 10000000 + i || \"')\"")
        d = self.dorvak("insert", f"""call sqlcommand 'DELETE FROM ins'
call time 'R'
do i = 1 to {n}
  if sqlcommand({text}) <> 0 then say 'insert failed' sqlca.sqlerrm
end""")
        auto = self.python("insert.python", f"con.execute('DELETE FROM ins')\ncon.isolation_level = None\n"
                           f"t0 = time.perf_counter()\n{self.insert_loop('ins')}")
        return d, auto, *self.bound_inserts("ins"), *self.bound_inserts("insm")

    def insert_loop(self, table):
        return f"""for i in range(1, {self.a.inserts} + 1):
    con.execute('INSERT INTO {table} (id, name, price, d) VALUES (?, ?, ?, ?)', (i, f'name {{i}}', i + 0.25, f'd-{{10000000 + i}}'))"""

    def bound_inserts(self, table):
        """One transaction, the statement prepared once and run with bound
        values, as the Python loop does it: (dorvak, python)."""
        bound = self.dorvak(f"{table}.bound", f"""call sqlcommand 'DELETE FROM {table}'
call time 'R'
if sqlprepare('P', 'INSERT INTO {table} VALUES (?, ?, ?, ?)') <> 0 then say 'prepare failed' sqlca.sqlerrm
call sqlcommand 'BEGIN'
do i = 1 to {self.a.inserts}
  if sqlexecute('P', i, 'name' i, i + 0.25, 'd-' || 10000000 + i) <> 0 then say 'insert failed' sqlca.sqlerrm
end
if sqlcommit() <> 0 then say 'commit failed' sqlca.sqlerrm""")
        one = self.python(f"{table}.python1", f"con.execute('DELETE FROM {table}')\ncon.commit()\n"
                          f"t0 = time.perf_counter()\n{self.insert_loop(table)}\ncon.commit()")
        return bound, one


def ratio(a, b):
    return a / b if a is not None and b else None


def fs(x):
    return "-" if x is None else f"{x:.3f}"


def fx(x):
    return "-" if x is None else f"{x:.2f}x"


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--dorvak", required=True)
    p.add_argument("--msqladmin", required=True)
    p.add_argument("--regina", default=shutil.which("regina") or "regina")
    p.add_argument("--perl", default=shutil.which("perl"))
    p.add_argument("--floor", help="dorvak_pool_floor, for the floor column")
    p.add_argument("--rows", type=int, default=100000, help="rows of the 4-column query")
    p.add_argument("--large", type=int, default=1000000, help="rows of the large 4-column query")
    p.add_argument("--wide", type=int, default=20000, help="rows of the 20-column queries")
    p.add_argument("--columns", type=int, default=1000, help="columns (and rows) of the widest")
    p.add_argument("--fetch", type=int, default=100000, help="rows read one a call by SQLFETCH")
    p.add_argument("--inserts", type=int, default=10000, help="single-row INSERTs")
    p.add_argument("--huge", type=int, default=5000000,
                   help="rows of the fill timed from start to exit beside plain regina (0: none)")
    p.add_argument("--huge-repeat", type=int, default=2, help="runs of the --huge fill")
    p.add_argument("--repeat", type=int, default=5, help="runs of each; the best counts")
    p.add_argument("--timeout", type=float, default=600, help="seconds one run may take")
    a = p.parse_args()

    workdir = tempfile.mkdtemp(prefix="dorvak_bench_")
    try:
        b = Bench(a, workdir)
        b.prepare()
        wall, floor_wall, plain_wall = [], [], []
        rows = [
            (f"SQLCOMMAND {a.rows:,} x 4", b.query("q4", "Q4A", FOUR, a.rows)),
            (f"SQLCOMMAND {a.large:,} x 4",
             b.query("q4large", "Q4B", FOUR, a.large, wall=wall, floor_wall=floor_wall,
                     plain_wall=plain_wall)),
        ]
        wide = {}
        for n, (family, names) in enumerate(FAMILIES.items()):
            figures = b.query(f"w{n}", f"W{n}", names, a.wide, plain=(n == 0))
            wide[family] = figures
            rows.append((f"SQLCOMMAND {a.wide:,} x 20, {family}", figures))
        widest = b.query("widest", "WIDE", [f"C{k}" for k in range(1, a.columns + 1)], a.columns)
        rows.append((f"SQLCOMMAND {a.columns:,} x {a.columns:,}", widest))
        fetch = b.fetch_one()
        rows.append((f"SQLFETCH {a.fetch:,} rows, 1 a call", fetch))
        inserts = b.inserts()
        huge_wall, huge_plain = b.huge_run() if a.huge else ([], [])
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    version = subprocess.run([a.regina, "-v"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True).stdout.strip()
    print(f"dorvak benchmark: {version}, Python sqlite3 {sqlite3.sqlite_version}, "
          f"perl DBI {'yes' if b.perl else 'not installed'}; best of {a.repeat} fresh processes each,"
          " seconds")
    head = (f"{'work':<38} {'dorvak':>7} {'REXX':>7} {'xREXX':>6} {'floor':>7} {'fl/RX':>6}"
            f" {'python':>7} {'xpy':>6} {'perl':>7} {'xperl':>6}")
    print(head)
    print("-" * len(head))
    plain_digits = wide["digits"][1]
    for label, (d, r, fl, py, pl) in rows:
        if r is None and "x 20" in label:
            r = plain_digits  # against plain REXX with the digit names
        print(f"{label:<38} {fs(d):>7} {fs(r):>7} {fx(ratio(d, r)):>6} {fs(fl):>7} "
              f"{fx(ratio(fl, r)):>6} {fs(py):>7} {fx(ratio(d, py)):>6} {fs(pl):>7} "
              f"{fx(ratio(d, pl)):>6}")
    d, auto, bound, one, boundm, onem = inserts
    blank = f"{'':>7} {'':>6} {'':>7} {'':>6}"
    print(f"{f'SQLCOMMAND {a.inserts:,} INSERTs':<38} {fs(d):>7} {blank} {fs(auto):>7} "
          f"{fx(ratio(d, auto)):>6}")
    print(f"{f'SQLEXECUTE {a.inserts:,} bound, 1 transaction':<38} {fs(bound):>7} {blank} "
          f"{fs(one):>7} {fx(ratio(bound, one)):>6}")
    print(f"{'  the same, table made by CREATE TABLE':<38} {fs(boundm):>7} {blank} "
          f"{fs(onem):>7} {fx(ratio(boundm, onem)):>6}")
    print("(x 20 rows: REXX is plain REXX with the digit names, which do not collide;")
    print(" floor: the package's variable layer setting the values from memory, no database)")
    runs = [(a.large, wall, plain_wall), (a.huge, huge_wall, huge_plain)]
    print(f"{'whole runs, start to exit':<38} {'wall':>7} {'inside':>7} {'xin':>6} {'REXX':>7}"
          f" {'inside':>7} {'xREXX':>6}")
    for n, w, pw in runs:
        if w:
            print(f"{f'{n:,}-row fill':<38} {fs(w[0]):>7} {fs(w[1]):>7} {fx(ratio(w[0], w[1])):>6}"
                  f" {fs(pw[0] if pw else None):>7} {fs(pw[1] if pw else None):>7}"
                  f" {fx(ratio(w[0], pw[0] if pw else None)):>6}")
    if floor_wall:
        print(f"{f'{a.large:,}-row floor (no package)':<38} {fs(floor_wall[0]):>7} "
              f"{fs(floor_wall[1]):>7} {fx(ratio(floor_wall[0], floor_wall[1])):>6}")
    print("(wall: the run from start to exit; inside: as its script measured itself;")
    print(" REXX: plain regina assigning the same values, its wall and inside)")

    def target(text, value, limit):
        verdict = "-" if value is None else ("met" if value <= limit else "MISSED")
        print(f"target {text:<52} {fx(value):>7}  (at most {limit:g}x)  {verdict}")

    for label, (d, r, fl, py, pl) in rows:
        limit = 3 if label.startswith("SQLFETCH") else 2 if "x 1," in label else 1.7
        if r is None and "x 20" in label:
            r = plain_digits
        target(f"{label} vs REXX", ratio(d, r), limit)
    target(f"SQLFETCH {a.fetch:,} rows vs python fetchone", ratio(fetch[0], fetch[3]), 1.5)
    for n, w, pw in runs:
        if w:
            target(f"{n:,}-row run, wall vs inside", ratio(w[0], w[1]), 1.15)
    if huge_wall and huge_plain:
        target(f"{a.huge:,}-row run, wall vs plain REXX's wall",
               ratio(huge_wall[0], huge_plain[0]), 1.3)
    target(f"{a.inserts:,} INSERTs in 1 transaction vs python", ratio(bound, one), 1.2)
    target(f"the same, table made by CREATE TABLE", ratio(boundm, onem), 1.2)
    for c in b.checks:
        print("CHECK", c)
    return 1 if b.checks else 0


if __name__ == "__main__":
    sys.exit(main())
