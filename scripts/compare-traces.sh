#!/usr/bin/env bash
# compare-traces.sh BASE_BINARY [BINARY]: plays each shipped level under the autoplay driver with
# both binaries (same seed, fresh saves, every upgrade at 0 and at 10) and reports whether their
# event traces are byte for byte the same. BINARY defaults to ./build/orbkart. Exit 1 on any
# difference, with the first differing lines.
set -eu
base=${1:?usage: compare-traces.sh BASE_BINARY [BINARY]}
now=${2:-./build/orbkart}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
play() { # BINARY LEVEL UPGRADE OUT
    local dir
    dir=$(mktemp -d "$work/save.XXXXXX")
    local sets=(--set "string:levels=$2")
    for id in KartUp Rate Bullet Income; do sets+=(--set "int:Inc${id}Level=$3"); done
    "$1" --headless --autoplay --seed 7 --runs 2 --save "$dir/settings.db" "${sets[@]}" \
        --trace "$4" >/dev/null 2>&1
}
status=0
for level in 1 2 3 4 5; do
    for upgrade in 0 10; do
        play "$base" "$level" "$upgrade" "$work/base.jsonl"
        play "$now" "$level" "$upgrade" "$work/now.jsonl"
        lines=$(wc -l <"$work/now.jsonl")
        if cmp -s "$work/base.jsonl" "$work/now.jsonl"; then
            echo "level $level, upgrades at $upgrade: identical ($lines events)"
        else
            echo "level $level, upgrades at $upgrade: DIFFERENT"
            diff "$work/base.jsonl" "$work/now.jsonl" | head -6
            status=1
        fi
    done
done
exit $status
