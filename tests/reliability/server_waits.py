#!/usr/bin/env python3
"""server_waits.py - a signal ends every wait on a server, and no wait outlasts its bound.

A silent server (a UNIX socket that accepts and never answers) stands for
an mSQL server and for a PostgreSQL one. A script connects to it with a
connect timeout far longer than the test; a real SIGINT or SIGTERM a
second later must end the run within a few seconds, with 128 + the
signal. Then an mSQL server (tests/wire/replay_server.py) that sends one
row every 0.3 s for ever: the query ends by MSQL_CALL_TIMEOUT, though
every row comes within the read timeout, and one that floods rows ends by
MSQL_MAX_RESULT.
"""

import os
import signal
import socket
import subprocess
import sys
import time

import harness

REPLAY = os.path.join(os.path.dirname(harness.HERE), "wire", "replay_server.py")

CONNECT = """\
parse arg host
call SQLVARIABLE 'DEBUG'  /* the package has started: its signal handlers are armed */
say 'started'
rc = SQLCONNECT('C', 'root', , 'wire', host)
say 'connect:' rc sqlca.sqlerrm
exit 0
"""

QUERY = """\
parse arg host
if SQLCONNECT('C', 'root', , 'wire', host) \\= 0 then do
  say 'connect failed:' sqlca.sqlerrm
  exit 9
end
rc = SQLCOMMAND('q', 'select * from alltypes')
say 'query:' rc sqlca.sqlerrm
exit 0
"""


class Silent:
    """A UNIX socket at `path` that accepts connections and never answers."""

    def __init__(self, path):
        self.path = path
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(8)

    def close(self):
        self.listener.close()
        os.unlink(self.path)


def signalled(work, script, host, signo, env):
    """Runs `script` against `host`, sends `signo` after a second; (seconds after, exit)."""
    process = subprocess.Popen(work.launcher([script, host]), cwd=work.dir, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, start_new_session=True)
    if process.stdout.readline().decode(errors="replace").strip() != "started":
        process.communicate()
        return None, process.returncode
    time.sleep(1.0)  # inside the connect
    sent = time.monotonic()
    process.send_signal(signo)
    try:
        process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return None, None
    return time.monotonic() - sent, process.returncode


def start_replay(work, fault, socket_path):
    replay = subprocess.Popen([sys.executable, REPLAY, "--unix", socket_path, "--fault", fault,
                               "08-select-all-types-nulls"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=work.dir)
    replay.stdout.readline()  # "ready"
    return replay


def main():
    args = harness.arguments(__doc__.splitlines()[0])
    tally = harness.Tally("server waits")
    figures = []
    with harness.Work(args, "waits") as work:
        connect = work.write("connect.rexx", CONNECT)
        query = work.write("query.rexx", QUERY)
        pg_dir = os.path.join(work.dir, "pg")
        os.mkdir(pg_dir)
        servers = [
            ("an mSQL connect", os.path.join(work.dir, "msqld.sock"), None),
            ("a PostgreSQL connect", os.path.join(pg_dir, ".s.PGSQL.5432"),
             "postgresql:///x?host=%s&connect_timeout=60" % pg_dir),
        ]
        env = work.env(MSQL_CONNECT_TIMEOUT="60", PGCONNECT_TIMEOUT=None)
        for what, path, uri in servers:
            silent = Silent(path)
            for signo in (signal.SIGINT, signal.SIGTERM):
                after, code = signalled(work, connect, uri or path, signo, env)
                problem = None
                if after is None:
                    problem = "did not end"
                elif after > 10.0:  # the connect would wait 60 s
                    problem = "ended %.1f s after the signal" % after
                elif code != 128 + signo:
                    problem = "exit %s" % code
                figures.append("%s %s: %s s" % (what, signo.name,
                                                "-" if after is None else "%.2f" % after))
                tally.check("%s to a silent server, %s" % (what, signo.name), problem)
            silent.close()

        # (fault, environment, what the query must say)
        bounded = [
            ("trickle", {"MSQL_READ_TIMEOUT": "2", "MSQL_CALL_TIMEOUT": "3"},
             "query: -1 No whole answer from the mSQL server within 3 seconds"),
            ("flood", {"MSQL_MAX_RESULT": "4M"},
             "query: -1 Result too large: the mSQL server sent more than MSQL_MAX_RESULT"),
        ]
        for fault, extra, expected in bounded:
            path = os.path.join(work.dir, "replay.sock")
            replay = start_replay(work, fault, path)
            run = work.run([query, path], timeout=60, env=work.env(**extra))
            replay.kill()
            replay.wait()
            problem = run.trouble()
            line = run.lines[-1] if run.lines else ""
            if problem is None and not line.startswith(expected):
                problem = "said %r\n%s" % (line, run.describe())
            if problem is None and run.seconds > 20:
                problem = "took %.1f s" % run.seconds
            figures.append("%s ended in %.1f s" % (fault, run.seconds))
            tally.check("a server that keeps sending (%s)" % fault, problem)
    return tally.finish("; ".join(figures))


if __name__ == "__main__":
    raise SystemExit(main())
