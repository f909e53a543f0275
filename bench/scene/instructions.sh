#!/usr/bin/env bash
# Instructions per particle of a frame, counted by callgrind (the count does
# not depend on the machine's load). Usage: instructions.sh BUILD_DIR [N]
#   geometry   BuildHelixFrame alone: animation step, curve, particles, buckets
#   emission   our own instructions in the GL part: bucket walk, colours and
#              the arguments of the GL calls (Mesa's work left out)
#   frame      all of ComposeFrame, Mesa's immediate mode included
set -eu
build=${1:-build}
n=${2:-1000}
bench="$build/bench_compose_frame"
if ! command -v valgrind >/dev/null || ! command -v callgrind_annotate >/dev/null; then
  echo "instructions.sh: valgrind is not installed (apt-get install valgrind)" >&2
  exit 1
fi
[ -x "$bench" ] || { echo "instructions.sh: $bench not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

geometry_frames=200
gl_frames=10
valgrind --tool=callgrind --callgrind-out-file="$work/geometry" --collect-atstart=no \
  --toggle-collect='BuildHelixFrame()' "$bench" --frames $geometry_frames --particles "$n" --no-gl \
  >/dev/null 2>&1
valgrind --tool=callgrind --callgrind-out-file="$work/frame" --collect-atstart=no \
  --toggle-collect='ComposeFrame()' "$bench" --frames $gl_frames --particles "$n" >/dev/null 2>&1

# Total of a profile, and the self cost of the functions matching a pattern.
total() { callgrind_annotate --inclusive=no "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'; }
self_cost() {
  callgrind_annotate --inclusive=no --threshold=100 "$1" 2>/dev/null |
    awk -v pat="$2" '$0 ~ pat && $0 !~ /=>/ {gsub(",", "", $1); s += $1} END {print s + 0}'
}
per_particle() { awk -v c="$1" -v f="$2" -v n="$n" 'BEGIN {printf "%.1f", c / (f * n)}'; }

geometry=$(total "$work/geometry")
frame=$(total "$work/frame")
emission=$(self_cost "$work/frame" 'frame_composition.cpp:EmitHelixFrame|hsv_to_rgb')
echo "N = $n particles"
echo "geometry and buckets:        $(per_particle "$geometry" $geometry_frames) instructions per particle"
echo "emission, our own code:      $(per_particle "$emission" $gl_frames) instructions per particle"
echo "whole frame with Mesa:       $(per_particle "$frame" $gl_frames) instructions per particle"
