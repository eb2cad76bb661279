#!/usr/bin/env bash
# Rebuilds the expected output of the replay tests (tests/golden/*/screens.log
# and out.txt) and of the golden years (tests/golden-years/*/out.txt, msg.dat
# and report) from the current program, for every one or the ones named:
#   scripts/refresh-golden.sh [SCENARIO ...]
# The other scenarios are compared as usual. Review the change with git diff
# before committing it. The build preset is SENESCHAL_PRESET (default ci).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${SENESCHAL_PRESET:-ci}
names=()
for name in "$@"; do
  name=${name%/}
  name=${name##*/}
  if [ ! -f "tests/golden/$name/state.txt" ] && [ ! -f "tests/golden-years/$name/state.txt" ]; then
    echo "refresh-golden: no scenario tests/golden/$name nor golden year tests/golden-years/$name" >&2
    exit 2
  fi
  names+=("$name")
done
[ ${#names[@]} -eq 0 ] && names=(all)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target seneschal_tests >/dev/null
SENESCHAL_GOLDEN_REFRESH="${names[*]}" "build/$preset/tests/seneschal_tests" \
  --gtest_filter='Golden.*:GoldenYears.*' --gtest_brief=1
git status --short -- tests/golden tests/golden-years || true
