#!/bin/sh
# Leak check under valgrind: every REXX script case (tests/scripts/cases,
# the postgres ones against a PostgreSQL server started for the run) and
# the reliability programs that run the launcher to its end, each with
# the launcher under valgrind's memcheck, on the normal build (build, made
# if missing). A run fails on any memory error and on any block definitely,
# indirectly or possibly lost; after all runs, any block still reachable at
# exit that is not Regina's own (tools/ci/valgrind-regina.supp) fails too,
# so the package must have released everything it allocated by the end of
# the run. Processes Regina forks to run commands are not checked. About
# 2 minutes on 2 cores.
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
--suppressions=$ROOT/tools/ci/valgrind-regina.supp --num-callers=40"
export WRAP BUILD OUT

# The postgres cases run against a server of their own for this run.
PG_DIR=$(mktemp -u /tmp/dorvak-pg-leaks.XXXXXX)
python3 tests/postgres/pg_server.py start "$PG_DIR" >/dev/null
trap 'python3 tests/postgres/pg_server.py stop "$PG_DIR"' EXIT
export DORVAK_PG_DIR=$PG_DIR

# The script cases, as many at a time as there are processors.
cases=$(ls tests/scripts/cases/*/*.rexx | wc -l)
ls tests/scripts/cases/*/*.rexx | xargs -P "$JOBS" -I{} sh -c '
  name=$(echo "{}" | tr / _)
  python3 tests/scripts/run_case.py --bin "$BUILD/bin" --timeout 600 --wrap "$WRAP" "{}" \
    >"$OUT/$name.log" 2>&1 || echo "{}" >>"$OUT/failed"
' || true

# The reliability programs whose runs end by themselves.
programs="hostile_inputs hostile_statements signals two_writers"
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
  "$suppressed blocks of Regina's own left at exit (suppressed)"
echo "$(( cases + nprograms - failed )) passed, $failed failed"
exit $status
