#!/usr/bin/env python3
"""The client calls a transcript records, and what each gave, for a test
that makes the same calls through the client library.

  transcript_calls.py TRANSCRIPT

Reads the `# msqlXxx(sock, ...)` comments and their `#   -> ...` results
and prints one line per step, words separated by tabs, texts as hex:
  CALL <name> <hex arg>...        a call of the library
  ERROR <hex message>             it failed with this message
  COUNT <n>                       msqlQuery gave n and no result
  ROWS <n>                        msqlQuery gave n rows; ROW and FIELD lines follow
  LIST                            a list call's rows follow as ROW lines
  FIELDS                          msqlListFields' fields follow as FIELD lines
  ROW <cell>...                   a row: hex text, or - for NULL
  FIELD <table> <name> <type> <length> <notnull> <unique>
  SEQ <step> <value>
A call without a recorded result gets no line after CALL. Exchanges of
calls the library does not have (EXPLAIN, TABLE_INFO, SERVER_STATS, a raw
unknown command) are left out; replay_server.py --library-calls skips them
in the same way (see is_library_call)."""
import ast
import re
import sys

CALL = re.compile(r"# (msql[A-Za-z]+)(?: \([^)]*\))?\((.*)\)")
LIBRARY_CALLS = {"msqlQuery", "msqlSelectDB", "msqlListDBs", "msqlListTables",
                 "msqlListFields", "msqlListIndex", "msqlGetSequenceInfo", "msqlCreateDB",
                 "msqlDropDB", "msqlCopyDB", "msqlMoveDB", "msqlReloadAcls", "msqlShutdown",
                 "msqlClose"}


def call_of(comment):
    """(name, args) of a `# msqlXxx(sock, ...)` comment, else None."""
    match = CALL.match(comment)
    if not match:
        return None
    args = ast.literal_eval("(" + match.group(2).replace("sock", "None", 1) + ",)")
    return match.group(1), [a for a in args[1:]]


def is_step_comment(line):
    """A comment that says what the frames below it stand for."""
    return (line.startswith("# ") and not line.startswith("#   ->")
            and not line.startswith("# ^") and not line.startswith("# (next frame")
            and not line.startswith("# connect"))


def is_library_call(comment):
    call = call_of(comment) if comment else None
    return comment is None or (call is not None and call[0] in LIBRARY_CALLS)


def hexed(text):
    return text.encode("latin-1").hex() or "."


def cells(row):
    return "\t".join("-" if v is None else hexed(v) for v in row)


def field_line(field):
    table, name, kind, length, notnull, unique = field
    return "FIELD\t%s\t%s\t%s\t%s\t%s\t%s" % (hexed(table), hexed(name), kind, length,
                                             hexed(notnull), hexed(unique))


def result_lines(name, text):
    if text.startswith("error "):
        return ["ERROR\t" + hexed(ast.literal_eval(text[6:]))]
    if text.startswith("-1, msqlErrMsg = "):
        return ["ERROR\t" + hexed(ast.literal_eval(text[len("-1, msqlErrMsg = "):]))]
    value = ast.literal_eval(text)
    if name == "msqlQuery":
        count, rows, fields = value
        if rows is None:
            return ["COUNT\t%d" % count]
        return (["ROWS\t%d" % count] + ["ROW\t" + cells(r) for r in rows]
                + [field_line(f) for f in fields])
    if name == "msqlGetSequenceInfo":
        return ["SEQ\t%d\t%d" % value]
    if name == "msqlListFields":
        return ["FIELDS"] + [field_line(f) for f in value]
    return ["LIST"] + ["ROW\t" + cells(r) for r in value]


def main(path):
    current = None
    with open(path) as f:
        for line in f.read().split("\n"):
            if line.startswith("#   -> ") and current:
                print("\n".join(result_lines(current, line[len("#   -> "):])))
                current = None
            elif is_step_comment(line):
                call = call_of(line)
                current = None
                if call and call[0] in LIBRARY_CALLS:
                    current = call[0]
                    print("\t".join(["CALL", call[0]] + [hexed(a) for a in call[1]]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
