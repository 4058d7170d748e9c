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

// Light level of a vertex at view depth z (fixed) under the current light_type.
int light_level(fixed z, int base);
