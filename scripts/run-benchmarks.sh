#!/usr/bin/env bash
# Runs every benchmark program of a build folder: each executable in <build>/bench.
# Ratios come from one run: by default each benchmark runs 3 times, interleaved at
# random with the others so a change of load on the machine hits all alike, and the
# median is what to compare. BENCH_ARGS replaces those options.
set -eu
build=$1
args=${BENCH_ARGS:---benchmark_repetitions=3 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true}
status=0
found=0
while IFS= read -r bench; do
  found=1
  echo "== $(basename "$bench")"
  # shellcheck disable=SC2086
  QT_QPA_PLATFORM=offscreen "$bench" $args || status=1
done < <(find "$build/bench" -maxdepth 1 -type f -executable | sort)
if [ $found -eq 0 ]; then
  echo "no benchmark programs in $build/bench" >&2
  exit 1
fi
exit $status
