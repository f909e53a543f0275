# A particle count the scene cannot run with never reaches it: the run draws
# the default 1000 particles instead, and the file then holds that count. A
# usable count is kept.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

instrumented=0
nm "$driver" 2>/dev/null | grep -q __asan_init && instrumented=1

# count in the file | count after the run
cases=("0|1000" "-5|1000" "2147483647|1000" "1|1" "3000|3000")
for entry in "${cases[@]}"; do
  IFS='|' read -r count expected <<<"$entry"
  if [ "$count" = 2147483647 ] && [ "$instrumented" = 1 ]; then
    # NOTE: the sanitizer's allocator reserves without committing, so the
    # refusal this row relies on does not happen there.
    echo "skipped: $count under the sanitizer"
    continue
  fi
  mkdir -p "$(dirname "$settings_file")"
  printf '[ZorvaneSaver]\r\nNumParticles=%s\r\n' "$count" >"$settings_file"
  xdotool mousemove 640 360
  start_saver s || { fail "NumParticles=$count: the saver starts"; continue; }
  screenshot "$shots/count-$count.png"
  read -r lit red blue <<<"$(pixel_counts "$shots/count-$count.png")"
  check "NumParticles=$count: particles are drawn ($lit lit pixels)" test "$lit" -gt 0
  xdotool key a
  await_saver 10
  check "NumParticles=$count: the saver ends with exit code 0 (exit: $outcome)" test "$outcome" = 0
  check "NumParticles=$count: the file then holds $expected" test "$(setting NumParticles)" = "$expected"
  stop_saver
done
finish
