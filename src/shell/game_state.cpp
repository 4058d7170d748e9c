/*
 * Defines the shell's shared pointers, each null until set.
 */
#include "shell/game_state.h"
#include "shell/data_objects.h"

DATAFILE *game_data = nullptr;
BITMAP *v_screen = nullptr;
BITMAP *temp = nullptr;
BITMAP *fond = nullptr;
AL_DUH_PLAYER *duh_player = nullptr;
