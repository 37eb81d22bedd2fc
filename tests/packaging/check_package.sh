#!/usr/bin/env bash
# Makes the Debian package of a build into a temporary folder and checks it with lintian:
# any error or warning fails, and so does any of its hardening notes (a program built without
# Debian's hardening flags). Exit 77 (skipped) when lintian is not installed.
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
status=0
# Its temporary files in the folder removed above: lintian leaves some behind.
TMPDIR=$out lintian --fail-on error,warning --display-info "$deb" | tee "$out/lintian.log" || status=$?
if grep -q 'hardening-' "$out/lintian.log"; then
  echo "the program lacks some of Debian's hardening (see the hardening- tags above)"
  exit 1
fi
exit $status
