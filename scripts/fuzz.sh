#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in FUZZ_BUILD_DIR (default: build-fuzz/) and runs
# each for SECONDS (default 30), FUZZ_JOBS at a time (default: 5, at most the cores), from its
# seed corpus in the repository: scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs go to FUZZ_BUILD_DIR/corpus/TARGET, never into the seed folders. Fails when a
# target finds a crash, a leak, a broken property or a slow input; the input is saved as
# FUZZ_BUILD_DIR/findings/TARGET-*, and the end of its log is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
[ $# -gt 0 ] && shift
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$((cores < 5 ? cores : 5))}

# Each target and the folder of its seeds.
declare -A seeds=(
  [zarvi-fuzz-mci-command]=fuzz/corpus/mci-command
  [zarvi-fuzz-settings]=fuzz/corpus/settings
  [zarvi-fuzz-midi]=fuzz/corpus/midi
  [zarvi-fuzz-audio-header]=fuzz/corpus/audio-header
  [zarvi-fuzz-playlist]=fuzz/corpus/playlist
  [zarvi-inf-fuzz]=setup/inf/fuzz/corpus
)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(zarvi-fuzz-mci-command zarvi-fuzz-settings zarvi-fuzz-midi
  zarvi-fuzz-audio-header zarvi-fuzz-playlist zarvi-inf-fuzz)
for t in "${targets[@]}"; do
  [ -n "${seeds[$t]:-}" ] || { echo "fuzz: unknown target $t" >&2; exit 2; }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DZARVI_BUILD_FUZZ=ON -DZARVI_BUILD_TESTS=OFF \
    -DZARVI_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "$cores" --target "${targets[@]}"
mkdir -p "$build/findings" "$build/logs"

run_one() {
  local t=$1 work="$build/corpus/$1" dict="$top/fuzz/$1.dict" extra=()
  mkdir -p "$work"
  [ -f "$dict" ] && extra+=("-dict=$dict")
  "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" "${extra[@]}" "$work" "$top/${seeds[$t]}" \
    >"$build/logs/$t.log" 2>&1 && echo 0 >"$build/logs/$t.rc" || echo $? >"$build/logs/$t.rc"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  rm -f "$build/logs/$t.rc"
  run_one "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$build/logs/$t.rc" 2>/dev/null)" = 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
    echo "fuzz: $t: ${runs:-?} runs in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz: $t FAILED; its log ends:" >&2
    tail -n 40 "$build/logs/$t.log" >&2
  fi
done
[ "$failed" -eq 0 ] || { echo "fuzz: findings are in $build/findings" >&2; exit 1; }
