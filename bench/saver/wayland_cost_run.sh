# The body of wayland_cost.sh for one system ($2: x11 on the private Xvfb,
# wayland on the private headless sway of one output) and one screen size
# ($3), with an empty configuration directory. Prints the rounds and then
# "result: SYSTEM SCREEN fps ms_cpu_per_frame ms_to_first_frame
# ms_key_to_exit ms_injector_alone ms_server_cpu_per_frame": the rate and CPU
# the median of the
# rounds, the two latencies the median of all runs (two a round).
#
# Frames are counted by the camera angle the saver stores, which grows by
# 0.001 radian a frame, and its CPU time is what bash's `time` reports for
# the process (user + system). Two runs, one longer than the other by the
# span, are subtracted, so that start-up and shut-down cancel out; both run
# for six seconds first, in which the paced saver chooses its CPUs. The
# display server's CPU time (Xvfb's, sway's: the compositing of the saver's
# frames) over the same two runs is read from /proc, in clock ticks.
#
# The first frame is the first screenshot of the 7x7 pixels at the screen's
# centre (where the figure's first particle always lies) that holds a
# coloured pixel: brightest channel above 40 and not grey (Xvfb's root
# stipple is black and white) nor the sway desktop's colour. Screenshots are
# taken one after another from the saver's start, by grim on sway and by xwd
# on Xvfb: the figure is late by up to one screenshot's time, printed too.
# Mesa keeps the shaders it compiles in the user's cache directory, which it
# finds from the password entry when XDG_CACHE_HOME is unset: root's, warm
# from earlier runs, for X11, and none at all for the compositor's user. So
# both get a cache of the run's own, warmed by one start before the rounds:
# the first frame of a start with a cold cache waits some 40 ms longer for
# llvmpipe's compiler.
# Key to exit runs from the start of the injector (wtype on sway, xdotool on
# X11, a keyboard on the seat already), started in the background, to the
# reaping of the saver, so that it holds the injector's own start-up (its
# whole time for one key with no saver up is printed beside it) and not its
# end.
set -eu
build=$1
system=$2
screen=$3
rounds=${ZORVANE_BENCH_ROUNDS:-3}
zorvane="$build/zorvane"
width=${screen%x*}
height=${screen#*x}
centre_x=$((width / 2))
centre_y=$((height / 2))
span=3
settle=6
ini="$XDG_CONFIG_HOME/zorvane.ini"
export XDG_CACHE_HOME="$HOME/.cache"
helper_pids=()

# The wall clock in milliseconds, to a tenth.
now_ms() { date +%s%N | awk '{ printf "%.1f\n", substr($1, 1, length($1) - 5) / 10 }'; }

# Ends what this script started in the background (the held keyboard).
end_helpers() {
  local pid
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${helper_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap end_helpers EXIT

if [ "$system" = wayland ]; then
  # Sway, its clients and the saver run as the compositor's user.
  unset DISPLAY
  server_pid=$ZORVANE_COMPOSITOR_PID
  as_user=(setpriv --reuid="$ZORVANE_WAYLAND_UID" --regid="$ZORVANE_WAYLAND_GID" --clear-groups --)
  "${as_user[@]}" mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  if [ "$screen" != 1280x720 ]; then
    "${as_user[@]}" swaymsg output HEADLESS-1 mode "$screen" >/dev/null
    for _ in $(seq 100); do
      "${as_user[@]}" swaymsg -t get_outputs -r | grep -q "\"width\": $width" && break
      sleep 0.05
    done
  fi
  echo "# sway output: $("${as_user[@]}" swaymsg -t get_outputs -r | tr -d ' \n' | grep -o '"current_mode":{[^}]*}')"
  # One keyboard held on the seat, so that each wtype's own is not the seat's first.
  "${as_user[@]}" wtype -s 600000 '' &
  helper_pids+=($!)
  for _ in $(seq 100); do
    "${as_user[@]}" swaymsg -t get_inputs -r | grep -q '"type": "keyboard"' && break
    sleep 0.05
  done
  run_saver() { "${as_user[@]}" "$zorvane" /s; }
  press_key() { "${as_user[@]}" wtype a; }
  write_file() { "${as_user[@]}" tee "$1" >/dev/null; }
  # The centre's pixels, r g b per line.
  centre_pixels() {
    "${as_user[@]}" grim -g "$((centre_x - 3)),$((centre_y - 3)) 7x7" -t ppm - 2>/dev/null |
      tail -c 147 | od -An -v -tu1 -w3
  }
else
  server_pid=$ZORVANE_XVFB_PID
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  xdotool mousemove 10 10
  run_saver() { "$zorvane" /s; }
  press_key() { xdotool key a; }
  write_file() { cat >"$1"; }
  # The centre row's 7 pixels from a whole-screen xwd (32 bits a pixel,
  # blue green red pad on Xvfb), r g b per line.
  centre_pixels() {
    local shot="$ZORVANE_SCRATCH/root.xwd" header colours line
    xwd -root -silent >"$shot" 2>/dev/null || return 0
    header=$(od -An -tu4 --endian=big -N4 "$shot" | tr -d ' ')
    line=$(od -An -tu4 --endian=big -j48 -N4 "$shot" | tr -d ' ')
    colours=$(od -An -tu4 --endian=big -j76 -N4 "$shot" | tr -d ' ')
    tail -c +$((header + 12 * colours + centre_y * line + (centre_x - 3) * 4 + 1)) "$shot" | head -c 28 |
      od -An -v -tu1 -w4 | awk '{ print $3, $2, $1 }'
  }
fi

# The display server's CPU time so far, in seconds (user + system).
server_cpu() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.2f\n", ($12 + $13) / hz }' "/proc/$server_pid/stat"
}

# True when the centre shows a pixel of the figure.
figure_shows() {
  centre_pixels | awk -v desktop="${ZORVANE_DESKTOP_COLOUR:-none}" '
    { m = $1; if ($2 > m) m = $2; if ($3 > m) m = $3
      if (m > 40 && !($1 == $2 && $2 == $3) && $1 " " $2 " " $3 != desktop) found = 1 }
    END { exit !found }'
}

# One run of $1 seconds from the first frame; prints "frames wall cpu
# ms_to_first_frame ms_key_to_exit server_cpu".
run_counted() {
  local seconds=$1 timing="$ZORVANE_SCRATCH/timing" start first key gone pid shown=0 server_start
  server_start=$(server_cpu)
  printf '[ZorvaneSaver]\r\nNumParticles=1000\r\nCameraAngle=0\r\nAnimateCameraAngle=1\r\nCameraAngleAnimationSpeed=1\r\n' |
    write_file "$ini"
  start=$(now_ms)
  (
    TIMEFORMAT='%3R %3U %3S'
    time run_saver >/dev/null 2>&1
  ) 2>"$timing" &
  pid=$!
  for _ in $(seq 1000); do
    if figure_shows; then shown=1; break; fi
  done
  first=$(now_ms)
  [ "$shown" = 1 ] || echo "# the figure never showed at the centre" >&2
  sleep "$seconds"
  key=$(now_ms)
  press_key &
  local injector=$!
  wait "$pid" || true
  gone=$(now_ms)
  wait "$injector" || true
  local server_used
  server_used=$(awk -v a="$server_start" -v b="$(server_cpu)" 'BEGIN { print b - a }')
  local angle wall user sys
  angle=$(sed -n 's/^CameraAngle=//p' "$ini" | tr -d '\r')
  read -r wall user sys <"$timing"
  awk -v a="$angle" -v w="$wall" -v u="$user" -v s="$sys" -v st="$start" -v f="$first" -v k="$key" -v g="$gone" \
    -v sv="$server_used" 'BEGIN { printf "%.0f %s %.3f %.1f %.1f %.2f\n", a / 0.001, w, u + s, f - st, g - k, sv }'
}

# The milliseconds a command takes: one screenshot, the injector's one key
# with no saver up.
duration_ms() {
  local t
  t=$(now_ms)
  "$@" >/dev/null
  awk -v a="$t" -v b="$(now_ms)" 'BEGIN { printf "%.1f\n", b - a }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One start, not counted, fills the shader cache.
run_counted 1 >/dev/null
rows="$ZORVANE_SCRATCH/rows"
: >"$rows"
for round in $(seq "$rounds"); do
  read -r f1 w1 c1 first1 exit1 sv1 <<<"$(run_counted "$settle")"
  read -r f2 w2 c2 first2 exit2 sv2 <<<"$(run_counted $((settle + span)))"
  shot=$(duration_ms centre_pixels)
  alone=$(duration_ms press_key)
  awk -v f1="$f1" -v w1="$w1" -v c1="$c1" -v f2="$f2" -v w2="$w2" -v c2="$c2" \
    -v a="$first1" -v b="$first2" -v x="$exit1" -v y="$exit2" -v s="$shot" -v i="$alone" \
    -v s1="$sv1" -v s2="$sv2" 'BEGIN {
      f = f2 - f1; w = w2 - w1; c = c2 - c1
      printf "%.2f %.2f %.1f %.1f %.1f %.1f %.1f %.1f %.2f\n", f / w, c * 1000 / f, a, b, x, y, s, i, (s2 - s1) * 1000 / f }' | tee -a "$rows" |
    awk -v r="$round" -v sys="$system" -v sc="$screen" '{
      printf "# %s %s round %d: %.1f fps, %.2f ms CPU/frame, first frame %s and %s ms, key to exit %s and %s ms, screenshot %s ms, injector alone %s ms, server %s ms CPU/frame\n",
        sys, sc, r, $1, $2, $3, $4, $5, $6, $7, $8, $9 }'
done
fps=$(awk '{ print $1 }' "$rows" | median)
cpu=$(awk '{ print $2 }' "$rows" | median)
first=$(awk '{ print $3; print $4 }' "$rows" | median)
gone=$(awk '{ print $5; print $6 }' "$rows" | median)
shot=$(awk '{ print $7 }' "$rows" | median)
alone=$(awk '{ print $8 }' "$rows" | median)
server=$(awk '{ print $9 }' "$rows" | median)
echo "# $system $screen: one screenshot of the centre takes $shot ms"
echo "result: $system $screen $fps $cpu $first $gone $alone $server"
