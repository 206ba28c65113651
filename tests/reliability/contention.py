#!/usr/bin/env python3
"""contention.py - transactions wait for another process's write lock as single statements do.

A holder (Python's sqlite3) takes the database's write lock and keeps it
for a while; meanwhile a dorvak script runs a statement alone or inside
BEGIN ... COMMIT. Each case counts both outcomes: a statement the holder
lets go of in time waits and succeeds; one it holds past the wait fails
after waiting, and a message that says it waited tells no longer a wait
than the run took. A signal sent during the wait ends the run at once.
Then many launchers run transactions against each other: every
acknowledged row is stored, and no failed transaction left one.
"""

import os
import signal
import sqlite3
import subprocess
import threading
import time

import harness

SCRIPT = """\
parse arg how
if SQLCONNECT('C', , , 'busy') \\= 0 then do
  say 'connect failed:' sqlca.sqlerrm
  exit 9
end
say 'started'
select
  when how = 'single' then rc = SQLCOMMAND('insert into t values (1)')
  when how = 'transaction' then do
    rc = SQLCOMMAND('begin')
    if rc = 0 then rc = SQLCOMMAND('insert into t values (1)')
    if rc = 0 then rc = SQLCOMMAND('insert into t values (2)')
    if rc = 0 then rc = SQLCOMMIT()
  end
  when how = 'read-then-write' then do
    rc = SQLCOMMAND('begin')
    if rc = 0 then rc = SQLCOMMAND('q', 'select count(*) as n from t')
    if rc = 0 then rc = SQLCOMMAND('insert into t values (1)')
    if rc = 0 then rc = SQLCOMMIT()
  end
end
if rc = 0 then say 'done'
else say 'failed:' sqlca.sqlerrm
call SQLROLLBACK
exit 0
"""

WRITER = """\
parse arg name rounds
if SQLCONNECT('C', , , 'busy') \\= 0 then do
  say 'connect failed:' sqlca.sqlerrm
  exit 9
end
acknowledged = 0; failed = 0; reasons = ''
do i = 1 to rounds
  key = name * 1000 + i
  rc = SQLCOMMAND('begin')
  if rc = 0 then rc = SQLCOMMAND('insert into t values (' || key || ')')
  if rc = 0 then rc = SQLCOMMAND('insert into t values (' || (-key) || ')')
  if rc = 0 then rc = SQLCOMMIT()
  if rc = 0 then do
    acknowledged = acknowledged + 1
    say 'ack' key
  end
  else do
    failed = failed + 1
    say 'fail' key sqlca.sqlerrm
    call SQLROLLBACK
  end
end
exit 0
"""

WRITERS = 32
ROUNDS = 20


class Holder:
    """Holds the write lock of a database for `seconds`, then commits or rolls back."""

    def __init__(self, path, seconds, commit=True):
        self.ready = threading.Event()
        self.thread = threading.Thread(target=self.hold, args=(path, seconds, commit))
        self.thread.start()
        self.ready.wait(10)

    def hold(self, path, seconds, commit):
        db = sqlite3.connect(path, isolation_level=None, timeout=30)
        db.execute("BEGIN IMMEDIATE")
        db.execute("INSERT INTO t VALUES (0)")
        self.ready.set()
        time.sleep(seconds)
        db.execute("COMMIT" if commit else "ROLLBACK")
        db.close()

    def join(self):
        self.thread.join()


def waited_claim(line):
    """The seconds a message says it waited, else 0."""
    if "(waited " not in line:
        return 0
    return int(line.split("(waited ", 1)[1].split()[0])


