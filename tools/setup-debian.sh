#!/bin/sh
# Installs what a fresh Debian machine needs to build and test dorvak.
set -e
PACKAGES="cmake make g++ pkg-config dpkg-dev file libregina3-dev regina-rexx libsqlite3-dev sqlite3 libgtest-dev python3 \
  libdbd-sqlite3-perl python3-psycopg2 postgresql libpq-dev pgbouncer \
  clang clang-format libclang-rt-14-dev valgrind man-db groff-base strace time"
if [ "$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends $PACKAGES
