#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each from its corpus in fuzz/corpus.
#   scripts/fuzz.sh [SECONDS]   explores for that long per target (default 30), random seed
#   scripts/fuzz.sh --ci        a fixed seed and a fixed number of runs, so that CI's verdict
#                               depends on the commit only; a red run replays the same way here
# New inputs go to a scratch folder, so the corpus in the repository changes only by hand: copy
# an input there when it is worth keeping (every crash that was mended is).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --ci ]]; then
    limits=(-seed=1 -runs=200000)
else
    limits=(-max_total_time="${1:-30}")
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANEL_FUZZ=ON >/dev/null
targets=(settings_fuzz exchange_fuzz formats_fuzz)
cmake --build build-fuzz --target "${targets[@]}"

for target in "${targets[@]}"; do
    scratch=$(mktemp -d)
    echo "== $target ${limits[*]}"
    build-fuzz/fuzz/$target "${limits[@]}" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 "$scratch" "fuzz/corpus/${target%_fuzz}"
    rm -rf "$scratch"
done
