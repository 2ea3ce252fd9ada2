#!/usr/bin/env bash
# Builds the browser version into build-web/ and serves it. Usage:
#   ./scripts/web.sh [--lan] [--port N] [--build-only] [--dir DIR]
# By default only this machine can open it (127.0.0.1); --lan lets a phone on the same network
# open it too. The page's address takes the command line's options: index.html?seed=3&autoplay
set -euo pipefail
cd "$(dirname "$0")/.."

bind=127.0.0.1
port=8080
serve=1
dir=build-web
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) bind=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    --build-only) serve=0 ;;
    --dir) dir="$2"; shift ;;
    *) echo "web.sh: unknown option '$1' (--lan, --port N, --build-only, --dir DIR)" >&2; exit 2 ;;
  esac
  shift
done

./scripts/install-deps.sh
# Debian's emscripten finds its JavaScript tools among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
ninja -C "$dir" orbkart
[ "$serve" -eq 1 ] || exit 0

if [ "$bind" = 0.0.0.0 ]; then
  host=$(hostname -I 2>/dev/null | awk '{print $1}')
  echo "Open http://${host:-this-machine}:$port/index.html on a phone on this network"
else
  echo "Open http://127.0.0.1:$port/index.html"
fi
exec python3 -m http.server "$port" --bind "$bind" --directory "$dir"
