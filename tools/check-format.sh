#!/usr/bin/env bash
# Fails when a C++ source or header of the tree differs from the house style
# (.clang-format), naming each place. The whole tree is kept formatted, so
# every line is checked, the changed ones among them; `git clang-format`
# formats what a change touched, `clang-format -i FILE` a whole file.
# Usage: check-format.sh [TREE] (the checkout it lies in by default).
set -eu
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$tree"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "check-format: the places above differ from .clang-format; run git clang-format (or clang-format -i FILE)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files in the house style"
