# The unit tests built as Windows programs in the cross build of zorvane.scr
# (windows-i686/, the list in tests/CMakeLists.txt), run by that build's own
# ctest in this test's one Wine session: the cross build's emulator,
# tests/support/wine-program.sh, runs each program under Wine with this
# session's prefix and wineserver. The inner tests' output and times are
# this test's; it fails when any of them fails or when none is found.
set -u
tree="$ZORVANE_BINARY_DIR/windows-i686"
if [ ! -f "$tree/CTestTestfile.cmake" ]; then
  echo "FAIL: the cross build $tree has no tests (is it built with ZORVANE_TESTS=ON?)"
  exit 1
fi
# A few at a time: the outer ctest runs other tests beside this one.
ctest --test-dir "$tree" --output-on-failure --no-tests=error -j 4
