# Cross-compiles for 32-bit Windows, the shipped program: it runs on 32- and
# 64-bit Windows.
set(zorvane_mingw_arch i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
