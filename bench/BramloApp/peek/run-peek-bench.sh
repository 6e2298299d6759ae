#!/usr/bin/env bash
# run-peek-bench.sh BUILD_DIR [benchmark flags...]: the peek benchmarks in a
# headless desktop with openbox and a compositor, as a user's desktop has them.
set -euo pipefail
build="${1:?usage: run-peek-bench.sh BUILD_DIR [flags]}"
shift
here="$(cd "$(dirname "$0")" && pwd)"
# The window manager starts beside the benchmark: a window mapped before it
# manages the screen may never be exposed, so the benchmark waits for it.
exec "$here/../../../scripts/with-desktop" --fakes "$build/tests/desktop/fakes/bramlo-fake-desktop" \
  --only portal --with "openbox xcompmgr" bash -c '
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
    sleep 0.5
    exec "$@"' run-peek-bench "$build/bench/BramloApp/peek/PeekBench" "$@"
