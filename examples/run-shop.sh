#!/bin/sh
# Runs examples/shop.rexx with the built dorvak, in a database kept under build/data.
set -e
cd "$(dirname "$0")/.."
export MSQL_DATA_DIR="${MSQL_DATA_DIR:-$PWD/build/data}"
build/bin/msqladmin list 2>/dev/null | grep -qx shop || build/bin/msqladmin create shop
exec build/bin/dorvak examples/shop.rexx "$@"
