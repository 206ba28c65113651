#!/usr/bin/env python3
"""signals.py - SIGINT, SIGTERM and SIGHUP stop a run at once and leave nothing half done.

A script commits a few rows, then starts a statement that would run for
many seconds (an INSERT of 30,000,000 rows, a query over as many, a
streamed cursor fetching them one by one, a condition of 8,000,000 terms
for the front end to translate), or a REXX loop that runs no statement;
the test sends it a real signal. Each
run must end within seconds, as a halted REXX run ends (Regina's "Program
interrupted"), with exit status 128 + the signal under the launcher; the
interrupted statement must have committed nothing while the rows before it
stay; the database must pass integrity_check; and no lock may be left:
another process writes at once, without waiting. A script that traps
the halt (signal on halt) sees the statement fail and ends with its own
code. So does one that is filling a stem with a result already read (a
multi-row SQLFETCH): the fill stops where it is, it does not run on to its
end first.

The same runs in a plain regina that loads the library (when regina and
the library are found): there the interpreter chooses the exit status, so
only a prompt end, a halt and the database's state are checked.
"""

import os
import shutil
import signal
import subprocess
import time

import harness

ROWS = 30000000
BIG_INSERT = ("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %d) "
              "INSERT INTO t SELECT x FROM c" % ROWS)
BIG_QUERY = ("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %d) "
             "SELECT x FROM c" % ROWS)

BODY = """\
if SQLCONNECT('C', , , 'sig') \\= 0 then do
  say 'connect failed:' sqlca.sqlerrm
  exit 9
end
call SQLCOMMAND 'INSERT INTO t VALUES (-1), (-2), (-3)'
say 'started'
%s
say 'ran to its end:' rc sqlca.sqlerrm
exit 0
"""

TRANSLATION = "the translation of a condition of 8,000,000 terms"
WORKS = [
    ("an INSERT", "rc = SQLCOMMAND('%s')" % BIG_INSERT),
    ("a query", "rc = SQLCOMMAND('Q', '%s')" % BIG_QUERY),
    ("a streamed cursor's fetches", "call SQLVARIABLE 'STREAMING', 1; call SQLPREPARE 'S', "
     "'%s'; call SQLOPEN 'S'; do until SQLFETCH('S') <= 0; end; rc = sqlca.rowcount" % BIG_QUERY),
    (TRANSLATION,
     "rc = SQLCOMMAND('Q', 'SELECT k FROM t WHERE k = 1' || copies(' AND k = 1', 8000000))"),
    ("REXX code between statements", "do i = 1 to %d; if i // 1000000 = 0 then "
     "call SQLCOMMAND 'SELECT 1 AS one'; end; rc = i" % (ROWS * 10)),
]

SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]

# How long an interrupted run may take to end, and how long a run is
# given before it counts as one that was not stopped.
PROMPT = 10.0
LIMIT = 120.0


def regina_command(args):
    """(regina, the library's directory, the sanitizer runtime it must preload or None)."""
    regina = shutil.which("regina")
    library = os.path.join(os.path.dirname(args.bin), "lib", "libdorvak.so")
    if not regina or not os.path.exists(library):
        return None
    # A sanitized library needs the sanitizer's runtime loaded first, which
    # regina does not do itself: the one the launcher links.
    linked = subprocess.run(["ldd", os.path.join(args.bin, "dorvak")], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, check=False).stdout
    preload = None
    for line in linked.splitlines():
        if "libasan" in line and "=>" in line:
            preload = line.split("=>")[1].split("(")[0].strip()
    return regina, os.path.dirname(library), preload


