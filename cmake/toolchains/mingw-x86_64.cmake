# Cross-compiles for 64-bit Windows.
set(zorvane_mingw_arch x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
