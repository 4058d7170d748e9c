// Starting the real Allegro for a test, with or without a window.
#pragma once
#include <aldumb.h>
#include <string>

// Allegro with no display: memory bitmaps, drawing, 3D maths and palettes, 8-bit colour.
void start_allegro_headless();

// Allegro with a real 640x480 8-bit window (needs an X display, as under xvfb-run), with the
// keyboard and the timer installed, so vsync and key[] work as in the game.
void start_allegro_window();

// A data file in memory with all 47 objects of the game's catalogue: real bitmaps and
// palettes made here (no music: the XM entries hold null). Sets game_data.
DATAFILE *make_test_datafile();

// The built data file, loaded from the build folder. Sets game_data.
DATAFILE *load_built_datafile();

std::string build_path(const std::string &relative);
std::string source_path(const std::string &relative);
