#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the game need.
# Safe to run again: it asks apt only for what is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb
  # platform
  libsdl2-dev libx11-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libalut-dev libsystemd-dev
  # content
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev libfreetype-dev
  libogg-dev libvorbis-dev libtinyxml2-dev libluajit-5.1-dev libmbedtls-dev
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
