#!/usr/bin/env bash
# Builds the benchmarks (bench preset) and prints a short table of them.
#   scripts/bench.sh [google-benchmark options, e.g. --benchmark_filter=drawMap]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# The games the latency benchmark measures beside ours; without them it measures the rest.
scripts/deps.sh bench || echo "bench: nethack, crawl or moria missing; their rows are skipped" >&2
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
build/bench/bench/seneschal_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 "$@" 2>/dev/null | grep -E '^(Benchmark|-|BM_.*_median)' || true
