#!/usr/bin/env python3
"""oom_drive.py - every allocation of a whole session failing in turn.

Needs a build with DORVAK_FAULT_INJECTION (and is meant for one with the
sanitizers too). For n = 1, 2, 3 ... the session script
(scripts/oom_session.rexx: connect, statements, prepare, describe, open,
fetch, execute, 80-column results, settings, getinfo, dispose, disconnect,
SQLDROPFUNCS and a fresh start) runs with DORVAK_FAIL_ALLOC=n on a fresh
copy of its database, until a run gets past the last allocation without a
failure being made; once as it is and once with every trace on into a
file. Every run must end in one
of the documented ways:

- the start-up message "Unable to allocate memory for Global Data", exit 1;
- the launcher's "dorvak: out of memory", exit 1;
- the start-up result of a failed initialisation, internal error 10, with
  the launcher's "dorvak: out of memory" (exit code 246, that is -10);
- the script's end ("done", exit 0) where the first call that went wrong
  reported "DORVAK-10: out of memory", "DORVAK-10: out of memory." or the
  client library's "out of memory", every later error is one of the
  package's documented errors (later calls may also see no rows, since
  what failed did not happen), and no call succeeded with wrong content
  before the failure;
- RxReturnString's "Unable to allocate N bytes for return string", after
  which the interpreter ends the script with its incorrect-call error;
- the same message when the fresh start after SQLDROPFUNCS fails: that
  call then runs without a package record and the next call starts the
  package again, so the script still reaches its end with right results;
- a clean run when the failure fell on an allocation whose shortage is
  absorbed (the client library's shrinking of a finished result set).

Never a crash, a hang or a sanitizer report (leaks included). A probe then
makes RxReturnString's own allocation fail, since no call of the session
returns a text long enough to need one. Prints the number of runs and the
messages seen.
"""

import collections
import concurrent.futures
import os
import re
import shutil
import subprocess

import harness

# The package's internal messages as SQLCA.INTERRM shows them.
DOCUMENTED = re.compile(
    r"DORVAK-(?:"
    r"06: identifier is too long; max length is \d+|07: value is not a valid integer\.|"
    r"10: out of memory\.?|11: unknown variable \".*\"\.|12: variable \".*\" is not settable\.|"
    r"13: statement \".*\" is not a query\.|14: <num-rows> is not a valid integer\.|"
    r"16: unable to set REXX variable|18: statement name omitted or null|"
    r"19: null \(\"\"\) variable name\.|20: connection already open with name \".*\"\.|"
    r"21: connection \".*\" is not open\.|22: no connections open\.|"
    r"23: statement name omitted or null|24: statement \".*\" does not exist|"
    r"25: no connection is current|26: statement \".*\" has not been OPENed or EXECUTEd|"
    r"51: zero length identifier|52: garbage in identifier name|75: no database name supplied|"
    r"91: stem name MUST have trailing '\.'|97: value is not a valid boolean\.|1: Database Error)$")
FAIL_LINE = re.compile(r"FAIL (?P<step>[^:]+): (?P<result>\S*) \| (?P<interrm>.*) \| (?P<sqlerrm>.*)$")
OUT_OF_MEMORY_INTERNAL = ("DORVAK-10: out of memory", "DORVAK-10: out of memory.")
RETURN_STRING = re.compile(r"Unable to allocate \d+ bytes for return string \"")
STARTUP_FAILED = 246  # the start-up result -10 as the 16-bit exit code seen by the shell


def classify(run, failure_made):
    """(outcome, messages seen) for a run that ended in a documented way; raises ValueError otherwise."""
    trouble = run.trouble()
    if trouble:
        raise ValueError(trouble)
    messages = []
    if "Unable to allocate memory for Global Data" in run.err:
        if not run.out:
            if run.code != 1:
                raise ValueError("start-up failure did not end the run with exit 1")
            return "start-up: Global Data", ["Unable to allocate memory for Global Data"]
        # The fresh start after SQLDROPFUNCS failed: that call runs without a
        # package record, and the next one starts the package again.
        messages.append("Unable to allocate memory for Global Data")
    if re.search(r"^\S*dorvak: out of memory$", run.err, re.M):
        if run.code == STARTUP_FAILED and not run.out:
            return "start-up: InitDorvak -10", ["start-up result -10"]
        if run.code != 1:
            raise ValueError("launcher out of memory without exit 1")
        return "launcher: out of memory", ["dorvak: out of memory"]
    if RETURN_STRING.search(run.err):
        return "RxReturnString", ["Unable to allocate N bytes for return string"]
    if run.code != 0 or not run.lines or run.lines[-1] != "done":
        raise ValueError("the script did not reach its end")
    failed = False
    for line in run.lines[:-1]:
        if line.startswith("WRONG"):
            if not failed:
                raise ValueError("a call succeeded with wrong content: " + line)
            continue
        match = FAIL_LINE.match(line)
        if not match:
            raise ValueError("unexpected output: " + line)
        interrm, sqlerrm = match["interrm"], match["sqlerrm"]
        if not failed:
            failed = True
            if interrm in OUT_OF_MEMORY_INTERNAL:
                messages.append(interrm)
            elif interrm == "DORVAK-1: Database Error" and sqlerrm == "out of memory":
                messages.append("SQLERRM: out of memory")
            else:
                raise ValueError("first failure is not a shortage: " + line)
        elif interrm and not DOCUMENTED.match(interrm):
            raise ValueError("undocumented error after the shortage: " + line)
    if messages and not failed:
        return "restart: Global Data", messages
    if not failed:
        return "absorbed" if failure_made else "clean", []
    return "session: " + messages[0], messages


