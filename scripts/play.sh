#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on its default content.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quorlund -j "$(nproc)"
exec ./build/quorlund "$@"
