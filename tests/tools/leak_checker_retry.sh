# The test launcher's second run after LeakSanitizer's own failure
# (tests/support/run-isolated.sh with ZORVANE_RETRY_LEAK_CHECKER_CRASH=1):
# only that failure earns it, the second run gets a fresh HOME, and a second
# such failure, a plain failure or a leak report fails as it stands.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
launcher="$ZORVANE_SOURCE_DIR/tests/support/run-isolated.sh"
marks="$ZORVANE_SCRATCH/marks"
mkdir -p "$marks"

# A fake test: counts its runs in $marks/$1, leaves a file in its HOME (a
# second run must not see it), then ends as $2 says for the run numbered $3
# and passes otherwise.
fake="$ZORVANE_SCRATCH/fake_test.sh"
cat >"$fake" <<'FAKE'
runs=$(( $(cat "$MARKS/$1" 2>/dev/null || echo 0) + 1 ))
echo "$runs" >"$MARKS/$1"
[ -e "$HOME/left-behind" ] && { echo "a second run saw the first one's HOME"; exit 3; }
touch "$HOME/left-behind"
if [ "$runs" = "$3" ] || [ "$3" = every ]; then
  case "$2" in
    tracer) echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1 ;;
    leak) echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; exit 1 ;;
    fail) echo "FAIL: something" ; exit 1 ;;
  esac
fi
exit 0
FAKE

# name | how it ends | on which run | expected exit | expected runs
cases=(
  "a leak checker crash, then a pass|tracer|1|0|2"
  "a leak checker crash every time|tracer|every|1|2"
  "a leak report|leak|1|1|1"
  "a failed check|fail|1|1|1"
  "a pass|none|1|0|1"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name how run want_status want_runs <<<"$entry"
  key=$(tr -c 'a-z' '_' <<<"$name")
  status=0
  MARKS="$marks" ZORVANE_RETRY_LEAK_CHECKER_CRASH=1 "$launcher" bash "$fake" "$key" "$how" "$run" \
    >"$ZORVANE_SCRATCH/out" 2>&1 || status=$?
  check "$name: exit $want_status (exit: $status)" test "$status" = "$want_status"
  check "$name: $want_runs run(s) ($(cat "$marks/$key"))" test "$(cat "$marks/$key")" = "$want_runs"
done

# Without the variable nothing is run twice.
status=0
MARKS="$marks" env -u ZORVANE_RETRY_LEAK_CHECKER_CRASH "$launcher" bash "$fake" plain tracer 1 >/dev/null 2>&1 || status=$?
check "without the variable a leak checker crash fails at once (exit: $status, runs: $(cat "$marks/plain"))" \
  test "$status" = 1 -a "$(cat "$marks/plain")" = 1
finish
