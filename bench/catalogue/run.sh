#!/bin/bash
# Times a listing of a generated tree of 100,000 files in 2,000 folders against find | sort -f,
# fdfind and a bare single-threaded readdir walk, as whole processes on a warm cache; then the
# in-process figures of bench_catalogue.
# usage: bench/catalogue/run.sh [BUILD_DIR] [TREE_DIR]
set -euo pipefail
build=${1:-build}
tree=${2:-$(mktemp -d)/tree}
[ -d "$tree" ] || "$build/bench-catalogue-make-tree" "$tree"

exts=(wav aif aiff aifc mp2 mpa mpe mpeg mpg m1v mp3 m3u au snd avi mov qt mid rmi midi)
find_cmd=(find "$tree" -type f "(")
fd_cmd=(fdfind -u -t f)
for e in "${exts[@]}"; do
  [ "${find_cmd[-1]}" = "(" ] || find_cmd+=(-o)
  find_cmd+=(-iname "*.$e")
  fd_cmd+=(-e "$e")
done
find_cmd+=(")")
fd_cmd+=(. "$tree")

find_sorted() { "${find_cmd[@]}" | LC_ALL=C sort -f; }
fd_sorted() { "${fd_cmd[@]}" | LC_ALL=C sort -f; }
zarvi_scan() { "$build/bench-catalogue-scan" -r -q "$tree"; }
zarvi_nothing() { "$build/bench-catalogue-scan" -r -q "$tree" no-such-extension; }
walk() { "$build/bench-catalogue-walk" "$tree"; }
fd_unsorted() { "${fd_cmd[@]}"; }

# Median wall time of 7 runs after a warm-up, in milliseconds; peak memory of one run.
measure() {
  local name=$1 fn=$2 times=() t0 t1
  $fn >/dev/null
  for _ in 1 2 3 4 5 6 7; do
    t0=$(date +%s%N); $fn >/dev/null; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p)
  local rss
  rss=$( { /usr/bin/time -f '%M' bash -c "$(declare -f "$fn"); $(declare -p build tree find_cmd fd_cmd); $fn" >/dev/null; } 2>&1 | tail -1)
  printf '%-34s median %7.1f ms   peak RSS %7d KB\n' "$name" "$(awk -v m="$median" 'BEGIN{print m/1000}')" "$rss"
  last_rss=$rss
}

echo "tree: $tree ($(walk))"
echo "listed: $(find_sorted | wc -l) by find, $(zarvi_scan)"
measure "Zarvi listing (scan, sort, model)" zarvi_scan
listing_rss=$last_rss
measure "Zarvi walk listing nothing" zarvi_nothing
files=$(find_sorted | wc -l)
echo "peak memory per listed file: $(( (listing_rss - last_rss) * 1024 / files )) bytes"
measure "bare readdir walk (1 thread)" walk
measure "find | sort -f" find_sorted
measure "fdfind | sort -f" fd_sorted
measure "fdfind (unsorted)" fd_unsorted

bin=$build/bench_catalogue
if [ -x "$bin" ]; then
  ZARVI_BENCH_TREE=$tree QT_QPA_PLATFORM=offscreen "$bin" --benchmark_min_time=0.5
fi
bin=$build/bench_catalogue_window
if [ -x "$bin" ]; then
  home=$(mktemp -d)
  XDG_CONFIG_HOME=$home XDG_RUNTIME_DIR=$home HOME=$home ZARVI_BENCH_TREE=$tree \
    QT_QPA_PLATFORM=offscreen "$bin" --benchmark_min_time=0.5
  rm -rf "$home"
fi
