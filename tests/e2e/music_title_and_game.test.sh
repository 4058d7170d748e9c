#!/usr/bin/env bash
# The music as the player hears it: the title music on the title screen, fading down with the
# picture when a key is pressed, then the game music during play.
source "$(dirname "$0")/lib.sh"

# Loudness of the captured sound in blocks of 4410 stereo frames, in the order played.
blocks() {
  python3 - "$E2E_SOUND" <<'PY'
import sys, array, math
d = open(sys.argv[1], 'rb').read()
s = array.array('H', d[:len(d) // 2 * 2])
W = 4410 * 2
print(' '.join(str(int(math.sqrt(sum((v - 32768) ** 2 for v in s[i:i + W]) / W))) for i in range(0, len(s) - W + 1, W)))
PY
}

e2e_start_display
e2e_capture_sound
e2e_start_game
e2e_wait_window
sleep 3
e2e_key space
sleep 4
e2e_keydown Escape
# Run in this shell, not in $( ), so that it can wait for the game and read its exit code.
e2e_wait_exit 60 > "$E2E_DIR/rc"
rc=$(cat "$E2E_DIR/rc")
e2e_keyup Escape
[ "$rc" = "0" ] || fail "the game ended with exit code $rc"

read -r -a rms <<< "$(blocks)"
verdict=$(python3 - "${rms[@]}" <<'PY'
import sys, statistics
r = [int(x) for x in sys.argv[1:]]
start = next((i for i, v in enumerate(r) if v > 100), None)
if start is None:
    print("FAIL no music was streamed at all"); sys.exit()
# The switch from title to game music: the first quiet block after the music began.
gap = next((i for i in range(start, len(r)) if r[i] < 50), None)
if gap is None or gap - start < 15:
    print("FAIL the title music did not play until a key, then stop (blocks: %s)" % r[:60]); sys.exit()
title = statistics.median(r[start:gap - 12])
last = sum(r[gap - 4:gap]) / 4
before = sum(r[gap - 12:gap - 8]) / 4
game = [v for v in r[gap:] if v >= 50]
game_level = statistics.median(game[:30]) if len(game) >= 30 else 0
if title < 500:
    print("FAIL the title music is too quiet (median RMS %d)" % title)
elif not (last < 0.45 * title and last < before):
    print("FAIL the title music does not fade down: title %d, then %d, then %d before it stops" % (title, before, last))
elif game_level < 500:
    print("FAIL no game music after the title (%d loud blocks, median %d)" % (len(game), game_level))
else:
    print("ok title music RMS %d, fading %d -> %d, game music RMS %d" % (title, before, last, game_level))
PY
)
case "$verdict" in ok*) pass "${verdict#ok }" ;; *) fail "${verdict#FAIL }" ;; esac
