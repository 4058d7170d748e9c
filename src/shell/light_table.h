// The 256x256 light table the floor and the minimap are shaded through.
#pragma once

void init_palette();  // builds color_map from the game palette, sets fond
void progress(int);   // "Please wait" bar, called while the table is built
