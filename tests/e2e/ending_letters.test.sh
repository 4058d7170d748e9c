#!/usr/bin/env bash
# Rolling to the end of a 100-row track: the fly-over shows the THANKS! map's tiles under the
# banner, and Esc twice (texts, then fade) ends the game with exit code 0.
source "$(dirname "$0")/lib.sh"

region_lit() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 4% -format '%[fx:int(mean*w*h)]' info:
}

e2e_start_display
e2e_export_picture BANNER_PCX CLOSEPAL_PCX "$E2E_DIR/banner.png"
e2e_prepare_game_dir
convert -size 8x100 xc:white -type TrueColor "BMP3:$E2E_DIR/game/long.bmp"
e2e_start_game -nozik -llong.bmp
e2e_wait_window
sleep 1.5
e2e_key space
e2e_wait_play
e2e_keydown Up

banner=""
for i in $(seq 120); do
  shot="$E2E_DIR/shot-$i.png"
  e2e_shot "$shot"
  diff=$(e2e_diff_pixels "$shot" 446x152+98+0 "$E2E_DIR/banner.png" 446x152+0+0)
  if [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -lt 100 ]; then banner=$shot; break; fi
  kill -0 "$E2E_GAME_PID" 2>/dev/null || fail "the game ended before the fly-over"
  sleep 0.2
done
e2e_keyup Up
[ -n "$banner" ] || fail "the end of the 100-row track was never reached"
pass "end of the track reached, fly-over under the banner"

# The T of THANKS! (rows 74 to 82 of the closing map) lies before the end of a 100-row track.
lit=$(region_lit "$banner" 640x320+0+160)
[ "$lit" -gt 5000 ] || fail "no tiles of the closing map below the banner ($lit lit pixels)"
pass "closing map tiles shown ($lit lit pixels)"

e2e_keydown Escape
sleep 0.3
e2e_keyup Escape
sleep 3
kill -0 "$E2E_GAME_PID" 2>/dev/null || fail "the game did not wait for Esc after the texts"
e2e_keydown Escape
e2e_wait_exit 30 > /dev/null; rc=$E2E_RC
e2e_keyup Escape
[ "$rc" = "0" ] || fail "the game ended with exit code $rc"
pass "exit code 0"
