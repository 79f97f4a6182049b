#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a gcc build (unit, e2e and
# slow tests), and a clang build with AddressSanitizer and UndefinedBehaviorSanitizer (unit
# tests again, then a short run of every fuzz target). Exits non-zero on any failure, first of
# all when an SDL, OpenGL or X11 header is included outside platform/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

echo "== platform headers"
./scripts/check-includes.sh

echo "== gcc build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== clang build with AddressSanitizer, UndefinedBehaviorSanitizer and fuzz targets"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 \
    -DQUORLUND_SANITIZE=ON -DQUORLUND_FUZZ=ON -DQUORLUND_BENCH=OFF
cmake --build build-asan -j "$jobs"
# On this C library the sanitizer runtime's tracking of the dynamic TLS of libraries loaded at
# run time (the software renderer's) can crash LeakSanitizer's exit check on a loaded machine
# ("Tracer caught signal 11") after a test has passed, and does so again on a rerun: leave that
# tracking off. Leaks are still found in everything else.
(cd build-asan && ASAN_OPTIONS=intercept_tls_get_addr=0 ctest --output-on-failure -j "$jobs" --timeout 600 -L unit)
./scripts/run-game-asan.sh build-asan
./scripts/run-fuzz.sh build-asan
