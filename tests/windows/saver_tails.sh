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

# The usage that a tail naming no mode writes to standard error speaks of
# Windows: the program's file, window handles, the password of the 95
# family and the settings file's place; nothing of Linux or X.
usage="$ZORVANE_SCRATCH/usage.txt"
wine "$scr" --help 2>"$usage"
for says in '^usage: zorvane\.scr ' 'window whose decimal handle is ID' 'Windows 95, 98 and Me' \
            '^Settings: %APPDATA%\\Zorvane\\zorvane\.ini'; do
  check "the usage on standard error says: $says" grep -q "$says" "$usage"
done
linux_words=$(grep -Eo 'Linux|X window|XDG_CONFIG_HOME|~/\.config' "$usage" | sort -u | tr '\n' ' ')
check "... and names nothing of Linux or X (${linux_words:-none})" test -z "$linux_words"

finish
