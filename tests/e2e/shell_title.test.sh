#!/usr/bin/env bash
# The title screen: its picture under its palette, the two credit lines and the title music;
# a key fades to the play screen; Esc ends the game with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_capture_sound
e2e_start_game
e2e_wait_window
sleep 2

e2e_shot "$E2E_DIR/title.png"
e2e_export_picture TITLE_PCX TITLEPAL_PCX "$E2E_DIR/expected.png"
# Everything but the rows of the credit lines is the title picture exactly (the screen shows
# 6-bit palette components scaled to 8 bits, hence a small fuzz).
diff=$(e2e_diff_pixels "$E2E_DIR/title.png" 640x430+0+0 "$E2E_DIR/expected.png" 640x430+0+0)
[ "$diff" = "0" ] || fail "title picture differs from object 43 under palette 44 in $diff pixels"
pass "title picture shown under the title palette"

# The credit lines: pixels of colour 97 of the title palette in rows 436 to 468.
text_pixels=$(python3 - "$E2E_DIR/title.png" "$E2E_BUILD/data/titlepal.pcx" <<'PY'
import subprocess, sys
raw = subprocess.run(['convert', sys.argv[1], '-crop', '640x33+0+436', '+repage', 'rgb:-'], capture_output=True).stdout
pcx = open(sys.argv[2], 'rb').read()
p = pcx[-768:]  # colour 97 of the title palette, as the screen shows it
r, g, b = p[97 * 3], p[97 * 3 + 1], p[97 * 3 + 2]
count = 0
for i in range(0, len(raw), 3):
    if abs(raw[i] - r) <= 8 and abs(raw[i + 1] - g) <= 8 and abs(raw[i + 2] - b) <= 8:
        count += 1
print(count)
PY
)
[ "$text_pixels" -gt 400 ] || fail "the credit lines are not drawn in colour 97 ($text_pixels pixels)"
pass "credit lines in colour 97 ($text_pixels pixels)"

bytes=$(e2e_sound_bytes)
[ "$bytes" -gt 20000 ] || fail "no sound was streamed on the title screen ($bytes bytes)"
rms=$(e2e_sound_rms)
[ "$rms" -gt 300 ] || fail "the title music is not heard (RMS $rms)"
pass "title music heard (RMS $rms)"

e2e_key space
# The fade and the preparation take a few seconds (more on a busy machine): wait for play.
e2e_export_picture FOND_PCX GAMEPAL_PCX "$E2E_DIR/fond.png"
for _ in $(seq 60); do
  sleep 0.5
  e2e_shot "$E2E_DIR/play.png"
  top=$(convert "$E2E_DIR/play.png" -crop 640x17+0+0 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  # Above the track and left of the minimap the play screen is the background, 17 rows down.
  diff=$(e2e_diff_pixels "$E2E_DIR/play.png" 576x180+0+17 "$E2E_DIR/fond.png" 576x180+0+0)
  [ "$top" = "0" ] && [ "$diff" -lt 600 ] && break
done
[ "$top" = "0" ] || fail "rows 0 to 16 of the play screen are not black"
[ "$diff" -lt 600 ] || fail "the background is not shown from row 17 ($diff pixels differ)"
pass "play screen: background at row 17, rows 0 to 16 black"

e2e_quit_with_esc 60
pass "Esc ends the game with exit code 0"
