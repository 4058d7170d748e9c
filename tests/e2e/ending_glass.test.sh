#!/usr/bin/env bash
# Esc during play: the last picture breaks into shards that fly apart over the glass-break
# picture, the screen fades out, and the game exits with code 0.
source "$(dirname "$0")/lib.sh"

shot_mean() { convert "$1" -colorspace Gray -format '%[fx:int(mean*255)]' info:; }
window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"vurlo".*640x480'; }

# Screenshots taken one after another while the window is there, kept only when the window
# was there before and after the shot.
shooter=""
shoot_continuously() {
  ( n=0; while :; do n=$((n + 1)); name=$(printf %03d $n)
      window_shown || continue
      e2e_shot "$E2E_DIR/part-$name.png" || continue
      window_shown && mv "$E2E_DIR/part-$name.png" "$E2E_DIR/end-$name.png"; done ) &
  shooter=$!
}
trap 'kill "$shooter" 2>/dev/null || true; e2e_cleanup' EXIT

e2e_start_display
e2e_export_picture GLASS_PCX GAMEPAL_PCX "$E2E_DIR/glass.png"
e2e_start_game
e2e_wait_window
sleep 1.5
e2e_key space
e2e_wait_play
e2e_shot "$E2E_DIR/play.png"
diff=$(e2e_diff_pixels "$E2E_DIR/play.png" 640x480+0+0 "$E2E_DIR/glass.png" 640x480+0+0)
[ "$diff" -gt 200000 ] || fail "the play screen already looks like the glass-break picture ($diff pixels differ)"

shoot_continuously
e2e_keydown Escape
e2e_wait_exit 60 > /dev/null; rc=$E2E_RC
e2e_keyup Escape
kill "$shooter" 2>/dev/null || true
[ "$rc" = "0" ] || fail "the game ended with exit code $rc after Esc"
pass "exit code 0 after Esc"

# Mid-way: shards cover part of the screen, the glass-break picture shows around them.
mid=""
brightest=0
darkest=255
for shot in "$E2E_DIR"/end-*.png; do
  d=$(e2e_diff_pixels "$shot" 640x480+0+0 "$E2E_DIR/glass.png" 640x480+0+0)
  # Some tenth of the screen or more is the glass-break picture exactly, and shards cover
  # a good part of the rest.
  if [ -z "$mid" ] && [ "$d" -gt 15000 ] && [ "$d" -lt 276000 ]; then mid=$shot; fi
  m=$(shot_mean "$shot")
  [ "$m" -gt "$brightest" ] && brightest=$m
  [ "$m" -lt "$darkest" ] && darkest=$m
done
[ -n "$mid" ] || fail "no screenshot showed shards over the glass-break picture"
pass "shards over the glass-break picture ($(basename "$mid"))"
# Then the palette fades: the last pictures before the window closed are near black.
[ "$darkest" -lt $((brightest / 4)) ] || fail "the screen did not fade (brightness $brightest, darkest $darkest)"
pass "faded out (brightness $brightest down to $darkest)"
