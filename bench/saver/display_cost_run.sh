# The body of display_cost.sh for one screen size ($2), run on a private
# Xvfb of that size with an empty configuration directory.
#
# Two counted runs of the saver, one longer than the other by the span, are
# subtracted, so that start-up and shut-down cancel out. Both run for six
# seconds first, in which the paced saver chooses how many CPUs its frames
# use (one try of too few CPUs included).
set -eu
build=$1
screen=$2
rounds=${ZORVANE_BENCH_ROUNDS:-3}
driver="$build/saver_driver"
bare="$build/saver_bare_loop"
ini="$XDG_CONFIG_HOME/zorvane.ini"
mkdir -p "$XDG_CONFIG_HOME"
span=3
settle=6
# shellcheck source=bench/saver/counted_saver_lib.sh
source "$(dirname "$0")/counted_saver_lib.sh"

# One round: N = $1, words $2, environment after; prints "fps cores ms_per_frame".
measure_round() {
  local n=$1 words=$2 f1 w1 c1 f2 w2 c2
  shift 2
  read -r f1 w1 c1 <<<"$(run_counted_saver "$n" "$settle" "$words" "$@")"
  read -r f2 w2 c2 <<<"$(run_counted_saver "$n" $((settle + span)) "$words" "$@")"
  awk -v f1="$f1" -v w1="$w1" -v c1="$c1" -v f2="$f2" -v w2="$w2" -v c2="$c2" 'BEGIN {
    f = f2 - f1; w = w2 - w1; c = c2 - c1
    printf "%.2f %.3f %.2f\n", f / w, c / w, c * 1000 / f }'
}

# The median of the rounds, by frames per second; same arguments.
measure() {
  for _ in $(seq "$rounds"); do measure_round "$@"; done | sort -n | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'
}

# The screenshot's pixels (xwd without its header and colour map, whose
# padding bytes are not the screen's) of the still frame, drawn by the bare
# loop with the environment that follows, into $1.
still_pixels() {
  local out=$1
  shift
  printf '[ZorvaneSaver]\r\nAnimateRotation=0\r\nAnimateDeltaAngle=0\r\nAnimateColor=0\r\nAnimateParticle=0\r\nAnimateCameraAngle=0\r\nRotation=30\r\nDeltaAngle=10\r\nCameraAngle=0.5\r\n' >"$ini"
  local said="$ZORVANE_SCRATCH/said"
  : >"$said"
  env "$@" "$bare" still 30 3 >"$said" &
  local pid=$!
  for _ in $(seq 200); do grep -q drawn "$said" && break; sleep 0.05; done
  xwd -root -silent >"$out.xwd"
  wait "$pid"
  local header colours
  header=$(od -An -tu4 --endian=big -N4 "$out.xwd" | tr -d ' ')
  colours=$(od -An -tu4 --endian=big -j76 -N4 "$out.xwd" | tr -d ' ')
  tail -c +$((header + 12 * colours + 1)) "$out.xwd" >"$out"
}

echo
echo "== $screen"
printf '%-34s %10s %8s %14s\n' "" fps cores "ms CPU/frame"
for n in 1000 10000; do
  for run in "paced:" "paced, every CPU:--all-cpus" "unpaced:--unpaced"; do
    read -r fps cores ms <<<"$(measure "$n" "${run#*:}")"
    printf '%-34s %10.1f %8.2f %14.2f\n' "N = $n, ${run%%:*}" "$fps" "$cores" "$ms"
  done
done

echo "-- the rasteriser's threads (LP_NUM_THREADS) on every CPU: N = 1000 paced, N = 10,000 unpaced, pixels"
still_pixels "$ZORVANE_SCRATCH/default"
for threads in 0 1 2 3 4 8; do
  read -r fps cores ms <<<"$(measure 1000 --all-cpus LP_NUM_THREADS="$threads")"
  read -r heavy _ _ <<<"$(measure 10000 --unpaced LP_NUM_THREADS="$threads")"
  still_pixels "$ZORVANE_SCRATCH/threads" LP_NUM_THREADS="$threads"
  same=differs
  cmp -s "$ZORVANE_SCRATCH/default" "$ZORVANE_SCRATCH/threads" && same="same as Mesa's default"
  printf '%-8s N=1000: %6.1f fps %5.2f cores %6.2f ms/frame; N=10000: %5.1f fps; pixels %s\n' \
    "$threads" "$fps" "$cores" "$ms" "$heavy" "$same"
done
# Every thread on one CPU, as the paced saver confines them when its frames
# are light.
still_pixels "$ZORVANE_SCRATCH/one_cpu" taskset -c "$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')"
same=differs
cmp -s "$ZORVANE_SCRATCH/default" "$ZORVANE_SCRATCH/one_cpu" && same="same as on every CPU"
echo "every thread on one CPU: pixels $same"
