#!/bin/sh
# Fuzzing: the libFuzzer targets of fuzz/ built with clang, ASan and UBSan
# (build-fuzz). Each target first replays its regression inputs
# (fuzz/regressions/NAME: inputs of faults found and fixed), then runs for
# FUZZ_SECONDS (default 20) from a copy of its committed corpus. A crash,
# a failed check, a leak or a timeout fails the run; the input is kept in
# $BUILD/fuzz-findings and shown in hex. Prints executions and time per
# target. About 2 minutes on 2 cores with the default time.
set -eu
. "$(dirname "$0")/lib.sh"
BUILD=${BUILD_FUZZ:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-20}
TARGETS="identifier strings launcher msqlclient csv dump_reader placemarkers msqlsql wire_reply address_secrets"
start=$(date +%s)

need clang clang
export CC="${FUZZ_CC:-clang}" CXX="${FUZZ_CXX:-clang++}"
configure_and_build "$BUILD" -DDORVAK_FUZZ=ON -DDORVAK_SANITIZE=ON -DDORVAK_TESTS=OFF -- \
  $(for t in $TARGETS; do echo fuzz_$t; done)
built=$(seconds_since "$start")

FINDINGS=$(cd "$BUILD" && pwd)/fuzz-findings
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$FINDINGS"
mkdir -p "$FINDINGS"
status=0
total=0
for target in $TARGETS; do
  program=$BUILD/bin/fuzz_$target
  regressions=fuzz/regressions/$target
  replayed=0
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    replayed=$(ls "$regressions" | wc -l)
    if ! TMPDIR=$WORK "$program" "$regressions"/* >"$WORK/$target-regressions.log" 2>&1; then
      echo "fuzz $target: a regression input fails again"
      tail -40 "$WORK/$target-regressions.log"
      status=1
    fi
  fi
  mkdir -p "$WORK/$target"
  cp fuzz/corpus/$target/* "$WORK/$target/"
  seeds=$(ls "$WORK/$target" | wc -l)
  if ! TMPDIR=$WORK "$program" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$FINDINGS/$target-" "$WORK/$target" >"$WORK/$target.log" 2>&1; then
    echo "fuzz $target: FOUND A FAULT"
    grep -E 'ERROR|SUMMARY|#[0-9]+ 0x' "$WORK/$target.log" | head -40
    for finding in "$FINDINGS/$target-"*; do
      [ -f "$finding" ] && { echo "input $finding:"; od -A d -c "$finding" | head -20; }
    done
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$WORK/$target.log")
  total=$(( total + ${execs:-0} ))
  echo "fuzz $target: ${execs:-0} executions in $SECONDS_EACH s, corpus $seeds -> $(ls "$WORK/$target" | wc -l) inputs, $replayed regression inputs replayed"
done
echo "fuzz: $total executions in all; build $built s, fuzzing $(( $(seconds_since "$start") - built )) s"
exit $status
