#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, and the browser tests'
# npm packages (as package-lock.json pins them). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev
  libspdlog-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri python3
  clang
  # The browser build and its tests: emscripten, the font subsetter, the browser.
  emscripten fonttools chromium
)
# Node.js may come from elsewhere than Debian (it then brings its own npm).
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# puppeteer-core drives the system's Chromium and never downloads a browser of its own.
cd "$(dirname "$0")/.."
# npm writes node_modules/.package-lock.json after an install: older than the lock, it is stale.
if [ ! node_modules/.package-lock.json -nt package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
