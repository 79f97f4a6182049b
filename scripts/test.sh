#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests twice: a gcc build (unit, scene, e2e
# and slow tests), and a clang build with AddressSanitizer and UndefinedBehaviorSanitizer (unit
# tests again, then a short run of every fuzz target). Exits non-zero on any failure, first of
# all when an SDL, OpenGL or X11 header is included outside platform/. The benchmarks are run by
# hand and are not built here.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# The software renderer starts a thread a core in every test program that draws, and the tests
# run side by side: two each keep a small machine from being crowded with them.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

echo "== platform headers"
./scripts/check-includes.sh

# Debug information only as far as a stack trace needs (functions and lines): full information
# costs a fifth more compile time and twice the object size, mostly in the test programs.
echo "== gcc build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLUND_BENCH=OFF \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== clang build with AddressSanitizer, UndefinedBehaviorSanitizer and fuzz targets"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DQUORLUND_SANITIZE=ON -DQUORLUND_FUZZ=ON -DQUORLUND_BENCH=OFF -DQUORLUND_TEST_LABELS=unit
cmake --build build-asan -j "$jobs"
# On this C library the sanitizer runtime's tracking of the dynamic TLS of libraries loaded at
# run time (the software renderer's) can crash LeakSanitizer's exit check on a loaded machine
# ("Tracer caught signal 11") after a test has passed, and does so again on a rerun: leave that
# tracking off. Leaks are still found in everything else.
# The sanitizers look for faults in our code's memory and behaviour; what only repeats code paths
# the sanitizer build already runs, over more content or window sizes, or draws for people to
# look at, is left to the gcc build: the layout checks rerun at the other window sizes, the
# contact sheets, the fireworks behind the results, the level sweeps beside the one that loads
# every shipped level with its script, the arrow check of the tutorials beside the two runs
# that play the same lessons, the in-sight check of the third and fourth levels' lessons beside
# that of the first two, and the patient player's lessons, the fruit lesson and the boards of every
# level at the other sizes beside 1280 x 720.
gcc_only='\.at[0-9]+x[0-9]+$|^HudPicturesTest\.ContactSheetsOfEveryFamily$|^HudOverFarmTest\.TheResultsStayInFrontOfAMedalsFireworks$'
gcc_only+='|^ShippedLevelsTest\.EveryLevelLoadsAtItsPlaceAndEveryGoalIsReachable$|^ShippedLevelsTest\.ALevelThatSetsABearChanceGetsRandomBears$'
gcc_only+='|^LevelTableTest\.EveryWrittenScriptSetsUpItsLevelOnTheRealScene$|^ShippedTutorials/WholeLevelsTest\.EveryArrowOfTheLessonsFindsItsTarget/'
gcc_only+='|^LessonsInSightTest\.The(Third|Fourth)LevelsLessonsLeaveTheirTargetsInSight$|^ShippedTutorials/PatientLessonsTest\..*At1920x1080$'
gcc_only+='|^Sizes/FruitLessonTest\..*/At(1920x1080|1024x768|1280x1024)$'
gcc_only+='|^Sizes/BoardSweepTest\..*/At(1920x1080|1366x768|1024x768|1280x1024)$'
(cd build-asan && ASAN_OPTIONS=intercept_tls_get_addr=0 ctest --output-on-failure -j "$jobs" --timeout 600 -L unit -E "$gcc_only")
./scripts/run-game-asan.sh build-asan
./scripts/run-fuzz.sh build-asan
