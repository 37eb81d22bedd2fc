#!/usr/bin/env bash
# Makes the Debian package of a build into a temporary folder and checks it with lintian:
# any error or warning fails. Exit 77 (skipped) when lintian is not installed.
# usage: check_package.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (scripts/install-deps.sh installs it): package not checked"
  exit 77
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(find "$out" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || { echo "cpack made no package"; cat "$out/cpack.log"; exit 1; }
echo "lintian $(basename "$deb")"
lintian --fail-on error,warning --display-info "$deb"
