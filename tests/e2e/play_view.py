"""What a screenshot of play shows: the row under the ball, read off the minimap panel, and
how high the ball's sprite stands above its resting place.

    play_view.py DIR ymap SHOT.png   prints the row under the ball, or -1
    play_view.py DIR lift SHOT.png   prints the ball's lift in pixels, or "none"

DIR holds fond.bmp and ball00.bmp .. ball34.bmp exported from vurlo.dat under the game palette,
and track.cpp, the built-in track's table."""
import re
import struct
import subprocess
import sys


def rgb_of(path, w, h):
    data = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
    assert len(data) >= w * h * 3, path
    return data


def bmp_indices(path):
    d = open(path, 'rb').read()
    off = struct.unpack_from('<I', d, 10)[0]
    w, h = struct.unpack_from('<ii', d, 18)
    stride = (w + 3) & ~3
    rows = [d[off + (h - 1 - y) * stride: off + (h - 1 - y) * stride + w] for y in range(h)]
    return w, h, rows


def px(buf, w, x, y):
    i = (y * w + x) * 3
    return buf[i], buf[i + 1], buf[i + 2]


def same(a, b):
    return all(abs(p - q) <= 8 for p, q in zip(a, b))


def lum(c):
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]


def track(folder):
    table = open(f'{folder}/track.cpp').read()
    body = re.sub(r'//[^\n]*', '', table[table.index('{') + 1:table.index('};')])
    return [int(v) for v in re.findall(r'\d+', body)]


def panel_cells(shot, fond):
    """Floor (1) or water (0) for the 26 bands of the panel, the ball's row at index 4; None
    where the background is too dark to tell."""
    grid = []
    for n in range(-4, 22):
        top, bottom = max(41, 201 - 8 * n), min(239, 208 - 8 * n)
        row = []
        for c in range(8):
            shown = under = 0.0
            for y in range(top, bottom + 1):
                if y in (200, 208):
                    continue
                for x in range(max(577, 576 + 8 * c), 576 + 8 * c + 8):
                    shown += lum(px(shot, 640, x, y))
                    under += lum(px(fond, 640, x, y + 17))
            row.append(None if under < 200 else int(shown / under < 0.64))
        grid.append(row)
    return grid


def read_ymap(folder, shot_path):
    shot = rgb_of(shot_path, 640, 480)
    fond = rgb_of(f'{folder}/fond.bmp', 640, 480)
    cells = track(folder)
    level_size = len(cells) // 8 - 3
    grid = panel_cells(shot, fond)
    best, best_wrong = -1, 10 ** 9
    for ymap in range(-2, level_size + 2):
        wrong = 0
        for i, n in enumerate(range(-4, 22)):
            r = ymap + n
            for c in range(8):
                seen = grid[i][c]
                want = int(0 <= r < level_size and cells[r * 8 + c] != 0)
                if seen is not None and seen != want:
                    wrong += 1
        if wrong < best_wrong:
            best, best_wrong = ymap, wrong
    return best if best_wrong <= 2 else -1


def read_lift(folder, shot_path):
    shot = rgb_of(shot_path, 640, 480)
    frames = []
    for f in range(35):
        path = f'{folder}/ball{f:02d}.bmp'
        w, h, rows = bmp_indices(path)
        colours = rgb_of(path, w, h)
        opaque = [(x, y, px(colours, w, x, y)) for y in range(h) for x in range(w) if rows[y][x] != 0]
        frames.append(opaque)
    best = None
    for lift in range(0, 100):
        top = 390 - lift
        for opaque in frames:
            sample = opaque[::37]
            if sum(same(px(shot, 640, 279 + x, top + y), c) for x, y, c in sample) < 0.9 * len(sample):
                continue
            hits = sum(same(px(shot, 640, 279 + x, top + y), c) for x, y, c in opaque)
            if hits >= 0.97 * len(opaque) and (best is None or hits > best[1]):
                best = (lift, hits)
    return 'none' if best is None else str(best[0])


if __name__ == '__main__':
    folder, what, shot_path = sys.argv[1:4]
    print(read_ymap(folder, shot_path) if what == 'ymap' else read_lift(folder, shot_path))
