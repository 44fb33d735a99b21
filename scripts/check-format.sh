#!/usr/bin/env bash
# Lists the committed C++ files that differ from what the committed .clang-format makes of
# them, and fails when there is any. Uses Debian's clang-format (package clang-format, which
# scripts/deps.sh installs), so every machine formats alike.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tool=/usr/bin/clang-format
if [ ! -x "$tool" ]; then
  echo "check-format: $tool is missing; run scripts/deps.sh" >&2
  exit 2
fi
differ=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  if ! cmp -s "$file" <("$tool" --style=file "$file"); then
    differ+=("$file")
  fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#differ[@]} -gt 0 ]; then
  echo "These files differ from .clang-format ($("$tool" --version)):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "Format them with: $tool -i FILE..." >&2
  exit 1
fi
echo "check-format: every C++ file matches .clang-format"
