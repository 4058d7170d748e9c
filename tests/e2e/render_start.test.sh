#!/usr/bin/env bash
# The first picture of play: floor tiles exactly where the camera over row 2 puts rows 1 to 16
# of the built-in track, the background everywhere else, and the minimap panel at columns 576
# to 639, rows 40 to 240, darker over floor than over water, with its black marks.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_start_play -nozik
e2e_shot "$E2E_DIR/play.png"
e2e_export_picture FOND_PCX GAMEPAL_PCX "$E2E_DIR/fond.png"
convert "$E2E_DIR/play.png" -depth 8 rgb:"$E2E_DIR/play.rgb"
convert "$E2E_DIR/fond.png" -depth 8 rgb:"$E2E_DIR/fond.rgb"

python3 - "$E2E_DIR/play.rgb" "$E2E_DIR/fond.rgb" "$E2E_BUILD/maps/original_landscape.cpp" <<'PY' || fail "the start of play is not drawn as projected"
import math, re, sys

shot = open(sys.argv[1], 'rb').read()
fond = open(sys.argv[2], 'rb').read()
table = open(sys.argv[3]).read()
body = re.sub(r'//[^\n]*', '', table[table.index('{') + 1:table.index('};')])
cells = [int(v) for v in re.findall(r'\d+', body)]
assert len(cells) >= 17 * 8

def px(buf, x, y):
    i = (y * 640 + x) * 3
    return buf[i], buf[i + 1], buf[i + 2]

def same(a, b):
    return all(abs(p - q) <= 8 for p, q in zip(a, b))

def background(x, y):  # the background is shown from screen row 17
    return px(fond, x, y - 17)

def lum(c):
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]

# The camera: at x 1, 2 above the floor, z 0, looking along +z; a field of view of 67.5
# degrees over the 640 columns and, with an aspect ratio of 1, over the 480 rows as well.
s = 1 / math.tan(math.radians(67.5 / 2))

def cell_at(x, y):
    """Track row and column of the floor point seen at the centre of pixel (x, y)."""
    dy = y + 0.5 - 240
    if dy <= 0:
        return None
    z = 240 * s * 2 / dy
    wx = 1 + (x + 0.5 - 320) * z / (320 * s)
    return math.floor((z + 1) / 2), math.floor((wx + 8) / 2)

def is_floor(cell):
    if cell is None:
        return False
    r, c = cell
    return 1 <= r <= 16 and 0 <= c <= 7 and cells[r * 8 + c] != 0

floor_total = floor_shown = water_total = water_shown = 0
rows_seen = set()
for y in range(17, 480):
    for x in range(0, 576):
        if 277 <= x <= 362 and 388 <= y <= 473:
            continue  # the ball
        here = cell_at(x, y)
        # Leave out pixels within 2 of a tile's edge.
        if any(cell_at(x + dx, y + dy) != here for dx in (-2, 2) for dy in (-2, 2)):
            continue
        shown = px(shot, x, y)
        if is_floor(here):
            floor_total += 1
            floor_shown += not same(shown, background(x, y))
            rows_seen.add(here[0])
        else:
            water_total += 1
            water_shown += same(shown, background(x, y))

print(f"floor pixels drawn {floor_shown}/{floor_total}, rows {sorted(rows_seen)}")
print(f"water pixels showing the background {water_shown}/{water_total}")
ok = True
if floor_total < 20000 or floor_shown < 0.97 * floor_total:
    print("FAIL: the floor tiles are not where rows 1 to 16 project"); ok = False
if water_shown < 0.995 * water_total:
    print("FAIL: the background is covered outside the projected tiles"); ok = False

# Every floor tile of rows 1 to 16 whose middle projects onto the screen shows there (row 1's
# middle lies below the bottom edge and row 2's behind the ball; far rows are only a pixel or
# two tall, too thin for the check above).
probed = set()
for r in range(1, 17):
    for c in range(8):
        if not cells[r * 8 + c]:
            continue
        x = math.floor(320 + 320 * s * (2 * c - 7 - 1) / (2 * r))
        y = math.floor(240 + 240 * s * 2 / (2 * r))
        if not (0 <= x < 576 and 17 <= y < 480) or (277 <= x <= 362 and 388 <= y <= 473):
            continue
        if cell_at(x, y) != (r, c):
            continue
        if same(px(shot, x, y), background(x, y)):
            print(f"FAIL: no tile at the middle of row {r}, column {c} ({x}, {y})"); ok = False
        probed.add(r)
print(f"rows whose tile middles were checked: {sorted(probed)}")
if sorted(probed | rows_seen) != list(range(2, 17)):
    print("FAIL: rows 2 to 16 are not all on the screen"); ok = False

# The panel: every pixel is the background darkened through the light table, floor cells
# (level 125) darker than water (level 200). Row 1 is all floor (screen rows 209-216),
# rows -2 and -1 are water (225-240); the ball's row 2 has one tile, column 4.
def band_ratio(y0, y1, x0, x1):
    shown = sum(lum(px(shot, x, y)) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))
    under = sum(lum(background(x, y + 17)) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))
    return shown / under

floor_ratio = band_ratio(210, 215, 577, 639)
water_ratio = band_ratio(226, 238, 577, 639)
tile_ratio = band_ratio(202, 206, 608, 615)
side_ratio = band_ratio(202, 206, 577, 607)
print(f"panel brightness over its background: floor {floor_ratio:.2f}, water {water_ratio:.2f}, "
      f"ball row tile {tile_ratio:.2f}, ball row water {side_ratio:.2f}")
if not (0.3 < floor_ratio < 0.65 and 0.65 < water_ratio < 0.92):
    print("FAIL: panel levels are not those of floor and water"); ok = False
if not (tile_ratio < side_ratio - 0.1):
    print("FAIL: the ball's row does not show its one tile"); ok = False
darker = sum(lum(px(shot, x, y)) < lum(background(x, y + 17)) + 1
             for y in range(41, 240) for x in range(577, 640) if y not in (200, 208))
if darker < 0.97 * 197 * 63:
    print(f"FAIL: only {darker} panel pixels are darkened"); ok = False

black = (0, 0, 0)
marks = [(576, y) for y in range(40, 241)] + [(x, y) for y in (40, 200, 208, 240) for x in range(576, 640)]
not_black = [p for p in marks if not same(px(shot, *p), black)]
if not_black:
    print(f"FAIL: {len(not_black)} pixels of the frame and lines are not black, e.g. {not_black[:3]}"); ok = False
right = sum(same(px(shot, 639, y), black) for y in range(41, 240) if y not in (200, 208))
if right > 20:
    print(f"FAIL: column 639 is black in {right} rows: the frame is not clipped at 640"); ok = False
# Left of the panel and above the track is the background.
left = sum(not same(px(shot, 575, y), background(575, y)) for y in range(40, 241))
if left > 2:
    print(f"FAIL: column 575 differs from the background in {left} rows"); ok = False
sys.exit(0 if ok else 1)
PY
pass "floor tiles at rows 1 to 16 and the panel at 576-639 x 40-240"

e2e_keydown Escape
e2e_wait_exit 60 > /dev/null; rc=$E2E_RC
e2e_keyup Escape
[ "$rc" = "0" ] || fail "Esc ended the game with exit code $rc"
