# Reading the play screen back: the ball's row from the minimap, its lift from the sprite.
# Sourced by the play tests after lib.sh; view ymap|lift SCREENSHOT prints the figure.
VIEW="$E2E_DIR/view"
mkdir -p "$VIEW"
dat -e "$E2E_BUILD/vurlo.dat" -pal GAMEPAL_PCX -o "$VIEW/fond.bmp" FOND_PCX > /dev/null
for f in $(seq -w 0 34); do
  dat -e "$E2E_BUILD/vurlo.dat" -pal GAMEPAL_PCX -o "$VIEW/ball$f.bmp" "BALL${f}_PCX" > /dev/null
done
cp "$E2E_BUILD/maps/original_landscape.cpp" "$VIEW/track.cpp"
view() { python3 "$E2E_SOURCE/tests/e2e/play_view.py" "$VIEW" "$1" "$2"; }
