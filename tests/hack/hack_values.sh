# Values the settings file cannot keep as zorvane-hack is given them: a path
# with blanks or a tab at its ends (the file drops them), a line break
# anywhere (the file ends the value there), or more than 259 bytes (the
# settings hold no more). The real hack refuses each with a line that says
# why and its usage, exits with 1 and leaves the settings file as it was.
# Paths the file keeps (blanks and tabs inside, other control bytes, UTF-8)
# reach it byte for byte through the saver the hack starts.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
hack="$ZORVANE_BINARY_DIR/zorvane-hack"
zorvane="$ZORVANE_BINARY_DIR/zorvane"
out="$ZORVANE_SCRATCH/hack.out"
err="$ZORVANE_SCRATCH/hack.err"
before="$ZORVANE_SCRATCH/before.ini"

make_parent_window
trap 'kill $parent_pid 2>/dev/null' EXIT
[ -n "$parent" ] || { fail "a window to preview in"; finish; exit; }
"$zorvane" /x 2>/dev/null  # a file with every setting, as a run stores them
cp "$settings_file" "$before"

# Shows a value on one line: its bytes as the shell would quote them.
shown() { printf '%q' "$1"; }

long=$(printf 'a%.0s' $(seq 260))
for case in "--texture|  blanks.bmp  " "--texture|trailing.bmp " $'--texture|\ttab.bmp' \
            $'--texture|cut\nhere.bmp' $'--alpha-texture|\nalpha.bmp' $'--texture|carriage\r' \
            "--alpha-texture|$long"; do
  option=${case%%|*} value=${case#*|}
  what="$option $(shown "$value" | head -c 60) (${#value} bytes)"
  cp "$before" "$settings_file"
  # The hack would exec the saver: the parent is watched for its preview
  # until the program ends.
  timeout 10 "$hack" --window-id "$parent" "$option" "$value" >"$out" 2>"$err" &
  pid=$! made=
  while kill -0 "$pid" 2>/dev/null; do
    xwininfo -children -id "$parent" 2>/dev/null | grep -q '"Preview"' && made=yes
    sleep 0.05
  done
  status=0
  wait "$pid" || status=$?
  check "$what exits with 1 (exit: $status)" test "$status" = 1
  check "$what says why first ($(head -n 1 "$err"))" \
    bash -c 'head -n 1 "$1" | grep -q "^zorvane-hack: $2 takes a path of 1 to 259 bytes that the settings file keeps as given: this one "' \
    _ "$err" "$option"
  check "$what shows the usage" grep -q -- '^usage: zorvane-hack ' "$err"
  check "$what leaves the settings file as it was" cmp -s "$before" "$settings_file"
  check "$what makes no preview" test -z "$made"
done

# Runs the hack in the parent window with the words given until its preview
# shows, then ends it by taking the window away; sets outcome.
run_hack_in_parent() {
  kill "$parent_pid" 2>/dev/null; wait "$parent_pid" 2>/dev/null
  make_parent_window || return 1
  "$hack" --window-id "$parent" "$@" 2>"$err" &
  saver_pid=$!
  local shown=
  for _ in $(seq 100); do
    xwininfo -children -id "$parent" 2>/dev/null | grep -q '"Preview"' && shown=yes && break
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$parent_pid"; wait "$parent_pid" 2>/dev/null
  await_saver 10
  [ "$outcome" = running ] && { kill "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
  [ -n "$shown" ]
}

for case in "--texture|/tmp/My Pictures/two  blanks.bmp" $'--texture|/tmp/caf\xc3\xa9 \xe2\x82\xac\tspot.bmp' \
            $'--alpha-texture|/tmp/a\x01b\x1fc\x7f%41.bmp' "--texture|${long:1}"; do
  option=${case%%|*} value=${case#*|}
  what="$option $(shown "$value" | head -c 60) (${#value} bytes)"
  key=TextureFileName
  [ "$option" = --alpha-texture ] && key=AlphaTextureFileName
  cp "$before" "$settings_file"
  check "$what previews in the window" run_hack_in_parent "$option" "$value"
  check "$what ends with 0 when the window goes (exit: $outcome)" test "$outcome" = 0
  check "$what is stored byte for byte" grep -qxF -- "$key=$value" "$settings_file"
done
finish
