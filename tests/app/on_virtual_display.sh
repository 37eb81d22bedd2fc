#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own; skipped (77) where there is no
# Xvfb or no xdotool to type with.
# usage: on_virtual_display.sh PROGRAM [ARGS...]
set -eu
for tool in xvfb-run Xvfb xauth xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool here: skipped"; exit 77; }
done
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
