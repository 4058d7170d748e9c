#!/usr/bin/env bash
# Installs what is missing, builds the game and vurlo.dat, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" > /dev/null
cd build
exec ./vurlo "$@"
