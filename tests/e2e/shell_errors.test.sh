#!/usr/bin/env bash
# What a player sees when something is missing: no display, no data file, a damaged data file,
# a level file that cannot be read.
source "$(dirname "$0")/lib.sh"

# No display at all: a message on standard error and exit code 1.
e2e_prepare_game_dir
rc=0
(cd "$E2E_DIR/game" && env -u DISPLAY ./vurlo) > "$E2E_DIR/nodisplay.log" 2>&1 || rc=$?
[ "$rc" = "1" ] || fail "without a display the exit code is $rc, not 1"
grep -q "no display" "$E2E_DIR/nodisplay.log" || fail "no message without a display: $(cat "$E2E_DIR/nodisplay.log")"
pass "no display: message and exit code 1"

e2e_start_display

# No data file: the message, then a key ends the game with code 0.
rm "$E2E_DIR/game/vurlo.dat"
e2e_start_game
text=$(e2e_wait_message)
[ "$text" = "Fatal error : can't load vurlo.dat" ] || fail "missing data file: message was '$text'"
e2e_dismiss_message
sleep 0.5
kill -0 "$E2E_GAME_PID" 2>/dev/null || fail "the game did not wait for a key after the message"
e2e_key space
e2e_wait_exit 10 > /dev/null; rc=$E2E_RC
[ "$rc" = "0" ] || fail "missing data file: exit code $rc"
pass "missing data file: message, key, exit code 0"

# A damaged data file: only the 35 ball frames.
rm -f "$E2E_DIR/game/vurlo.dat"
for f in "$E2E_BUILD"/data/ball??.pcx; do
  dat -n0 -s1 -a -t BMP "$E2E_DIR/game/vurlo.dat" "$f" > /dev/null
done
e2e_start_game
text=$(e2e_wait_message)
case "$text" in
  "Fatal error : vurlo.dat holds 35 objects, object 35 is missing") ;;
  *) fail "damaged data file: message was '$text'" ;;
esac
e2e_dismiss_message
sleep 0.3
e2e_key space
e2e_wait_exit 10 > /dev/null; rc=$E2E_RC
[ "$rc" = "0" ] || fail "damaged data file: exit code $rc"
pass "damaged data file: message naming the object, exit code 0"

# A level file that does not exist: its message, and exit code 0.
cp "$E2E_BUILD/vurlo.dat" "$E2E_DIR/game/vurlo.dat"
e2e_start_game -lnowhere.pcx
text=$(e2e_wait_message)
[ "$text" = "nowhere.pcx is not a valid level file" ] || fail "missing level: message was '$text'"
e2e_dismiss_message
e2e_wait_exit 10 > /dev/null; rc=$E2E_RC
[ "$rc" = "0" ] || fail "missing level: exit code $rc"
pass "missing level file: message and exit code 0"
