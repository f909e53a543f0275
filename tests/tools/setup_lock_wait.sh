# tools/setup.sh while another package manager holds a lock: it waits,
# saying so once, and installs once the lock is free; it gives up with a
# clear message when the lock stays held; any other apt-get failure ends it
# at once with apt-get's output. The machine's package manager is never
# touched: apt-get, dpkg-query, dpkg and id on PATH are stand-ins in the
# test's scratch folder, and apt-get's two locks (the package lists' for
# update, dpkg's for install) are files there, taken with flock as apt-get
# takes its own, and failing with the words Debian's apt-get prints.
set -u
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

bin="$ZORVANE_SCRATCH/bin"
state="$ZORVANE_SCRATCH/apt"
mkdir -p "$bin" "$state"

cat >"$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
# Fails while another process holds its step's lock; records its words and
# how the run ended.
case "$1" in
  update) lock=lists.lock shown=/var/lib/apt/lists/lock ;;
  *) lock=dpkg.lock shown=/var/lib/dpkg/lock-frontend ;;
esac
exec 9>>"$FAKE_APT_STATE/$lock"
if ! flock -n 9; then
  echo "E: Could not get lock $shown. It is held by process $(cat "$FAKE_APT_STATE/$lock.pid") (apt-get)"
  [ "$1" = update ] && echo "E: Unable to lock directory /var/lib/apt/lists/"
  [ "$1" = update ] || echo "E: Unable to acquire the dpkg frontend lock ($shown), is another process using it?"
  echo "locked: $*" >>"$FAKE_APT_STATE/calls"
  exit 100
fi
if [ -f "$FAKE_APT_STATE/broken" ]; then
  echo "E: The repository 'http://deb.debian.org/debian bookworm Release' does not have a Release file."
  echo "failed: $*" >>"$FAKE_APT_STATE/calls"
  exit 100
fi
echo "done: $*" >>"$FAKE_APT_STATE/calls"
EOF
cat >"$bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
# Every package is installed but one.
[ "${*: -1}" = xdotool ] || printf 'install ok installed'
EOF
cat >"$bin/dpkg" <<'EOF'
#!/usr/bin/env bash
[ "$1" = --print-foreign-architectures ] && echo i386
EOF
cat >"$bin/id" <<'EOF'
#!/usr/bin/env bash
echo 0
EOF
chmod +x "$bin"/*

holder_pid=
# Holds the lock file $1 (lists.lock or dpkg.lock) from another process for
# $2 seconds, or until the test ends it.
hold_lock() {
  (exec 9>>"$state/$1" && flock 9 && exec sleep "$2") >/dev/null 2>&1 &
  holder_pid=$!
  echo "$holder_pid" >"$state/$1.pid"
  until ! flock -n "$state/$1" true; do sleep 0.05; done  # held now
}
release_lock() {
  [ -n "$holder_pid" ] || return 0
  kill "$holder_pid" 2>/dev/null
  wait "$holder_pid" 2>/dev/null
  holder_pid=
}

# Runs the set-up with the stand-ins; sets status, output (stdout and
# stderr) and calls (apt-get's words, one line per run).
run_setup() {
  rm -f "$state/calls"
  output=$(PATH="$bin:$PATH" FAKE_APT_STATE="$state" bash "$ZORVANE_SOURCE_DIR/tools/setup.sh" 2>&1)
  status=$?
  calls=$(cat "$state/calls" 2>/dev/null)
  echo "$output" | sed 's/^/  | /'
}
waiting_lines() { echo "$output" | grep -c "^setup: waiting for another package manager" || true; }
installs() { echo "$calls" | grep -c "^done: install -y -qq --no-install-recommends xdotool$" || true; }
locked_runs() { echo "$calls" | grep -c "^locked: " || true; }

echo "-- no lock held"
run_setup
check "the set-up ends with 0 ($status)" test "$status" = 0
check "... without waiting" test "$(waiting_lines)" = 0
check "... after apt-get update and one install of the missing package" \
  test "$(echo "$calls" | head -n 1)" = "done: update -qq" -a "$(installs)" = 1

# Each lock in turn: the lists' during update, dpkg's during install.
for lock in lists.lock dpkg.lock; do
  echo "-- $lock held for 3 s"
  hold_lock "$lock" 3
  pid=$holder_pid
  run_setup
  release_lock
  check "$lock: the set-up installs once the lock is free ($status)" test "$status" = 0 -a "$(installs)" = 1
  check "$lock: it says once that it waits, naming the holder" \
    test "$(waiting_lines)" = 1 -a \
    "$(echo "$output" | grep "^setup: waiting")" = "setup: waiting for another package manager (process $pid) to finish..."
  check "$lock: apt-get ran again while the lock was held ($(locked_runs) times)" test "$(locked_runs)" -ge 2
done

echo "-- dpkg's lock held past the wait"
hold_lock dpkg.lock 600
pid=$holder_pid
export ZORVANE_SETUP_LOCK_WAIT=3
run_setup
unset ZORVANE_SETUP_LOCK_WAIT
release_lock
check "the set-up fails ($status)" test "$status" = 1
check "... saying it gave up on the holder's lock" \
  grep -q "^setup: gave up after waiting 3 s: another package manager (process $pid) still holds the lock" <<<"$output"
check "... without installing" test "$(installs)" = 0
check "... after saying once that it waits" test "$(waiting_lines)" = 1

echo "-- apt-get fails for another reason"
touch "$state/broken"
run_setup
rm -f "$state/broken"
check "the set-up fails at once ($status)" test "$status" = 1 -a "$calls" = "failed: update -qq"
check "... without waiting" test "$(waiting_lines)" = 0
check "... showing apt-get's output" grep -q "does not have a Release file" <<<"$output"

finish
