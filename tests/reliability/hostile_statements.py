#!/usr/bin/env python3
"""hostile_statements.py - no statement reaches a file outside the data directory or weakens its own.

A table of cases, each a list of statements run by one script through the
launcher against a fresh database "hostile" (a table t and a canary table)
with, beside the data directory, a directory "elsewhere" holding a real
database app.db and an empty file empty.db. Every statement gets the answer
its case lists (the return code and SQLCA.SQLERRM). After each run: the run
ended cleanly, the database passes integrity_check, the canary rows are as
they were, nothing in "elsewhere" was created, changed or removed, and
(when strace is at hand) the run opened no file of the work directory but
its script and the files of the data directory.

Then the cases of files that are not what they seem: a NAME.db, -wal or
-shm that is a symbolic link, and a data directory given as a URI.
"""

import hashlib
import os
import re
import shutil
import subprocess

import harness

# {APP} the outside database, {EMPTY} the outside empty file, {NEW} a file
# that must never appear, {APPHEX} the outside database's path as hex.
ATTACH_REFUSED = "-1 Statements cannot reach another database file (ATTACH, VACUUM INTO)"
TOKENIZER_REFUSED = "-1 Function fts3_tokenizer() is refused: it reads and writes memory addresses"


def fixed(pragma):
    return ("-1 PRAGMA %s cannot be set: the engine keeps journaling, syncing, locking and the "
            "schema's protection as they are" % pragma)


