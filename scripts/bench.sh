#!/usr/bin/env bash
# Builds the benchmarks (bench preset) and prints a short table of them.
#   scripts/bench.sh [google-benchmark options, e.g. --benchmark_filter=drawMap]
# Exits with status 1 when a figure is over its budget (over_budget=1) or a
# benchmark reports an error (a run that did not go as it should).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# The games the latency benchmark measures beside ours; without them it measures the rest.
scripts/deps.sh bench || echo "bench: nethack, crawl or moria missing; their rows are skipped" >&2
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
build/bench/bench/seneschal_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 "$@" 2>/dev/null >"$out" || true
grep -E '^(Benchmark|-|BM_.*_median)' "$out" || true
# A contender that is not installed is skipped, not failed.
errors=$(grep 'ERROR OCCURRED' "$out" | grep -v 'not installed' | sed -E 's/ +ERROR OCCURRED: / /' | sort -u || true)
# A figure over its budget: the median of its repetitions, or a single run.
over=$(grep -E '^BM_' "$out" | grep -vE '_(mean|stddev|cv) ' | grep -E 'over_budget=1( |$)' |
  awk '{print $1}' | sort -u || true)
if [ -n "$errors" ] || [ -n "$over" ]; then
  [ -z "$errors" ] || { echo "bench: errors:"; echo "$errors"; }
  [ -z "$over" ] || { echo "bench: over budget:"; echo "$over"; }
  exit 1
fi
