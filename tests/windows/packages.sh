# The Windows packages that the 32-bit build packs (packaging/windows). The
# zip holds the stripped zorvane.scr, which imports only Windows' own DLLs,
# the install text with CRLF line ends and the licence. The installer, run
# silently under Wine, puts zorvane.scr into the Program Files and the system
# folder of 32-bit programs and registers its uninstaller; that, run
# silently as Add/Remove Programs would, removes all of it and leaves a
# user's settings file alone.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"

build="$ZORVANE_BINARY_DIR/windows-i686"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ZORVANE_BINARY_DIR/CMakeCache.txt")
zip="$build/zorvane-$version-win32.zip"
setup="$build/zorvane-$version-win32-setup.exe"
check "the build packs zorvane-$version-win32.zip" test -s "$zip"
check "... and zorvane-$version-win32-setup.exe" test -s "$setup"

unpacked="$ZORVANE_SCRATCH/zip"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
check "the zip holds zorvane.scr, README-Windows.txt and LICENSE.txt, nothing else" \
  test "$(cd "$unpacked" && find . -type f | sort | tr '\n' ' ')" = "./LICENSE.txt ./README-Windows.txt ./zorvane.scr "
shipped="$unpacked/zorvane.scr"
check "its zorvane.scr is a 32-bit Windows program of the window subsystem" \
  grep -q 'PE32 executable (GUI) Intel 80386' <<<"$(file -b "$shipped")"
check "... stripped of its symbols" test "$(i686-w64-mingw32-objdump -t "$shipped" | grep -c '^\[')" = 0
# strip gives its output the time stamp of the strip (or SOURCE_DATE_EPOCH).
stamp=$(i686-w64-mingw32-objdump -p "$shipped" | sed -n 's/^Time\/Date\t*//p')
SOURCE_DATE_EPOCH=$(date -d "$stamp" +%s) i686-w64-mingw32-strip --strip-all -o "$ZORVANE_SCRATCH/built.scr" \
  "$build/zorvane.scr"
check "... and is the build tree's program" cmp -s "$shipped" "$ZORVANE_SCRATCH/built.scr"
imports=$(i686-w64-mingw32-objdump -p "$shipped" | sed -n 's/^\tDLL Name: //p' | tr a-z A-Z | sort | tr '\n' ' ')
check "... importing only Windows' own DLLs ($imports)" test "$imports" = \
  "ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL GLU32.DLL KERNEL32.DLL MSVCRT.DLL OPENGL32.DLL SHELL32.DLL USER32.DLL "
for text in README-Windows.txt LICENSE.txt; do
  check "$text has CRLF line ends only" test "$(grep -c $'[^\r]$\|^$' "$unpacked/$text")" = 0
done
for says in 'Install' '%APPDATA%\Zorvane\zorvane.ini' 'C:\Windows' 'Remove it'; do
  check "README-Windows.txt says where and how: $says" grep -qF "$says" "$unpacked/README-Windows.txt"
done

# Where a 32-bit program's folders are in this prefix: Program Files as the
# registry's 32-bit view names it, and SysWOW64 where the prefix is of 64-bit
# Windows, else System32.
reg32() { wine reg query "$1" /v "$2" /reg:32 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"; }
unix_path() { winepath -u "$1" 2>/dev/null; }
program_files=$(unix_path "$(reg32 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)")
windows=$(unix_path "$(wine cmd /c 'echo %SystemRoot%' 2>/dev/null | tr -d '\r')")
system=$windows/system32
[ -d "$windows/syswow64" ] && system=$windows/syswow64
check "the prefix has Program Files ($program_files) and a system folder ($system)" \
  test -d "$program_files" -a -d "$system"
folder="$program_files/Zorvane"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvane'

status=0
timeout 60 wine "$setup" /S || status=$?
check "the installer, run silently, ends with 0 (exit: $status)" test "$status" = 0
for file in zorvane.scr README-Windows.txt LICENSE.txt; do
  check "it installs $file into Program Files\\Zorvane" cmp -s "$unpacked/$file" "$folder/$file"
done
check "... and zorvane.scr into the system folder, where the Screen Saver settings list it" \
  cmp -s "$shipped" "$system/zorvane.scr"
uninstaller=$(reg32 "$key" UninstallString | tr -d '"')
check "it registers its uninstaller in Add/Remove Programs ($uninstaller)" \
  test "$(unix_path "$uninstaller")" -ef "$folder/uninstall.exe"
check "... as Zorvane, version $version" \
  test "$(reg32 "$key" DisplayName) $(reg32 "$key" DisplayVersion)" = "Zorvane $version"
check "... with its quiet form" test "$(reg32 "$key" QuietUninstallString)" = "\"$uninstaller\" /S"

# A settings file the saver would have written, in the prefix's
# application-data folder (saver_lib.sh).
check "the prefix has an application-data folder ($appdata)" test -n "$appdata" -a -d "$appdata"
printf '[ZorvaneSaver]\r\nNumParticles=2000\r\n' >"$ZORVANE_SCRATCH/settings.before"
if [ -n "$appdata" ]; then
  mkdir -p "$appdata/Zorvane"
  cp "$ZORVANE_SCRATCH/settings.before" "$settings_file"
fi
status=0
timeout 60 wine "$uninstaller" /S || status=$?
check "the uninstaller, run silently, ends with 0 (exit: $status)" test "$status" = 0
# It goes on as a copy of itself outside the folder it removes, and removes
# the folder last; the wait only guards against a hang.
for _ in $(seq 300); do
  [ -e "$folder" ] || break
  sleep 0.1
done
check "it removes Program Files\\Zorvane" test ! -e "$folder"
check "... and the system folder's zorvane.scr" test ! -e "$system/zorvane.scr"
check "... and its entry in Add/Remove Programs" test -z "$(reg32 "$key" DisplayName)"
check "... and leaves the user's settings file as it was" cmp -s "$ZORVANE_SCRATCH/settings.before" "$settings_file"

finish
