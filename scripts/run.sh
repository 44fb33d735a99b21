#!/usr/bin/env bash
# Builds Zarvi and starts it, optionally on a file or folder: scripts/run.sh [PATH]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" >&2
exec "${BUILD_DIR:-$top/build}/zarvi" "$@"
