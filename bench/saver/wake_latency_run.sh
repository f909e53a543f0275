# The body of wake_latency.sh, run on a private Xvfb with an empty
# configuration directory.
#
# The key goes in a second after the window has appeared: from 1,000,000
# particles on, the first frame is still being drawn then. The times are
# close_latency_probe's, an X client of its own that counts from the key
# press the server reports (or from the signal) to the window's unmap, to
# the moment it can grab the keyboard and the pointer itself, and to the
# process's end.
set -eu
build=$1
rounds=${ZORVANE_BENCH_ROUNDS:-3}
saver="$build/zorvane"
probe="$build/close_latency_probe"
ini="$XDG_CONFIG_HOME/zorvane.ini"
mkdir -p "$XDG_CONFIG_HOME"

# The first window of the saver's class; waits up to a minute for it.
await_window() {
  for _ in $(seq 600); do
    window=$(xdotool search --class WindowsScreenSaverClass 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}

# One round: N = $1, mode s (a key) or p (SIGTERM to the preview in window
# $2); prints the probe's line.
measure_round() {
  printf '[ZorvaneSaver]\r\nNumParticles=%s\r\n' "$1" >"$ini"
  xdotool mousemove 640 360
  if [ "$2" = s ]; then "$saver" /s & else "$saver" /p "$2" & fi
  local pid=$!
  await_window || { echo "no window" >&2; kill "$pid"; wait "$pid" 2>/dev/null; return 1; }
  sleep 1
  if [ "$2" = s ]; then
    "$probe" --from-input "$window" "$pid" -- xdotool key a || true
  else
    "$probe" --from-command "$window" "$pid" -- kill -TERM "$pid" || true
  fi
  wait "$pid" || true
}

# Median and worst of the figure $1 over the probe lines on standard input.
summary() {
  sed -n "s/.*$1=\([0-9.]*\).*/\1/p" | sort -n | awk '
    { v[NR] = $1 }
    END { if (NR == 0) { printf "%22s", "none"; exit }
          m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%11.1f (%8.1f)", m, v[NR] }'
}

report() {  # report LABEL N MODE
  local lines=() _
  for _ in $(seq "$rounds"); do lines+=("$(measure_round "$2" "$3")"); done
  printf '%-26s %10d' "$1" "$2"
  for figure in window_ms input_free_ms exit_ms; do
    printf ' %s' "$(printf '%s\n' "${lines[@]}" | summary "$figure")"
  done
  printf '\n'
}

echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Xvfb 1280x720x24, Mesa llvmpipe; median of $rounds rounds (worst in brackets), in ms"
printf '%-26s %10s %22s %22s %22s\n' "" N "to window gone" "to input free" "to process end"
for n in 1000 100000 1000000 10000000; do report "key, full screen" "$n" s; done
xlogo -geometry 320x240+40+40 2>/dev/null &
parent_pid=$!
trap 'kill $parent_pid 2>/dev/null' EXIT
for _ in $(seq 50); do
  parent=$(xdotool search --class xlogo 2>/dev/null | head -n 1)
  [ -n "$parent" ] && break
  sleep 0.1
done
for n in 1000000 10000000; do report "SIGTERM, preview 320x240" "$n" "$parent"; done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
