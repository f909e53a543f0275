# The body of wayland_cost.sh for one system ($2: x11 on the private Xvfb,
# wayland on the private headless sway of one output, the saver's surfaces
# layer-shell overlays; wayland-xdg there too, with full-screen xdg
# toplevels, ZORVANE_WAYLAND_SHELL=xdg) and one screen size
# ($3), with an empty configuration directory. Prints the rounds and then
# "result: SYSTEM SCREEN fps ms_cpu_per_frame ms_to_first_frame
# ms_key_to_exit ms_injector_alone ms_server_cpu_per_frame ms_to_first_swap
# ms_click_to_exit ms_spawned_key_to_exit ms_spawned_alone": the rate, CPU
# and injectors the median of the rounds, the latencies the median of all
# runs that measure them.
#
# Frames are counted by the camera angle the saver stores, which grows by
# 0.001 radian a frame, and its CPU time is what bash's `time` reports for
# the process (user + system). Two runs, one longer than the other by the
# span, are subtracted, so that start-up and shut-down cancel out; both run
# for six seconds first, in which the paced saver chooses its CPUs. The
# display server's CPU time (Xvfb's, sway's: the compositing of the saver's
# frames) over the same two runs is read from /proc, in clock ticks.
#
# Mesa keeps the shaders it compiles in the user's cache directory, which it
# finds from the password entry when XDG_CACHE_HOME is unset: root's, warm
# from earlier runs, for X11, and none at all for the compositor's user. So
# both get a cache of the run's own, warmed by one start before the rounds
# (a start with a cold cache waits some 40 ms longer for llvmpipe's
# compiler).
#
# The first frame is the first screenshot of the 7x7 pixels at the screen's
# centre (where the figure's first particle always lies) that holds a
# coloured pixel: brightest channel above 40 and not grey (Xvfb's root
# stipple is black and white) nor the sway desktop's colour. Screenshots are
# taken one after another from the saver's start, by grim on sway and by xwd
# on Xvfb: the figure is late by up to one screenshot's time, printed too.
# The saver's own share of that is the time to the return of its first
# buffer swap, which first_swap_clock (preloaded) notes.
#
# Key to exit and click to exit are measured by injectors alike, processes
# that stay up through the rounds and send a key (KEY_A) or a left click
# when told: virtual_keyboard and the tests' virtual_pointer on sway,
# x11_input through XTEST on X11 (the pointer rests near the corner, off the
# centre that is looked at). Each figure runs from the command written to
# the injector to the reaping of the saver; the injector alone is its round
# trip for one key with no saver up. The virtual keyboard uploads its one
# keymap at its start and is the seat's keyboard before each saver starts
# (its key with no saver up sees to that after a wtype run), so sway hands
# the saver that keymap as it takes its keyboard, before the key. The first
# run of each round ends by the key, the second by the click. A third,
# shorter run ends by a key from an injector started for it (wtype on sway,
# xdotool on X11), from its start in the background to the saver's reaping,
# its whole time for one key with no saver up beside it: these two are
# unequal, since each wtype run makes a new keyboard whose keymap sway sends
# the saver before the key.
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
swap_clock="$HOME/first-swap"
export ZORVANE_BENCH_SWAP_CLOCK=$swap_clock
preload=$build/bench/saver/libfirst_swap_clock.so
export XDG_CACHE_HOME="$HOME/.cache"
helper_pids=()

# The wall clock in milliseconds, to a tenth.
now_ms() { date +%s%N | awk '{ printf "%.1f\n", substr($1, 1, length($1) - 5) / 10 }'; }

