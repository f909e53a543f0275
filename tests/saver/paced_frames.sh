# The saver draws one frame per refresh: Xvfb reports no refresh rate, so
# the full-screen saver and the preview keep to 60 frames a second (counted
# by the stored camera angle, which grows by 0.001 radian a frame), where
# unpaced they draw several times as many. Light frames run on fewer CPUs
# after the first seconds (all the saver's threads but the watch over long
# frames), at the same rate; frames slower than the refresh keep every CPU.
# A set narrowed from outside (taskset) while the saver chooses its CPUs
# stays narrowed, on every thread.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
mkdir -p "$XDG_CONFIG_HOME"

# Settings of a known start: the camera angle at 0 and growing a step a frame.
counting_settings() {
  printf '[ZorvaneSaver]\r\nCameraAngle=0\r\nAnimateCameraAngle=1\r\nCameraAngleAnimationSpeed=1\r\n' >"$settings_file"
}

# The frames of a run of $1 seconds after the window showed, the saver
# started with the words that follow: the full-screen saver closed by a key,
# the preview by its parent going away (the settings are stored either way).
frames_of_run() {
  local span=$1; shift
  counting_settings
  [ "$1" = p ] && { make_parent_window || return 1; set -- p "$parent"; sleep 0.3; }
  start_saver "$@" || return 1
  sleep "$span"
  if [ "$1" = p ]; then kill "$parent_pid"; else xdotool key a; fi
  await_saver 5
  awk -v a="$(setting CameraAngle)" 'BEGIN { printf "%.0f\n", a / 0.001 }'
}

# Frames per second over two seconds: a run two seconds longer than another,
# so that start-up and close cancel out; with SETTLE set, both runs are that
# many seconds longer.
frame_rate() {
  local short long settle=${SETTLE:-0}
  short=$(frames_of_run "$(awk -v s="$settle" 'BEGIN { print s + 0.5 }')" "$@") &&
    long=$(frames_of_run "$(awk -v s="$settle" 'BEGIN { print s + 2.5 }')" "$@") || { echo 0; return; }
  awk -v s="$short" -v l="$long" 'BEGIN { printf "%.1f\n", (l - s) / 2 }'
}

# The CPUs a thread of the saver may use ($1: its /proc task folder), as a
# count.
cpus_of_task() {
  awk '/^Cpus_allowed_list/ { print $2 }' "$1/status" | tr ',' '\n' |
    awk -F- '{ n += (NF == 2 ? $2 - $1 + 1 : 1) } END { print n }'
}

