#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each (all at once), from its
# seed corpus; new inputs go to build/fuzz/corpus/<name>. Fails on any finding.
#   scripts/fuzz.sh [SECONDS]        e.g. scripts/fuzz.sh 600 for ten minutes
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
pids=()
names=()
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target"); name=${name#fuzz_}
  work=build/fuzz/corpus/$name
  mkdir -p "$work" build/fuzz/findings
  seeds=fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build/fuzz/findings/"$name"- -print_final_stats=1 \
    "$work" $seeds >build/fuzz/"$name".log 2>&1 &
  pids+=($!)
  names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' build/fuzz/"${names[$i]}".log | grep -o '[0-9]*$' || echo "?")
    echo "fuzz ${names[$i]}: no finding in ${seconds}s (${runs} runs)"
  else
    echo "fuzz ${names[$i]}: FINDING, see build/fuzz/${names[$i]}.log and build/fuzz/findings/"
    tail -30 build/fuzz/"${names[$i]}".log
    status=1
  fi
done
exit $status