# Ends what this script started in the background (the injectors).
end_helpers() {
  local pid
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${helper_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap end_helpers EXIT

# Starts an injector that stays up ("$2" ...) on two pipes, waits for its
# "ready", and leaves the descriptors that write its commands and read its
# answers in ${1}_in and ${1}_out.
start_injector() {
  local name=$1 fifo="$ZORVANE_SCRATCH/$1" in out reply
  shift
  mkfifo "$fifo.in" "$fifo.out"
  "$@" <"$fifo.in" >"$fifo.out" &
  helper_pids+=($!)
  exec {in}>"$fifo.in" {out}<"$fifo.out"
  read -r reply <&"$out"
  [ "$reply" = ready ] || { echo "the injector $name did not start" >&2; exit 1; }
  printf -v "${name}_in" %s "$in"
  printf -v "${name}_out" %s "$out"
}
pointer_in='' pointer_out='' keyboard_in='' keyboard_out=''
key_a=30

[ "$system" = wayland-xdg ] && export ZORVANE_WAYLAND_SHELL=xdg
if [ "$system" != x11 ]; then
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
  run_saver() { LD_PRELOAD=$preload "${as_user[@]}" "$zorvane" /s; }
  spawn_key() { "${as_user[@]}" wtype a; }
  start_injector keyboard "${as_user[@]}" "$build/virtual_keyboard"
  start_injector pointer "${as_user[@]}" "$build/virtual_pointer"
  left_button=272
  echo "to 10 10 $width $height" >&"$pointer_in"
  read -r reply <&"$pointer_out"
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
  run_saver() { LD_PRELOAD=$preload "$zorvane" /s; }
  start_injector pointer "$build/x11_input"
  keyboard_in=$pointer_in
  keyboard_out=$pointer_out
  left_button=1
  spawn_key() { xdotool key a; }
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

# One run of $1 seconds from the first frame, ended by $2 (key, click, or
# spawned-key: a key from an injector started for it);
# prints "frames wall cpu ms_to_first_frame ms_to_exit server_cpu
# ms_to_first_swap".
run_counted() {
  local seconds=$1 closing=$2 timing="$ZORVANE_SCRATCH/timing" start first key gone pid shown=0 server_start swap
  server_start=$(server_cpu)
  write_file "$swap_clock" </dev/null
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
  local injector='' reply
  key=$(now_ms)
  case $closing in
    key) echo "key $key_a" >&"$keyboard_in" ;;
    click) echo "click $left_button" >&"$pointer_in" ;;
    spawned-key)
      spawn_key &
      injector=$!
      ;;
  esac
  wait "$pid" || true
  gone=$(now_ms)
  case $closing in
    key) read -r reply <&"$keyboard_out" ;;
    click) read -r reply <&"$pointer_out" ;;
    spawned-key) wait "$injector" || true ;;
  esac
  local server_used
  server_used=$(awk -v a="$server_start" -v b="$(server_cpu)" 'BEGIN { print b - a }')
  local angle wall user sys
  angle=$(sed -n 's/^CameraAngle=//p' "$ini" | tr -d '\r')
  read -r wall user sys <"$timing"
  swap=$(head -n 1 "$swap_clock")
  [ -n "$swap" ] || echo "# first_swap_clock noted no swap" >&2
  awk -v a="$angle" -v w="$wall" -v u="$user" -v s="$sys" -v st="$start" -v f="$first" -v k="$key" -v g="$gone" \
    -v sv="$server_used" -v sw="${swap:-nan}" \
    'BEGIN { printf "%.0f %s %.3f %.1f %.1f %.2f %.1f\n", a / 0.001, w, u + s, f - st, g - k, sv, sw - st }'
}

# The milliseconds a command takes: one screenshot, an injector's one key
# with no saver up.
duration_ms() {
  local t
  t=$(now_ms)
  "$@" >/dev/null
  awk -v a="$t" -v b="$(now_ms)" 'BEGIN { printf "%.1f\n", b - a }'
}

# One key from the injector that stays up, and its answer.
key_round_trip() {
  local reply
  echo "key $key_a" >&"$keyboard_in"
  read -r reply <&"$keyboard_out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One start, not counted, fills the shader cache.
run_counted 1 key >/dev/null
rows="$ZORVANE_SCRATCH/rows"
: >"$rows"
for round in $(seq "$rounds"); do
  read -r f1 w1 c1 first1 exit1 sv1 swap1 <<<"$(run_counted "$settle" key)"
  read -r f2 w2 c2 first2 exit2 sv2 swap2 <<<"$(run_counted $((settle + span)) click)"
  shot=$(duration_ms centre_pixels)
  read -r _ _ _ _ exit3 _ _ <<<"$(run_counted 1 spawned-key)"
  spawned_alone=$(duration_ms spawn_key)
  # Last, so that the keyboard that stays up is the seat's again.
  alone=$(duration_ms key_round_trip)
  awk -v f1="$f1" -v w1="$w1" -v c1="$c1" -v f2="$f2" -v w2="$w2" -v c2="$c2" \
    -v a="$first1" -v b="$first2" -v x="$exit1" -v y="$exit2" -v s="$shot" -v i="$alone" \
    -v s1="$sv1" -v s2="$sv2" -v p="$swap1" -v q="$swap2" -v z="$exit3" -v j="$spawned_alone" 'BEGIN {
      f = f2 - f1; w = w2 - w1; c = c2 - c1
      printf "%.2f %.2f %.1f %.1f %.1f %.1f %.1f %.1f %.2f %.1f %.1f %.1f %.1f\n", f / w, c * 1000 / f, a, b, x, y, s, i, (s2 - s1) * 1000 / f, p, q, z, j }' | tee -a "$rows" |
    awk -v r="$round" -v sys="$system" -v sc="$screen" '{
      printf "# %s %s round %d: %.1f fps, %.2f ms CPU/frame, first frame %s and %s ms (first swap %s and %s ms), key to exit %s ms, click to exit %s ms, screenshot %s ms, injector alone %s ms, server %s ms CPU/frame, spawned key to exit %s ms, spawned alone %s ms\n",
        sys, sc, r, $1, $2, $3, $4, $10, $11, $5, $6, $7, $8, $9, $12, $13 }'
done
fps=$(awk '{ print $1 }' "$rows" | median)
cpu=$(awk '{ print $2 }' "$rows" | median)
first=$(awk '{ print $3; print $4 }' "$rows" | median)
gone=$(awk '{ print $5 }' "$rows" | median)
click=$(awk '{ print $6 }' "$rows" | median)
shot=$(awk '{ print $7 }' "$rows" | median)
alone=$(awk '{ print $8 }' "$rows" | median)
server=$(awk '{ print $9 }' "$rows" | median)
swap=$(awk '{ print $10; print $11 }' "$rows" | median)
spawned=$(awk '{ print $12 }' "$rows" | median)
spawned_alone=$(awk '{ print $13 }' "$rows" | median)
echo "# $system $screen: one screenshot of the centre takes $shot ms"
echo "result: $system $screen $fps $cpu $first $gone $alone $server $swap $click $spawned $spawned_alone"
