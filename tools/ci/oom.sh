#!/bin/sh
# Out of memory: a build with the sanitizers and fault injection
# (build-oom), in which DORVAK_FAIL_ALLOC=n makes the n-th allocation fail.
# Runs the out-of-memory drive (tests/reliability/oom_drive.py: a whole
# session with each allocation failing in turn, under ASan, to the first run
# that makes no failure) and the client library's own out-of-memory test.
# Prints the number of runs and the messages seen. About 1 minute on 2 cores.
set -eu
. "$(dirname "$0")/lib.sh"
BUILD=${BUILD_OOM:-build-oom}
start=$(date +%s)

configure_and_build "$BUILD" -DDORVAK_SANITIZE=ON -DDORVAK_FAULT_INJECTION=ON -- \
  dorvak_launcher msqladmin return_string_probe msqlclient_tests msqlclient_oom_probe
built=$(seconds_since "$start")

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" -R 'reliability/oom_drive|OutOfMemoryTest' || status=1
awk '/^runs: /,/ passed, [0-9]+ failed$/' "$BUILD/Testing/Temporary/LastTest.log"
echo "oom: build $built s, runs $(( $(seconds_since "$start") - built )) s"
exit $status
