#!/usr/bin/env bash
# Formats the C++ sources with the committed .clang-format, or with --check
# lists the files that differ from it and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# Listed first, so that a listing that fails (no git) fails the script rather
# than leaving nothing to check.
listing=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
mapfile -t files <<<"$listing"
if [ ${#files[@]} -eq 0 ] || [ -z "${files[0]}" ]; then
  echo "format: no C++ sources found (is this a git checkout?)" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format "$f" | cmp -s - "$f" || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}" >&2
    echo "scripts/format.sh formats them." >&2
    exit 1
  fi
  exit 0
fi
clang-format -i "${files[@]}"