# The session as it is, and with every trace on into a file.
PASSES = [("plain", []), ("traced", ["-v", "-d", "-D", "-f", "{data}/trace.log"])]


def drive(args, work, template, n, options=()):
    """One run with the n-th allocation failing; (n, failure made, Run)."""
    data = os.path.join(work.dir, "run%d-%d" % (n, len(options)))
    os.mkdir(data)
    shutil.copy(template, os.path.join(data, "oom.db"))
    note = os.path.join(data, "failure-note")
    env = work.env(DORVAK_FAIL_ALLOC=str(n), DORVAK_FAIL_ALLOC_LOG=note, MSQL_DATA_DIR=data)
    arguments = [option.format(data=data) for option in options]
    run = work.run(arguments + [harness.script("oom_session.rexx"), "oom"], timeout=args.timeout, env=env)
    failure_made = os.path.exists(note)
    shutil.rmtree(data, ignore_errors=True)
    return n, failure_made, run


def probe_return_string(args, tally, seen):
    """RxReturnString's shortage: the probe makes the first allocation of its process fail."""
    done = subprocess.run([os.path.abspath(args.probe)], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    err = done.stderr.decode(errors="replace")
    problem = None
    expected = 'Unable to allocate 300 bytes for return string "' + "x" * 300 + '"\n'
    if done.returncode != 0:
        problem = "probe exit %d: %s%s" % (done.returncode, done.stdout.decode(errors="replace"), err)
    elif err != expected:
        problem = "probe printed %r" % err[:400]
    else:
        seen["Unable to allocate N bytes for return string"] += 1
    tally.check("RxReturnString shortage", problem)


def drive_pass(args, work, template, options, tally, outcomes, seen, pass_name):
    """Runs n = 1, 2, 3 ... until a run makes no failure; returns that n (None if never)."""
    end = None  # the first n that made no failure: one past the last allocation
    results = {}
    next_n = 1
    pending = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        while pending or (end is None and next_n <= args.max_runs):
            while end is None and next_n <= args.max_runs and len(pending) < args.jobs * 2:
                pending.add(pool.submit(drive, args, work, template, next_n, options))
                next_n += 1
            done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                n, failure_made, run = future.result()
                results[n] = (failure_made, run)
                if not failure_made and (end is None or n < end):
                    end = n
    for n in sorted(results):
        if end is not None and n > end:
            break  # past the last allocation: the same as run `end`
        failure_made, run = results[n]
        try:
            outcome, messages = classify(run, failure_made)
            problem = None
        except ValueError as error:
            outcome, messages, problem = "fault", [], "%s\n%s" % (error, run.describe())
        outcomes[outcome] += 1
        for message in messages:
            seen[message] += 1
        tally.check("%s session, allocation %d" % (pass_name, n), problem)
    if end is None:
        tally.check(pass_name + ": end of the allocations", "not reached within %d runs" % args.max_runs)
    return end


def main():
    def extra(parser):
        parser.add_argument("--probe", required=True, help="the RxReturnString probe program")
        parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
        parser.add_argument("--timeout", type=float, default=60)
        parser.add_argument("--max-runs", type=int, default=20000)

    args = harness.arguments(__doc__.splitlines()[0], extra)
    tally = harness.Tally("out-of-memory drive")
    outcomes = collections.Counter()
    seen = collections.Counter()
    with harness.Work(args, "oom") as work:
        template = os.path.join(work.dir, "oom.db.template")
        shutil.copy(work.create("oom"), template)
        _, _, baseline = drive(args, work, template, 0)
        tally.check("session without failures", None if baseline.lines == ["done"] and baseline.code == 0
                    and not baseline.trouble() else baseline.describe())

        total_runs = 0
        for pass_name, options in PASSES:
            end = drive_pass(args, work, template, options, tally, outcomes, seen, pass_name)
            total_runs += end or args.max_runs
            print("runs: %s session %d (allocation 1 to %d failed in turn, run %d made no failure)"
                  % (pass_name, end or args.max_runs, (end or args.max_runs) - 1, end or args.max_runs))
        probe_return_string(args, tally, seen)

    for outcome, count in sorted(outcomes.items()):
        print("  outcome %-40s %5d" % (outcome, count))
    for message, count in sorted(seen.items()):
        print("  message seen %-36s %5d" % ('"%s"' % message, count))
    required = ["Unable to allocate memory for Global Data", "DORVAK-10: out of memory",
                "DORVAK-10: out of memory.", "SQLERRM: out of memory",
                "Unable to allocate N bytes for return string"]
    for message in required:
        tally.check("reached: " + message, None if seen[message] else "never seen")
    return tally.finish("%d runs" % total_runs)


if __name__ == "__main__":
    raise SystemExit(main())
