#!/usr/bin/env bash
# Builds Zarvi and runs every test: scripts/test.sh [ctest arguments]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "${BUILD_DIR:-$top/build}"
ctest --output-on-failure --parallel "$(nproc)" "$@"
