#!/usr/bin/env bash
# Plays RUNS autoplayed runs in one game process and checks that its memory does not grow: the
# resident set after the last run must be within 1 MB of the resident set after the tenth.
# Usage: scripts/soak.sh BINARY [RUNS]   (CI plays a short soak; the full one is 1000 runs)
set -euo pipefail
binary=${1:?usage: scripts/soak.sh BINARY [RUNS]}
runs=${2:-1000}
if [ "$runs" -le 10 ]; then
  echo "soak: RUNS must be more than 10" >&2
  exit 2
fi
work=$(mktemp -d)
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

resident_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# One run more than measured, so the process is still alive when the last summary arrives.
mkfifo "$work/out"
"$binary" --headless --autoplay --runs $((runs + 1)) --seed 7 --save "$work/settings.db" \
  >"$work/out" 2>/dev/null &
game_pid=$!
finished=0
while IFS= read -r line; do
  case $line in *'"ev":"summary"'*) ;; *) continue ;; esac
  finished=$((finished + 1))
  if [ "$finished" -eq 10 ]; then after_ten=$(resident_kb "$game_pid"); fi
  if [ "$finished" -eq "$runs" ]; then at_end=$(resident_kb "$game_pid"); break; fi
done <"$work/out"
if [ -z "${at_end:-}" ]; then
  echo "soak: the game stopped after $finished of $runs runs" >&2
  exit 1
fi
growth=$((at_end - after_ten))
echo "soak: $runs runs, resident ${after_ten} kB after 10, ${at_end} kB at the end (${growth} kB more)"
if [ "$growth" -gt 1024 ]; then
  echo "soak: memory grew by more than 1 MB" >&2
  exit 1
fi
