#pragma once
#include <aldumb.h>

void glassbrk(BITMAP *work, BITMAP *texture, BITMAP *background, int music_on, AL_DUH_PLAYER *player);
