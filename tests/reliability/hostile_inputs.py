#!/usr/bin/env python3
"""hostile_inputs.py - hostile input gets a clear answer and loses nothing.

A table of cases. A script case runs a REXX body through the launcher,
connected to a fresh database "hostile" that holds a table t and a canary
table of three rows; the body prints what the calls returned and the case
lists the lines it must print (a line starting with "~ " is a regular
expression). After every script case the database must pass PRAGMA
integrity_check and the canary rows must be as they were. A launcher case
runs the launcher with hostile arguments and checks its output and exit
code. No run may crash, hang or draw a sanitizer report.
"""

import os
import re

import harness

# Connects, runs the body, ends; Show prints a call's outcome on one line.
PROLOGUE = """\
if SQLCONNECT('H', , , 'hostile') \\= 0 then do
  say 'connect failed:' sqlca.sqlerrm
  exit 9
end
"""
EPILOGUE = """
exit 0

Show: procedure expose sqlca.
  parse arg label, rc
  say label': rc='rc 'sqlcode='sqlca.sqlcode 'intcode='sqlca.intcode 'interrm='sqlca.interrm,
      'sqlerrm='sqlca.sqlerrm
  return
"""
CANARY = "1=one,2=two,3=three"
OK = "rc=0 sqlcode=0 intcode=0 interrm= sqlerrm="


def db_error(message):
    return "rc=-1 sqlcode=-1 intcode=-1 interrm=DORVAK-1: Database Error sqlerrm=" + message


def int_error(code, message):
    return "rc=-%d sqlcode=0 intcode=-%d interrm=DORVAK-%02d: %s sqlerrm=" % (code, code, code, message)


def nul_refused(offset):
    return int_error(28, "statement text holds a NUL byte (at offset %d): nothing was sent" % offset)


BAD_NAME = "Invalid database name \"%s\": only letters, digits, '_' and '-' are allowed"

