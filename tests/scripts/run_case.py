#!/usr/bin/env python3
"""Runs one REXX script case through the dorvak (or tessik) launcher and
compares what it printed, its exit code and the files it left with the
case's expectation files. A script that names one of the routines of
lib/helpers.rexx gets that file appended to its copy. The format of a case
is in README.md beside this file. Prints nothing and exits 0 when everything
matches; prints unified diffs and exits 1 when not."""

import argparse
import difflib
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile

REGEX_PREFIX = "~ "
HELPERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib", "helpers.rexx")
# The stand-in mSQL server that the helper `replay` starts.
REPLAY_SERVER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                             "wire", "replay_server.py")


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", errors="surrogateescape")


# The engine a case of the engines suite runs on (--engine), "" for others.
ENGINE = ""


def sidecar(case, suffix):
    """The path of the case's sidecar file with SUFFIX, or None. On an
    engine, a file for it (CASE.ENGINE.out) comes before the common one."""
    stem = case[: -len(".rexx")]
    if ENGINE:
        path = stem + "." + ENGINE + suffix
        if os.path.exists(path):
            return path
    path = stem + suffix
    return path if os.path.exists(path) else None


# The directory of the programs under test, for @BIN@.
BIN = ""


def substitute(text, work, data):
    return text.replace("@WORK@", work).replace("@DATA@", data).replace("@BIN@", BIN)


def split_lines(text):
    """Lines of TEXT; a text ending in a newline has no empty last line, and
    the two only differ when the final newline is missing."""
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    else:
        lines[-1] += "\\ No newline at end"
    return lines


def line_matches(expected, actual, work, data):
    if expected.startswith(REGEX_PREFIX):
        pattern = expected[len(REGEX_PREFIX):]
        pattern = pattern.replace("@WORK@", re.escape(work))
        pattern = pattern.replace("@DATA@", re.escape(data))
        return re.fullmatch(pattern, actual) is not None
    return substitute(expected, work, data) == actual


def compare(label, expected_text, actual_text, work, data):
    """A unified diff (list of lines) of EXPECTED_TEXT against ACTUAL_TEXT,
    empty when they match. Expected lines that are regular expressions and
    match stand in for the actual lines, so the diff shows only real
    differences."""
    expected = split_lines(expected_text)
    actual = split_lines(actual_text)
    shown_expected = [substitute(e, work, data) if not e.startswith(REGEX_PREFIX) else e
                      for e in expected]
    shown_actual = list(actual)
    same = len(expected) == len(actual)
    for i, a in enumerate(actual):
        if i < len(expected) and line_matches(expected[i], a, work, data):
            shown_actual[i] = shown_expected[i]
        else:
            same = False
    if same:
        return []
    return list(difflib.unified_diff(shown_expected, shown_actual,
                                     "expected " + label, "actual " + label,
                                     lineterm=""))


def parse_files(text):
    """The <case>.files sidecar: a line PATH, then the expected content of
    that file up to a line @END; repeated."""
    entries = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        if lines[i] == "":
            i += 1
            continue
        path = lines[i]
        i += 1
        content = []
        while i < len(lines) and lines[i] != "@END":
            content.append(lines[i])
            i += 1
        if i >= len(lines):
            raise ValueError("no @END after the content of " + path)
        i += 1
        entries.append((path, "".join(line + "\n" for line in content)))
    return entries


def rexx_clauses(text):
    """The clauses of the REXX program TEXT, last one last: comments taken
    out, the insides of strings dropped, continued lines joined; or None
    when TEXT ends inside a comment or on a continuation, where anything
    appended would become part of the script's last clause."""
    chars = []
    depth = 0
    i = 0
    while i < len(text):
        if text.startswith("/*", i):
            depth += 1
            i += 2
        elif depth and text.startswith("*/", i):
            depth -= 1
            i += 2
            if not depth:
                chars.append(" ")
        elif depth:
            i += 1
        elif text[i] in "'\"":
            end = text.find(text[i], i + 1)
            newline = text.find("\n", i + 1)
            if end < 0 or 0 <= newline < end:
                end = (newline if newline >= 0 else len(text)) - 1
            chars.append(text[i] * 2)
            i = end + 1
        else:
            chars.append(text[i])
            i += 1
    if depth:
        return None
    body = "".join(chars)
    if body.endswith("\n"):
        body = body[:-1]
    clauses = []
    continued = ""
    for line in body.split("\n"):
        line = continued + line.rstrip()
        continued = ""
        if line.endswith(","):
            continued = line[:-1] + " "
            continue
        clauses += [c.strip() for c in line.split(";") if c.strip()]
    if continued:
        return None
    return clauses


