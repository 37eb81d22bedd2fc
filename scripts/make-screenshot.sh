#!/usr/bin/env bash
# Remakes docs/screenshot.png: starts Kurvo on a virtual display, types the three example
# expressions into rows 1 to 3, ticks rows 2 and 3, draws, and saves the window.
# usage: scripts/make-screenshot.sh [PROGRAM] [OUT.png]   (defaults: build/src/app/kurvo, docs/screenshot.png)
# SCALE=2 takes it at a device pixel ratio of 2 (QT_SCALE_FACTOR=2) on a larger screen.
# Installs the tools it needs (xvfb, xdotool, imagemagick) when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/src/app/kurvo}")
out=$(realpath -m "${2:-docs/screenshot.png}")

if [ -z "${KURVO_SCREENSHOT_DISPLAY:-}" ]; then
  [ -x "$program" ] || { echo "no program at $program: run 'make' first" >&2; exit 1; }
  bash scripts/install-deps.sh xvfb xauth xdotool imagemagick
  mkdir -p "$(dirname "$out")"
  # A fresh configuration folder, so the picture shows the default accuracy and the
  # user's own kurvo.ini is neither read nor written.
  config=$(mktemp -d)
  trap 'rm -rf "$config"' EXIT
  scale=${SCALE:-1}
  XDG_CONFIG_HOME=$config KURVO_SCREENSHOT_DISPLAY=1 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
    xvfb-run -a -s "-screen 0 $((1024 * scale))x$((768 * scale))x24" bash "$0" "$program" "$out"
  echo "saved $out"
  exit 0
fi

# On the virtual display from here on.
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kurvo$' | head -n 1)
sleep 1

# Points in the window's client area: the controls frame starts at (592, 8); in it row i's
# expression box is at (32, 280 + 32 i), 129 x 19, its tick at (168, 280 + 32 i), and the
# draw button at (8, 16), 81 x 33.
scale=${QT_SCALE_FACTOR:-1}
click() { xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1; sleep 0.3; }
row_box() { click 688 $((297 + 32 * $1)); }
row_tick() { click 767 $((298 + 32 * $1)); }

expressions=('(x * x)' '2 * x' 'Sin(x)')
for i in 0 1 2; do
  [ "$i" -gt 0 ] && row_tick "$i"   # row 1 starts ticked, the others do not
  row_box "$i"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 40 -- "${expressions[$i]}"
done

click 640 40                        # DRAW GRAPH(S)
sleep "${DRAW_SECONDS:-6}"
# Rest the pointer on the plot near (2, 4), so the read-out shows co-ordinates.
xdotool mousemove --window "$window" $((354 * scale)) $((181 * scale))
sleep 0.5
import -window "$window" "$out"
