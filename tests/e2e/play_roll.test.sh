#!/usr/bin/env bash
# Holding Up rolls the ball down the track: the minimap panel, read back against the track's
# table, shows the ball's row moving on from row 2, and the ball is still drawn at rest height.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/play_view.sh"

e2e_start_display
e2e_start_play -nozik

e2e_shot "$E2E_DIR/start.png"
row=$(view ymap "$E2E_DIR/start.png")
[ "$row" = "2" ] || fail "the panel shows row $row under the ball at the start, not row 2"
lift=$(view lift "$E2E_DIR/start.png")
[ "$lift" = "0" ] || fail "the ball is not at rest at the start (lift $lift)"
pass "play starts on row 2 with the ball at rest"

e2e_keydown Up
sleep 1
e2e_keyup Up
e2e_shot "$E2E_DIR/rolled.png"
rolled=$(view ymap "$E2E_DIR/rolled.png")
[ "$rolled" -gt 2 ] || fail "after holding Up the panel still shows row $rolled"
lift=$(view lift "$E2E_DIR/rolled.png")
[ "$lift" = "0" ] || fail "the ball is not drawn on the track while rolling (lift $lift)"
cmp -s <(convert "$E2E_DIR/start.png" -crop 576x463+0+17 rgb:-) <(convert "$E2E_DIR/rolled.png" -crop 576x463+0+17 rgb:-) &&
  fail "the 3D view did not change"

pass "holding Up rolled the ball on to row $rolled"

e2e_keydown Escape
e2e_wait_exit 60 > /dev/null
e2e_keyup Escape
