// The floor texture through the game's light table: its edge reads at every depth play uses,
// and under the closing palette every shade it can take is gold.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "colour_measure.h"
#include "shell/data_objects.h"
#include "support/allegro_env.h"

namespace {

class lit_floor : public ::testing::Test {
protected:
    COLOR_MAP table;
    BITMAP *tile = nullptr;
    const RGB *pal = nullptr;

    void SetUp() override
    {
        start_allegro_headless();
        ASSERT_NE(load_built_datafile(), nullptr);
        pal = data_palette(GAME_PAL);
        create_light_table(&table, data_palette(GAME_PAL), 0, 0, 0, nullptr);
        tile = data_bitmap(FLOOR_BMP);
    }

    // Mean lightness of the texels in a ring between two distances from the tile's sides
    // (as a share of its width), lit at `level`.
    double ring_lightness(int level, double from, double to, std::set<int> *shown = nullptr) const
    {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < tile->h; y++)
            for (int x = 0; x < tile->w; x++) {
                int d = std::min(std::min(x, tile->w - 1 - x), std::min(y, tile->h - 1 - y));
                double share = double(d) / tile->w;
                if (share < from || share >= to) continue;
                int c = table.data[level][tile->line[y][x]];
                sum += lightness(pal[c]);
                if (shown) shown->insert(c);
                n++;
            }
        return sum / n;
    }
};

// Light levels of play: straight fall-off from 285, or a quarter circle; the polygon filler
// clamps levels to 0..255.
int straight_level(double depth) { return std::clamp(285 - int(std::lround(8 * depth)), 0, 255); }
int circular_level(double depth) { return int(std::sqrt(65536.0 - (8 * depth) * (8 * depth))); }

}  // namespace

TEST_F(lit_floor, edge_stays_distinct_from_the_face_at_near_and_far_depths_in_both_lighting_modes)
{
    struct lighting_case {
        const char *mode;
        double depth;
        int level;
        double min_difference;  // in L*: about 2 is a just-noticeable step
    };
    const lighting_case cases[] = {
        {"straight", 3, straight_level(3), 25}, {"straight", 30, straight_level(30), 6},
        {"circular", 3, circular_level(3), 25}, {"circular", 30, circular_level(30), 10},
    };
    for (const lighting_case &c : cases) {
        std::set<int> edge_colours, face_colours;
        // The outermost 4% of the width is the joint between tiles; beyond a fifth lies the face.
        double edge = ring_lightness(c.level, 0.0, 0.04, &edge_colours);
        double face = ring_lightness(c.level, 0.2, 0.5, &face_colours);
        EXPECT_GE(face - edge, c.min_difference)
            << c.mode << " lighting at depth " << c.depth << " (level " << c.level << ")";
        for (int e : edge_colours)
            EXPECT_EQ(face_colours.count(e), 0u) << c.mode << " depth " << c.depth << ": colour " << e
                                                 << " shows both on the edge and on the face";
    }
}

TEST_F(lit_floor, every_shade_of_the_lit_floor_is_gold_under_the_closing_palette)
{
    const RGB *closing = data_palette(CLOSING_PAL);
    std::set<int> shades;
    for (int y = 0; y < tile->h; y++)
        for (int x = 0; x < tile->w; x++)
            for (int level = 0; level < 256; level++) shades.insert(table.data[level][tile->line[y][x]]);
    double brightest = 0;
    for (int i : shades) {
        const RGB &c = closing[i];
        brightest = std::max(brightest, lightness(c));
        if (c.r < 6) continue;  // too dark to carry a hue
        EXPECT_GE(c.r, c.g) << "colour " << i;
        EXPECT_GE(c.g, c.b) << "colour " << i;
        EXPECT_GE(c.r - c.b, c.r / 3) << "colour " << i << " is not warm enough for gold";
    }
    EXPECT_GT(brightest, 70.0) << "the lit floor never shines";
    EXPECT_EQ(shades.count(180), 0u) << "the closing texts' colour would show on the tiles";
}
