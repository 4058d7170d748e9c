#pragma once
#include <aldumb.h>

void glassbrk(BITMAP *work, BITMAP *texture, BITMAP *background, int music_on, AL_DUH_PLAYER *player);

// The picture breaks into 19 x 19 square shards of 4 corners each. Shard 19 * row + column
// owns corners 4s to 4s+3; row 0 is the bottom row, column 0 the rightmost column.
constexpr int GLASS_SIDE = 19;
constexpr int GLASS_SHARDS = GLASS_SIDE * GLASS_SIDE;
constexpr int GLASS_CORNERS = 4 * GLASS_SHARDS;
constexpr int GLASS_ROOM = 1600;  // corners the arrays have room for
constexpr fixed GLASS_END_Z = -32768;  // the shards fly until they reach z = -0.5

// Places the shard at (row, col) of the unbroken picture at z = -9.5, with the texture
// position each corner shows, into world[4s..4s+3].
void glass_fill_shard(V3D *world, int row, int col);

// One frame of flight for every shard: spread 1 % from the centre, sink 0.1, come 0.05 closer.
void glass_move(V3D *world);

// Projects one corner onto the screen. False, and nothing written, when its screen position
// would lie more than 8192 pixels out: a shard is never wider than 641 pixels, so a shard
// with such a corner is wholly off the screen and is not drawn.
bool glass_project(const V3D &corner, V3D &shown);
