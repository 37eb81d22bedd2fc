#!/usr/bin/env bash
# Starts Kurvo, or says how to when there is no display to show it on. That hint is the whole
# answer of `make run` then, so it ends with status 0: make adds no error line of its own.
set -eu
program=$1
platform=${QT_QPA_PLATFORM:-}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "$platform" ]; then
  echo "Kurvo needs a display: run 'make run' in a desktop session, or without one: xvfb-run -a $program"
  exit 0
fi
exec "$program"