SCRIPT_CASES = [
    ("statement text with an embedded NUL: refused, nothing sent", r"""
rc = SQLCOMMAND('S', "INSERT INTO t VALUES (1, 'kept')" || '00'x || "; DROP TABLE canary")
call Show 'cut at the NUL', rc
rc = SQLCOMMAND('S', '00'x || 'DROP TABLE canary')
call Show 'NUL first', rc
rc = SQLCOMMAND('S', "INSERT INTO t VALUES (2, 'ab" || '00'x || "cd')")
call Show 'NUL inside a literal', rc
rc = SQLPREPARE('P', 'SELECT k, v FROM t' || '00'x || 'DROP TABLE canary')
call Show 'prepare cut at the NUL', rc
say 'open' SQLOPEN('P') 'fetch' SQLFETCH('P') p.k p.v
rc = SQLCOMMAND('Q', 'SELECT k, v FROM t ORDER BY k')
say 'rows' q.k.0 q.v.1
""", [
        "cut at the NUL: " + nul_refused(32),
        "NUL first: " + nul_refused(0),
        "NUL inside a literal: " + nul_refused(28),
        "prepare cut at the NUL: " + nul_refused(18),
        "open -28 fetch -26 P.K P.V",
        "rows 0 Q.V.1",
    ]),
    ("a condition of 800,000 AND and OR terms is translated in time linear in its length", r"""
call time 'r'
rc = SQLCOMMAND('Q', 'SELECT k FROM t WHERE k = 1' || copies(' AND k = 1 OR k = 2', 400000))
call Show 'long condition', rc
/* copying the text for every term took minutes; a linear translation takes a fraction of a second */
if time('e') < 60 then say 'answered in time'; else say 'took' time('e') 's'
""", [
        "long condition: " + db_error("Expression tree is too large (maximum depth 1000)"),
        "answered in time",
    ]),
    ("statement text of 10 MB", r"""
big = copies('x', 10000000)
rc = SQLCOMMAND('S', "INSERT INTO t VALUES (10, '" || big || "')")
call Show '10 MB insert', rc
rc = SQLCOMMAND('Q', 'SELECT v FROM t WHERE k = 10')
say 'read back' rc length(q.v.1) (q.v.1 == big)
rc = SQLCOMMAND('S', big)
say '10 MB of garbage: rc='rc 'sqlcode='sqlca.sqlcode 'message length' length(sqlca.sqlerrm),
    'text kept' (sqlca.sqltext == big)
say 'message' left(sqlca.sqlerrm, 10)
""", [
        "10 MB insert: " + OK,
        "read back 0 10000000 1",
        "10 MB of garbage: rc=-1 sqlcode=-1 message length 108 text kept 1",
        "message syntax err",
    ]),
    ("statement text of invalid UTF-8", r"""
bad = 'C328FF80'x
rc = SQLCOMMAND('S', "INSERT INTO t VALUES (20, '" || bad || "')")
call Show 'inside a literal', rc
rc = SQLCOMMAND('Q', 'SELECT v, length(CAST(v AS BLOB)) AS n FROM t WHERE k = 20')
say 'read back' rc (q.v.1 == bad) q.n.1
rc = SQLCOMMAND('S', 'FF'x || 'SELECT 1')
say 'outside a literal: rc='rc 'sqlcode='sqlca.sqlcode 'syntax error' (pos('syntax error', sqlca.sqlerrm) > 0)
""", [
        "inside a literal: " + OK,
        "read back 0 1 4",
        "outside a literal: rc=-1 sqlcode=-1 syntax error 1",
    ]),
    ("values of 1 MB", r"""
big = copies('0123456789', 100000)
rc = SQLCOMMAND('S', "INSERT INTO t VALUES (30, '" || big || "')")
call Show 'insert', rc
rc = SQLCOMMAND('Q', 'SELECT v FROM t WHERE k = 30')
say 'command' rc (q.v.1 == big)
say 'prepare' SQLPREPARE('P', 'SELECT k, v FROM t WHERE k = 30') 'open' SQLOPEN('P'),
    'fetch' SQLFETCH('P') (p.v == big)
rc = SQLVARIABLE('NULLSTRINGOUT', big)
call Show 'a setting of 1 MB', rc
""", [
        "insert: " + OK,
        "command 0 1",
        "prepare 0 open 0 fetch 1 1",
        "a setting of 1 MB: " + int_error(6, "value is too long; max length is 32768 (LONGLIMIT)"),
    ]),
    ("column names that are not REXX symbols", r"""
call SQLCOMMAND 'S', "INSERT INTO t VALUES (1, 'one'), (2, 'two')"
rc = SQLCOMMAND('Q', 'SELECT count(*), max(k) FROM t')
call Show 'count(*) and max(k)', rc
n = 'COUNT(*)'; m = 'MAX(K)'
say 'values' q.n.1 q.m.1 q.n.0
rc = SQLCOMMAND(' ', 'SELECT 1 AS a')
call Show 'an empty stem', rc
""", [
        "count(*) and max(k): " + OK,
        "values 2 2 1",
        "an empty stem: " + int_error(16, "unable to set REXX variable"),
    ]),
    ("10,000 named statements", r"""
do i = 1 to 10000
  if SQLPREPARE('S'i, 'SELECT' i 'AS n') \= 0 then do
    call Show 'prepare' i, -1
    exit 1
  end
end
say 'prepared 10000'
do i = 1 to 10000 by 3333
  say 'S'i SQLOPEN('S'i) SQLFETCH('S'i) value('S'i'.N')
end
do i = 1 to 10000
  if SQLDISPOSE('S'i) \= 0 then do
    call Show 'dispose' i, -1
    exit 1
  end
end
say 'disposed 10000'
call Show 'a disposed one', SQLOPEN('S5')
""", [
        "prepared 10000",
        "S1 0 1 1",
        "S3334 0 1 3334",
        "S6667 0 1 6667",
        "S10000 0 1 10000",
        "disposed 10000",
        "a disposed one: " + int_error(24, 'statement "S5" does not exist'),
    ]),
    ("a 31-character stem with a 200-character column name", r"""
stem = copies('A', 31)
colname = copies('C', 200)
rc = SQLCOMMAND(stem, 'SELECT 42 AS' colname)
call Show 'command', rc
say 'value' value(stem'.'colname'.1') value(stem'.'colname'.0')
say 'prepare' SQLPREPARE('P', 'SELECT 42 AS' colname) 'describe' SQLDESCRIBE('P', stem)
say 'described' (value(stem'.COLUMN.NAME.1') == colname) value(stem'.COLUMN.NAME.0')
rc = SQLCOMMAND(copies('B', 40), 'SELECT 7 AS x')
say 'a 40-character stem is cut to 31:' rc value(copies('B', 31)'.X.1')
""", [
        "command: " + OK,
        "value 42 1",
        "prepare 0 describe 1",
        "described 1 1",
        "a 40-character stem is cut to 31: 0 7",
    ]),
    ("database names with path separators", r"""
names = '../escape a/b /etc/passwd .. sub\dir . ..\up'
do i = 1 to words(names)
  call Show word(names, i), SQLCONNECT('X'i, , , word(names, i))
end
call Show 'a name of 300 characters', SQLCONNECT('X0', , , copies('d', 300))
say 'still current:' SQLDEFAULT()
""", [
        "../escape: " + db_error(BAD_NAME % "../escape"),
        "a/b: " + db_error(BAD_NAME % "a/b"),
        "/etc/passwd: " + db_error(BAD_NAME % "/etc/passwd"),
        "..: " + db_error(BAD_NAME % ".."),
        "sub\\dir: " + db_error(BAD_NAME % "sub\\dir"),
        ".: " + db_error(BAD_NAME % "."),
        "..\\up: " + db_error(BAD_NAME % "..\\up"),
        "a name of 300 characters: " + db_error("Database name is longer than 255 characters"),
        "still current: H",
    ]),
    ("function arguments of 100,000 characters", r"""
long = copies('c', 100000)
call Show 'connection name', SQLCONNECT(long, , , 'hostile')
say 'current' SQLDEFAULT()
call Show 'statement name', SQLPREPARE(copies('p', 100000), 'SELECT 1 AS one')
call Show 'dispose by its 31 characters', SQLDISPOSE(copies('P', 31))
call Show 'garbage name', SQLPREPARE(copies('a b', 33334), 'SELECT 1')
call Show 'setting name', SQLVARIABLE(long)
""", [
        "connection name: " + OK,
        "current " + "C" * 31,
        "statement name: " + OK,
        "dispose by its 31 characters: " + OK,
        "garbage name: " + int_error(52, "garbage in identifier name"),
        "setting name: " + int_error(11, 'unknown variable "%s".' % ("C" * 31)),
    ]),
]


