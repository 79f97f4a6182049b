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
# LeakSanitizer's exit-time tracer now and then crashes while the software renderer's threads
# wind down on a loaded machine ("Tracer caught signal 11"), failing a test that passed: a test
# that fails here runs once more, and a real fault fails both times.
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 600 -L unit --repeat until-pass:2)
./scripts/run-fuzz.sh build-asan