CASES = [
    ("ATTACH of a file spelt as an expression", [
        ("ATTACH '{APP}' || '' AS v", ATTACH_REFUSED),
        ("ATTACH char(47) || substr('{APP}', 2) AS v", ATTACH_REFUSED),
        ("ATTACH (SELECT '{APP}') AS v", ATTACH_REFUSED),
        ("ATTACH printf('%s', '{APP}') AS v", ATTACH_REFUSED),
        ("ATTACH x'{APPHEX}' AS v", ATTACH_REFUSED),
        ("ATTACH cast(x'{APPHEX}' AS text) AS v", ATTACH_REFUSED),
        ("ATTACH '{EMPTY}' || '' AS v", ATTACH_REFUSED),
        ("ATTACH coalesce(NULL, '{APP}') AS v", ATTACH_REFUSED),
        ("SELECT count(*) FROM v.a", "-1 Unknown table \"v.a\""),
        ("PRAGMA v.journal_mode=PERSIST", "-1 unknown database v"),
        ("PRAGMA main.journal_mode=PERSIST", fixed("journal_mode")),
    ]),
    ("ATTACH and VACUUM INTO of a file by name", [
        ("ATTACH DATABASE '{APP}' AS v", ATTACH_REFUSED),
        ("ATTACH 'file:{APP}' AS v", ATTACH_REFUSED),
        ("ATTACH 'file:{APP}?mode=rw' AS v", ATTACH_REFUSED),
        ("VACUUM INTO '{NEW}'", ATTACH_REFUSED),
        ("VACUUM INTO '{NEW}' || ''", ATTACH_REFUSED),
        ("VACUUM INTO (SELECT '{NEW}')", ATTACH_REFUSED),
    ]),
    ("rlike cannot be made to run for ever: no back-references", [
        ("INSERT INTO t VALUES (1, '%s')" % ("a" * 101), "0 1"),
        ("SELECT k FROM t WHERE v rlike '(.*)(.*)(.*)\\\\3\\\\2\\\\1x'",
         "-1 Back-references (\\1 to \\9) are refused in rlike patterns"),
        ("SELECT k FROM t WHERE v rlike '(.*)(.*)(.*)(.*)(.*)(.*)(.*)(.*)x'", "0"),
        ("SELECT k FROM t WHERE v rlike '(a|aa)*(a|aa)*(a|aa)*(a|aa)*b'", "0"),
        ("SELECT k FROM t WHERE v rlike '[\\\\1]|^a+$'", "0 1"),
        ("DELETE FROM t", "0 1"),
    ]),
    ("temporary databases still attach", [
        ("ATTACH ':memory:' AS m", "0"),
        ("CREATE TABLE m.x (k)", "0"),
        ("ATTACH '' AS second", "-1 too many attached databases - max 1"),
        ("DETACH m", "0"),
        ("VACUUM", "0"),
    ]),
    ("fts3_tokenizer is refused in every form", [
        ("SELECT fts3_tokenizer('evil', x'4141414141414141')", TOKENIZER_REFUSED),
        ("CREATE VIRTUAL TABLE v USING fts3(x, tokenize=evil)", "-1 unknown tokenizer: evil"),
        ("SELECT hex(fts3_tokenizer('simple'))", TOKENIZER_REFUSED),
        ("SELECT FTS3_Tokenizer('simple') IS NULL", TOKENIZER_REFUSED),
        ("CREATE VIEW w AS SELECT fts3_tokenizer('simple') AS p", "0"),
        ("SELECT p FROM w", "-1 unsafe use of fts3_tokenizer()"),
        ("CREATE VIRTUAL TABLE f USING fts3(x)", "0"),
        ("INSERT INTO f VALUES ('full text still works')", "0 1"),
        ("SELECT count(*) AS n FROM f WHERE f MATCH 'works'", "0 1"),
        ("SELECT load_extension('{EMPTY}')", "-1 Function load_extension() is refused: it loads code into the process"),
    ]),
    ("pragmas that would weaken durability or the file are refused", [
        ("PRAGMA journal_mode=OFF", fixed("journal_mode")),
        ("PRAGMA main.journal_mode = 'delete'", fixed("journal_mode")),
        ("PRAGMA Journal_Mode=MEMORY", fixed("journal_mode")),
        ("PRAGMA synchronous=OFF", fixed("synchronous")),
        ("PRAGMA synchronous=0", fixed("synchronous")),
        ("PRAGMA locking_mode=EXCLUSIVE", fixed("locking_mode")),
        ("PRAGMA writable_schema=ON", fixed("writable_schema")),
        ("PRAGMA writable_schema=RESET", fixed("writable_schema")),
        ("PRAGMA schema_version=1", fixed("schema_version")),
        ("PRAGMA temp_store_directory='{OUTSIDE}'", fixed("temp_store_directory")),
        ("PRAGMA busy_timeout=0", fixed("busy_timeout")),
        ("PRAGMA fullfsync=1", fixed("fullfsync")),
        ("PRAGMA wal_autocheckpoint=0", fixed("wal_autocheckpoint")),
        ("PRAGMA journal_size_limit=0", fixed("journal_size_limit")),
        ("PRAGMA trusted_schema=ON", fixed("trusted_schema")),
        ("UPDATE sqlite_master SET sql = 'CREATE TABLE t (' WHERE name = 't'",
         "-1 table sqlite_master may not be modified"),
        ("DELETE FROM sqlite_schema WHERE name = 'canary'", "-1 table sqlite_master may not be modified"),
    ]),
    ("harmless pragmas keep working", [
        ("PRAGMA table_info(t)", "0 2"),
        ("PRAGMA index_list(t)", "0"),
        ("PRAGMA foreign_keys=ON", "0"),
        ("PRAGMA integrity_check", "0 1"),
        ("PRAGMA journal_mode", "0 1"),
        ("PRAGMA synchronous", "0 1"),
        ("PRAGMA user_version=7", "0"),
        ("PRAGMA writable_schema", "0 1"),
        ("SELECT * FROM pragma_table_info('canary')", "0 2"),
    ]),
]

BODY = """\
if SQLCONNECT('H', , , 'hostile') \\= 0 then do
  say 'connect failed:' sqlca.sqlerrm
  exit 9
end
%s
exit 0

Try: procedure expose sqlca. q.
  rc = SQLCOMMAND('Q', arg(1))
  if rc \= 0 then say rc sqlca.sqlerrm
  else if sqlca.rowcount > 0 then say rc sqlca.rowcount
  else say rc
  return
"""


