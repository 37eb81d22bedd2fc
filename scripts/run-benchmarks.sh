#!/usr/bin/env bash
# Runs every benchmark program of a build folder: each executable in <build>/bench.
# Ratios come from one run: by default each benchmark runs 3 times, interleaved at
# random with the others so a change of load on the machine hits all alike, and the
# median is what to compare. BENCH_ARGS replaces those options.
#   run-benchmarks.sh --once BUILD   runs each benchmark once at its shortest, as CI does to
#                                    see that every one still runs; its timings mean nothing.
set -eu
once=0
if [ "${1:-}" = --once ]; then
  once=1
  shift
fi
build=$1
if [ $once -eq 1 ]; then
  args="--benchmark_min_time=0"
  echo "== Benchmarks: each program of $build/bench once, at its shortest"
else
  args=${BENCH_ARGS:---benchmark_repetitions=3 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true}
fi
status=0
found=0
while IFS= read -r bench; do
  found=1
  name=$(basename "$bench")
  if [ $once -eq 0 ]; then
    echo "== $name"
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen "$bench" $args </dev/null || status=1
    continue
  fi
  # A benchmark that reports an error has measured nothing either.
  # shellcheck disable=SC2086
  if output=$(QT_QPA_PLATFORM=offscreen "$bench" $args </dev/null 2>&1) && ! grep -q "ERROR OCCURRED" <<<"$output"; then
    echo "$name: runs"
  else
    printf '%s\n' "$output"
    echo "$name: FAILED" >&2
    status=1
  fi
done < <(find "$build/bench" -maxdepth 1 -type f -executable | sort)
if [ $found -eq 0 ]; then
  echo "no benchmark programs in $build/bench" >&2
  exit 1
fi
exit $status