def main():
    args = harness.arguments(__doc__.splitlines()[0])
    tally = harness.Tally("contention")
    figures = []
    with harness.Work(args, "contention") as work:
        path = work.create("busy")
        work.sql("busy", "CREATE TABLE t (k INT)")
        script = work.write("busy.rexx", SCRIPT)

        # (how, seconds held, holder commits, outcome expected)
        cases = [
            ("single", 2.0, True, "done"),
            ("transaction", 2.0, True, "done"),
            ("read-then-write", 2.0, False, "done"),
            ("read-then-write", 2.0, True, "failed: Database \"busy\" was changed"),
            ("single", 8.0, True, "failed: Database \"busy\" is locked"),
            ("transaction", 8.0, True, "failed: Database \"busy\" is locked"),
        ]
        for how, seconds, commit, expected in cases:
            name = "%s, lock held %.0f s, then %s" % (how, seconds, "commit" if commit else "rollback")
            holder = Holder(path, seconds, commit)
            run = work.run([script, how], timeout=60)
            holder.join()
            problem = run.trouble()
            line = run.lines[-1] if run.lines else ""
            if problem is None and not line.startswith(expected):
                problem = "said %r, expected %r...\n%s" % (line, expected, run.describe())
            if problem is None and waited_claim(line) > run.seconds + 0.5:
                problem = "claims a wait of %d s in a run of %.1f s" % (waited_claim(line), run.seconds)
            if problem is None and "locked" in expected and waited_claim(line) < 4:
                problem = "gave up without waiting: %r after %.1f s" % (line, run.seconds)
            figures.append("%s %.1f s" % (how, run.seconds))
            tally.check(name, problem)

        # A signal in the middle of a wait ends the run at once.
        for signo in (signal.SIGINT, signal.SIGTERM):
            holder = Holder(path, 6.0)
            process = subprocess.Popen(work.launcher([script, "transaction"]), cwd=work.dir,
                                       env=work.env(), stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       start_new_session=True)
            process.stdout.readline()  # "started": connected, its handlers armed
            time.sleep(1.0)  # inside the wait of 5 s
            sent = time.monotonic()
            process.send_signal(signo)
            try:
                process.communicate(timeout=30)
                after = time.monotonic() - sent
                problem = None if after < 3.0 else "ended %.1f s after the signal" % after
                if problem is None and process.returncode != 128 + signo:
                    problem = "exit %d" % process.returncode
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.communicate()
                after = -1
                problem = "did not end"
            holder.join()
            figures.append("%s in a lock wait: ended %.2f s after" % (signo.name, after))
            tally.check("%s during a lock wait" % signo.name, problem)

        # Many writers' transactions against each other.
        work.sql("busy", "DELETE FROM t")
        writer = work.write("writer.rexx", WRITER)
        processes = [subprocess.Popen(work.launcher([writer, str(n), str(ROUNDS)]), cwd=work.dir,
                                      env=work.env(), stdin=subprocess.DEVNULL,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                     for n in range(1, WRITERS + 1)]
        acknowledged, failed, reasons, problem = set(), set(), set(), None
        for process in processes:
            try:
                out, _ = process.communicate(timeout=300)
            except subprocess.TimeoutExpired:
                process.kill()
                process.communicate()
                problem = "a writer did not end"
                continue
            for line in out.decode(errors="replace").splitlines():
                words = line.split(None, 2)
                if words[:1] == ["ack"]:
                    acknowledged.add(int(words[1]))
                elif words[:1] == ["fail"]:
                    failed.add(int(words[1]))
                    reasons.add(words[2] if len(words) > 2 else "")
        stored = [int(k) for k in work.sql("busy", "SELECT k FROM t").split()]
        expected = sorted(acknowledged | {-k for k in acknowledged})
        if problem is None and sorted(stored) != expected:
            problem = "%d rows stored, %d acknowledged" % (len(stored), 2 * len(acknowledged))
        if problem is None and len(acknowledged) + len(failed) != WRITERS * ROUNDS:
            problem = "%d transactions told of, %d run" % (len(acknowledged) + len(failed),
                                                         WRITERS * ROUNDS)
        for reason in reasons:
            if problem is None and waited_claim(reason) == 0 and "locked" in reason:
                problem = "failed without waiting: " + reason
        figures.append("%d writers x %d transactions: %d acknowledged, %d failed"
                       % (WRITERS, ROUNDS, len(acknowledged), len(failed)))
        tally.check("writers' transactions against each other", problem)
    return tally.finish("; ".join(figures))


if __name__ == "__main__":
    raise SystemExit(main())
