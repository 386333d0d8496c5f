#!/usr/bin/env bash
# The committed C++ style (.clang-format) over every tracked C++ file.
#   tools/format.sh          reformat the files in place
#   tools/format.sh --check  change nothing; list the files that differ and exit 1 if any does
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
  bad=$(clang-format --dry-run -Werror "${files[@]}" 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' |
        cut -d: -f1 | sort -u || true)
  if [[ -n "$bad" ]]; then
    echo "format: these files differ from .clang-format (tools/format.sh fixes them):"
    echo "$bad" | sed 's/^/  /'
    exit 1
  fi
  echo "format: ${#files[@]} files follow .clang-format"
else
  clang-format -i "${files[@]}"
fi
