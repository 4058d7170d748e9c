#!/usr/bin/env bash
# Steering off the side of the track: the ball vanishes while the camera glides back, and then
# rests on a tile behind the place where it fell in.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/play_view.sh"

e2e_start_display
e2e_start_play -nozik

# Roll a few rows on: the start rows are three tiles wide (columns 3 to 5).
e2e_keydown Up
sleep 0.6
e2e_keyup Up
e2e_shot "$E2E_DIR/before.png"
before=$(view ymap "$E2E_DIR/before.png")
[ "$before" -gt 2 ] || fail "the ball did not roll on (row $before)"

# Steer left, off the tiles, taking pictures as fast as they come.
e2e_keydown Left
for i in $(seq 1 14); do
  xwd -root -silent > "$E2E_DIR/fall$i.xwd"
  sleep 0.05
done
e2e_keyup Left
vanished=0
for i in $(seq 1 14); do
  convert "xwd:$E2E_DIR/fall$i.xwd" -crop 640x480+0+0 +repage "$E2E_DIR/fall$i.png"
  if [ "$(view lift "$E2E_DIR/fall$i.png")" = "none" ]; then vanished=$i; break; fi
done
[ "$vanished" -gt 0 ] || fail "the ball never vanished while steering off the track"
pass "the ball vanished (picture $vanished)"

# The glide ends; the ball rests on the tile it came back to.
sleep 4
e2e_shot "$E2E_DIR/back1.png"
sleep 0.5
e2e_shot "$E2E_DIR/back2.png"
kill -0 "$E2E_GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$E2E_DIR/game.log")"
for shot in back1 back2; do
  lift=$(view lift "$E2E_DIR/$shot.png")
  [ "$lift" = "0" ] || fail "the ball is not back on the track in $shot (lift $lift)"
done
after=$(view ymap "$E2E_DIR/back1.png")
[ "$after" -ge 2 ] && [ "$after" -lt "$before" ] || fail "the ball came back on row $after, not behind row $before"
[ "$(view ymap "$E2E_DIR/back2.png")" = "$after" ] || fail "the ball does not stay on row $after"
cmp -s <(convert "$E2E_DIR/back1.png" rgb:-) <(convert "$E2E_DIR/back2.png" rgb:-) ||
  fail "the ball is not at rest after the fall: the picture still changes"
pass "the ball came back at rest on row $after, behind row $before"

e2e_keydown Escape
e2e_wait_exit 60 > /dev/null
e2e_keyup Escape
