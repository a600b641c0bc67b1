#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and testing Korvanel needs on Debian 12, only where it is missing, so a
# second run never touches the network. `install-deps.sh package windows` adds what the
# package check and the Windows cross build need.
set -euo pipefail

# Real package names only: a virtual name (one that another package provides) never shows as
# installed, and would send every run to apt-get.
packages=(build-essential cmake ninja-build pkg-config libgl-dev
          qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev qt6-qpa-plugins
          zlib1g-dev
          # lrelease, which compiles the Serbian texts of Qt's own dialogs at build time.
          qt6-l10n-tools
          # Independent readers and writers of Intel HEX and S-record for the format tests.
          srecord python3-intelhex
          # The fuzz targets, and checking the desktop entry of the install.
          clang libclang-rt-14-dev desktop-file-utils)
# Asked for by name, so that building and testing do not pull them in: the Debian package's
# check (scripts/package.sh), and for scripts/windows.sh the MinGW-w64 cross compiler (the
# layers without Qt built for Windows, every source file compiled for Windows against the Qt
# headers installed above), Python to read the compile commands, and wine to run the
# operations digest.
for extra in "$@"; do
    case "$extra" in
        package) packages+=(lintian appstream) ;;
        windows) packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev python3 wine wine64) ;;
        *) echo "unknown group: $extra (package, windows)" >&2; exit 2 ;;
    esac
done

installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = "installed" ]
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