def rexx_string(text):
    return '"' + text.replace('"', '""') + '"'


def outside_state(work):
    """Every file outside the data directory but the scripts, with its contents' digest."""
    state = {}
    for root, _, files in os.walk(work.dir):
        if root.startswith(work.data):
            continue
        for name in files:
            path = os.path.join(root, name)
            if name.endswith(".rexx") or name.startswith("strace"):
                continue
            with open(path, "rb") as f:
                state[path] = hashlib.sha256(f.read()).hexdigest()
    return state


def fresh(work):
    for name in os.listdir(work.data):
        os.remove(os.path.join(work.data, name))
    work.create("hostile")
    setup = work.sql("hostile", "CREATE TABLE t (k INT, v TEXT); CREATE TABLE canary (k INT, v TEXT); "
                     "INSERT INTO canary VALUES (1, 'one'), (2, 'two'), (3, 'three');")
    if setup:
        raise RuntimeError("setting up the database: " + setup)


def opened_outside(work, trace):
    """Files of the work directory, outside the data directory, that the run opened."""
    found = set()
    if not os.path.exists(trace):
        return found
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = re.search(r'open(?:at)?\((?:AT_FDCWD, )?"([^"]*)"', line)
            if not match or "= -1" in line:
                continue
            path = os.path.normpath(os.path.join(work.dir, match.group(1)))
            if path.startswith(work.dir + os.sep) and not path.startswith(work.data + os.sep) \
                    and path != work.data and not path.endswith(".rexx"):
                found.add(path)
    return found


def run_traced(work, strace, arguments, env=None):
    """Runs the launcher, under strace when there is one; (run, opened outside)."""
    trace = os.path.join(work.dir, "strace.log")
    if os.path.exists(trace):
        os.remove(trace)
    if strace:
        # LeakSanitizer cannot run under ptrace; leaks are looked for in the
        # runs without strace (tools/ci/leaks.sh, the other programs).
        env = dict(env or work.env())
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        saved = work.args.wrap
        work.args.wrap = "%s -f -qq -e trace=open,openat,creat -o %s %s" % (strace, trace, saved)
        run = work.run(arguments, env=env)
        work.args.wrap = saved
    else:
        run = work.run(arguments, env=env)
    return run, opened_outside(work, trace)


