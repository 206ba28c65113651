# lib.sh - what the reliability scripts of tools/ci share; sourced, not run.
# Puts the shell in the source tree's root and sets JOBS to the number of
# processors, unless JOBS is set already (a shared machine).

cd "$(dirname "$0")/../.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Installs Debian packages for commands that are missing, when we may
# (root with apt-get); otherwise says what is missing and stops.
need() {  # need COMMAND PACKAGE [COMMAND PACKAGE ...]
  missing=
  while [ $# -ge 2 ]; do
    command -v "$1" >/dev/null 2>&1 || missing="$missing $2"
    shift 2
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing >/dev/null
  else
    echo "missing:$missing (install them, e.g. with tools/setup-debian.sh)" >&2
    exit 1
  fi
}

# configure_and_build DIR [CMAKE OPTIONS...] [-- TARGETS...]
# (with -DDORVAK_WERROR=ON: in CI a warning fails the build)
configure_and_build() {
  dir=$1
  shift
  options=
  targets=
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
      shift
      targets="$*"
      break
    fi
    options="$options $1"
    shift
  done
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVAK_WERROR=ON $options >/dev/null
  if [ -n "$targets" ]; then
    set --
    for target in $targets; do set -- "$@" --target "$target"; done
    cmake --build "$dir" -j "$JOBS" "$@" >"$dir/build.log" 2>&1 || { tail -50 "$dir/build.log"; exit 1; }
  else
    cmake --build "$dir" -j "$JOBS" >"$dir/build.log" 2>&1 || { tail -50 "$dir/build.log"; exit 1; }
  fi
}

# The figures the reliability tests printed, from a ctest log.
reliability_figures() {  # reliability_figures BUILD_DIR
  log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  grep -E '^[a-z -]+: [0-9]+ cases in |^runs: |^  (outcome|message seen) |^crash safety: seed|^round [0-9]+: killed' "$log" || true
}

seconds_since() { echo $(( $(date +%s) - $1 )); }
