#!/usr/bin/env bash
# make bench: runs every benchmark program and script of a build.
set -eu
build=${1:-build}
shopt -s nullglob
for b in "$build"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
for s in bench/*/*.sh; do
  echo "== $s"
  bash "$s" "$build"
done
