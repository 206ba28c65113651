#!/bin/sh
# Checks the house style, builds dorvak and runs every test: the units and
# REXX script cases, a release build (warnings as errors at -O3 too), then
# the reliability runs (sanitizers, leak check, out-of-memory, fuzzing)
# where their scripts exist. Exits non-zero at the first failure.
set -e
cd "$(dirname "$0")/.."
# JOBS set in the environment caps the parallel builds and tests.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The house style (.clang-format) holds for every C++ file.
echo "== format"
find launcher rxpack sqlcommon msqldriver msqlclient support tools tests bench fuzz examples \
  -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVAK_WERROR=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

# A release build with warnings as errors too: some of the optimiser's
# warnings (GCC's -Wrestrict at -O3) show only there.
echo "== release build"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DDORVAK_WERROR=ON >/dev/null
cmake --build build-release -j "$JOBS" >build-release.log 2>&1 || { tail -50 build-release.log; exit 1; }

for step in sanitize leaks oom fuzz; do
  if [ -x tools/ci/$step.sh ]; then
    echo "== $step"
    start=$(date +%s)
    tools/ci/$step.sh
    echo "== $step done in $(( $(date +%s) - start )) s"
  fi
done
