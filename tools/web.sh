#!/usr/bin/env bash
# Builds the program for the browser with Debian's Emscripten: one self-contained file,
# build-web/schallausbreitung.html, that opens from anywhere (a USB stick, a mail, a learning
# platform) with no server; also build-web/screen_demo.html, the facility's demo, for the tests.
# As root it installs what is missing; otherwise it prints the apt-get line to run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh emscripten binaryen cmake make
command -v npm >/dev/null || bash tools/deps.sh npm  # for the page's one library, pinned in page/package-lock.json
export NODE_PATH=/usr/share/nodejs  # Emscripten's optimizer needs Debian's Node.js modules
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-web -j"$(nproc)" --target schallausbreitung screen_demo
echo "build-web/schallausbreitung.html: $(stat -c %s build-web/schallausbreitung.html) bytes"
