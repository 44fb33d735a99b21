#!/bin/bash
# Bytes per listed file held by the main window at 100,000 and 1,000,000 files: the window
# lists an empty folder, then a generated tree (every file, "subdir" down), and the resident
# set after each listing gives the figure, printed beside the mean path length. Three rounds;
# with a second program (bench-catalogue-window-memory of another build) the two take turns.
# usage: bench/catalogue/memory.sh [BUILD_DIR] [TREE_DIR] [OTHER_PROGRAM]
set -euo pipefail
build=${1:-build}
trees=${2:-$(mktemp -d)/trees}
other=${3:-}
programs=("$build/bench-catalogue-window-memory")
[ -n "$other" ] && programs+=("$other")
export QT_QPA_PLATFORM=offscreen

mkdir -p "$trees"
for size in 100000:2000 1000000:20000; do
  files=${size%:*} folders=${size#*:}
  [ -d "$trees/$files" ] || "$build/bench-catalogue-make-tree" "$trees/$files" "$files" "$folders"
done

# Median and spread of one field ("per file", "above path") over a program's runs.
summary() {
  local field=$1 log=$2
  sed -n "s/.*$field \([0-9]*\) B.*/\1/p" "$log" | sort -n |
    awk -v f="$field" '{v[NR]=$1} END {printf "%s: median %d B (%d-%d)", f, v[int((NR+1)/2)], v[1], v[NR]}'
}

log=$(mktemp -d)
for files in 100000 1000000; do
  find "$trees/$files" -type f >/dev/null # a warm cache for every round
  for round in 1 2 3; do
    for i in "${!programs[@]}"; do
      line=$("${programs[$i]}" "$trees/$files" 2>/dev/null)
      echo "$line" >>"$log/$files.$i"
      echo "round $round  ${programs[$i]}: $line"
    done
  done
  for i in "${!programs[@]}"; do
    path=$(sed -n 's/.*mean path \([0-9.]*\) B.*/\1/p' "$log/$files.$i" | head -1)
    echo "$files files, ${programs[$i]}: mean path $path B, $(summary 'per file' "$log/$files.$i"), $(summary 'above path' "$log/$files.$i")"
  done
done
rm -rf "$log"
