#!/bin/sh
# The whole test suite - units, REXX script cases, the regina and the
# reliability tests - on a second build with AddressSanitizer (leak checker
# included) and UndefinedBehaviorSanitizer: build-asan. The launchers are
# built with the sanitizers too, so the package's shared library runs
# instrumented inside them; Regina itself is not instrumented.
#
# Every sanitizer report is also written to a file, and any file there fails
# the run: a report inside a test that only compares output cannot pass
# unseen. Regina's own allocations draw no leak report (they are still
# reachable at exit). Reports of Regina's own faults, made by its own code
# (tools/ci/asan-regina.supp), are left out of the verdict; before the runs,
# sanitize_probe proves that the same fault made by package code is still
# reported. About 2 minutes on 2 cores.
set -eu
. "$(dirname "$0")/lib.sh"
BUILD=${BUILD_ASAN:-build-asan}
start=$(date +%s)

configure_and_build "$BUILD" -DDORVAK_SANITIZE=ON
built=$(seconds_since "$start")

LOGS=$(cd "$BUILD" && pwd)/sanitizer-reports
rm -rf "$LOGS"
mkdir -p "$LOGS"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:suppressions=$ROOT/tools/ci/asan-regina.supp:log_path=$LOGS/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$LOGS/ubsan"
unset LSAN_OPTIONS

# The suppressions must leave the package's own faults reported.
if "$BUILD/bin/sanitize_probe" >/dev/null 2>&1 || ! grep -qs memcpy-param-overlap "$LOGS"/asan.*; then
  echo "sanitize: an overlapping memcpy in package code was not reported"
  exit 1
fi
rm -f "$LOGS"/*
echo "sanitize: the suppressions still report an overlapping memcpy made by package code"

status=0
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" || status=1
reports=$(find "$LOGS" -type f | wc -l)
if [ "$reports" -gt 0 ]; then
  echo "sanitizer reports: $reports"
  for report in "$LOGS"/*; do
    echo "--- $report"
    head -60 "$report"
  done
  status=1
fi
reliability_figures "$BUILD"
echo "sanitize: build $built s, tests $(( $(seconds_since "$start") - built )) s, sanitizer reports: $reports"
exit $status
