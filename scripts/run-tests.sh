#!/usr/bin/env bash
# Runs the tests of a build folder with ctest and keeps ctest's whole output in
# BUILD/ctest.log (or KURVO_TEST_LOG). On a terminal one line, written over, shows the test at hand; elsewhere
# (CI) a line at each tenth of the tests. Each failure is shown as it comes, with the end of
# its test's output, and ctest's own summary ends the run: the tests that failed or did not
# run, and "N% tests passed, M tests failed out of T". The status is ctest's.
#   run-tests.sh PRESET BUILD [CTEST_ARGUMENT...]
set -uo pipefail
cd "$(dirname "$0")/.."
preset=$1 build=$2
shift 2
log=${KURVO_TEST_LOG:-$build/ctest.log}
echo "== Tests: every test of $build/; ctest's whole output in $log"

terminal=0
[ -t 1 ] && terminal=1
columns=$(tput cols 2>/dev/null || echo 80)

# Progress lines ("  12/502 Test  #40: name ....   Passed    0.12 sec"), the output ctest
# shows after a failure, and from the "% tests passed" line on, its summary.
ctest --preset "$preset" --output-on-failure "$@" 2>&1 | tee "$log" | awk -v terminal=$terminal -v columns="$columns" -v logfile="$log" '
  function clear() { if (terminal && shown) { printf "\r\033[K"; shown = 0 } }
  function flush_failure(  i, from) {
    if (failing == "") return
    from = lines > 40 ? lines - 39 : 1
    if (from > 1) printf "   ... the last 40 of its %d lines (all of them in %s):\n", lines, logfile
    for (i = from; i <= lines; i++) print "   " output[i]
    failing = ""; lines = 0
  }
  summary { print; next }
  /^[0-9]+% tests passed/ { flush_failure(); clear(); summary = 1; print ""; print; next }
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    flush_failure()
    split($1, at, "/"); done = at[1]; total = at[2]
    name = $4; sub(/\.+$/, "", name)
    if ($0 !~ / Passed +[0-9.]+ sec$/ && $0 !~ /\*\*\*Skipped|Not Run/) {
      clear(); print; failing = name
    } else if (terminal) {
      line = sprintf("   %d/%d %s", done, total, name)
      printf "\r\033[K%s", substr(line, 1, columns - 1); shown = 1
    } else if (int(done * 10 / total) > tenth) {
      tenth = int(done * 10 / total)
      printf "   %d of %d tests run\n", done, total
    }
    fflush(); next
  }
  /^ +Start +[0-9]+: / { flush_failure(); next }
  failing != "" { output[++lines] = $0 }
  END { flush_failure(); clear() }'
exit "${PIPESTATUS[0]}"
