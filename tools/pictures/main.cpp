// vurlo_pictures OUTPUT_DIR: writes the source file of every picture and palette of vurlo.dat
// (and the notes that fill its free slot), the same bytes on every run.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ball.h"
#include "banner.h"
#include "canvas.h"
#include "floor_tile.h"
#include "palettes.h"
#include "scenery.h"
#include "title.h"

namespace {

// A palette travels as a small picture of its 256 colours.
void save_palette(const std::string &path, const RGB *pal)
{
    // A 16x16 grid in which each pixel holds its own index, row i / 16.
    BITMAP *b = create_bitmap_ex(8, 16, 16);
    for (int i = 0; i < 256; i++) b->line[i / 16][i % 16] = static_cast<unsigned char>(i);
    save_picture(path, b, pal);
    destroy_bitmap(b);
}

void save_and_free(const std::string &path, BITMAP *b, const RGB *pal)
{
    save_picture(path, b, pal);
    destroy_bitmap(b);
}

// Written out as notes.txt beside the pictures.
const char notes[] =
    "Vurlo data file.\n"
    "Every picture and palette here is drawn by the vurlo_pictures tool and every piece of\n"
    "music written by the vurlo_music tool, from the game's own sources, at build time.\n"
    "Lettering: DejaVu Sans Bold (Bitstream Vera licence).\n";

}  // namespace

int main(int argc, char **argv)
{
    // The exit code is 2 for a usage error and 1 for any failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vurlo_pictures OUTPUT_DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    // SYSTEM_NONE starts Allegro without a display.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "vurlo_pictures: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(8);
    // With no colour conversion, saved bitmaps keep their palette indices exactly as drawn.
    set_color_conversion(COLORCONV_NONE);

    PALETTE game_pal, title_pal, closing_pal;
    make_game_palette(game_pal);
    make_title_palette(title_pal);

    for (int i = 0; i < BALL_FRAMES; i++) {
        char name[32];
        // The frames are named ball00 to ball34.
        std::snprintf(name, sizeof name, "/ball%02d.pcx", i);
        save_and_free(dir + name, make_ball_frame(i, game_pal), game_pal);
    }

    BITMAP *floor_tile = make_floor_tile();
    // The indices the floor tile uses, widened by lit_closure to every index lighting can turn
    // them into, decide which entries the closing palette turns gold. The tile must therefore
    // exist before the closing palette is made.
    std::vector<bool> floor_used(256, false);
    for (int y = 0; y < floor_tile->h; y++)
        for (int x = 0; x < floor_tile->w; x++) floor_used[floor_tile->line[y][x]] = true;
    make_closing_palette(closing_pal, lit_closure(game_pal, floor_used));

    save_and_free(dir + "/fond.pcx", make_background(game_pal), game_pal);
    save_and_free(dir + "/glass.pcx", make_glass_picture(game_pal), game_pal);
    save_palette(dir + "/gamepal.pcx", game_pal);
    // make_title is handed floor_tile here, and the tile is saved and freed only afterwards.
    save_and_free(dir + "/title.pcx", make_title(title_pal, game_pal, floor_tile), title_pal);
    save_palette(dir + "/titlepal.pcx", title_pal);
    save_and_free(dir + "/banner.pcx", make_banner(closing_pal), closing_pal);
    save_palette(dir + "/closepal.pcx", closing_pal);
    save_and_free(dir + "/floor.pcx", floor_tile, game_pal);

    FILE *f = std::fopen((dir + "/notes.txt").c_str(), "wb");
    // sizeof notes - 1 leaves out the terminating NUL. fclose is checked too, because buffered
    // data is written on close.
    if (!f || std::fwrite(notes, 1, sizeof notes - 1, f) != sizeof notes - 1 || std::fclose(f) != 0) {
        std::fprintf(stderr, "vurlo_pictures: cannot write %s/notes.txt\n", dir.c_str());
        return 1;
    }
    return 0;
}
