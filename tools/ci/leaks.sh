#!/bin/sh
# Leak check under valgrind: every REXX script case (tests/scripts/cases,
# the postgres ones against a PostgreSQL server started for the run) and
# the reliability programs that run the launcher to its end, each with
# the launcher under valgrind's memcheck, on the normal build (build, made
# if missing). A run fails on any memory error and on any block definitely,
# indirectly or possibly lost. After all runs, any block still reachable at
# exit fails too, unless it is one of these, which are not the package's:
#   - Regina's own (tools/ci/valgrind-regina.supp): the allocation was made
#     by libregina itself, the frame right above the allocator;
#   - a library's one-time state (tools/ci/valgrind-libraries.supp): the
#     allocation happened inside that library's own initialisation routine
#     (libcrypto's OPENSSL_init_crypto, reached through libpq's password
#     exchange), which the library keeps until the process ends.
# Everything else is the package's: what it allocates itself, and what a
# library allocates on its behalf and it must release (a PGconn, a PGresult,
# an sqlite3, a string of Regina's the package took over). The rule is the
# same on every machine; only whether a library leaves such state behind
# differs (it depends on the library's build and configuration there).
# Before the runs, the stage proves the rule on leak_probe: with the same
# suppressions, a probe that keeps nothing passes, and one that keeps a
# PGresult or a block of the package's allocator is reported.
# Processes Regina forks to run commands are not checked. About 2 minutes
# on 2 cores.
set -eu
. "$(dirname "$0")/lib.sh"
BUILD=${BUILD:-build}
start=$(date +%s)

need valgrind valgrind
if [ ! -x "$BUILD/bin/dorvak" ] || [ ! -x "$BUILD/bin/msqladmin" ]; then
  configure_and_build "$BUILD"
fi

LOGS=$(cd "$BUILD" && pwd)/valgrind-logs
OUT=$(cd "$BUILD" && pwd)/valgrind-runs
rm -rf "$LOGS" "$OUT"
mkdir -p "$LOGS" "$OUT"
WRAP="valgrind --error-exitcode=99 --child-silent-after-fork=yes --log-file=$LOGS/%p.log \
--leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
--suppressions=$ROOT/tools/ci/valgrind-regina.supp \
--suppressions=$ROOT/tools/ci/valgrind-libraries.supp --num-callers=40"
export WRAP BUILD OUT

# The postgres cases run against a server of their own for this run.
PG_DIR=$(mktemp -u /tmp/dorvak-pg-leaks.XXXXXX)
python3 tests/postgres/pg_server.py start "$PG_DIR" >/dev/null
trap 'python3 tests/postgres/pg_server.py stop "$PG_DIR"' EXIT
export DORVAK_PG_DIR=$PG_DIR

# The suppressions must hide the libraries' one-time state and nothing of
# the package's: leak_probe keeps nothing, a PGresult, or a block of its own.
cmake --build "$BUILD" --target leak_probe >>"$BUILD/build.log" 2>&1 || { tail -20 "$BUILD/build.log"; exit 1; }
PROBE_LOGS=$(cd "$BUILD" && pwd)/valgrind-probe
rm -rf "$PROBE_LOGS"
mkdir -p "$PROBE_LOGS"
for mode in none pgresult malloc; do
  rc=0
  $(echo "$WRAP" | sed "s|--log-file=[^ ]*|--log-file=$PROBE_LOGS/$mode.log|") \
    "$BUILD/bin/leak_probe" $mode "$(cat "$PG_DIR/tcp_uri")/postgres" || rc=$?
  # 99: valgrind's verdict on a lost block; anything else is the probe failing.
  [ $rc -eq 0 ] || [ $rc -eq 99 ] || { echo "leak_probe $mode failed ($rc)"; cat "$PROBE_LOGS/$mode.log"; exit 1; }
  kept=$(grep -c -E 'are (still reachable|definitely lost|indirectly lost|possibly lost) in loss record' \
    "$PROBE_LOGS/$mode.log" || true)
  case $mode in
    none) [ "$kept" -eq 0 ] || { echo "leak_probe: a block of a library's own set-up is not suppressed:";
            sed -n '/in loss record/,/^==[0-9]*== $/p' "$PROBE_LOGS/$mode.log" | head -40; exit 1; } ;;
    *) [ "$kept" -gt 0 ] || { echo "leak_probe: the suppressions hide a kept $mode"; exit 1; } ;;
  esac
done
echo "leaks: the suppressions hide the libraries' one-time state and report a kept PGresult and a kept block"

# The script cases, as many at a time as there are processors.
cases=$(ls tests/scripts/cases/*/*.rexx | wc -l)
ls tests/scripts/cases/*/*.rexx | xargs -P "$JOBS" -I{} sh -c '
  name=$(echo "{}" | tr / _)
  python3 tests/scripts/run_case.py --bin "$BUILD/bin" --timeout 600 --wrap "$WRAP" "{}" \
    >"$OUT/$name.log" 2>&1 || echo "{}" >>"$OUT/failed"
' || true

# The reliability programs whose runs end by themselves.
programs="hostile_inputs hostile_statements signals two_writers server_waits"
for program in $programs; do
  python3 tests/reliability/$program.py --bin "$BUILD/bin" --wrap "$WRAP" >"$OUT/$program.log" 2>&1 \
    || echo "tests/reliability/$program.py" >>"$OUT/failed"
  grep -E ': [0-9]+ cases in ' "$OUT/$program.log" || true
done

status=0
failed=0
if [ -f "$OUT/failed" ]; then
  failed=$(wc -l <"$OUT/failed")
  echo "failed under valgrind:"
  while read -r case; do
    echo "--- $case"
    head -40 "$OUT/$(echo "$case" | tr / _).log" 2>/dev/null || head -40 "$OUT/$(basename "$case" .py).log"
  done <"$OUT/failed"
  status=1
fi
runs=$(ls "$LOGS" | wc -l)
reachable=$(grep -l 'are still reachable in loss record' "$LOGS"/* 2>/dev/null | wc -l)
if [ "$reachable" -gt 0 ]; then
  echo "blocks of the package still reachable at exit, in $reachable runs:"
  grep -l 'are still reachable in loss record' "$LOGS"/* | head -3 | while read -r log; do
    echo "--- $log"
    sed -n '/are still reachable in loss record/,/^==[0-9]*== $/p' "$log" | head -60
  done
  status=1
fi
errors=$(grep -h 'ERROR SUMMARY: [1-9]' "$LOGS"/* 2>/dev/null | wc -l)
suppressed=$(sed -n 's/.*suppressed: \([0-9,]*\) bytes in \([0-9,]*\) blocks/\2/p' "$LOGS"/* | tr -d , |
  awk '{ s += $1 } END { print s + 0 }')
nprograms=$(echo $programs | wc -w)
echo "leaks: $cases script cases and $nprograms reliability programs, $runs launcher runs under valgrind in $(seconds_since "$start") s;" \
  "$failed failed, $errors with memory errors or leaks, $reachable with package blocks left at exit;" \
  "$suppressed blocks of Regina's own or of the libraries' one-time state left at exit (suppressed)"
echo "$(( cases + nprograms - failed )) passed, $failed failed"
exit $status
