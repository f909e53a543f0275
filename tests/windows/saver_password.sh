# The Windows 95 family's password paths of the real zorvane.scr under Wine,
# which reports that family to it alone (AppDefaults\zorvane.scr: Version
# win98). A copy of the saver runs beside the tests' own PASSWORD.CPL and
# MPR.DLL (password_cpl.cpp, mpr_dll.cpp), which record their calls: with
# the user's ScreenSaveUsePassword on, PASSWORD.CPL is loaded, a key asks
# its VerifyScreenSavePwd with the saver's window, while the system is told
# a saver runs, the saver closes with exit code 0 only once it answers TRUE,
# and the library is unloaded before the end; with it off, a key closes at
# once and the library is not even loaded. /a calls PwdChangePasswordA with the
# provider SCRSAVE, the owner window given (the foreground window without
# one) and 0, 0, and ends with 0. Wine's own MPR.DLL has that function too,
# so the tests' one is loaded only as a native override (mpr=n).
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"
host="$ZORVANE_BINARY_DIR/tests/windows/preview_host.exe"
mkdir app
cp "$scr" app/zorvane.scr
cp "$ZORVANE_BINARY_DIR/tests/windows/password_cpl.dll" app/PASSWORD.CPL
cp "$ZORVANE_BINARY_DIR/tests/windows/mpr_dll.dll" app/MPR.DLL
scr="$PWD/app/zorvane.scr"
calls=password-calls.txt
wine reg add 'HKCU\Software\Wine\AppDefaults\zorvane.scr' /v Version /d win98 /f >/dev/null
wine reg add 'HKCU\Software\Wine\AppDefaults\zorvane.scr\DllOverrides' /v mpr /d native /f >/dev/null

# Sets the user's password switch to $1.
password_switch() {
  wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_DWORD /d "$1" /f >/dev/null
}

# Line $1 of the calls' file (written with CRLF), or all of it.
recorded_call() { tr -d '\r' <"$calls" | sed -n "${1:-1,\$}p"; }

# Starts /s with the calls' file emptied; false, with the failure said,
# when its window does not show.
start_locked_saver() {
  : >"$calls"
  xdotool mousemove 640 360
  start_scr /s
  if [ -z "$(await_scr_window "Screen Saver")" ]; then
    fail "the full-screen window appears ($1)"
    kill_scr
    return 1
  fi
  sleep 0.5
}

echo "== the password switch off"
password_switch 0
start_locked_saver "switch off" && {
  xdotool key a
  await_saver 10
  check "a key closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
  check "and neither loads PASSWORD.CPL nor asks it ($(wc -l <"$calls") lines)" test ! -s "$calls"
}
kill_scr

echo "== the password switch on"
password_switch 1
echo 0 >password-answer.txt
start_locked_saver "switch on" && {
  xdotool key a
  await_saver 2
  check "a key refused by the password check leaves it open" test "$outcome" = running
  check "PASSWORD.CPL is loaded first ($(recorded_call 1))" test "$(recorded_call 1)" = "PASSWORD.CPL platform=1 loaded"
  first=$(recorded_call 2)
  check "the key asked VerifyScreenSavePwd, told the Windows 95 family ($first)" \
    grep -q '^VerifyScreenSavePwd platform=1 ' <<<"$first"
  check "with the saver's window, while the system is told a saver runs" \
    grep -q ' class=WindowsScreenSaverClass title=Screen Saver running=1 answer=0$' <<<"$first"
  echo 1 >password-answer.txt
  # Past the 200 ms within which a close after a refused check is not asked.
  sleep 0.5
  xdotool key a
  await_saver 10
  check "a key the check lets through closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
  check "after a second call, which answered TRUE ($(recorded_call 3))" \
    grep -q '^VerifyScreenSavePwd .* answer=1$' <<<"$(recorded_call 3)"
  check "and then PASSWORD.CPL is unloaded (the calls: $(recorded_call 4,\$ | tr '\n' ';'))" \
    test "$(recorded_call 4,\$)" = "PASSWORD.CPL platform=1 unloaded"
}
kill_scr

echo "== /a, the password change"
# Two windows of another program; the one made last is in the foreground.
handles=()
host_pids=()
for name in first second; do
  wine "$host" "$name.txt" &
  host_pids+=($!)
  for _ in $(seq 100); do
    [ -s "$name.txt" ] && break
    sleep 0.1
  done
  handles+=("$(sed -n 1p "$name.txt" 2>/dev/null | tr -d '\r')")
done
check "two host windows are up (${handles[*]})" test -n "${handles[0]}" -a -n "${handles[1]}"
# Each case: the tail's words, separated by commas | the owner expected
# ("foreground": the foreground window of the call's moment).
for entry in "/a,${handles[0]}|${handles[0]}" "/a:${handles[0]}|foreground" "/a|foreground" "/a,0|foreground"; do
  IFS='|' read -r tail owner <<<"$entry"
  IFS=, read -r -a words <<<"$tail"
  : >"$calls"
  start_scr "${words[@]}"
  await_saver 20
  check "'${words[*]}' ends with exit code 0 (exit: $outcome)" test "$outcome" = 0
  call=$(recorded_call)
  check "'${words[*]}' calls PwdChangePasswordA once, with SCRSAVE, 0 and 0 ($call)" \
    grep -Eqx 'PwdChangePasswordA platform=1 provider=SCRSAVE owner=[0-9]+ foreground=[0-9]+ reserved=0,0+' <<<"$call"
  given=$(sed -n 's/.* owner=\([0-9]*\) .*/\1/p' <<<"$call")
  foreground=$(sed -n 's/.* foreground=\([0-9]*\) .*/\1/p' <<<"$call")
  if [ "$owner" = foreground ]; then
    check "'${words[*]}' is owned by the foreground window ($given; foreground $foreground)" \
      test -n "$given" -a "$given" = "$foreground" -a "$given" != 0
  else
    check "'${words[*]}' is owned by the window given ($given), not the foreground one ($foreground)" \
      test "$given" = "$owner" -a "$foreground" != "$owner"
  fi
  kill_scr
done
for pid in "${host_pids[@]}"; do
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done

finish
