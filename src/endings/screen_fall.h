#pragma once
#include <aldumb.h>

int screen_fall(BITMAP *source, int music_on, AL_DUH_PLAYER *player);

// The picture as a board: world corners top right, top left, bottom left, bottom right at
// z = -9.5, each with the texture position (u, v) it shows from a w x h picture. The screen
// vertices get the same u and v; their x and y are written by screen_fall_step.
void screen_fall_quad(V3D world[4], V3D shown[4], int w, int h);

// One turn step about the board's bottom edge (y = -9.5, z = -9.5): shift up and back,
// turn one angle unit about x, shift again.
void screen_fall_turn(MATRIX *m);

// One frame: each corner is projected where it stands, then turned one step further.
void screen_fall_step(V3D world[4], V3D shown[4], MATRIX *turn);
