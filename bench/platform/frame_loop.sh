#!/usr/bin/env bash
# Figures of the window layer's frame loop, on a private Xvfb (1280x720).
# Usage: bench/platform/frame_loop.sh BUILD_DIR
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../tests/support/run-isolated.sh" --xvfb "$build/platform_frame_loop_figures"
