#!/usr/bin/env bash
# Starts Kurvo, or says how to when there is no display to show it on.
set -eu
program=$1
platform=${QT_QPA_PLATFORM:-}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "$platform" ]; then
  echo "Kurvo needs a display: run 'make run' in a desktop session, or without one: xvfb-run -a $program"
  exit 1
fi
exec "$program"
