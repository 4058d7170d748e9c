// The see-through track panel at the right edge of the play screen.
#pragma once
#include <allegro.h>

void draw_map(BITMAP *bmp);
