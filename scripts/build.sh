#!/usr/bin/env bash
# Installs what is missing, then configures and builds Zarvi in BUILD_DIR (default: build/).
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs (default: every core). The build shows one
# progress line; whatever else the build tool prints (errors, warnings) is shown in full.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build=${BUILD_DIR:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
tty=0
[ -t 1 ] && tty=1
cmake --build "$build" --parallel "$jobs" | awk -v tty="$tty" '
  # "[done/total] what": a step of the build, folded into the progress line.
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), n, "/")
    if (tty) { printf "\rbuilding: %d/%d", n[1], n[2]; shown = 1 }
    else if (n[1] == n[2] || int(n[1] * 4 / n[2]) > quarter) {
      quarter = int(n[1] * 4 / n[2]); printf "building: %d/%d\n", n[1], n[2]
    }
    fflush(); next
  }
  /^ninja: no work to do/ { print "building: up to date"; next }
  { if (shown) { printf "\n"; shown = 0 } print; fflush() }
  END { if (shown) printf "\n" }'
