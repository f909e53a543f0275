#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed time, from its seed corpus.
set -eu
build=$1
seconds=${2:-30}
shopt -s nullglob
status=0
ran=0
for fuzzer in "$build"/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  echo "fuzz: $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$work.log" 2>&1; then
    echo "fuzz: $name FAILED" >&2
    tail -n 60 "$work.log" >&2
    status=1
  fi
  ran=$((ran + 1))
  rm -rf "$work" "$work.log"
done
echo "fuzz: $ran targets run"
exit $status
