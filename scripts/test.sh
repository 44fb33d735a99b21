#!/usr/bin/env bash
# Builds Zarvi and runs every test: scripts/test.sh [ctest arguments]
# CTEST_PARALLEL_LEVEL sets how many tests run at once (default: every core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "${BUILD_DIR:-$top/build}"
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
