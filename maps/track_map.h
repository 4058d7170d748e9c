// Track maps: 8 cells a row, row 0 first; 0 is water, anything else a floor tile.
#pragma once

constexpr int TRACK_WIDTH = 8;

extern const unsigned char *map;  // the map in use
extern int map_rows;              // rows the map holds
extern int level_size;            // rows being played

// The cell at (row, col); anything outside the map, or at or past level_size, is water (0).
unsigned char map_cell(int row, int col);

constexpr int ORIGINAL_LANDSCAPE_ROWS = 1036;
constexpr int ORIGINAL_LANDSCAPE_PLAYED = 1033;
constexpr int THANKS_FOR_PLAYING_ROWS = 105;
extern const unsigned char original_landscape[ORIGINAL_LANDSCAPE_ROWS * TRACK_WIDTH];
extern const unsigned char thanks_for_playing[THANKS_FOR_PLAYING_ROWS * TRACK_WIDTH];

void select_builtin_track();  // map = original_landscape, level_size = 1033
void select_closing_map();    // map = thanks_for_playing, level_size unchanged

void load_level(char *name);  // a level image becomes the map, or the program ends
