#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps the core portable to Windows, as far as a Debian machine can check it: compiles every
# layer without Qt with the MinGW-w64 cross compiler (warnings are errors), then runs the
# operations digest built for Windows under wine and compares it with the Linux build's.
# Without wine only the compile is checked.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows

# The Linux side comes from the tree scripts/test.sh builds, configured as it configures it.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target operations_digest
cmake -S . -B build-mingw -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANEL_QT=OFF \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build-mingw

if ! command -v wine >/dev/null; then
    echo "wine is not installed: the Windows build was compiled, not run."
    exit 0
fi
# A prefix of its own, made on the first run; no display, no wine messages, and no offer to
# install .NET or a browser engine.
export WINEPREFIX="$PWD/build-mingw/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
build/tests/windows/operations_digest > build-mingw/digest-linux.txt
wine build-mingw/tests/windows/operations_digest.exe | tr -d '\r' > build-mingw/digest-windows.txt
if ! diff -u build-mingw/digest-linux.txt build-mingw/digest-windows.txt; then
    echo "The Windows build drives the programmer differently from the Linux build." >&2
    exit 1
fi
tail -n 1 build-mingw/digest-windows.txt
