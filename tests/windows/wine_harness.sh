# The Wine harness (run-isolated.sh --wine), proved with a small WGL program
# of its own (wgl_probe.exe) before the saver runs there: the session's own
# prefix and its settings, WinMain's result as the exit code, OpenGL through
# Mesa's llvmpipe, a window that shows its colour and gets a key, and no
# process of the session left once the harness ends, even with a program
# still running.
set -u
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
probe="$ZORVANE_BINARY_DIR/tests/windows/wgl_probe.exe"
harness="$ZORVANE_SOURCE_DIR/tests/support/run-isolated.sh"
cd "$ZORVANE_SCRATCH" || exit 1

# The processes whose environment names Wine prefix $1, as "pid name".
processes_of_prefix() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$1"; then
      pid=${environ#/proc/}
      pid=${pid%/environ}
      echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null)"
    fi
  done
}
export -f processes_of_prefix

# The probe's window once it is shown (Wine makes its X window unmapped
# first), waited for up to ten seconds; nothing when none shows.
await_probe_window() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --class wgl_probe.exe 2>/dev/null | head -n 1 | grep . && return
    sleep 0.1
  done
}
export -f await_probe_window

# The pixels of a screenshot's region (x y width height) that are the
# probe's clear colour, 64 191 128, give or take 2 per channel.
probe_coloured_pixels() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk 'function near(v, w) { return v >= w - 2 && v <= w + 2 }
         near($1, 64) && near($2, 191) && near($3, 128) { n++ } END { print n + 0 }'
}

echo "== the session"
check "the prefix is the test's own copy ($WINEPREFIX)" \
  test "$WINEPREFIX" = "$ZORVANE_SCRATCH/wine" -a -f "$WINEPREFIX/system.reg"
managed=$(wine reg query 'HKCU\Software\Wine\X11 Driver' /v Managed 2>&1 | tr -d '\r')
check "Wine's X11 driver leaves the windows unmanaged (Managed=N)" \
  grep -Eq '^ *Managed +REG_SZ +N$' <<<"$managed"
check "WINEDEBUG is -all" test "${WINEDEBUG:-}" = -all

echo "== WinMain's result is the exit code"
for code in 0 1 2 42 255; do
  wine "$probe" exit "$code"
  status=$?
  check "WinMain returns $code (exit: $status)" test "$status" = "$code"
done

echo "== a WGL window"
wine "$probe" wgl renderer.txt &
saver_pid=$!
window=$(await_probe_window)
if [ -z "$window" ]; then
  fail "the probe's window appears"
else
  pass "the probe's window appears"
  check "GL_RENDERER is Mesa's llvmpipe ($(cat renderer.txt 2>/dev/null))" grep -q '^llvmpipe' renderer.txt
  check "the window is 320x240 at the top-left corner" \
    bash -c 'grep -q "Absolute upper-left X:  0$" <<<"$1" && grep -q "Absolute upper-left Y:  0$" <<<"$1" &&
             grep -q "Width: 320$" <<<"$1" && grep -q "Height: 240$" <<<"$1"' _ "$(xwininfo -id "$window")"
  coloured=0
  for _ in $(seq 25); do
    screenshot "$shots/wgl.png"
    coloured=$(probe_coloured_pixels "$shots/wgl.png" 0 0 320 240)
    [ "$coloured" = 76800 ] && break
    sleep 0.2
  done
  check "the screenshot shows the window in the clear colour ($coloured of 76800 pixels)" test "$coloured" = 76800
  xdotool mousemove 160 120 key a
  await_saver 10
  check "the key A ends it with its virtual-key code, 65 (exit: $outcome)" test "$outcome" = 65
fi
[ "$outcome" = running ] && { kill "$saver_pid"; wait "$saver_pid"; }

echo "== the session's end"
# A harness of its own, whose command leaves the probe running: it reports
# its prefix and the processes that name it, then ends.
report=$("$harness" --wine bash -c '
  cd "$ZORVANE_SCRATCH" && { wine "$1" wgl renderer.txt >/dev/null 2>&1 & }
  await_probe_window >/dev/null
  echo "$WINEPREFIX"
  processes_of_prefix "$WINEPREFIX" | awk "{ print \$2 }" | sort -u | tr "\n" " "' _ "$probe")
inner_prefix=$(sed -n 1p <<<"$report")
running=$(sed -n 2p <<<"$report")
check "while its command runs, the probe and the wineserver run (its processes: ${running:-none})" \
  bash -c 'grep -qw wgl_probe.exe <<<"$1" && grep -q wineserver <<<"$1"' _ "$running"
left=
for _ in $(seq 50); do
  left=$(processes_of_prefix "$inner_prefix")
  [ -z "$left" ] && break
  sleep 0.1
done
check "once the harness ends, none of its processes is left (left: ${left:-none})" \
  test -n "$inner_prefix" -a -z "$left"
check "and its scratch folder is gone" test -n "$inner_prefix" -a ! -e "$inner_prefix"

finish
