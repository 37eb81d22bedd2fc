#!/usr/bin/env bash
# Runs every benchmark program of a build folder: each executable in <build>/bench.
set -eu
build=$1
status=0
found=0
while IFS= read -r bench; do
  found=1
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench" || status=1
done < <(find "$build/bench" -maxdepth 1 -type f -executable | sort)
if [ $found -eq 0 ]; then
  echo "no benchmark programs in $build/bench" >&2
  exit 1
fi
exit $status
