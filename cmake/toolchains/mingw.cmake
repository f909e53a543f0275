# What the two MinGW-w64 toolchain files share: Debian's cross compilers with
# POSIX threads (std::thread needs them) for the processor the including file
# names (zorvane_mingw_arch). The program links its runtime statically and
# runs in the window subsystem, so it imports only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${zorvane_mingw_arch})
set(CMAKE_C_COMPILER ${zorvane_mingw_arch}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${zorvane_mingw_arch}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${zorvane_mingw_arch}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${zorvane_mingw_arch}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -mwindows")
