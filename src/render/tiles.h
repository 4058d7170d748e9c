// Perspective floor tiles and the screen rectangles they cover.
#pragma once
#include <allegro.h>

constexpr int render_mode = POLYTYPE_ATEX_LIT;
extern int light_type;  // 0 straight fall-off, 1 circular

// Room for a whole game-view pass: 16 rows of 8 tiles.
constexpr int FLOOR_RECT_CAPACITY = 128;
extern int floor_rect[FLOOR_RECT_CAPACITY][4];  // left, top, width, height
extern int rect_count;

void draw_square(BITMAP *bmp, MATRIX *m, int a, int b, BITMAP *texture, int light);
void render(BITMAP *bmp);
void render_win(BITMAP *bmp);
void clear_world(BITMAP *bmp);

// The corners of the tile at column coordinate a and row coordinate b (twice the column and
// row indices) as draw_square hands them to quad3d: near-left, near-right, far-right,
// far-left, seen through m and projected to the screen, each with its light level.
void tile_corners(MATRIX *m, int a, int b, int tex_w, int tex_h, int light, V3D corners[4]);

// The screen rectangle (left, top, width, height) recorded for a tile with these corners.
void tile_rect(const V3D corners[4], int rect[4]);

// Light level of a vertex at view depth z (fixed) under the current light_type.
int light_level(fixed z, int base);
