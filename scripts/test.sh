#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once on a plain build, once on a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. The tests run under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
  cmake --build "$dir" -j"$(nproc)" > /dev/null
  (cd "$dir" && xvfb-run -a -s "-screen 0 800x600x24" ctest --output-on-failure -j2 --timeout 900)
}

# The game leaves its data and sprites to the end of the process on purpose: no leak report.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite build
run_suite build-sanitize -DVURLO_SANITIZE=ON
