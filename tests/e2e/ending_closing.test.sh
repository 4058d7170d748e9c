#!/usr/bin/env bash
# The end of a 3-row level played with "-nozik": play ends at once, the picture tips over as it
# darkens, the fly-over runs under the banner with the closing music although the music was
# turned off (the letters of the closing map lie past the end of so short a track and stay
# hidden), Esc brings the three texts, Esc again fades out, and the game exits with code 0.
source "$(dirname "$0")/lib.sh"

# Mean and maximum (0-255) of a region of a screenshot: shot_stats FILE WxH+X+Y
shot_stats() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:int(mean*255)] %[fx:int(maxima*255)]' info:; }
# Loudness (RMS, silence 0) of the captured sound between two byte offsets.
sound_rms_between() {
  python3 - "$E2E_SOUND" "$1" "$2" <<'PY'
import sys, array, math
data = open(sys.argv[1], 'rb').read()[int(sys.argv[2]):int(sys.argv[3])]
s = array.array('H', data[:len(data) // 2 * 2])
print(int(math.sqrt(sum((v - 32768) ** 2 for v in s) / len(s))) if s else 0)
PY
}
window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"vurlo".*640x480'; }

e2e_start_display
e2e_capture_sound
e2e_export_picture BANNER_PCX CLOSEPAL_PCX "$E2E_DIR/banner.png"
e2e_prepare_game_dir
convert -size 8x3 xc:white -type TrueColor "BMP3:$E2E_DIR/game/short.bmp"
e2e_start_game -nozik -lshort.bmp
e2e_wait_window
sleep 1.5
quiet_bytes=$(e2e_sound_bytes)
e2e_key space

# Screenshots are taken one after another while the ending plays, and looked at afterwards.
shooter=""
shoot_continuously() {
  ( n=0; while :; do n=$((n + 1)); name=$(printf %03d $n)
      e2e_shot "$E2E_DIR/part-$name.png" && mv "$E2E_DIR/part-$name.png" "$E2E_DIR/end-$name.png"; done ) &
  shooter=$!
}
shoot_continuously
trap 'kill "$shooter" 2>/dev/null || true; e2e_cleanup' EXIT

# Wait for the banner of the fly-over.
banner_shot=""
for _ in $(seq 150); do
  latest=$(ls "$E2E_DIR"/end-*.png 2>/dev/null | tail -n 1 || true)
  if [ -n "$latest" ]; then
    diff=$(e2e_diff_pixels "$latest" 446x152+98+0 "$E2E_DIR/banner.png" 446x152+0+0)
    if [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -lt 100 ]; then banner_shot=$latest; break; fi
  fi
  sleep 0.2
done
kill "$shooter" 2>/dev/null || true
[ -n "$banner_shot" ] || fail "the banner of the fly-over never showed"
pass "fly-over under the banner"

# Before it, the screen fall: the top of the screen black while the bottom still shows the
# tipped picture.
fell=""
for shot in "$E2E_DIR"/end-*.png; do
  [ "$shot" = "$banner_shot" ] && break
  read -r _ top_max <<< "$(shot_stats "$shot" 640x80+0+20)"
  read -r _ bottom_max <<< "$(shot_stats "$shot" 640x180+0+300)"
  if [ "$top_max" -lt 8 ] && [ "$bottom_max" -gt 20 ]; then fell=$shot; break; fi
done
[ -n "$fell" ] || fail "the screen fall was not seen"
pass "the picture tipped over ($(basename "$fell"))"

# The closing map's letters lie in rows 1 to 82, all past the end of a 3-row track.
read -r _ below_max <<< "$(shot_stats "$banner_shot" 640x320+0+160)"
[ "$below_max" -lt 8 ] || fail "tiles show below the banner although the track has only 3 rows"
pass "no letters past the end of the 3-row track"

# The closing music plays although "-nozik" turned the music off.
[ "$quiet_bytes" -gt 20000 ] || fail "no sound was streamed on the title screen ($quiet_bytes bytes)"
quiet_rms=$(sound_rms_between 0 "$quiet_bytes")
[ "$quiet_rms" -lt 50 ] || fail "music was heard on the title screen although -nozik was given (RMS $quiet_rms)"
closing_bytes=$(e2e_sound_bytes)
sleep 2
[ "$(e2e_sound_bytes)" -gt $((closing_bytes + 20000)) ] || fail "no sound streamed during the fly-over"
rms=$(e2e_sound_rms "$closing_bytes")
[ "$rms" -gt 300 ] || fail "the closing music is not heard after -nozik (RMS $rms)"
pass "closing music heard after -nozik (RMS $rms, $quiet_rms before)"

# Esc ends the fly-over; the three texts follow a second apart, in colour 180 of the closing
# palette, and the game waits for Esc again.
e2e_keydown Escape
sleep 0.3
e2e_keyup Escape
sleep 3
window_shown || fail "the game did not wait for Esc after the texts"
e2e_shot "$E2E_DIR/texts.png"
counts=$(python3 - "$E2E_DIR/texts.png" "$E2E_BUILD/data/closepal.pcx" <<'PY'
import subprocess, sys
pal = open(sys.argv[2], 'rb').read()[-768:]
r, g, b = pal[180 * 3], pal[180 * 3 + 1], pal[180 * 3 + 2]
out = []
for y in (300, 350, 400):
    raw = subprocess.run(['convert', sys.argv[1], '-crop', '640x8+0+%d' % y, '+repage', 'rgb:-'],
                         capture_output=True).stdout
    out.append(sum(1 for i in range(0, len(raw), 3)
                   if abs(raw[i] - r) <= 8 and abs(raw[i + 1] - g) <= 8 and abs(raw[i + 2] - b) <= 8))
print(*out)
PY
)
for n in $counts; do [ "$n" -gt 100 ] || fail "a closing text is missing (pixels of colour 180 per line: $counts)"; done
pass "three closing texts in colour 180 ($counts pixels)"

# Esc again: the picture fades out, then the game ends with code 0.
read -r banner_mean _ <<< "$(shot_stats "$E2E_DIR/texts.png" 446x152+98+0)"
e2e_keydown Escape
darkest=$banner_mean
for i in $(seq 40); do
  window_shown || break
  e2e_shot "$E2E_DIR/fade-$i.png"
  window_shown || break
  read -r m _ <<< "$(shot_stats "$E2E_DIR/fade-$i.png" 446x152+98+0)"
  [ "$m" -lt "$darkest" ] && darkest=$m
done
e2e_wait_exit 30 > /dev/null; rc=$E2E_RC
e2e_keyup Escape
[ "$darkest" -lt $((banner_mean / 2)) ] || fail "the picture did not fade (banner brightness $banner_mean, darkest $darkest)"
pass "faded out (banner brightness $banner_mean down to $darkest)"
[ "$rc" = "0" ] || fail "the game ended with exit code $rc"
pass "exit code 0"
