#!/usr/bin/env bash
# run-peek-bench.sh BUILD_DIR [benchmark flags...]: the peek benchmarks in a
# headless desktop with openbox and a compositor, as a user's desktop has them.
set -euo pipefail
build="${1:?usage: run-peek-bench.sh BUILD_DIR [flags]}"
shift
here="$(cd "$(dirname "$0")" && pwd)"
exec "$here/../../../scripts/with-desktop" --fakes "$build/tests/desktop/fakes/bramlo-fake-desktop" \
  --only portal --with "openbox xcompmgr" "$build/bench/BramloApp/peek/PeekBench" "$@"
