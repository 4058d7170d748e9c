#include "shell/light_table.h"

#include <allegro.h>

#include "shell/data_objects.h"
#include "shell/game_state.h"

void progress(int)
{
    static int counter = 0;
    counter++;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    textout_centre(screen, font, "Please wait", 320, 225, 255);
#pragma GCC diagnostic pop
    rect(screen, 190, 235, 450, 245, 255);
    rectfill(screen, 190, 235, 190 + counter, 245, 255);
}

void init_palette()
{
    color_map = new COLOR_MAP;
    // The screen is black after the title's fade; light colour 255 alone so that the
    // "Please wait" bar shows while the table is built.
    RGB white = {63, 63, 63, 0};
    set_color(255, &white);
    create_light_table(color_map, data_palette(GAME_PAL), 0, 0, 0, progress);
    fond = data_bitmap(FOND_BMP);
}
