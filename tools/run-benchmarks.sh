#!/usr/bin/env bash
# make bench: runs every benchmark program and script of a build. A script
# named *_run.sh is the body of another that runs it on a private X server,
# and is not run by itself.
set -eu
build=${1:-build}
shopt -s nullglob
for b in "$build"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
for s in bench/*/*.sh; do
  case "$s" in *_run.sh) continue ;; esac
  echo "== $s"
  bash "$s" "$build"
done
