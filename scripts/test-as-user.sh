#!/usr/bin/env bash
# Runs the tests of a build folder once more as a user without root's rights, for CI, which
# runs as root: root writes through read-only folders and files, so a test of what a user
# cannot write passes or is skipped for root whatever the program does.
#   test-as-user.sh BUILD
# Run as root. The user (kurvo-tests, made when missing) gets the build folder for the run
# and a home, configuration, state, cache, runtime and temporary folder of its own; the build
# folder is root's again afterwards. Anything the tests leave in their temporary folder fails
# the run: every test removes what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
user=kurvo-tests

if [ "$(id -u)" -ne 0 ]; then
  echo "test-as-user.sh runs as root; as $(id -un) run the tests directly (make test)" >&2
  exit 2
fi
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
# A checkout under a private folder (root's home, say): the user may pass through the folders
# above it for the run, and they are closed again afterwards.
opened=()
if ! runuser -u "$user" -- test -r "$PWD/CMakePresets.json"; then
  dir=$PWD
  while [ "$dir" != / ]; do
    dir=$(dirname "$dir")
    if [ "$(stat -c %A "$dir" | cut -c10)" = - ]; then
      chmod o+x "$dir"
      opened+=("$dir")
    fi
  done
  if ! runuser -u "$user" -- test -r "$PWD/CMakePresets.json"; then
    echo "the user $user cannot read $PWD: put the checkout where every user may read it" >&2
    chmod o-x "${opened[@]}" 2>/dev/null || true
    exit 1
  fi
fi

home=$(mktemp -d)
owner=$(stat -c %u:%g "$build")
trap 'chown -R "$owner" "$build"; rm -rf "$home"; [ ${#opened[@]} -eq 0 ] || chmod o-x "${opened[@]}"' EXIT
mkdir -p "$home"/{config,state,cache,data,runtime,tmp}
chmod 700 "$home" "$home/runtime"
chown -R "$user:" "$home" "$build"

echo "== Tests again as the user $user, without root's rights"
status=0
runuser -u "$user" -- env -i PATH="$PATH" TERM="${TERM:-dumb}" LANG="${LANG:-C.UTF-8}" HOME="$home" \
  XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" \
  XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp" TEST_TMPDIR="$home/tmp" \
  KURVO_TEST_LOG="$build/ctest-as-user.log" bash scripts/run-tests.sh all "$build" -j "$(nproc)" || status=$?

left=$(find "$home/tmp" -mindepth 1 -maxdepth 1 -printf '   %f\n')
if [ -n "$left" ]; then
  echo "the tests left these in their temporary folder:"
  echo "$left"
  status=1
fi
exit $status
