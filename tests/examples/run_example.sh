#!/bin/sh
# Runs examples/shop.rexx as the README tells a new user to, in a fresh data
# directory, and compares its output with shop.out (the engine's version
# line aside).
set -eu
bin=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MSQL_DATA_DIR="$work/data"
cd "$source"
export DORVAK_BIN="$bin"
sh examples/run-shop.sh > "$work/out" 2>&1 && sh examples/run-shop.sh 20 >> "$work/out" 2>&1
grep -v '^Running on mSQL over SQLite ' "$work/out" | diff -u tests/examples/shop.out -
