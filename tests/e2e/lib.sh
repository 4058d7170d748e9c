# Helpers for end-to-end tests: the real game on a private X display, driven by key presses.
# Source it from a test script; the script runs with cwd = the build folder.
set -euo pipefail

E2E_BUILD=${VURLO_BUILD_DIR:-$PWD}
E2E_SOURCE=${VURLO_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vurlo-e2e.XXXXXX")
E2E_XVFB_PID=""
E2E_GAME_PID=""
E2E_SOUND=""

e2e_cleanup() {
  # A game still running here is a failed test: end it hard (a game whose display goes away
  # can hang in its exit handlers).
  [ -n "$E2E_GAME_PID" ] && kill -9 "$E2E_GAME_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $E2E_DIR"; else rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# A private Xvfb, so that tests running side by side never see each other's windows. Xvfb
# picks a free display number itself and writes it to the pipe, so two tests cannot race for
# one number.
e2e_start_display() {
  local n="" numfd
  mkfifo "$E2E_DIR/display-number"
  exec {numfd}<> "$E2E_DIR/display-number"
  Xvfb -displayfd "$numfd" -screen 0 800x600x24 -nolisten tcp > "$E2E_DIR/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  read -r -t 20 -u "$numfd" n || true
  exec {numfd}<&-
  [ -n "$n" ] || fail "no X display could be started: $(cat "$E2E_DIR/xvfb.log")"
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdpyinfo > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "X display :$n does not answer"
}

# Sound: a HOME whose ALSA default device writes every sample the game streams to a file
# (unsigned 16-bit stereo at the driver's rate; silence is 0x8000).
e2e_capture_sound() {
  export HOME="$E2E_DIR/home"
  mkdir -p "$HOME"
  E2E_SOUND="$E2E_DIR/sound.raw"
  cat > "$HOME/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$E2E_SOUND"; format "raw" }
ASOUND
}

# Copies the game and its data file to a play folder of its own.
e2e_prepare_game_dir() {
  mkdir -p "$E2E_DIR/game"
  cp "$E2E_BUILD/vurlo" "$E2E_DIR/game/"
  cp "$E2E_BUILD/vurlo.dat" "$E2E_DIR/game/"
}

# Starts the game in the play folder with the given arguments; its output goes to game.log.
E2E_GAME_ARGS=()
e2e_start_game() {
  [ -d "$E2E_DIR/game" ] || e2e_prepare_game_dir
  E2E_GAME_ARGS=("$@")
  (cd "$E2E_DIR/game" && exec ./vurlo "$@") > "$E2E_DIR/game.log" 2>&1 &
  E2E_GAME_PID=$!
}

# Waits until the game's 640x480 window is mapped.
e2e_wait_window() {
  local timeout=${1:-20}
  local i
  for i in $(seq $((timeout * 10))); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"vurlo".*640x480'; then return 0; fi
    if ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
      # On a loaded machine the fresh X server has, rarely, refused the game's first
      # connection although it answered xdpyinfo: start the game once more in that case.
      if [ -z "${retried:-}" ] && grep -q "no display could be opened" "$E2E_DIR/game.log"; then
        local retried=1
        echo "note: the X server refused the game's first connection; starting it again" >&2
        sleep 0.5
        e2e_start_game "${E2E_GAME_ARGS[@]}"
        continue
      fi
      fail "the game ended before its window showed: $(cat "$E2E_DIR/game.log")"
    fi
    sleep 0.1
  done
  fail "no game window after ${timeout}s"
}

# Starts the game and leaves the title screen with a key; returns once play is on the screen
# (the fade-out and the light table take a few seconds), the ball at rest on row 2.
e2e_start_play() {
  e2e_start_game "$@"
  e2e_wait_window
  sleep 1
  e2e_key space
  e2e_wait_play
}

# Waits (up to 40 s, for a busy machine) until the play screen shows: rows 0 to 16 black over
# a lit picture, which neither the title nor the fade between them shows.
e2e_wait_play() {
  local i top lit
  for i in $(seq 80); do
    sleep 0.5
    kill -0 "$E2E_GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$E2E_DIR/game.log")"
    xwd -root -silent | convert xwd:- -crop 640x480+0+0 +repage "$E2E_DIR/wait-play.png"
    top=$(convert "$E2E_DIR/wait-play.png" -crop 640x17+0+0 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    lit=$(convert "$E2E_DIR/wait-play.png" -crop 640x200+0+17 +repage -format '%[fx:int(1000*mean)]' info:)
    if [ "$top" = "0" ] && [ "$lit" -gt 50 ]; then
      sleep 1
      return 0
    fi
  done
  fail "play did not start within 40 s"
}

# Waits for the game to end, sets E2E_RC to its exit code and prints it. Call it directly, not
# inside $( ): only this shell can collect the game's exit code.
E2E_RC=""
e2e_wait_exit() {
  local timeout=${1:-30}
  local i
  for i in $(seq $((timeout * 10))); do
    if ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
      E2E_RC=0
      wait "$E2E_GAME_PID" || E2E_RC=$?
      E2E_GAME_PID=""
      echo "$E2E_RC"
      return 0
    fi
    sleep 0.1
  done
  # Show where it is stuck.
  command -v gdb > /dev/null && gdb -p "$E2E_GAME_PID" -batch -ex "thread apply all bt 20" 2>/dev/null | grep '^#' >&2
  fail "the game did not end within ${timeout}s"
}

# Holds Esc until the game ends (play, then its ending) and checks the exit code is 0.
e2e_quit_with_esc() {
  e2e_keydown Escape
  e2e_wait_exit "${1:-60}" > /dev/null
  e2e_keyup Escape
  [ "$E2E_RC" = "0" ] || fail "the game ended with exit code $E2E_RC after Esc"
}

e2e_key() { xdotool key --delay 60 "$@"; }
e2e_keydown() { xdotool keydown "$1"; }
e2e_keyup() { xdotool keyup "$1"; }

# Saves the game window (at the screen's top-left corner) as a PNG.
e2e_shot() {
  xwd -root -silent | convert xwd:- -crop 640x480+0+0 +repage "$1"
}

# The colour of one pixel of a screenshot as "r,g,b" (0-255).
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Number of pixels that differ (beyond a small fuzz) between a region of image A and a region
# of image B: e2e_diff_pixels A.png WxH+X+Y B.png WxH+X+Y
e2e_diff_pixels() {
  convert "$1" -crop "$2" +repage "$E2E_DIR/diff-a.png"
  convert "$3" -crop "$4" +repage "$E2E_DIR/diff-b.png"
  compare -metric AE -fuzz 3% "$E2E_DIR/diff-a.png" "$E2E_DIR/diff-b.png" null: 2>&1 || true
}

# Exports a picture of the data file under one of its palettes as a PNG, to compare with a
# screenshot: e2e_export_picture OBJECT_NAME PALETTE_NAME OUT.png
e2e_export_picture() {
  local bmp="$E2E_DIR/export-$1.bmp"
  dat -e "$E2E_BUILD/vurlo.dat" -pal "$2" -o "$bmp" "$1" > /dev/null
  convert "$bmp" "$3"
}

# Waits for a message box (xmessage) and prints its text.
e2e_wait_message() {
  local timeout=${1:-20}
  local i pid
  for i in $(seq $((timeout * 10))); do
    pid=$(pgrep -n -x xmessage || true)
    if [ -n "$pid" ]; then
      # The text is the last argument of xmessage's command line (less a final newline).
      local args=()
      mapfile -d '' args < "/proc/$pid/cmdline" 2>/dev/null || true
      if [ ${#args[@]} -lt 2 ]; then sleep 0.1; continue; fi
      local text=${args[-1]}
      printf '%s\n' "${text%$'\n'}"
      return 0
    fi
    kill -0 "$E2E_GAME_PID" 2>/dev/null || { echo ""; return 0; }
    sleep 0.1
  done
  echo ""
}

e2e_dismiss_message() {
  pkill -x xmessage 2>/dev/null || true
}

# Size in bytes of the sound captured so far, and its loudness: RMS of the samples (signed,
# silence 0) over the bytes from OFFSET on (a negative OFFSET counts from the end).
e2e_sound_bytes() { stat -c %s "$E2E_SOUND" 2>/dev/null || echo 0; }
e2e_sound_rms() {
  local offset=${1:-0}
  python3 - "$E2E_SOUND" "$offset" <<'PY'
import sys, array, math
data = open(sys.argv[1], 'rb').read()[int(sys.argv[2]):]
data = data[:len(data) // 2 * 2]
s = array.array('H', data)
if not s:
    print(0); sys.exit()
print(int(math.sqrt(sum((v - 32768) ** 2 for v in s) / len(s))))
PY
}

# Loudness of the captured sound in blocks of 4410 stereo frames, in the order played.
e2e_sound_blocks() {
  python3 - "$E2E_SOUND" <<'PY'
import sys, array, math
d = open(sys.argv[1], 'rb').read()
s = array.array('H', d[:len(d) // 2 * 2])
W = 4410 * 2
print(' '.join(str(int(math.sqrt(sum((v - 32768) ** 2 for v in s[i:i + W]) / W))) for i in range(0, len(s) - W + 1, W)))
PY
}
