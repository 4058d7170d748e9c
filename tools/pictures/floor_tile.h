// The floor tile texture: a bevelled sandstone slab with a dark joint all round, drawn with
// the stone ramp of the game palette alone, so that it shades cleanly through the light table.
#pragma once
#include <allegro.h>

constexpr int FLOOR_SIZE = 128;  // the polygon filler wraps textures: a power of two

BITMAP *make_floor_tile();
