"""harness.py - what the reliability tests share: where the programs are,
fresh data directories with databases, running the launcher on a script
with a time limit, telling a clean end from a crash or a sanitizer report,
and the closing count of cases.

Every test program takes --bin DIR (the build's bin directory, holding
dorvak and msqladmin) and finds the sqlite3 command on PATH or through
--sqlite3.
"""

import argparse
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "scripts")

# What the sanitizers print when they find something; none may ever appear.
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                   "runtime error:", "WARNING: AddressSanitizer",
                   "ERROR: UndefinedBehaviorSanitizer")


def arguments(description, extra=None):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--bin", required=True, help="directory holding dorvak and msqladmin")
    parser.add_argument("--sqlite3", default=shutil.which("sqlite3") or "sqlite3")
    parser.add_argument("--wrap", default="", help="command put in front of the launcher")
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    if extra:
        extra(parser)
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    return args


class Work:
    """A temporary work directory with a data directory inside it."""

    def __init__(self, args, name):
        self.args = args
        self.dir = tempfile.mkdtemp(prefix="dorvak-" + name + "-")
        self.data = os.path.join(self.dir, "data")
        os.mkdir(self.data)
        self.dorvak = os.path.join(args.bin, "dorvak")
        self.msqladmin = os.path.join(args.bin, "msqladmin")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.args.keep:
            print("work directory kept:", self.dir)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)

    def env(self, **extra):
        env = dict(os.environ)
        env.pop("DORVAK_DEBUG", None)
        env["MSQL_DATA_DIR"] = self.data
        for key, value in extra.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        return env

    def create(self, database):
        subprocess.run([self.msqladmin, "create", database], env=self.env(), check=True,
                       stdout=subprocess.DEVNULL)
        return self.database_file(database)

    def database_file(self, database):
        return os.path.join(self.data, database + ".db")

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(text)
        return path

    def launcher(self, arguments):
        """The command line that runs the launcher (behind --wrap, if any)."""
        return shlex.split(self.args.wrap) + [self.dorvak] + list(arguments)

    def run(self, arguments, timeout=120, env=None, stdin=subprocess.DEVNULL):
        """Runs the launcher to its end; a Run."""
        started = time.monotonic()
        process = subprocess.Popen(self.launcher(arguments), cwd=self.dir, env=env or self.env(),
                                   stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   start_new_session=True)
        try:
            out, err = process.communicate(timeout=timeout)
            hung = False
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            out, err = process.communicate()
            hung = True
        return Run(process.returncode, out, err, hung, time.monotonic() - started)

    def sql(self, database, statement):
        """The sqlite3 command's output for STATEMENT on DATABASE, stripped."""
        done = subprocess.run([self.args.sqlite3, self.database_file(database), statement],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        return done.stdout.decode("utf-8", errors="surrogateescape").strip()


class Run:
    """How one launcher run ended."""

    def __init__(self, code, out, err, hung, seconds):
        self.code = code
        self.out = out.decode("utf-8", errors="surrogateescape")
        self.err = err.decode("utf-8", errors="surrogateescape")
        self.hung = hung
        self.seconds = seconds

    @property
    def lines(self):
        return self.out.splitlines()

    def trouble(self):
        """Why this run counts as a crash, a hang or a sanitizer report; None when it ended."""
        if self.hung:
            return "did not end in time"
        if self.code < 0:
            return "killed by signal %s" % signal.Signals(-self.code).name
        for mark in SANITIZER_MARKS:
            if mark in self.err:
                return "sanitizer report: " + self.err[self.err.index(mark):][:2000]
        return None

    def describe(self):
        return "exit %s\n--- stdout:\n%s\n--- stderr:\n%s" % (self.code, self.out[-3000:], self.err[-3000:])


class Tally:
    """Counts cases; prints each failure as it comes and the closing line."""

    def __init__(self, title):
        self.title = title
        self.passed = 0
        self.failed = 0
        self.started = time.monotonic()

    def check(self, name, problem):
        """PROBLEM is None for a passing case, else the text saying what went wrong."""
        if problem is None:
            self.passed += 1
        else:
            self.failed += 1
            print("FAILED %s: %s" % (name, problem))
        sys.stdout.flush()

    def finish(self, figures=""):
        seconds = time.monotonic() - self.started
        print("%s: %d cases in %.1f s%s" % (self.title, self.passed + self.failed, seconds,
                                             "; " + figures if figures else ""))
        print("%d passed, %d failed" % (self.passed, self.failed))
        return 0 if self.failed == 0 else 1


def script(name):
    return os.path.join(SCRIPTS, name)
