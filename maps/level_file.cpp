// Level files: an image whose pixels are the track's cells, its top row the start of the track.
#include <allegro.h>

#include <cstdlib>

#include "maps/level_check.h"
#include "maps/track_map.h"

namespace {

[[noreturn]] void refuse(const char *name)
{
    set_gfx_mode(GFX_TEXT, 640, 480, 0, 0);
    allegro_message("%s is not a valid level file\n", name);
    std::exit(0);
}

// Palette images: index 0 is water, every other index floor. Truecolour images: pure black is
// water, any other colour floor. Columns the image lacks are water.
unsigned char cell_of(BITMAP *image, int x, int y)
{
    if (x >= image->w) return 0;
    int depth = bitmap_color_depth(image);
    if (depth == 8) return image->line[y][x];
    int c = getpixel(image, x, y);
    bool black = getr_depth(depth, c) == 0 && getg_depth(depth, c) == 0 && getb_depth(depth, c) == 0;
    return black ? 0 : 1;
}

}  // namespace

void load_level(char *name)
{
    PALETTE palette;  // read with the image, not used
    BITMAP *image = nullptr;
    // A file that does not hold together never reaches the image readers.
    if (level_file_sound(name)) {
        // The cells are the file's own pixel values, whatever colour depth is set.
        int conversion = get_color_conversion();
        set_color_conversion(COLORCONV_NONE);
        image = load_bitmap(name, palette);
        set_color_conversion(conversion);
    }
    // Play starts over row 2, so a track needs at least three rows.
    if (!image || image->h < 3) {
        if (image) destroy_bitmap(image);
        refuse(name);
    }

    unsigned char *cells = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(image->h) * TRACK_WIDTH));
    for (int y = 0; y < image->h; y++)
        for (int x = 0; x < TRACK_WIDTH; x++) cells[y * TRACK_WIDTH + x] = cell_of(image, x, y);

    // This map stays in use until the program ends.
    map = cells;
    map_rows = image->h;
    level_size = image->h;
    destroy_bitmap(image);
}