# After four seconds of the full-screen saver with N = $1: sets threads (how
# many the saver has; 0 if it did not run), main_cpus (the CPUs of its main
# thread), narrow_threads (how many threads have as many) and wide_threads
# (how many have every CPU).
threads_cpus_after_a_while() {
  printf '[ZorvaneSaver]\r\nNumParticles=%s\r\n' "$1" >"$settings_file"
  threads=0 main_cpus=0 narrow_threads=0 wide_threads=0
  start_saver s || return 1
  sleep 3.3
  # The threads are read one after another while the saver may change its
  # choice (a loaded machine makes its frames heavier): a reading is taken
  # only when the main thread's CPUs were the same before and after it.
  local task cpus attempt after
  for attempt in 1 2 3 4 5; do
    threads=0 narrow_threads=0 wide_threads=0
    main_cpus=$(cpus_of_task "/proc/$saver_pid/task/$saver_pid")
    for task in /proc/"$saver_pid"/task/*; do
      cpus=$(cpus_of_task "$task")
      threads=$((threads + 1))
      [ "$cpus" = "$main_cpus" ] && narrow_threads=$((narrow_threads + 1))
      [ "$cpus" = "$all_cpus" ] && wide_threads=$((wide_threads + 1))
    done
    after=$(cpus_of_task "/proc/$saver_pid/task/$saver_pid")
    [ "$after" = "$main_cpus" ] && break
    echo "the saver changed its CPUs during reading $attempt ($main_cpus, then $after): reading again"
    sleep 0.2
  done
  xdotool key a
  await_saver 10
}

# After the full-screen saver with N = 1000 began to choose its CPUs (its
# main thread has fewer than the process), "taskset $1 -p -c $2" on it
# (with -a: on every thread; without: on the main thread only), then five
# rounds of frames (or more, until every thread is on $2): sets chose (the
# CPUs the main thread had before; 0 if it never chose), threads (how many
# the saver has; 0 if it did not run) and outside (how many threads may run
# on any CPU but $2).
threads_after_taskset() {
  printf '[ZorvaneSaver]\r\nNumParticles=1000\r\n' >"$settings_file"
  chose=0 threads=0 outside=0
  start_saver s || return 1
  for _ in $(seq 300); do
    chose=$(cpus_of_task "/proc/$saver_pid/task/$saver_pid")
    [ "$chose" -lt "$all_cpus" ] && break
    chose=0
    sleep 0.01
  done
  taskset ${1:+"$1"} -p -c "$2" "$saver_pid" >/dev/null
  sleep 2.5
  # The main thread's set reaches the others at the saver's next change of
  # CPUs, which a loaded machine can put off: up to ten seconds more.
  local task
  for _ in $(seq 100); do
    threads=0 outside=0
    for task in /proc/"$saver_pid"/task/*; do
      threads=$((threads + 1))
      [ "$(awk '/^Cpus_allowed_list/ { print $2 }' "$task/status")" = "$2" ] || outside=$((outside + 1))
    done
    [ "$outside" -eq 0 ] && break
    sleep 0.1
  done
  xdotool key a
  await_saver 10
}

in_band() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

xdotool mousemove 640 360
rate=$(frame_rate s)
check "the full-screen saver draws 60 frames a second, within 50 to 70 ($rate)" in_band "$rate" 50 70
unpaced=$(frame_rate --unpaced s)
check "unpaced it draws more than that ($unpaced)" greater "$unpaced" "$(awk -v r="$rate" 'BEGIN { print r * 1.3 }')"

rate=$(frame_rate p)
check "the preview draws 60 frames a second, within 50 to 70 ($rate)" in_band "$rate" 50 70

all_cpus=$(nproc)
if [ "$all_cpus" -lt 2 ]; then
  echo "skip: one CPU, nothing to confine the threads to"
else
  threads_cpus_after_a_while 1000
  check "light frames: the saver runs four seconds in, with the rasteriser's threads ($threads threads)" \
    greater "$threads" 3
  check "light frames: the main thread runs on fewer CPUs ($main_cpus) than the process has ($all_cpus)" \
    greater "$all_cpus" "$main_cpus"
  check "so do the rasteriser's threads (threads on as many: $narrow_threads)" greater "$narrow_threads" 2
  check "only the watch over long frames keeps every CPU (threads: $wide_threads)" test "$wide_threads" -eq 1
  rate=$(SETTLE=3 frame_rate s)
  check "on fewer CPUs the saver still draws 60 frames a second, within 50 to 70 ($rate)" in_band "$rate" 50 70

  threads_cpus_after_a_while 30000
  check "frames slower than the refresh: the saver runs four seconds in ($threads threads)" greater "$threads" 3
  check "frames slower than the refresh: every thread keeps every CPU ($wide_threads of $threads threads)" \
    test "$wide_threads" -eq "$threads"
fi

# A set narrowed from outside while the saver chooses its CPUs stays
# narrowed: the last CPU of the set, not among the first ones the saver
# chose, and a halving still to come (three CPUs at least).
if [ "$all_cpus" -lt 3 ]; then
  echo "skip: fewer than three CPUs, no CPU the saver's first choice leaves out before it chooses again"
else
  last_cpu=$(taskset -pc $$ | sed 's/.*[,: -]//')
  for on in -a ""; do
    what=${on:+every thread}
    what=${what:-the main thread only}
    threads_after_taskset "$on" "$last_cpu"
    check "taskset on $what: the saver had chosen fewer CPUs ($chose of $all_cpus)" test "$chose" -gt 0
    check "taskset on $what: the saver runs on, with the rasteriser's threads ($threads threads)" \
      greater "$threads" 3
    check "taskset on $what: every thread stays on CPU $last_cpu (threads elsewhere: $outside)" \
      test "$outside" -eq 0
  done
fi

finish
