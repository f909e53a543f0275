# A real store (zorvane /x stores the settings on its way out) leaves every
# file of the user's beside the settings file alone, even those named like
# the program's temporary files once were, and still removes the temporary
# file that a killed store left behind.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
zorvane="$ZORVANE_BINARY_DIR/zorvane"

# The settings in $HOME/.config, as the brief's users have them.
home="$ZORVANE_SCRATCH/home"
config="$home/.config"
mkdir -p "$config"
users_files=".zorvane.ini.backup .zorvane.ini.OLD001 .zorvane.ini.2024ab .zorvane.ini.abc123 zorvane.ini.bak"
for name in $users_files; do echo "mine: $name" >"$config/$name"; done

HOME="$home" XDG_CONFIG_HOME= "$zorvane" /x 2>/dev/null || true
check "the store wrote the settings file" grep -q '^NumParticles=1000$' "$config/zorvane.ini"
for name in $users_files; do
  check "the user's $name is still there, as it was" test "$(cat "$config/$name" 2>/dev/null)" = "mine: $name"
done
# A store that changes the file, and one that does not.
sed -i 's/^NumParticles=.*/NumParticles=50/' "$config/zorvane.ini"
HOME="$home" XDG_CONFIG_HOME= "$zorvane" /x 2>/dev/null || true
HOME="$home" XDG_CONFIG_HOME= "$zorvane" /x 2>/dev/null || true
check "the later stores kept NumParticles 50" grep -q '^NumParticles=50$' "$config/zorvane.ini"
left=$(cd "$config" && ls -A | tr '\n' ' ')
check "nothing else came or went: $left" \
  test "$left" = ".zorvane.ini.2024ab .zorvane.ini.OLD001 .zorvane.ini.abc123 .zorvane.ini.backup zorvane.ini zorvane.ini.bak "

# A store killed while it writes (kill -9 once its temporary file shows) leaves
# that file; the next store removes it. The file is large, so that the write
# lasts long enough to be caught; a store that ends first is tried again.
awk 'BEGIN { line = sprintf("%0100d", 0); for (n = 0; n < 600000; n++) printf "[S%d]\nk=%s\n", n, line }' \
  >"$config/zorvane.ini"
stale=
for _ in 1 2 3 4 5; do
  sed -i 's/^NumParticles=.*//' "$config/zorvane.ini"
  HOME="$home" XDG_CONFIG_HOME= "$zorvane" /x 2>/dev/null &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    stale=$(cd "$config" && ls -A | grep -v -x -F -e zorvane.ini $(printf -- '-e %s ' $users_files) | head -n 1)
    if [ -n "$stale" ]; then
      kill -9 "$pid" 2>/dev/null
      break
    fi
  done
  wait "$pid" 2>/dev/null
  [ -n "$stale" ] && [ -e "$config/$stale" ] && break
  stale=
done
check "a killed store left its temporary file behind (${stale:-none caught})" test -n "$stale"
HOME="$home" XDG_CONFIG_HOME= "$zorvane" /x 2>/dev/null || true
left=$(cd "$config" && ls -A | tr '\n' ' ')
check "the next store removed it, and only it: $left" \
  test "$left" = ".zorvane.ini.2024ab .zorvane.ini.OLD001 .zorvane.ini.abc123 .zorvane.ini.backup zorvane.ini zorvane.ini.bak "
finish
