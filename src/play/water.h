// Falling into the water and gliding back to the track.
#pragma once
#include <aldumb.h>

int test_col(BITMAP *bmp, AL_DUH_PLAYER *player);
void plouf(BITMAP *bmp, AL_DUH_PLAYER *player);

// Where a ball that fell in at camera z comes back: camera x and z of the restart tile.
void restart_target(fixed z, fixed *target_x, fixed *target_z);
