#include "render/tiles.h"

#include <algorithm>
#include <cmath>

#include "maps/track_map.h"
#include "render/camera.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"

int light_type = 0;
int floor_rect[FLOOR_RECT_CAPACITY][4];
int rect_count = 0;

namespace {

constexpr int GAME_LIGHT = 285;     // base level of the play view
constexpr int CLOSING_LIGHT = 400;  // base level of the closing view
constexpr int GAME_ROWS = 16;       // rows drawn in the play view, from one behind the ball
constexpr int CLOSING_ROWS = 26;    // rows drawn in the closing view

// Draws the rows first_row .. first_row + rows - 1 of the map, nearest first. Row 0 and rows
// at or past the end of the track are never drawn.
void draw_rows(BITMAP *bmp, int first_row, int rows, int light)
{
    BITMAP *texture = data_bitmap(FLOOR_BMP);
    for (int y = first_row; y < first_row + rows; y++) {
        if (y <= 0 || y >= level_size) continue;
        for (int x = 0; x < TRACK_WIDTH; x++)
            if (map_cell(y, x) != 0) draw_square(bmp, &camera, 2 * x, 2 * y, texture, light);
    }
}

}  // namespace

int light_level(fixed z, int base)
{
    // Eight levels per unit of depth.
    fixed z8 = z << 3;
    if (light_type == 0) return base - fixtoi(z8);

    // Circular fall-off: a quarter circle from 256 at the eye to 0 at 32 units.
    double d = fixtof(z8);
    if (std::fabs(d) >= 256.0) return 0;
    return static_cast<int>(std::sqrt(65536.0 - d * d));
}

void tile_corners(MATRIX *m, int a, int b, int tex_w, int tex_h, int light, V3D corners[4])
{
    // A tile row is 2 units long and row r starts at z = 2r - 1.
    int zn = static_cast<int>(static_cast<double>(b) - 0.01);
    const int xs[4] = {a - 8, a - 6, a - 6, a - 8};
    const int zs[4] = {zn, zn, zn + 2, zn + 2};
    const int us[4] = {0, tex_w, tex_w, 0};
    const int vs[4] = {0, 0, tex_h, tex_h};
    for (int i = 0; i < 4; i++) {
        V3D &v = corners[i];
        v.x = itofix(xs[i]);
        v.y = itofix(0);
        v.z = itofix(zs[i]);
        v.u = itofix(us[i]);
        v.v = itofix(vs[i]);
        apply_matrix(m, v.x, v.y, v.z, &v.x, &v.y, &v.z);
        persp_project(v.x, v.y, v.z, &v.x, &v.y);
        v.c = light_level(v.z, light);
    }
}

void tile_rect(const V3D corners[4], int rect[4])
{
    const V3D &nl = corners[0], &nr = corners[1], &fr = corners[2], &fl = corners[3];
    int left = std::min(fixtoi(nl.x), fixtoi(fl.x));
    int right = std::max(fixtoi(nr.x), fixtoi(fr.x));
    rect[0] = left;
    rect[1] = fixtoi(fl.y) - 1;
    // The polygon filler also fills the column of the rightmost corner: keep it in the
    // rectangle, or clear_world leaves a one-pixel sliver of tile at a right-hand edge.
    rect[2] = right - left + 1;
    rect[3] = fixtoi(nl.y) - fixtoi(fl.y) + 3;
}

void draw_square(BITMAP *bmp, MATRIX *m, int a, int b, BITMAP *texture, int light)
{
    V3D v[4];
    tile_corners(m, a, b, texture->w, texture->h, light, v);
    quad3d(bmp, render_mode, texture, &v[0], &v[1], &v[2], &v[3]);
    // A full list stops recording: the tile is drawn but not restored by clear_world.
    if (rect_count < FLOOR_RECT_CAPACITY) {
        tile_rect(v, floor_rect[rect_count]);
        rect_count++;
    }
}

void render(BITMAP *bmp)
{
    rect_count = 0;
    draw_rows(bmp, ymap - 1, GAME_ROWS, GAME_LIGHT);
}

void render_win(BITMAP *bmp)
{
    // The closing camera backs away a fiftieth of a unit each frame.
    zpos -= ftofix(0.02);
    ymap = row_at(zpos);
    clear_bitmap(bmp);
    get_camera_matrix(&camera, xpos, ypos, zpos, xfront, yfront, zfront, xup, yup, zup, fov, aspect);
    rect_count = 0;
    draw_rows(bmp, ymap - 1, CLOSING_ROWS, CLOSING_LIGHT);
}

void clear_world(BITMAP *bmp)
{
    BITMAP *background = data_bitmap(FOND_BMP);
    for (int i = 0; i < rect_count; i++) {
        const int *r = floor_rect[i];
        blit(background, bmp, r[0], r[1] - FOND_TOP, r[0], r[1], r[2], r[3]);
    }
}