def with_helpers(text, helpers):
    """TEXT, a case script, with HELPERS appended after its last line. The
    script's lines keep their numbers. Where the script could run off its
    end, a line `return` comes first: in Regina it ends the program, a
    routine or a function the same way as running off the end does (exit
    would end the program from inside a routine). Scripts ending in a
    comment or a continuation are left alone."""
    clauses = rexx_clauses(text)
    if clauses is None:
        return text
    ends = False
    if clauses:
        words = clauses[-1].lower().split()
        before = clauses[-2].lower().split() if len(clauses) > 1 else [""]
        ends = (words[0] in ("exit", "return")
                and before[-1] not in ("then", "else", "otherwise"))
    if text and not text.endswith("\n"):
        text += "\n"
    return text + ("" if ends else "return\n") + helpers


def uses_helpers(text, helpers):
    """Whether the case script TEXT names a routine (a label) of HELPERS."""
    names = re.findall(r"^([A-Za-z_!?][\w.!?]*):", helpers, re.MULTILINE)
    return any(re.search(r"(?<![\w.!?])" + re.escape(name) + r"(?![\w.!?])", text,
                         re.IGNORECASE) for name in names)


def copy_case(case, work):
    """Copies the case script into WORK, with the helper routines appended
    when it names one of them."""
    text = read_text(case)
    helpers = read_text(HELPERS)
    if uses_helpers(text, helpers):
        text = with_helpers(text, helpers)
    path = os.path.join(work, os.path.basename(case))
    with open(path, "wb") as f:
        f.write(text.encode("utf-8", errors="surrogateescape"))
    shutil.copymode(case, path)


PG_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "postgres",
                         "pg_server.py")


def postgres_environment(case, env):
    """For a case of the postgres suite: the test server's addresses and a
    fresh database of the case's own, as DORVAK_PG_HOST (UNIX socket),
    DORVAK_PG_TCP (127.0.0.1) and DORVAK_PG_DB; the superuser as PGUSER;
    pg_server.py itself as DORVAK_PG_SERVER, for a case that needs a server
    of its own. The server is the one pg_server.py started in
    $DORVAK_PG_DIR."""
    directory = env.get("DORVAK_PG_DIR")
    if not directory:
        raise ValueError("DORVAK_PG_DIR is not set: start a server with "
                         "tests/postgres/pg_server.py start DIR and set it to DIR")
    for name in [name for name in env if name.startswith("PG")]:
        del env[name]
    with open(os.path.join(directory, "uri")) as f:
        env["DORVAK_PG_HOST"] = f.read().strip()
    with open(os.path.join(directory, "tcp_uri")) as f:
        env["DORVAK_PG_TCP"] = f.read().strip()
    prefix = "e_" if ENGINE else "c_"  # the engines suite's names may be the postgres suite's
    database = prefix + os.path.splitext(os.path.basename(case))[0].lower()
    subprocess.run([sys.executable, PG_SERVER, "database", directory, database], check=True,
                   stdout=subprocess.DEVNULL, timeout=120)
    env["DORVAK_PG_DB"] = database
    env["DORVAK_PG_SERVER"] = os.path.abspath(PG_SERVER)
    env["PGUSER"] = "dorvak"


