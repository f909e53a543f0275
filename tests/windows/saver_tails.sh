# The real zorvane.scr's exit codes under Wine for the tails that run no
# window: /a outside the Windows 95 family (Wine says it is Windows NT),
# unknown letters, a preview without a usable window handle. Each ends with
# -1, which a Linux parent sees as 255.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"

# The NT family's versions are numbered (6.1 for Windows 7); the 95
# family's are named.
version=$(wine cmd /c ver 2>/dev/null | tr -d '\r' | grep .)
check "Wine reports the NT family ($version)" grep -Eq 'Windows [0-9]+\.[0-9]' <<<"$version"

# Each case: the tail's words, separated by commas.
for tail in /a -a,0 /x /1 --help /p /p,0 /l; do
  IFS=, read -r -a words <<<"$tail"
  start_scr "${words[@]}"
  await_saver 20
  check "'${words[*]}' ends with -1, seen as 255 (exit: $outcome)" test "$outcome" = 255
  kill_scr
done

finish
