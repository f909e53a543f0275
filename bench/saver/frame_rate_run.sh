# The body of frame_rate.sh, run on a private Xvfb with an empty
# configuration directory. The saver is measured unpaced (saver_driver
# --unpaced), so that it is compared with the bare loop at full speed; then
# paced as shipped, against the refresh rate.
#
# Two counted runs of the saver, a short one and one longer by the span, are
# subtracted, so that start-up and shut-down cancel out.
set -eu
build=$1
rounds=${ZORVANE_BENCH_ROUNDS:-3}
driver="$build/saver_driver"
bare="$build/saver_bare_loop"
ini="$XDG_CONFIG_HOME/zorvane.ini"
mkdir -p "$XDG_CONFIG_HOME"
# shellcheck source=bench/saver/counted_saver_lib.sh
source "$(dirname "$0")/counted_saver_lib.sh"

# N and the measured span in seconds: long enough for some 60 frames.
sizes=("1000 3" "10000 5" "100000 30")

# Runs a bare loop (mode $2) for $3 seconds with N = $1; prints "frames
# seconds cpu".
run_bare() {
  write_counting_settings "$1"
  "$bare" "$2" "$3" | sed 's/[a-z_]*=//g'
}

# One round at N = $1 over a span of $2 seconds; prints the three rates and
# CPU costs: "saver_fps saver_ms bare_fps bare_ms floor_fps floor_ms".
measure_round() {
  local f1 w1 c1 f2 w2 c2 bf bs bc ff fs fc
  read -r f1 w1 c1 <<<"$(run_counted_saver "$1" 1.5 --unpaced)"
  read -r f2 w2 c2 <<<"$(run_counted_saver "$1" "$(awk -v s="$2" 'BEGIN { print 1.5 + s }')" --unpaced)"
  read -r bf bs bc <<<"$(run_bare "$1" draw "$2")"
  read -r ff fs fc <<<"$(run_bare "$1" floor 1)"
  awk -v f1="$f1" -v w1="$w1" -v c1="$c1" -v f2="$f2" -v w2="$w2" -v c2="$c2" \
      -v bf="$bf" -v bs="$bs" -v bc="$bc" -v ff="$ff" -v fs="$fs" -v fc="$fc" 'BEGIN {
    sf = f2 - f1
    printf "%.2f %.2f %.2f %.2f %.1f %.2f\n", sf / (w2 - w1), (c2 - c1) * 1000 / sf, bf / bs, bc * 1000 / bf, ff / fs, fc * 1000 / ff
  }'
}

# The paced saver's frame rate at N = $1 over $2 seconds, from the sixth
# second on (when it has chosen its CPUs); prints "fps".
measure_paced_round() {
  local f1 w1 c1 f2 w2 c2
  read -r f1 w1 c1 <<<"$(run_counted_saver "$1" 6 "")"
  read -r f2 w2 c2 <<<"$(run_counted_saver "$1" "$(awk -v s="$2" 'BEGIN { print 6 + s }')" "")"
  awk -v f1="$f1" -v w1="$w1" -v f2="$f2" -v w2="$w2" 'BEGIN { printf "%.2f\n", (f2 - f1) / (w2 - w1) }'
}

echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "renderer: Mesa llvmpipe on Xvfb 1280x720x24; best of $rounds rounds; the saver unpaced (test hook)"
printf '%8s  %-22s %10s %14s %10s\n' N what fps "cpu ms/frame" "of bare"
for size in "${sizes[@]}"; do
  read -r n span <<<"$size"
  results=()
  for _ in $(seq "$rounds"); do results+=("$(measure_round "$n" "$span")"); done
  printf '%s\n' "${results[@]}" | awk -v n="$n" '
    { if ($1 > sf) { sf = $1; sc = $2 }
      if ($3 > bf) { bf = $3; bc = $4 }
      if ($5 > ff) { ff = $5; fc = $6 } }
    END {
      printf "%8d  %-22s %10.1f %14.2f %9.1f%%\n", n, "saver (full screen)", sf, sc, 100 * sf / bf
      printf "%8s  %-22s %10.1f %14.2f %10s\n", "", "bare DrawScene loop", bf, bc, ""
      printf "%8s  %-22s %10.1f %14.2f %10s\n", "", "clear-upload-swap", ff, fc, ""
    }'
done

# Paced as shipped: Xvfb reports no refresh rate, so the saver keeps to 60 Hz.
# The median round, since a round can be off either way.
paced=()
for _ in $(seq "$rounds"); do paced+=("$(measure_paced_round 1000 4)"); done
printf '%s\n' "${paced[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  m = v[int((NR + 1) / 2)]
  printf "paced saver at N = 1000: %.2f fps against a refresh of 60 Hz: %+.2f%%\n", m, 100 * (m - 60) / 60 }'
