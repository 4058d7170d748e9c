// The texts drawn over the pictures are legible: WCAG contrast ratio, measured on the built data.
#include <gtest/gtest.h>

#include "colour_measure.h"
#include "shell/data_objects.h"
#include "support/allegro_env.h"

namespace {

// WCAG's level AAA for normal text; the game's 8x8 font is small, so we ask for the highest.
const double min_contrast = 7.0;

}  // namespace

TEST(legibility, title_credit_lines_stand_out_from_every_pixel_under_them)
{
    start_allegro_headless();
    ASSERT_NE(load_built_datafile(), nullptr);
    const RGB *pal = data_palette(TITLE_PAL);
    BITMAP *title = data_bitmap(TITLE_BMP);
    double worst = 21.0;
    int worst_x = 0, worst_y = 0;
    // The two lines ("A game by Pelorin" at row 440, "From the original game by Ostrel" at 460)
    // and a margin round them: rows 436 to 468, the whole width.
    for (int y = 436; y <= 468; y++)
        for (int x = 0; x < 640; x++) {
            double c = contrast_ratio(pal[97], pal[title->line[y][x]]);
            if (c < worst) {
                worst = c;
                worst_x = x;
                worst_y = y;
            }
        }
    EXPECT_GE(worst, min_contrast) << "at (" << worst_x << ", " << worst_y << ")";
}

TEST(legibility, closing_texts_stand_out_from_their_black_cells)
{
    start_allegro_headless();
    ASSERT_NE(load_built_datafile(), nullptr);
    const RGB *pal = data_palette(CLOSING_PAL);
    EXPECT_GE(contrast_ratio(pal[180], pal[0]), min_contrast);
}
