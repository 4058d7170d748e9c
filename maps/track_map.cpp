// The map in use and the one way every reader looks a cell up in it.
#include "maps/track_map.h"

const unsigned char *map = nullptr;
int map_rows = 0;
int level_size = 0;

unsigned char map_cell(int row, int col)
{
    // Outside the track is water: beside it, before row 0, from level_size on, and past the
    // last row the map holds. Nothing beyond the map's own bytes is ever read.
    if (!map || col < 0 || col >= TRACK_WIDTH || row < 0 || row >= level_size || row >= map_rows)
        return 0;
    return map[static_cast<long>(row) * TRACK_WIDTH + col];
}

void select_builtin_track()
{
    map = original_landscape;
    map_rows = ORIGINAL_LANDSCAPE_ROWS;
    level_size = ORIGINAL_LANDSCAPE_PLAYED;
}

void select_closing_map()
{
    map = thanks_for_playing;
    map_rows = THANKS_FOR_PLAYING_ROWS;
}
