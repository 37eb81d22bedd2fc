#!/usr/bin/env bash
# Builds every libFuzzer target in fuzz/ (the fuzzing preset: clang, build-fuzz/) and runs
# each for FUZZ_SECONDS (default 60), or FUZZ_SECONDS_<name> for the target <name>_fuzzer
# when that is set. A target starts from the committed seeds in fuzz/corpus/<name>/ and
# keeps what it finds in build-fuzz/corpus/<name>/; a crash or a mismatch is saved in
# build-fuzz/artifacts/<name>/ and fails the run, and so does a target that does not
# start (it fails before its first input), reported as such.
#   FUZZ_SECONDS=20 FUZZ_SECONDS_eval=60 scripts/run-fuzz.sh   # the smoke run CI does
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}

cd "$root"
[ -f "$build/CMakeCache.txt" ] || cmake --preset fuzzing >/dev/null
cmake --build --preset fuzzing -j "$jobs"

mapfile -t fuzzers < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name '*_fuzzer' | sort)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "no fuzz targets built in $build" >&2
  exit 1
fi

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
failed=()
summary=()
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer" _fuzzer)
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  log=$build/$name.log
  own_seconds=FUZZ_SECONDS_$name
  target_seconds=${!own_seconds:-$seconds}
  echo "== $name: ${target_seconds}s"
  status=0
  "$fuzzer" -max_total_time="$target_seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $status -ne 0 ] && ! grep -q 'Test unit written to\|INITED' "$log"; then
    # Neither an input that failed nor a fuzzing that began: the target itself failed.
    failed+=("$name")
    summary+=("$name: did not start (exit status $status), see $log")
    tail -20 "$log" >&2
  elif [ $status -ne 0 ]; then
    failed+=("$name")
    summary+=("$name: FAILED after ${runs:-?} runs, see $log and $artifacts/")
    # The finding and its stack, from the first report line on.
    grep -v -E '^#[0-9]+' "$log" | sed -n '/MISMATCH\|ERROR\|runtime error\|==[0-9]*==/,$p' | head -80 >&2
  else
    summary+=("$name: ${target_seconds}s, ${runs:-?} runs, no finding")
  fi
done

printf '%s\n' "${summary[@]}"
echo "fuzz: $(( ${#fuzzers[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
