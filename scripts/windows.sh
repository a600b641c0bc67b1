#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps the program portable to Windows, as far as a Debian machine can check it: compiles every
# .cpp of src/ for Windows with the MinGW-w64 cross compiler, syntax only, against Debian's own
# Qt 6 headers (Debian has no Qt 6 for Windows to link with); builds every layer without Qt for
# Windows; warnings are errors in both. Then runs the operations digest built for Windows under
# wine and compares it with the Linux build's. Without wine the digest is compiled, not run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows

# The Linux side comes from the tree scripts/test.sh builds, configured as it configures it.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Every .cpp under src/, found here rather than listed, with the include folders, definitions
# and warnings its Linux build gives it (from the configure's compile_commands.json, so only its
# layer's headers are reachable, and the generated folder is there), less what is Linux's own;
# a file the Linux build leaves out, a Windows-only one, gets those of every file of src/. Qt's
# headers come in as system headers, so their warnings (the dllimport attributes) stay silent
# and only the project's own code can warn.
python3 - x86_64-w64-mingw32-g++-posix build/compile_commands.json "$PWD/src" <<'PYTHON'
import concurrent.futures, json, os, pathlib, shlex, subprocess, sys

compiler, database, sources = sys.argv[1:4]
linux_only = ("/mkspecs/", "_FORTIFY_SOURCE")

def windows_flags(command):
    words, flags = shlex.split(command), []
    for index, word in enumerate(words):
        if word == "-isystem":
            flag = (word, words[index + 1])
        elif word.startswith(("-I", "-D", "-W", "-std=")):
            flag = (word,)
        else:
            continue
        if not any(part in flag[-1] for part in linux_only):
            flags.append(flag)
    return flags

by_file, every = {}, []
for entry in json.load(open(database)):
    if entry["file"].startswith(sources + "/"):
        by_file[entry["file"]] = windows_flags(entry["command"])
        every += [flag for flag in by_file[entry["file"]] if flag not in every]

def check(source):
    flags = [word for flag in by_file.get(source, every) for word in flag]
    done = subprocess.run([compiler, "-fsyntax-only", *flags, source],
                          capture_output=True, text=True)
    return source, done.returncode, done.stderr

files = sorted(str(path) for path in pathlib.Path(sources).rglob("*.cpp"))
failed = []
with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    for source, code, diagnostics in pool.map(check, files):
        if code != 0:
            failed.append(os.path.relpath(source))
            print(f"{diagnostics}{failed[-1]}: does not compile for Windows", file=sys.stderr)
print(f"{len(files) - len(failed)} of {len(files)} source files of src/ compile for Windows")
sys.exit(1 if failed else 0)
PYTHON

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
