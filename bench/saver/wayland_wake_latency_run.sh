# The body of wayland_wake_latency.sh, beside its private sway.
#
# Both figures count from the start of the wtype that types the key (its own
# start, a few milliseconds, included). A client sees no other client's
# surfaces, so the saver's own protocol log (WAYLAND_DEBUG: the real-time
# clock in microseconds, modulo 2^32) gives the first: to the compositor's
# answer to the round trip that follows the null buffer on the saver's
# surface (the surface is off the output then). The second is the
# script's: to the process's end. The
# figure's surface shows nothing before its first frame, so the key goes in
# half a second after the first frame shows: from 1,000,000 particles on,
# inside the second frame.
set -eu
build=$1
rounds=${ZORVANE_BENCH_ROUNDS:-3}
export ZORVANE_SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd) ZORVANE_BINARY_DIR=$build
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
log="$ZORVANE_SCRATCH/protocol.log"
hold_keyboard
start_pointer

now_us() { echo $(($(date +%s%N) / 1000)); }

# The microseconds from the real-time clock's $1 (microseconds) to the done
# of the round trip after the null buffer, in the protocol log on standard
# input.
press_to_gone_us() {
  awk -v pressed="$1" '
    function us(line) { v = substr(line, 2, index(line, "]") - 2); split(v, p, "."); return p[1] * 1000 + p[2] }
    /-> wl_surface@[0-9]+\.attach\(nil/ { nil = 1 }
    nil && sync == "" && /-> wl_display@1\.sync\(new id wl_callback@/ {
      sync = $0; sub(/.*wl_callback@/, "", sync); sub(/\).*/, "", sync) }
    sync != "" && index($0, "wl_callback@" sync ".done(") {
      d = (us($0) - pressed % 4294967296 + 4294967296) % 4294967296; print d; exit }'
}

# One round at N = $1: prints "gone_us end_us".
measure_round() {
  write_settings "NumParticles=$1"
  pointer to 640 360 1280 720
  "${as_user[@]}" env WAYLAND_DEBUG=1 "$zorvane" /s 2>"$log" &
  saver_pid=$!
  for _ in $(seq 1200); do
    [ "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ] && break
    sleep 0.1
  done
  sleep 0.5
  local pressed ended
  pressed=$(now_us)
  press a
  while kill -0 "$saver_pid" 2>/dev/null; do sleep 0.005; done
  ended=$(now_us)
  wait "$saver_pid" || true
  saver_pid=
  echo "$(press_to_gone_us "$pressed" <"$log" || true) $((ended - pressed))"
}

# Median and worst, in ms, of column $1 of the lines on standard input.
summary() {
  awk -v c="$1" '$c != "" { print $c / 1000 }' | sort -n | awk '
    { v[NR] = $1 }
    END { if (NR == 0) { printf "%22s", "none"; exit }
          m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%11.1f (%8.1f)", m, v[NR] }'
}

echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "headless sway 1280x720 (pixman), Mesa llvmpipe; median of $rounds rounds (worst in brackets), in ms"
printf '%10s %22s %22s\n' N "key to surface gone" "to process end"
for n in 1000 100000 1000000 2000000; do
  lines=()
  for _ in $(seq "$rounds"); do lines+=("$(measure_round "$n")"); done
  printf '%10d %s %s\n' "$n" "$(printf '%s\n' "${lines[@]}" | summary 1)" "$(printf '%s\n' "${lines[@]}" | summary 2)"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
