#!/usr/bin/env bash
# Builds the program (Release) in a folder of its own, build-start/, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh cmake make g++ pkg-config libsdl2-dev
cmake -S . -B build-start -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-start -j"$(nproc)" --target schallausbreitung
exec build-start/desktop/schallausbreitung