def matches(expected, actual):
    if len(expected) != len(actual):
        return False
    for e, a in zip(expected, actual):
        if e.startswith("~ "):
            if not re.fullmatch(e[2:], a):
                return False
        elif e != a:
            return False
    return True


def fresh_database(work):
    for suffix in (".db", ".db-wal", ".db-shm"):
        path = os.path.join(work.data, "hostile" + suffix)
        if os.path.exists(path):
            os.remove(path)
    work.create("hostile")
    setup = work.sql("hostile", "CREATE TABLE t (k INT, v TEXT); CREATE TABLE canary (k INT, v TEXT); "
                     "INSERT INTO canary VALUES (1, 'one'), (2, 'two'), (3, 'three');")
    if setup:
        raise RuntimeError("setting up the database: " + setup)


def nothing_lost(work):
    integrity = work.sql("hostile", "PRAGMA integrity_check")
    if integrity != "ok":
        return "integrity_check says: " + integrity
    canary = work.sql("hostile", "SELECT group_concat(k || '=' || v) FROM (SELECT * FROM canary ORDER BY k)")
    if canary != CANARY:
        return "the canary rows became: " + canary
    return None


def files_outside_data(work):
    """Every file in the work directory but the data directory's own."""
    found = set()
    for root, _, files in os.walk(work.dir):
        if not root.startswith(work.data):
            found |= {os.path.join(root, f) for f in files}
    return found


def run_script_case(work, tally, name, body, expected):
    fresh_database(work)
    before = files_outside_data(work)
    path = work.write("case.rexx", PROLOGUE + body + EPILOGUE)
    run = work.run([path], timeout=300)
    problem = run.trouble()
    if problem is None and (run.code != 0 or not matches(expected, run.lines)):
        problem = "expected:\n  %s\n%s" % ("\n  ".join(expected), run.describe())
    if problem is None:
        problem = nothing_lost(work)
    if problem is None and files_outside_data(work) - before - {path}:
        problem = "files appeared: %s" % sorted(files_outside_data(work) - before - {path})
    tally.check(name, problem)


def launcher_cases(work):
    """(name, arguments, expected stdout lines, expected stderr, expected exit code)."""
    show_args = work.write("args.rexx", "parse arg a\nsay length(a) (a == copies('a', 100000))\n"
                                        "say 'traced' SQLCONNECT('T', , , 'hostile')\nexit 0\n")
    missing_trace = os.path.join(work.dir, "no", "such", "dir", "trace.log")
    directory = os.path.join(work.dir, "a-directory.rexx")
    os.makedirs(directory, exist_ok=True)
    return [
        ("an argument of 100,000 characters", [show_args, "a" * 100000],
         ["100000 1", "traced 0"], "", 0),
        ("two arguments of 100,000 characters", [show_args, "a" * 100000, "b" * 100000],
         ["200001 0", "traced 0"], "", 0),
        ("a trace file in a directory that does not exist", ["-v", "-f", missing_trace, show_args],
         [], "ERROR: Could not open trace file: %s for writing\n" % missing_trace, 1),
        ("a script file that is a directory", [directory, "x"],
         [], "Could not read file: %s\n" % directory, 1),
    ]


def main():
    args = harness.arguments(__doc__.splitlines()[0])
    tally = harness.Tally("hostile inputs")
    with harness.Work(args, "hostile") as work:
        for name, body, expected in SCRIPT_CASES:
            run_script_case(work, tally, name, body, expected)
        for name, arguments, out, err, code in launcher_cases(work):
            fresh_database(work)
            run = work.run(arguments)
            problem = run.trouble()
            if problem is None and (run.lines != out or run.err != err or run.code != code):
                problem = "expected exit %d, %r, stderr %r\n%s" % (code, out, err, run.describe())
            if problem is None and os.path.exists(os.path.join(work.dir, "no")):
                problem = "the missing directory of the trace file was made"
            tally.check(name, problem)
    return tally.finish()


if __name__ == "__main__":
    raise SystemExit(main())