def interrupted_run(work, command, env, signo):
    """Starts the script, signals it once it is inside its long work; (code, out, err, seconds)."""
    process = subprocess.Popen(command, cwd=work.dir, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True)
    first = process.stdout.readline().decode(errors="replace").strip()
    if first != "started":
        out, err = process.communicate(timeout=LIMIT)
        return process.returncode, first + "\n" + out.decode(errors="replace"), \
            err.decode(errors="replace"), 0.0
    time.sleep(0.5)  # well inside the statement
    sent = time.monotonic()
    process.send_signal(signo)
    try:
        out, err = process.communicate(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
        return None, out.decode(errors="replace"), err.decode(errors="replace"), LIMIT
    return process.returncode, out.decode(errors="replace"), err.decode(errors="replace"), \
        time.monotonic() - sent


def check(work, code, out, err, seconds, expected_code, halted="Program interrupted"):
    if code is None:
        return "did not end within %d s of the signal" % LIMIT
    if seconds > PROMPT:
        return "took %.1f s to end after the signal" % seconds
    if expected_code is not None and code != expected_code:
        return "exit status %s, expected %d\n%s" % (code, expected_code, err[-2000:])
    if "ran to its end" in out:
        return "the work ran to its end: %s" % out
    if halted not in err + out:
        return "the run did not halt as interrupted:\nstdout %s\nstderr %s" % (out, err[-2000:])
    for mark in harness.SANITIZER_MARKS:
        if mark in err:
            return "sanitizer report: " + err[err.index(mark):][:2000]
    rows = work.sql("sig", "SELECT count(*) || ' ' || sum(k < 0) FROM t")
    if rows != "3 3":
        return "rows in the table (all, kept ones): %s" % rows
    if work.sql("sig", "PRAGMA integrity_check") != "ok":
        return "integrity_check fails"
    # The sqlite3 command waits for no lock: a lock left held fails it at once.
    written = work.sql("sig", "INSERT INTO t VALUES (-4); DELETE FROM t WHERE k = -4;")
    if written:
        return "another writer cannot write: %s" % written
    return None


def fresh(work):
    for name in os.listdir(work.data):
        os.remove(os.path.join(work.data, name))
    work.create("sig")
    setup = work.sql("sig", "CREATE TABLE t (k INT)")
    if setup:
        raise RuntimeError(setup)


def main():
    args = harness.arguments(__doc__.splitlines()[0])
    tally = harness.Tally("signals")
    regina = regina_command(args)
    seconds = []
    with harness.Work(args, "signals") as work:
        for what, line in WORKS:
            # Under a wrapper (valgrind) building and handing over the text
            # of 80 MB outlasts the wait before the signal, which then comes
            # before the translation starts: there it proves nothing.
            if what == TRANSLATION and args.wrap:
                continue
            script = work.write("case.rexx", BODY % line)
            for signo in SIGNALS:
                name = "%s during %s" % (signal.Signals(signo).name, what)
                fresh(work)
                code, out, err, took = interrupted_run(work, work.launcher([script]), work.env(),
                                                      signo)
                seconds.append(took)
                tally.check(name, check(work, code, out, err, took, 128 + signo))
                if regina is None or args.wrap:
                    continue
                program, libdir, preload = regina
                loaded = work.write("loaded.rexx", "call RxFuncAdd 'SQLLoadFuncs', 'dorvak', "
                                    "'SQLLoadFuncs'; call SQLLoadFuncs\n" + BODY % line)
                fresh(work)
                env = work.env(LD_LIBRARY_PATH=libdir, LD_PRELOAD=preload)
                code, out, err, took = interrupted_run(work, [program, loaded], env, signo)
                tally.check(name + " in a plain regina", check(work, code, out, err, took, None))
        # A script that traps the halt sees the statement fail, and ends
        # with its own code.
        trapping = BODY.replace("exit 0\n", "exit 0\nhalt: say 'halted:' rc sqlca.sqlerrm; exit 5\n")
        script = work.write("case.rexx", "signal on halt\n" + trapping % WORKS[0][1])
        fresh(work)
        code, out, err, took = interrupted_run(work, work.launcher([script]), work.env(),
                                              signal.SIGINT)
        tally.check("a script that traps the halt", check(work, code, out, err, took, 5,
                                                          halted="halted: -1 interrupted"))
        # A signal while the script's own code runs is the interpreter's
        # halt: the trap's statements run as usual.
        looping = ("signal on halt\n"
                   "call SQLCONNECT 'C', , , 'sig'\n"
                   "call SQLCOMMAND 'INSERT INTO t VALUES (-1), (-2), (-3)'\n"
                   "say 'started'\n"
                   "do i = 1 to %d; end\n"
                   "say 'ran to its end:' i\n"
                   "exit 0\n"
                   "halt: say 'halted:' SQLCOMMAND('N', 'SELECT count(*) AS c FROM t') n.c.1;"
                   " exit 5\n" % (ROWS * 10))
        script = work.write("case.rexx", looping)
        fresh(work)
        code, out, err, took = interrupted_run(work, work.launcher([script]), work.env(),
                                              signal.SIGINT)
        tally.check("a halt trap's statement after a signal in REXX code",
                    check(work, code, out, err, took, 5, halted="halted: 0 3"))
        # A fill of rows read before the signal stops part way: STEM.0 is
        # never set, so the trap sees that the fill did not end.
        rows = 200000 if args.wrap else 3000000
        filling = ("signal on halt\n"
                   "call SQLCONNECT 'C', , , 'sig'\n"
                   "call SQLPREPARE 'S', 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1"
                   " FROM c WHERE x < %d) SELECT x, x + 1 AS y, x + 2 AS z FROM c'\n"
                   "call SQLOPEN 'S'\n"
                   "call SQLCOMMAND 'INSERT INTO t VALUES (-1), (-2), (-3)'\n"
                   "say 'started'\n"
                   "rc = SQLFETCH('S', 0)\n"
                   "say 'ran to its end:' rc\n"
                   "exit 0\n"
                   "halt: say 'halted:' sqlca.sqlcode sqlca.sqlerrm symbol('S.X.0'); exit 5\n" % rows)
        script = work.write("case.rexx", filling)
        fresh(work)
        code, out, err, took = interrupted_run(work, work.launcher([script]), work.env(),
                                              signal.SIGTERM)
        tally.check("a fill into a stem", check(work, code, out, err, took, 5,
                                                halted="halted: -1 interrupted LIT"))
    return tally.finish("longest end after a signal %.2f s" % max(seconds or [0]))


if __name__ == "__main__":
    raise SystemExit(main())
