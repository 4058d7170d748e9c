// The ball's 35 compiled animation frames.
#pragma once
#include <allegro.h>

extern COMPILED_SPRITE *ball_sprite[35];

void stretch_ball();
