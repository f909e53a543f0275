# The body of close_latency.sh, run on a private Xvfb with an empty
# configuration directory.
set -eu
build=$1
earlier=$2
rounds=${ZORVANE_BENCH_ROUNDS:-7}
# The probe of the end-to-end tests: it times a window's end from the input
# or the command that closes it, as another client on the desktop sees it.
probe="$build/close_latency_probe"
root_window=$(xwininfo -root | awk '/Window id:/ { print $4 }')

# One close by $1 of the saver that the rest of the words start; prints
# "gone exit".
close_once() {
  local how=$1
  shift
  xdotool mousemove 640 360
  "$@" >/dev/null 2>&1 &
  local pid=$! window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --class WindowsScreenSaverClass 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.02
  done
  # Four seconds in, the paced saver has chosen the CPUs its frames use.
  sleep 4
  local figures
  case "$how" in
    key) figures=$("$probe" --from-input "$window" "$pid" -- xdotool key a) ;;
    focus) figures=$("$probe" --from-command "$window" "$pid" -- xdotool windowfocus "$root_window") ;;
    term) figures=$("$probe" --from-command "$window" "$pid" -- kill -TERM "$pid") ;;
  esac
  wait "$pid" || true
  # The probe's line: window_ms=W input_free_ms=F exit_ms=E alive_when_free=A.
  echo "$figures" | sed 's/[a-z_]*=//g' | awk '{ print $1, $3 }'
}

# The median and the best of a column of numbers.
median_best() { sort -n | awk '{ v[NR] = $1 } END { printf "%11.1f %10.1f", v[int((NR + 1) / 2)], v[1] }'; }

# A row of the table: the close $1, the saver's name $2, its command after.
row() {
  local how=$1 name=$2 results
  shift 2
  results=$(for _ in $(seq "$rounds"); do close_once "$how" "$@"; done)
  printf '%-6s %-26s %s %s\n' "$how" "$name" "$(cut -d' ' -f1 <<<"$results" | median_best)" \
    "$(cut -d' ' -f2 <<<"$results" | median_best)"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); Xvfb 1280x720x24, defaults; $rounds rounds"
printf '%-6s %-26s %22s %22s\n' close saver "to window gone, ms" "to exit, ms"
printf '%-6s %-26s %11s %10s %11s %10s\n' "" "" median best median best
for how in key focus term; do
  row "$how" "zorvane /s (paced)" "$build/zorvane" /s
  [ -n "$earlier" ] && row "$how" "earlier zorvane /s" "$earlier/zorvane" /s
  [ "$how" = term ] || row "$how" "saver_driver --unpaced s" "$build/saver_driver" --unpaced s
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
