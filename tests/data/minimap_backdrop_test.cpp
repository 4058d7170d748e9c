// The minimap has no picture of its own: it shows the background through the light table, at
// level 125 for floor cells and 200 for water. Over our background a floor cell must read
// darker than any water cell next to it.
#include <gtest/gtest.h>

#include <string>

#include "colour_measure.h"
#include "shell/data_objects.h"
#include "support/allegro_env.h"

TEST(minimap_backdrop, floor_cells_read_darker_than_their_water_neighbours_everywhere_on_the_panel)
{
    start_allegro_headless();
    ASSERT_NE(load_built_datafile(), nullptr);
    COLOR_MAP table;
    const RGB *pal = data_palette(GAME_PAL);
    create_light_table(&table, data_palette(GAME_PAL), 0, 0, 0, nullptr);
    BITMAP *fond = data_bitmap(FOND_BMP);

    // One 8x8 cell of the panel, at screen (576 + 8c, 41 + 8r); the panel reads the background
    // 17 rows below the screen row.
    auto cell = [&](int c, int r, int level) {
        double sum = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) sum += lightness(pal[table.data[level][fond->line[41 + 8 * r + y + 17][576 + 8 * c + x]]]);
        return sum / 64;
    };
    const double min_step = 8.0;  // L*: a clear step, four times the just-noticeable one
    double worst = 100;
    std::string worst_at;
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 8; c++)
            for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
                int nc = c + dc, nr = r + dr;
                if (nc < 0 || nc > 7 || nr < 0 || nr > 24) continue;
                double step = cell(nc, nr, 200) - cell(c, r, 125);
                if (step < worst) {
                    worst = step;
                    worst_at = "cell column " + std::to_string(c) + ", panel row " + std::to_string(r);
                }
            }
    EXPECT_GE(worst, min_step) << "at " << worst_at;
}
