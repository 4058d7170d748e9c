#!/usr/bin/env bash
# Space lifts the ball's sprite along the jump arc and sets it down again.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/play_view.sh"

e2e_start_display
e2e_start_play -nozik

e2e_shot "$E2E_DIR/rest.png"
lift=$(view lift "$E2E_DIR/rest.png")
[ "$lift" = "0" ] || fail "the ball is not at rest before the jump (lift $lift)"

# Held Space jumps again as soon as the ball lands, so the sprite is up most of the time.
e2e_keydown space
for i in 1 2 3 4; do
  sleep 0.1
  e2e_shot "$E2E_DIR/jump$i.png"
done
e2e_keyup space
arc=" 7 14 21 27 33 39 44 49 54 58 62 66 70 73 76 79 81 83 85 86 87 88 89 "
highest=0
for i in 1 2 3 4; do
  lift=$(view lift "$E2E_DIR/jump$i.png")
  [ "$lift" = "none" ] && fail "no ball sprite in picture $i of the jump"
  [ "$lift" = "0" ] && continue
  [[ "$arc" == *" $lift "* ]] || fail "the ball is lifted by $lift pixels, which is not on the jump arc"
  [ "$lift" -gt "$highest" ] && highest=$lift
done
[ "$highest" -ge 20 ] || fail "Space did not lift the ball (highest lift $highest)"
pass "Space lifted the ball sprite up to $highest pixels"

sleep 1.5
e2e_shot "$E2E_DIR/landed.png"
lift=$(view lift "$E2E_DIR/landed.png")
[ "$lift" = "0" ] || fail "the ball did not come down (lift $lift)"
kill -0 "$E2E_GAME_PID" 2>/dev/null || fail "the game ended"
pass "the ball came back down to rest"

e2e_keydown Escape
e2e_wait_exit 60 > /dev/null
e2e_keyup Escape
