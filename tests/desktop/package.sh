# The Debian package, built with CPack from this build tree and unpacked into
# a temporary root: every file where it belongs, dependencies that name the
# packages of the libraries the executables load, stripped programs, a
# compressed man page that renders, the icon at every size, a desktop entry
# and a hack description that their tools accept and that name what the
# package installs, and nothing that lintian holds against it.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

out="$ZORVANE_SCRATCH/package"
root="$ZORVANE_SCRATCH/root"
mkdir -p "$out" "$root"
if ! cpack -G DEB --config "$ZORVANE_BINARY_DIR/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  fail "cpack builds the package"
  finish
  exit
fi
deb=$(ls "$out"/*.deb 2>/dev/null | head -n 1)
check "cpack makes a .deb" test -n "$deb"
dpkg-deb -x "$deb" "$root"

for file in usr/bin/zorvane usr/bin/zorvane-hack; do
  check "$file is an executable" test -x "$root/$file"
done
icon_sizes="16 22 24 32 48 64 128 256"
for file in usr/share/xscreensaver/config/zorvane-hack.xml usr/share/man/man6/zorvane.6.gz \
            usr/share/applications/zorvane-settings.desktop \
            usr/share/doc/zorvane/copyright usr/share/doc/zorvane/changelog.gz \
            $(for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x${size}/apps/zorvane.png"; done) \
            usr/share/icons/hicolor/scalable/apps/zorvane.svg; do
  check "$file is in the package" test -s "$root/$file"
done
for size in $icon_sizes; do
  geometry=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/zorvane.png" 2>/dev/null)
  check "the ${size}x${size} icon is a ${size}x${size} image ($geometry)" test "$geometry" = "${size}x${size}"
done
svg="$root/usr/share/icons/hicolor/scalable/apps/zorvane.svg"
check "the scalable icon is well-formed XML" xmllint --noout "$svg"
check "... whose root is an SVG element" \
  test "$(xmllint --xpath 'local-name(/*)' "$svg" 2>/dev/null)" = svg
# Drawn at a size of its own, the SVG is the picture of the PNG of that size
# (the two differ by their antialiasing only, well under 1% RMS).
for size in 64 256; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$out/svg-$size.png" 2>"$out/rsvg.err"
  difference=$(compare -metric RMSE "$out/svg-$size.png" \
    "$root/usr/share/icons/hicolor/${size}x${size}/apps/zorvane.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  check "the scalable icon drawn at $size pixels looks like the ${size}x${size} one (RMS ${difference:-?})" \
    awk -v d="$difference" 'BEGIN { exit !(d != "" && d + 0 < 0.01) }'
done

for program in zorvane zorvane-hack; do
  check "usr/bin/$program is stripped" bash -c 'file -b "$1" | grep -q ", stripped"' _ "$root/usr/bin/$program"
done

# Compressed as Debian wants it and reproducibly: gzip -n keeps neither the
# file's name (flag bit 3) nor its time (bytes 4 to 7) in the header.
for file in usr/share/man/man6/zorvane.6.gz usr/share/doc/zorvane/changelog.gz; do
  check "$file is sound gzip data" gzip -t "$root/$file"
  header=$(od -An -tx1 -j3 -N5 "$root/$file" | tr -d ' ')
  check "$file keeps no name or time ($header)" test "$header" = 0000000000
done
changelog="$out/changelog"
zcat "$root/usr/share/doc/zorvane/changelog.gz" >"$changelog"
check "the changelog's newest entry is the package's version" \
  test "$(dpkg-parsechangelog -l "$changelog" -S Version 2>/dev/null)" = "$(dpkg-deb -f "$deb" Version)"
check "the copyright file is in the machine-readable format" \
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$root/usr/share/doc/zorvane/copyright"

# lintian exits with 2 on a finding of those levels, 1 when it cannot run;
# as root it says so first, which is no finding.
lintian --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1
status=$?
grep -v "^running with root privileges is not recommended!$" "$out/lintian.txt"
check "lintian finds no errors or warnings in the package (status $status)" test "$status" = 0

# The packaged programs are the built ones: the front execs the saver from
# its own directory, which answers a preview without a window with 255.
"$root/usr/bin/zorvane-hack" --bogus 2>"$out/usage.txt"
check "the packaged zorvane-hack refuses unknown words with 1" test $? = 1
check "... and says how to use it" grep -q -- "--window-id" "$out/usage.txt"
"$root/usr/bin/zorvane" /p 0 2>/dev/null
check "the packaged zorvane answers a preview without a window with 255" test $? = 255

info=$(dpkg-deb -I "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
echo "Depends: $depends"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }')
check "the package is for this machine's architecture" grep -q "^ Architecture: $(dpkg --print-architecture)$" <<<"$info"
check "it depends on a GL driver" grep -q "libgl1-mesa-dri" <<<"$depends"
# Every library an executable loads comes from a package that Depends names.
for program in zorvane zorvane-hack; do
  for library in $(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib { print $NF; exit }')
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
    check "$program's $library (from ${owner:-?}) is in Depends" \
      bash -c '[ -n "$1" ] && grep -qxF -- "$1" <<<"$2"' _ "$owner" "$depends_names"
  done
done

man_dir="$root/usr/share/man"
man_page="$man_dir/man6/zorvane.6.gz"
warnings=$(zcat "$man_page" | groff -man -Tutf8 -ww -z 2>&1)
check "the man page renders without warnings ${warnings:+($warnings)}" test -z "$warnings"
rendered=$(MANWIDTH=80 man -l "$man_page" 2>"$out/man.err" | col -b)
check "man shows it without errors" test ! -s "$out/man.err"
for section in NAME SYNOPSIS DESCRIPTION SIGNALS "EXIT STATUS" FILES ENVIRONMENT; do
  check "the man page has its $section section" grep -q "^$section" <<<"$rendered"
done
check "whatis finds both programs in NAME" \
  bash -c 'lexgrog "$1" | grep -q "\"zorvane -" && lexgrog "$1" | grep -q "\"zorvane-hack -"' _ "$man_page"
# man finds the page by either program's name in the packaged tree.
for program in zorvane zorvane-hack; do
  check "man -M ... $program shows the page" \
    bash -c 'MANWIDTH=80 man -M "$1" 6 "$2" 2>/dev/null | col -b | grep -q "^ *zorvane, zorvane-hack - "' _ "$man_dir" "$program"
done

desktop="$root/usr/share/applications/zorvane-settings.desktop"
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$desktop" 2>&1)
  check "the desktop entry validates ${report:+($report)}" test -z "$report"
else
  echo "note: desktop-file-validate is not installed (desktop-file-utils); the entry is not validated"
fi
read -r exec_program exec_mode <<<"$(sed -n 's/^Exec=//p' "$desktop")"
check "the desktop entry opens the packaged configuration dialog ($exec_program $exec_mode)" \
  test -x "$root/usr/bin/$exec_program" -a "$exec_mode" = /c
check "its icon is the packaged one" test -s "$root/usr/share/icons/hicolor/64x64/apps/$(sed -n 's/^Icon=//p' "$desktop").png"

xml="$root/usr/share/xscreensaver/config/zorvane-hack.xml"
check "the hack description is well-formed XML" xmllint --noout "$xml"
# xscreensaver-settings finds a description by the hack's file name.
check "it describes the hack by its file name" \
  test "$(xmllint --xpath 'string(/screensaver/@name)' "$xml")" = zorvane-hack
check "it starts the hack with --root" test "$(xmllint --xpath 'string(/screensaver/command/@arg)' "$xml")" = --root
check "its description points at the configuration dialog" grep -q "zorvane /c" "$xml"
finish