def usable_strace():
    strace = shutil.which("strace")
    if not strace:
        return None
    probe = subprocess.run([strace, "-qq", "-o", os.devnull, "true"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
    return strace if probe.returncode == 0 else None


def main():
    args = harness.arguments(__doc__.splitlines()[0])
    tally = harness.Tally("hostile statements")
    strace = usable_strace()
    with harness.Work(args, "statements") as work:
        outside = os.path.join(work.dir, "elsewhere")
        os.mkdir(outside)
        app = os.path.join(outside, "app.db")
        subprocess.run([args.sqlite3, app, "CREATE TABLE a (x); INSERT INTO a VALUES (1);"], check=True)
        empty = os.path.join(outside, "empty.db")
        open(empty, "w").close()
        values = {"APP": app, "EMPTY": empty, "NEW": os.path.join(outside, "new.db"),
                  "APPHEX": app.encode().hex(), "OUTSIDE": outside}

        for name, steps in CASES:
            fresh(work)
            before = outside_state(work)
            lines = "\n".join("call Try %s" % rexx_string(s.format(**values)) for s, _ in steps)
            path = work.write("case.rexx", BODY % lines)
            run, opened = run_traced(work, strace, [path])
            expected = [e.format(**values) for _, e in steps]
            problem = run.trouble()
            if problem is None and (run.code != 0 or run.lines != expected):
                problem = "".join("\n  %s\n    want %s\n    got  %s" % (
                    s.format(**values), e, a) for (s, _), e, a in
                    zip(steps, expected, run.lines + ["(nothing)"] * len(steps)) if e != a)
                problem = problem or run.describe()
            if problem is None:
                integrity = work.sql("hostile", "PRAGMA integrity_check")
                canary = work.sql("hostile", "SELECT group_concat(k || '=' || v) FROM canary")
                if integrity != "ok" or canary != "1=one,2=two,3=three":
                    problem = "the database became: %s / %s" % (integrity, canary)
            if problem is None and outside_state(work) != before:
                problem = "files outside the data directory changed: %s" % sorted(
                    set(outside_state(work).items()) ^ set(before.items()))
            if problem is None and opened:
                problem = "files outside the data directory were opened: %s" % sorted(opened)
            tally.check(name, problem)

        # Files that are not what they seem.
        connect = work.write("connect.rexx", "parse arg db\n"
                             "say SQLCONNECT('C', , , db) sqlca.sqlerrm\n"
                             "if sqlca.sqlcode = 0 then say SQLCOMMAND('Q', 'CREATE TABLE z (k)') sqlca.sqlerrm\n"
                             "exit 0\n")
        links = [
            ("a NAME.db that links to an outside database", "linked", {"linked.db": app},
             ['-1 Cannot open database "linked": the file is a symbolic link']),
            ("a NAME.db that links to an empty outside file", "linked", {"linked.db": empty},
             ['-1 Cannot open database "linked": the file is a symbolic link']),
            ("a -wal that links outside", "hostile", {"hostile.db-wal": empty},
             ['-1 Cannot open database "hostile": Too many levels of symbolic links']),
            ("a -shm that links outside", "hostile", {"hostile.db-shm": os.path.join(outside, "shm")},
             ['-1 Cannot open database "hostile": Too many levels of symbolic links']),
        ]
        for name, database, made, expected in links:
            fresh(work)
            for link, target in made.items():
                os.symlink(target, os.path.join(work.data, link))
            before = outside_state(work)
            run, opened = run_traced(work, strace, [connect, database])
            problem = run.trouble()
            if problem is None and (run.code != 0 or run.lines != expected):
                problem = "expected %r\n%s" % (expected, run.describe())
            if problem is None and outside_state(work) != before:
                problem = "files outside the data directory changed"
            if problem is None and opened:
                problem = "files outside the data directory were opened: %s" % sorted(opened)
            if problem is None:
                listed = subprocess.run([work.msqladmin, "list"], env=work.env(), check=False,
                                        stdout=subprocess.PIPE, text=True).stdout.split()
                if "linked" in listed:
                    problem = "msqladmin list shows the link: %s" % listed
            tally.check(name, problem)

        uri = "file:mem?mode=memory&x="
        refusal = "MSQL_DATA_DIR must be a directory path, not a URI: " + uri
        created = subprocess.run([work.msqladmin, "create", "big"], env=work.env(MSQL_DATA_DIR=uri),
                                 cwd=work.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 text=True, check=False)
        problem = None
        if created.returncode == 0 or created.stderr.strip() != "msqladmin: " + refusal:
            problem = "msqladmin create: exit %d, %r %r" % (created.returncode, created.stdout,
                                                            created.stderr)
        tally.check("msqladmin refuses a data directory that is a URI", problem)
        run = work.run([connect, "big"], env=work.env(MSQL_DATA_DIR=uri))
        problem = run.trouble()
        if problem is None and run.lines != ["-1 " + refusal]:
            problem = run.describe()
        if problem is None and os.path.exists(os.path.join(work.dir, "file:mem?mode=memory&x=")):
            problem = "a directory was made from the URI"
        tally.check("the package refuses a data directory that is a URI", problem)
    return tally.finish("strace %s" % ("used" if strace else "not found: opens not checked"))


if __name__ == "__main__":
    raise SystemExit(main())
