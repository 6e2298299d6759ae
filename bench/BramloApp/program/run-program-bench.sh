#!/usr/bin/env bash
# Runs the whole-program benchmark in a throwaway headless desktop.
# Usage: bench/BramloApp/program/run-program-bench.sh BUILD_DIR [benchmark arguments]
set -euo pipefail
build="${1:?build folder}"
shift
root="$(cd "$(dirname "$0")/../../.." && pwd)"
exec "$root/scripts/with-desktop" --fakes "$build/tests/desktop/fakes/bramlo-fake-desktop" \
  "$build/bench/BramloApp/program/bench_program" "$@"
