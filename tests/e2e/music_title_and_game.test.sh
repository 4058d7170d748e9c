#!/usr/bin/env bash
# The music as the player hears it: the title music on the title screen, fading down with the
# picture when a key is pressed, then the game music during play.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_capture_sound
e2e_start_game
e2e_wait_window
sleep 3
e2e_key space
e2e_wait_play
sleep 3
e2e_quit_with_esc 60

read -r -a rms <<< "$(e2e_sound_blocks)"
verdict=$(python3 - "${rms[@]}" <<'PY'
import sys, statistics
r = [int(x) for x in sys.argv[1:]]
start = next((i for i, v in enumerate(r) if v > 100), None)
if start is None:
    print("FAIL no music was streamed at all"); sys.exit()
# The switch from title to game music: the quietest block, once the title music has played a
# while, that music follows again; that is the end of the title's fade or the silence of the
# hand-over (how much silence the stream holds there depends on the machine's speed, so no
# fixed threshold marks it). The glass break's own fade at the very end is followed by nothing.
followed = [i for i in range(start + 15, len(r) - 10) if statistics.median(r[i + 1:i + 11]) >= 500]
if not followed:
    print("FAIL no game music after the title music (blocks: %s)" % r); sys.exit()
gap = min(followed, key=lambda i: r[i])
title = statistics.median(r[start:gap - 12])
last = sum(r[gap - 4:gap]) / 4
before = sum(r[gap - 12:gap - 8]) / 4
game = [v for v in r[gap:] if v >= 50]
game_level = statistics.median(game[:30]) if len(game) >= 30 else 0
if title < 500:
    print("FAIL the title music is too quiet (median RMS %d)" % title)
elif not (last < 0.45 * title and last < before):
    print("FAIL the title music does not fade down: title %d, then %d, then %d before it stops (blocks: %s)" % (title, before, last, r))
elif game_level < 500:
    print("FAIL no game music after the title (%d loud blocks, median %d)" % (len(game), game_level))
else:
    print("ok title music RMS %d, fading %d -> %d, game music RMS %d" % (title, before, last, game_level))
PY
)
case "$verdict" in ok*) pass "${verdict#ok }" ;; *) fail "${verdict#FAIL }" ;; esac