def build_environment(case, work, data):
    env = dict(os.environ)
    env.pop("DORVAK_DEBUG", None)
    env["MSQL_DATA_DIR"] = data
    if os.path.basename(os.path.dirname(os.path.abspath(case))) == "postgres" or \
            ENGINE == "postgres":
        postgres_environment(case, env)
    if ENGINE:
        env["DORVAK_ENGINE"] = ENGINE
    env["DORVAK_REPLAY"] = shlex.quote(sys.executable) + " " + shlex.quote(REPLAY_SERVER)
    launcher = "dorvak"
    path = sidecar(case, ".env")
    if path:
        for line in split_lines(read_text(path)):
            if line == "":
                continue
            if line.startswith("-"):
                env.pop(line[1:], None)
                continue
            name, sep, value = line.partition("=")
            if not sep:
                raise ValueError("bad line in " + path + ": " + line)
            value = substitute(value, work, data)
            if name == "LAUNCHER":
                launcher = value
            else:
                env[name] = value
    return env, launcher


def build_arguments(case, work, data):
    script = os.path.basename(case)
    path = sidecar(case, ".cmd")
    if not path:
        return [script]
    return [re.sub(r"\bSCRIPT\b", script, substitute(line, work, data))
            for line in split_lines(read_text(path))]


def run(args, case, work):
    data = os.path.join(work, "data")
    copy_case(case, work)
    os.mkdir(data)
    env, launcher = build_environment(case, work, data)

    admin = subprocess.run([os.path.join(args.bin, "msqladmin"), "create", "test"],
                           env=env, cwd=work, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    if admin.returncode != 0:
        print("msqladmin create test failed:\n" + admin.stdout.decode(errors="replace"))
        return 1

    command = shlex.split(args.wrap) if args.wrap else []
    command.append(os.path.join(args.bin, launcher))
    command += build_arguments(case, work, data)

    stdin_path = sidecar(case, ".stdin")
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        proc = subprocess.Popen(command, env=env, cwd=work, stdin=stdin,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                start_new_session=True)
        try:
            out, err = proc.communicate(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.communicate()
            print("%s: timed out after %g seconds" % (case, args.timeout))
            return 1
    finally:
        if stdin_path:
            stdin.close()

    out = out.decode("utf-8", errors="surrogateescape")
    err = err.decode("utf-8", errors="surrogateescape")
    diffs = []

    path = sidecar(case, ".out")
    diffs += compare("stdout", read_text(path) if path else "", out, work, data)
    path = sidecar(case, ".err")
    if path:
        diffs += compare("stderr", read_text(path), err, work, data)

    path = sidecar(case, ".rc")
    expected_rc = int(read_text(path).strip()) if path else 0
    if proc.returncode != expected_rc:
        diffs += ["--- expected exit code", "+++ actual exit code",
                  "-%d" % expected_rc, "+%d" % proc.returncode]

    path = sidecar(case, ".files")
    if path:
        for name, content in parse_files(read_text(path)):
            file_path = os.path.join(work, substitute(name, work, data))
            if not os.path.isfile(file_path):
                diffs += ["file %s was not created" % name]
                continue
            diffs += compare(name, content, read_text(file_path), work, data)

    if not diffs:
        return 0
    print("%s: mismatch (command: %s)" % (case, shlex.join(command)))
    print("\n".join(diffs))
    if not sidecar(case, ".err") and err:
        print("--- stderr (not checked)")
        print(err, end="" if err.endswith("\n") else "\n")
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True,
                        help="directory with dorvak, tessik and msqladmin")
    parser.add_argument("--wrap", default="",
                        help="command prefix put before the launcher (e.g. valgrind)")
    parser.add_argument("--timeout", type=float, default=60.0,
                        help="seconds a case may run (default 60)")
    parser.add_argument("--keep", action="store_true",
                        help="keep the work directory and print its name")
    parser.add_argument("--engine", choices=["embedded", "postgres", "replay"], default="",
                        help="the engine a case of the engines suite runs on")
    parser.add_argument("case", help="the case's .rexx file")
    args = parser.parse_args()
    global ENGINE
    ENGINE = args.engine

    case = os.path.abspath(args.case)
    if not case.endswith(".rexx") or not os.path.isfile(case):
        parser.error("not a .rexx case: " + args.case)
    args.bin = os.path.abspath(args.bin)
    global BIN
    BIN = args.bin

    work = tempfile.mkdtemp(prefix="dorvak-case-")
    try:
        return run(args, case, work)
    finally:
        if args.keep:
            print("work directory: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
