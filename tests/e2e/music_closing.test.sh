#!/usr/bin/env bash
# The closing music: a track of three rows ends play at once, and the closing sequence plays
# its music even after "-nozik" (which silenced the title and the game before it); Esc then
# fades it down.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_capture_sound
# An 8x3 level of floor: 8-bit BMP, every pixel colour 1.
level="$E2E_DIR/short.bmp"
python3 - "$level" <<'PY'
import struct, sys
w, h = 8, 3
pal = b''.join(bytes((i, i, i, 0)) for i in range(256))
pixels = bytes([1]) * (w * h)
off = 14 + 40 + len(pal)
bmp = b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off)
bmp += struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 0) + pal + pixels
open(sys.argv[1], 'wb').write(bmp)
PY
e2e_start_game -nozik "-l$level"
e2e_wait_window
sleep 2
e2e_key space
heard=""
for _ in $(seq 60); do
  sleep 0.5
  # The loudness of the last 100000 bytes streamed.
  [ "$(e2e_sound_rms -100000)" -gt 300 ] && { heard=1; break; }
  kill -0 "$E2E_GAME_PID" 2>/dev/null || break
done
[ -n "$heard" ] || fail "no closing music within 30 s of the end of the track"
sleep 3
e2e_quit_with_esc 60

read -r -a rms <<< "$(e2e_sound_blocks)"
verdict=$(python3 - "${rms[@]}" <<'PY'
import sys, statistics
r = [int(x) for x in sys.argv[1:]]
start = next((i for i, v in enumerate(r) if v > 100), None)
if start is None or start < 5:
    print("FAIL the title and play were not silent before the closing (first sound at block %s)" % start); sys.exit()
end = max(i for i, v in enumerate(r) if v > 100)
music = r[start:end + 1]
level = statistics.median(music)
# The fade: the quietest four blocks in a row among the last third of the music (how much of
# the stream the last steps of the fade still write before the game exits varies).
last = music[len(music) * 2 // 3:]
tail = min(sum(last[i:i + 4]) / 4 for i in range(max(1, len(last) - 3)))
if len(music) < 20 or level < 500:
    print("FAIL the closing music is not heard (%d blocks, median RMS %d)" % (len(music), level))
elif tail > 0.5 * level:
    print("FAIL the closing music does not fade at the end (RMS %d, last %d)" % (level, tail))
else:
    print("ok closing music RMS %d over %d blocks, fading to %d" % (level, len(music), tail))
PY
)
case "$verdict" in ok*) pass "${verdict#ok }" ;; *) fail "${verdict#FAIL }" ;; esac
