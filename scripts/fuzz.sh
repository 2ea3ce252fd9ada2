#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, starting from the shipped content and the test
# fixtures, and fails on the first crash, leak or hang (the input is kept in WORK_DIR).
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS] [WORK_DIR]
# The build: cmake -S . -B BUILD_DIR -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DORBKART_FUZZ=ON
#            ninja -C BUILD_DIR orbkart_fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS] [WORK_DIR]}
seconds=${2:-20}
work=${3:-$(mktemp -d)}
root=$PWD
bin="$build_dir/fuzz"
export ORBKART_FUZZ_SCRATCH="$work/scratch"

# A store as the game leaves it, for the store reader to start from.
seeds="$work/seeds"
mkdir -p "$seeds/store" "$seeds/input" "$seeds/set"
"$build_dir/orbkart" --headless --frames 2 --set int:level=3 --set float:Currency=12.5 \
  --save "$seeds/store/settings.db" >/dev/null 2>&1 || true
rm -f "$seeds/store/"*-wal "$seeds/store/"*-shm
printf '{"frame": 30, "press": "Start"}\n{"frame": 40, "touch": {"dx": -12, "dy": 0}}\n{"frame": 41, "release": true}\n{"frame": 50, "key": "c"}\n' \
  >"$seeds/input/script.jsonl"
printf 'float:Currency=250' >"$seeds/set/money"
printf 'int:IncRateLevel=3' >"$seeds/set/upgrade"
printf 'string:levels=2,5' >"$seeds/set/levels"

fuzz() {
  local target=$1
  shift
  mkdir -p "$work/$target"
  echo "fuzz: $target for ${seconds} s"
  "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$target-" "$work/$target" "$@" \
    2>"$work/$target.log" || { tail -40 "$work/$target.log" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
}

fuzz fuzz_scene_loader "$root/resources/Scenes" "$root/tests/engine/data/fixtures/Scenes"
fuzz fuzz_template_loader "$root/resources/Templates" "$root/tests/engine/data/fixtures/Templates"
fuzz fuzz_level_loader "$root/resources/Levels" "$root/tests/engine/data/fixtures/Levels"
fuzz fuzz_settings_store "$seeds/store"
fuzz fuzz_script_input "$seeds/input"
fuzz fuzz_set_value "$seeds/set"
