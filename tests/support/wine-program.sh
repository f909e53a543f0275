#!/usr/bin/env bash
# Runs one Windows program under Wine, in the session that
# run-isolated.sh --wine opened around the whole run (its WINEPREFIX and
# wineserver): CMake's cross-compiling emulator for the test programs of a
# cross build for Windows. Each program gets a scratch folder of its own
# inside the session's, named to it as a Windows path in ZORVANE_SCRATCH
# (Wine's drive Z: is the root of the file system), and removed afterwards;
# the program's exit code is this script's.
# Usage: wine-program.sh program.exe args...
set -u
if [ -z "${WINEPREFIX:-}" ] || [ -z "${ZORVANE_SCRATCH:-}" ]; then
  echo "wine-program: run inside a Wine session (tests/support/run-isolated.sh --wine)" >&2
  exit 1
fi
own=$(mktemp -d "$ZORVANE_SCRATCH/program.XXXXXX") || exit 1
trap 'rm -rf "$own"' EXIT
ZORVANE_SCRATCH="Z:${own//\//\\}" wine "$@"
