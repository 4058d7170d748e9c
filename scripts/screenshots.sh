#!/usr/bin/env bash
# Runs the real game under a private Xvfb and saves the README's screenshots in docs/:
# the title, play at the start, play further on with the map panel, the glass break half-way
# and the closing fly-over under its banner. Usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
[ -x "$build/vurlo" ] && [ -f "$build/vurlo.dat" ] || { echo "build the game first (cmake --build)" >&2; exit 1; }
export VURLO_BUILD_DIR=$build VURLO_SOURCE_DIR=$root
cd "$build"
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
out=$root/docs
mkdir -p "$out"
e2e_start_display
xdotool mousemove 799 599 || true  # the pointer off the game's window

# The title, then play on the built-in track, then Esc and the glass break.
e2e_start_game -nozik
e2e_wait_window
sleep 2
e2e_shot "$out/title.png"
e2e_key space
sleep 4
e2e_shot "$out/play-start.png"
e2e_keydown Up
sleep 1.0
e2e_keyup Up
sleep 1.5
e2e_shot "$out/play-track.png"
e2e_keydown Escape
sleep 1.1
e2e_shot "$out/glass-break.png"
e2e_keyup Escape
e2e_wait_exit 60 > /dev/null

# A short straight level, rolled to its end, for the closing fly-over.
python3 - "$E2E_DIR/straight.bmp" <<'PY'
import struct, sys
w, h = 8, 90  # more than 82 rows, so that the fly-over shows all of its tiles
pal = b''.join(struct.pack('<4B', v, v, v, 0) for v in range(256))
rows = b''.join(bytes([200] * w) for _ in range(h))  # every cell floor (colour 0 is water)
off = 14 + 40 + len(pal)
head = struct.pack('<2sIHHI', b'BM', off + len(rows), 0, 0, off)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
open(sys.argv[1], 'wb').write(head + info + pal + rows)
PY
e2e_start_game -nozik "-l$E2E_DIR/straight.bmp"
e2e_wait_window
sleep 1
e2e_key space
sleep 4
e2e_keydown Up
# Roll until the banner shows (its ribbon is red at (150, 80)), then let the camera fly a while.
for _ in $(seq 120); do
  e2e_shot "$E2E_DIR/poll.png"
  px=$(e2e_pixel "$E2E_DIR/poll.png" 150 80)
  IFS=, read -r r g _ <<< "$px"
  [ "$r" -gt 100 ] && [ "$g" -lt 60 ] && break
  sleep 0.5
done
e2e_keyup Up
sleep 6
e2e_shot "$out/closing.png"
e2e_keydown Escape
sleep 3
e2e_keyup Escape
e2e_wait_exit 60 > /dev/null
echo "screenshots saved in $out"
