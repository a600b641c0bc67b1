#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Korvanel twice, plainly and with the address and undefined-behaviour sanitizers, and
# runs the whole test suite on both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The tests never read or write the user's own settings.
export XDG_CONFIG_HOME="$PWD/build-test-config"
export QT_QPA_PLATFORM=offscreen
# A crashing test reports and ends; Qt Test would otherwise attach a debugger for a backtrace,
# which can hang where tracing is not allowed.
export QTEST_DISABLE_STACK_DUMP=1
mkdir -p "$XDG_CONFIG_HOME"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# Each build's tests under another system language: the tests pin the language they compare.
LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= ctest --test-dir build --output-on-failure --timeout 300

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANEL_SANITIZE=ON
cmake --build build-sanitize
UBSAN_OPTIONS=print_stacktrace=1 LANG=C.UTF-8 LC_ALL= LC_MESSAGES= \
    ctest --test-dir build-sanitize --output-on-failure --timeout 600
