# What zorvane-hack says about itself: asked for help, its usage on standard
# output and exit 0; given words it does not take or a value outside its
# range, a line that says why and the same usage on standard error, and
# exit 1, as the screen-saver managers expect of a hack.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
hack="$ZORVANE_BINARY_DIR/zorvane-hack"
out="$ZORVANE_SCRATCH/hack.out"
err="$ZORVANE_SCRATCH/hack.err"

for words in --help -h -help "--root --help" "--count 0 --help"; do
  status=0
  env -u XSCREENSAVER_WINDOW "$hack" $words >"$out" 2>"$err" || status=$?
  check "'$words' exits with 0 (exit: $status)" test "$status" = 0
  check "'$words' shows the usage on standard output" grep -q -- '^usage: zorvane-hack ' "$out"
  check "'$words' names the version" grep -q -- '^zorvane-hack 1\.8:' "$out"
  for option in '--window-id ID' '--window ' '--root ' '--\[no-\]fps' '--delay N' '--count N' \
                '--\[no-\]chromadepth' '--min-size X' '--camera-angle X' '--alpha-texture FILE'; do
    check "'$words' lists $option" grep -q -- "$option" "$out"
  done
  check "'$words' gives the count's range" grep -q -- '--count N .*(1 to 1000000)' "$out"
  check "'$words' says nothing on standard error" test ! -s "$err"
done

for words in --bogus "--window-id" "--window-id 0" "--count 0" "--count 1000001" "--rotation-speed 101" \
             "--max-size 3" "--delay -1" "--delay 100001" "--count many" "--texture" "--fps extra"; do
  status=0
  env -u XSCREENSAVER_WINDOW "$hack" $words >"$out" 2>"$err" || status=$?
  check "'$words' exits with 1 (exit: $status)" test "$status" = 1
  check "'$words' says why first" bash -c 'head -n 1 "$1" | grep -q "^zorvane-hack: "' _ "$err"
  check "'$words' shows the usage on standard error" grep -q -- '^usage: zorvane-hack ' "$err"
  check "'$words' writes nothing on standard output" test ! -s "$out"
done

# No words and no manager's window: a window of its own, which needs the X
# server this test does not have.
status=0
env -u XSCREENSAVER_WINDOW -u DISPLAY "$hack" >"$out" 2>"$err" || status=$?
check "no words without a display exit with 1 (exit: $status)" test "$status" = 1
check "... saying that the display cannot be opened" grep -q 'cannot open the X display' "$err"
finish
