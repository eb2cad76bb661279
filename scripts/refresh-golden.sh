#!/usr/bin/env bash
# Rebuilds the expected output of the replay tests (tests/golden/*/screens.log
# and out.txt) from the current program, for every scenario or the ones named:
#   scripts/refresh-golden.sh [SCENARIO ...]
# Then review the change with git diff before committing it. The build preset
# is SENESCHAL_PRESET (default ci).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${SENESCHAL_PRESET:-ci}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target seneschal_tests >/dev/null

filter='Scenarios/Golden.*'
if [ $# -gt 0 ]; then
  filter=
  for name in "$@"; do
    name=${name%/}
    name=${name##*/}
    if [ ! -f "tests/golden/$name/state.txt" ]; then
      echo "refresh-golden: no scenario tests/golden/$name" >&2
      exit 2
    fi
    filter+="${filter:+:}Scenarios/Golden.ReplaysAsRecorded/${name//[^A-Za-z0-9]/_}"
  done
fi
SENESCHAL_GOLDEN_REFRESH=1 "build/$preset/tests/seneschal_tests" --gtest_filter="$filter" \
  --gtest_brief=1
git status --short -- tests/golden
