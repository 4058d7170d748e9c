#!/usr/bin/env bash
# Time from starting the game to the title picture on the screen, over a few runs, in ms.
# Run from the build folder: bash ../bench/title_time.sh
set -euo pipefail
export VURLO_BUILD_DIR=${VURLO_BUILD_DIR:-$PWD}
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_start_display
e2e_prepare_game_dir
e2e_export_picture TITLE_PCX TITLEPAL_PCX "$E2E_DIR/expected.png"
convert "$E2E_DIR/expected.png" -crop 640x400+0+0 +repage "$E2E_DIR/expected-top.png"
for run in 1 2 3; do
  start=$(date +%s%N)
  e2e_start_game -nozik
  while :; do
    if xwininfo -root -tree 2>/dev/null | grep -q '"vurlo".*640x480'; then
      xwd -root -silent | convert xwd:- -crop 640x400+0+0 +repage "$E2E_DIR/now.png"
      diff=$(compare -metric AE -fuzz 3% "$E2E_DIR/now.png" "$E2E_DIR/expected-top.png" null: 2>&1 || true)
      [ "$diff" = "0" ] && break
    fi
    sleep 0.01
  done
  end=$(date +%s%N)
  echo "run $run: title on screen after $(((end - start) / 1000000)) ms (includes screenshot polling)"
  kill "$E2E_GAME_PID"; wait "$E2E_GAME_PID" 2>/dev/null || true; E2E_GAME_PID=""
done
