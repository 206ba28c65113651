#!/bin/sh
# Runs shop.rexx. From a checkout it uses the built programs (DORVAK_BIN,
# default build/bin) and a database under build/data; from an installed tree,
# the installed programs and their usual data directory. MSQL_DATA_DIR, when
# set, always wins.
set -e
here="$(cd "$(dirname "$0")" && pwd)"
bin="${DORVAK_BIN:-$here/../build/bin}"
if [ -x "$bin/dorvak" ]; then
  dorvak="$bin/dorvak" msqladmin="$bin/msqladmin"
  export MSQL_DATA_DIR="${MSQL_DATA_DIR:-$here/../build/data}"
else
  dorvak=dorvak msqladmin=msqladmin
fi
"$msqladmin" list 2>/dev/null | grep -qx shop || "$msqladmin" create shop
exec "$dorvak" "$here/shop.rexx" "$@"
