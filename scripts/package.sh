#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with the README's commands and checks it as Debian would: lintian
# with no error and no warning, and the files a desktop and a shell look for. With --install
# (as CI runs it; through sudo when not root) it also installs the package with apt, checks
# what landed, removes it and checks that nothing is left.
set -euo pipefail
cd "$(dirname "$0")/.."

install_check=false
[ "${1:-}" = "--install" ] && install_check=true

scripts/install-deps.sh package

# The README's commands, as written there.
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKORVANEL_TESTS=OFF
cmake --build build-deb --target korvanel korvanel-cli
(cd build-deb && cpack -G DEB)

version=$(sed -n 's/^korvanel (\(.*\)) .*/\1/p' build-deb/packaging/changelog.Debian)
deb="build-deb/korvanel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no package at $deb" >&2; exit 1; }

# Tags of level info are shown too. The one this package keeps, and why:
#   spelling-error-in-binary Autor Author: "Autor" is the Serbian word, in the window's menu
#     and its about box in the Serbian texts.
# packaging/lintian-overrides says why the one overridden warning does not apply.
lintian --fail-on error,warning --display-info "$deb"

expected=(usr/bin/korvanel usr/bin/korvanel-cli
          usr/share/applications/korvanel.desktop
          usr/share/icons/hicolor/scalable/apps/korvanel.svg
          usr/share/man/man1/korvanel.1.gz usr/share/man/man1/korvanel-cli.1.gz
          usr/share/man/sr/man1/korvanel.1.gz usr/share/man/sr/man1/korvanel-cli.1.gz
          usr/share/metainfo/org.korvanel.korvanel.metainfo.xml
          usr/share/doc/korvanel/copyright usr/share/doc/korvanel/changelog.Debian.gz)
for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/korvanel.png")
done
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./||')
for path in "${expected[@]}"; do
    grep -qx "$path" <<<"$contents" || { echo "not in the package: $path" >&2; exit 1; }
done

# Software centres read the metainfo as the package ships it.
metainfo=$(mktemp -d)
trap 'rm -rf "$metainfo"' EXIT
dpkg-deb -x "$deb" "$metainfo"
appstreamcli validate --no-net --pedantic "$metainfo/usr/share/metainfo/org.korvanel.korvanel.metainfo.xml"

if $install_check; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "./$deb"
    for path in "${expected[@]}"; do
        [ -e "/$path" ] || { echo "not installed: /$path" >&2; exit 1; }
    done
    korvanel-cli --version
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -q korvanel
    for path in "${expected[@]}" usr/share/doc/korvanel; do
        [ ! -e "/$path" ] || { echo "left after removal: /$path" >&2; exit 1; }
    done
fi
echo "$deb: lintian clean"
