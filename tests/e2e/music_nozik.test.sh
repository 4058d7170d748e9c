#!/usr/bin/env bash
# "-nozik", in any letter case, keeps the title screen and the game silent.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_capture_sound
e2e_start_game -NoZik
e2e_wait_window
sleep 2
e2e_key space
sleep 3
e2e_keydown Escape
# Run in this shell, not in $( ), so that it can wait for the game and read its exit code.
e2e_wait_exit 60 > "$E2E_DIR/rc"
rc=$(cat "$E2E_DIR/rc")
e2e_keyup Escape
[ "$rc" = "0" ] || fail "the game ended with exit code $rc"
bytes=$(e2e_sound_bytes)
rms=$(e2e_sound_rms)
[ "$rms" -lt 20 ] || fail "music was heard with -nozik (RMS $rms over $bytes bytes)"
pass "title and game silent with -nozik (RMS $rms over $bytes bytes)"
