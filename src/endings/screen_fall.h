#pragma once
#include <aldumb.h>

int screen_fall(BITMAP *source, int music_on, AL_DUH_PLAYER *player);
