#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short while (seconds, default 30) from
# its corpus in fuzz/corpus. New inputs go to a scratch folder, so the corpus in the repository
# changes only by hand: copy an input there when it is worth keeping.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANEL_FUZZ=ON >/dev/null
targets=(settings_fuzz exchange_fuzz)
cmake --build build-fuzz --target "${targets[@]}"

for target in "${targets[@]}"; do
    scratch=$(mktemp -d)
    echo "== $target, $seconds s"
    build-fuzz/fuzz/$target -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 "$scratch" "fuzz/corpus/${target%_fuzz}"
    rm -rf "$scratch"
done
