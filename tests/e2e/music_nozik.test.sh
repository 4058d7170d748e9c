#!/usr/bin/env bash
# "-nozik", in any letter case, keeps the title screen and the game silent.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_capture_sound
e2e_start_game -NoZik
e2e_wait_window
sleep 2
e2e_key space
e2e_wait_play
sleep 2
e2e_quit_with_esc 60
bytes=$(e2e_sound_bytes)
rms=$(e2e_sound_rms)
[ "$rms" -lt 20 ] || fail "music was heard with -nozik (RMS $rms over $bytes bytes)"
pass "title and game silent with -nozik (RMS $rms over $bytes bytes)"
