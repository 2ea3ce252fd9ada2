#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it in a window. Extra arguments go to orbkart.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build orbkart
exec ./build/orbkart "$@"
