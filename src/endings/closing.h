#pragma once
#include <allegro.h>

void wongame();

// The fly-over goes on while the camera is still short of z = -40.
bool flyover_goes_on(fixed z);
