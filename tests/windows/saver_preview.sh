# The real zorvane.scr /p HWND under Wine, inside a small host window
# (preview_host.exe): the preview is a child of that window, sized to its
# client area, and ends with exit code 0 once the host destroys its window.
# Wine never shows a child window's OpenGL pixels, so its life is tested
# here, not its picture.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"
host="$ZORVANE_BINARY_DIR/tests/windows/preview_host.exe"
report="$ZORVANE_SCRATCH/preview.txt"

# The report's line $1 (written in text mode: CRLF), waited for up to
# fifteen seconds; nothing when it does not come.
await_report_line() {
  for _ in $(seq 150); do
    [ -f "$report" ] && [ "$(wc -l <"$report")" -ge "$1" ] && { sed -n "${1}p" "$report" | tr -d '\r'; return; }
    sleep 0.1
  done
}

wine "$host" "$(winepath -w "$report")" &
host_pid=$!
handle=$(await_report_line 1)
check "the host window is up (its handle: ${handle:-none})" grep -Eq '^[0-9]+$' <<<"$handle"
if [ -n "$handle" ]; then
  start_scr /p "$handle"
  sizes=$(await_report_line 2)
  check "the preview is a child of the host, sized to its client area ($sizes)" \
    test "$sizes" = "child 240 180 parent 240 180"
  wait "$host_pid"
  host_status=$?
  check "the host destroys its window and ends with 0 (exit: $host_status)" test "$host_status" = 0
  await_saver 10
  check "the preview ends with its parent, with exit code 0 (exit: $outcome)" test "$outcome" = 0
fi
kill_scr
kill "$host_pid" 2>/dev/null

finish
