# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix,
# libz-mingw-w64-dev). Debian has no Qt 6 for MinGW, so this builds with -DKORVANEL_QT=OFF:
#   cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DKORVANEL_QT=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(korvanel_mingw x86_64-w64-mingw32)
# The posix thread model, which std::thread and std::mutex need with this compiler.
set(CMAKE_C_COMPILER ${korvanel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${korvanel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${korvanel_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${korvanel_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that runs anywhere, under wine too, without the compiler's or zlib's DLLs beside it.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
