#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every source of a build that is the
# project's own, in parallel; any finding fails. Usage:
# run-clang-tidy.sh BUILD_DIR [JOBS]. The build must have been configured
# (it writes compile_commands.json).
set -eu
build=$(cd "${1:-build}" && pwd)
jobs=${2:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-tidy: $build/compile_commands.json is missing; configure the build first" >&2
  exit 1
fi
# The sources the compile database names, less what the build generated.
sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  grep -E "^$source_dir/(scene|settings|framework|host|resources|platform|hack|tests|bench)/" | sort -u |
  xargs -r -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null ||
  { echo "clang-tidy: findings above (the checks: .clang-tidy)" >&2; exit 1; }
