#!/usr/bin/env bash
# Builds everything and runs the whole test suite in four stages, each in a build folder of its own:
# the plain Release build with GCC first (unit, headless program, real-window and package tests: a
# first verdict within minutes), then the same suite built with Clang under AddressSanitizer and
# UndefinedBehaviorSanitizer with a minute of fuzzing, the threaded parts under ThreadSanitizer,
# and the browser build in Chromium, Firefox ESR and WebKitGTK. A failed stage does not stop the later ones; the
# summary at the end says which failed and how long each took, and the command fails if any did.
# Usage: tools/check.sh [STAGE...], the stages release, address_sanitizer, thread_sanitizer and
# browser, all by default (the browser stage uses the release stage's build/).
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh cmake make g++ clang pkg-config libsdl2-dev libx11-dev libgtest-dev libgmock-dev \
  libbenchmark-dev libpng-dev libxtst-dev xvfb xauth xdotool x11-apps x11-xserver-utils openbox \
  desktop-file-utils dpkg-dev lintian appstream man-db chromium firefox-esr webkit2gtk-driver x11-utils \
  python3-websocket python3-pil zbar-tools poppler-utils fonts-dejavu-core pulseaudio emscripten binaryen || exit 1
command -v npm >/dev/null || bash tools/deps.sh npm || exit 1  # for the page's scripts and its library
# The sanitizers' runtime that belongs to the installed clang.
bash tools/deps.sh "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev" || exit 1
jobs=$(nproc)

configure_and_build() {  # FOLDER [CMAKE ARGUMENTS...]; builds the targets in $targets, else all
  local folder=$1
  shift
  cmake -S . -B "$folder" -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTING=ON "$@" >/dev/null &&
    cmake --build "$folder" -j"$jobs" ${targets:+--target $targets}
}

release() {  # and the browser build beside its tests, which leave a core idle in the window soak
  configure_and_build build -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON -DSOAK_FRAMES=100000 \
    -DWINDOW_SOAK_SECONDS=120 || return 1
  # A head start only, on what the tests leave of the cores: the browser stage builds it again, in
  # seconds, and says what failed. (What it installs is installed above, before any stage.)
  nice -n 10 bash tools/web.sh >build/web-build.log 2>&1 &
  (cd build && ctest --output-on-failure -j"$jobs" --timeout 300)
  local status=$?
  wait
  return $status
}

address_sanitizer() {
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSANITIZE=address \
    -DBUILD_BENCHMARKS=OFF -DSOAK_FRAMES=20000 -DWINDOW_SOAK_SECONDS=30 &&
    (cd build-asan && LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j"$jobs" --timeout 300)
}

thread_sanitizer() {  # builds only what its tests run
  targets="thread_tests schallausbreitung screen_demo picture_tool send_close" configure_and_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSANITIZE=thread \
    -DBUILD_BENCHMARKS=OFF -DWINDOW_SOAK_SECONDS=30 &&
    (cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j"$jobs" --timeout 300 -L threads)
}

browser() {
  bash tools/lint_page.sh && bash tools/web.sh && (cd tests/web && /usr/bin/python3 browser_test.py --workers "$jobs" ../../build-web ../golden ../../build)
}

# Each stage runs in a process group of its own under a time limit: past it the whole group is
# ended (its tests end their browsers and X servers on the way), the stage fails and says so, and
# the next stage runs.
passed=0 failed=0 summary="" chosen=" ${*:-release address_sanitizer thread_sanitizer browser} "
stage() {  # MINUTES DESCRIPTION FUNCTION
  local started=$SECONDS status
  [[ $chosen == *" $3 "* ]] || return 0
  echo "== $2"
  timeout --kill-after=30 "$1m" bash -c "$(declare -f configure_and_build "$3"); jobs=$jobs; $3"
  status=$?
  [ "$status" -eq 124 ] && echo "== $2: past its limit of $1 minutes, ended"
  local took="($(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s)"
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1)) summary+="passed  $2 $took"$'\n'
  else
    failed=$((failed + 1)) summary+="FAILED  $2 $took"$'\n'
  fi
}
stage 15 "Release (GCC): every test" release
stage 15 "AddressSanitizer and UndefinedBehaviorSanitizer (Clang): every test, and fuzzing" address_sanitizer
stage 10 "ThreadSanitizer (Clang): the threaded parts" thread_sanitizer
stage 30 "The browser build in Chromium, Firefox ESR and WebKitGTK" browser

echo "== Summary"
printf '%s' "$summary"
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
