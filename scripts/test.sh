#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Usage: scripts/test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
./scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBKART_BENCH=OFF >/dev/null
ninja -C "$build_dir"
# A test that fails is run once more before it fails the run: a window test has aborted once on a
# loaded machine and not again in hundreds of runs. A real fault fails both times, and the first
# failure's output stays in the log.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --repeat until-pass:2
