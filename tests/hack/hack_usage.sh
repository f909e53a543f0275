# What zorvane-hack says about itself: asked for help, its usage on standard
# output and exit 0; given words it does not take, or none, the same usage on
# standard error and exit 1, as the screen-saver managers expect of a hack.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
hack="$ZORVANE_BINARY_DIR/zorvane-hack"
out="$ZORVANE_SCRATCH/hack.out"
err="$ZORVANE_SCRATCH/hack.err"

for words in --help -h -help "--root --help"; do
  status=0
  env -u XSCREENSAVER_WINDOW "$hack" $words >"$out" 2>"$err" || status=$?
  check "'$words' exits with 0 (exit: $status)" test "$status" = 0
  check "'$words' shows the usage on standard output" grep -q -- '^usage: zorvane-hack ' "$out"
  check "'$words' names the version" grep -q -- '^zorvane-hack 1\.8:' "$out"
  check "'$words' lists --window-id" grep -q -- '--window-id ID' "$out"
  check "'$words' says nothing on standard error" test ! -s "$err"
done

for words in "" --bogus "--window-id" "--window-id 0"; do
  status=0
  env -u XSCREENSAVER_WINDOW "$hack" $words >"$out" 2>"$err" || status=$?
  check "'$words' exits with 1 (exit: $status)" test "$status" = 1
  check "'$words' shows the usage on standard error" grep -q -- '^usage: zorvane-hack ' "$err"
  check "'$words' writes nothing on standard output" test ! -s "$out"
done
finish
