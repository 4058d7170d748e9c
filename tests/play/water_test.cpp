// Falling into the water: the water test, the restart search and the glide back.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>
#include <string>
#include <vector>

#include "maps/track_map.h"
#include "play/motion.h"
#include "play/water.h"
#include "render/camera.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"
#include "shell/light_table.h"
#include "shell/present.h"
#include "support/allegro_env.h"

namespace {

// A track of `rows` rows drawn as strings of '#' and '.', row 0 first; every row not given is
// water.
struct TestTrack {
    // One byte a cell, row by row, TRACK_WIDTH to a row; zero is water and anything else a tile.
    std::vector<unsigned char> cells;
    TestTrack(int rows, std::initializer_list<std::pair<int, const char *>> given)
        : cells(static_cast<size_t>(rows) * TRACK_WIDTH, 0)
    {
        // Each text must hold at least TRACK_WIDTH characters; only '#' becomes a tile, and any
        // other character is water.
        for (const auto &[row, text] : given)
            for (int c = 0; c < TRACK_WIDTH; c++) cells[row * TRACK_WIDTH + c] = text[c] == '#' ? 1 : 0;
    }
    void fill(int first, int last, const char *text)
    {
        for (int r = first; r <= last; r++)
            for (int c = 0; c < TRACK_WIDTH; c++) cells[r * TRACK_WIDTH + c] = text[c] == '#' ? 1 : 0;
    }
    // map is pointed straight at cells, so this TestTrack must outlive every call that reads the
    // map. level_size is set apart from map_rows, so rows can be held but not played.
    void use(int played)
    {
        map = cells.data();
        map_rows = static_cast<int>(cells.size() / TRACK_WIDTH);
        level_size = played;
    }
};

struct RestartCase {
    const char *what;
    double z;
    int x_after, z_after;  // whole units
};

TEST(RestartTarget, SearchesBackwardForTheLeftmostTileOfTheFirstRowThatHasOne)
{
    start_allegro_headless();
    TestTrack all_floor(200, {});
    all_floor.fill(0, 199, "########");
    all_floor.use(200);
    // Worked from the cases: z 100 searches from row 27, finds column 0 there and lands at x -7, z
    // 49; row 26 gives z 47 and row 3 gives z 1.
    const RestartCase cases[] = {
        {"z below 47.5 goes back to the start", 47.49, 1, 0},
        {"z 47.5 rounds up to 48: row 1, before the track", 47.5, 1, 0},
        {"z 49.5 rounds up to 50: row 2 is still too far back", 49.5, 1, 0},
        {"z 51.5 rounds up to 52: row 3, leftmost tile", 51.5, -7, 1},
        {"z 100 searches from row 27", 100.0, -7, 49},
        {"z 101 also from row 27", 101.0, -7, 49},
        {"z 99.5 rounds up to 100", 99.5, -7, 49},
        {"z just under 99.5 rounds down to 99: row 26", 99.49, -7, 47},
        {"negative z", -3.0, 1, 0},
    };
    for (const RestartCase &c : cases) {
        SCOPED_TRACE(c.what);
        // x and z start at a value no case expects, so a call that left them alone would fail the
        // checks.
        fixed x = 12345, z = 12345;
        restart_target(ftofix(c.z), &x, &z);
        EXPECT_EQ(x, itofix(c.x_after));
        EXPECT_EQ(z, itofix(c.z_after));
    }
}

TEST(RestartTarget, ThePlaceFoundDependsOnTheTrackBehind)
{
    start_allegro_headless();
    struct Case {
        const char *what;
        TestTrack track;
        int x_after, z_after;
    };
    const Case cases[] = {
        {"leftmost tile, though another lies nearer the ball", TestTrack(60, {{27, "..#...#."}}), -3, 49},
        {"water rows skipped", TestTrack(60, {{19, ".....#.."}, {30, "#......."}}), 3, 33},
        {"a tile only in row 2 gives the start", TestTrack(60, {{2, "#......."}, {40, "########"}}), 1, 0},
        {"a tile only in row 1 gives the start", TestTrack(60, {{1, "########"}}), 1, 0},
        {"row 3 is far enough", TestTrack(60, {{1, "########"}, {3, ".......#"}}), 7, 1},
        {"row 0 is never taken", TestTrack(60, {{0, "########"}}), 1, 0},
        {"no tile at all", TestTrack(60, {}), 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // use is non-const and gives map a writable pointer to the cells, so the const case needs
        // a cast.
        const_cast<TestTrack &>(c.track).use(60);
        fixed x, z;
        // Every case searches backward from the row z 100 gives, row 27.
        restart_target(itofix(100), &x, &z);
        EXPECT_EQ(x, itofix(c.x_after));
        EXPECT_EQ(z, itofix(c.z_after));
    }
}

TEST(RestartTarget, RowsAtOrPastTheLevelSizeAreWater)
{
    start_allegro_headless();
    TestTrack track(60, {{10, "...#...."}});
    track.fill(20, 59, "########");
    // The full rows from 20 on count as water, so the search falls back to the single tile in row
    // 10, column 3.
    track.use(20);  // the rows from 20 on are held but not played
    fixed x, z;
    restart_target(itofix(100), &x, &z);
    EXPECT_EQ(x, itofix(-1));
    EXPECT_EQ(z, itofix(15));
}

// The glide needs a real screen: it waits for the retrace at every picture.
class Glide : public ::testing::Test {
protected:
    BITMAP *bmp = nullptr;
    TestTrack track{80, {}};

    struct Shown {
        fixed x, z;
        int retrace;
    };
    // watch is handed to present_watch as a plain function and can't reach the fixture, so the
    // list it fills is a function-level static, cleared in SetUp and before each case.
    static std::vector<Shown> &shown()
    {
        static std::vector<Shown> list;
        return list;
    }
    // Records the ball's place and the retrace count at each picture presented during the glide.
    static void watch(BITMAP *) { shown().push_back({xpos, zpos, retrace_count}); }

    void SetUp() override
    {
        start_allegro_window();
        make_test_datafile();
        init_palette();
        set_palette(data_palette(GAME_PAL));
        // Row 0 is left as water; every other row is floor.
        track.fill(1, 79, "########");
        track.use(80);
        init_world(level_size);
        bmp = create_bitmap(640, 480);
        // The background is copied into bmp starting at row FOND_TOP, which is why the erase test
        // compares bmp at y with fond at y - FOND_TOP.
        blit(fond, bmp, 0, 0, 0, FOND_TOP, 640, 480 - FOND_TOP);
        // Non-zero values, so the tests can see that the glide zeroes speed and lspeed but keeps
        // frame.
        speed = 0.4f;
        lspeed = -0.3f;
        frame = 12.5f;
        jump_state = 0;
        ball_y = 0;
        shown().clear();
        // TearDown sets this back to null, so pictures presented after the fixture ends don't
        // reach the list.
        present_watch = watch;
    }
    void TearDown() override
    {
        present_watch = nullptr;
        destroy_bitmap(bmp);
    }
    // Pictures shown while xpos moved, then while zpos moved.
    std::pair<int, int> glide_counts(fixed z_before) const
    {
        int sideways = 0, back = 0;
        // A picture counts as sideways while z is still where the ball fell in; once z has moved,
        // it counts as back.
        for (const Shown &s : shown()) (s.z == z_before ? sideways : back)++;
        return {sideways, back};
    }
};

struct GlideCase {
    const char *what;
    fixed x, z;  // where the ball fell in; the start (x 1, z 0) is the target in all of these
    int sideways, back;
};

TEST_F(Glide, StopsOnceWithinATenthAcrossAndAHalfAlong)
{
    const fixed one = itofix(1);
    // Each sideways step is 3277; the first case starts 3277 + 6553 off, so one step leaves 6553,
    // within the tenth, while 6554 needs a second step. Along the track one half-unit step covers
    // z one, and one + 1 needs two.
    const GlideCase cases[] = {
        {"6553 left after the first step stops", one + 3277 + 6553, one, 1, 1},
        {"6554 left goes on", one + 3277 + 6554, one + 1, 2, 2},
        {"from the left side", one - 3277 - 6553, one, 1, 1},
        {"already on target still moves once each way", one, 0, 1, 1},
    };
    for (const GlideCase &c : cases) {
        SCOPED_TRACE(c.what);
        shown().clear();
        xpos = c.x;
        zpos = c.z;
        plouf(bmp, nullptr);
        const auto [sideways, back] = glide_counts(c.z);
        EXPECT_EQ(sideways, c.sideways);
        EXPECT_EQ(back, c.back);
        EXPECT_EQ(xpos, one) << "snapped";
        EXPECT_EQ(zpos, 0) << "snapped";
    }
}

TEST_F(Glide, ALongFallGlidesSidewaysThenBackOnePicturePerRetrace)
{
    xpos = itofix(1);
    // 8 units across is 524288; (524288 - 6553) / 3277 rounds up to 158 steps. 51 units back is
    // 102 halves; stopping within one half takes 101.
    zpos = itofix(100);  // target: row 27, column 0
    ball_y = 0;
    // A key is queued before the glide so the check at the end shows the glide empties the
    // keyboard buffer.
    simulate_keypress(KEY_UP << 8);
    plouf(bmp, nullptr);

    ASSERT_FALSE(shown().empty());
    const auto [sideways, back] = glide_counts(itofix(100));
    // 8 units across in steps of 3277 until within 6553; 51 units back in halves until within one half.
    EXPECT_EQ(sideways, 158);
    EXPECT_EQ(back, 101);
    // Counts pictures that share a retrace count with the one before; each picture should wait for
    // a retrace of its own.
    int unwaited = 0;
    for (size_t i = 0; i < shown().size(); i++) {
        const Shown &s = shown()[i];
        if (i < static_cast<size_t>(sideways)) {
            EXPECT_EQ(s.x, itofix(1) - 3277 * static_cast<int>(i + 1));
        } else {
            EXPECT_EQ(s.x, shown()[sideways - 1].x);
            EXPECT_EQ(s.z, itofix(100) - 32768 * static_cast<int>(i + 1 - sideways));
        }
        if (i > 0 && s.retrace == shown()[i - 1].retrace) unwaited++;
    }
    EXPECT_EQ(unwaited, 0) << "pictures shown in the same retrace as the one before";
    EXPECT_EQ(xpos, itofix(-7));
    EXPECT_EQ(zpos, itofix(49));
    // update_world recomputes xmap and ymap from the snapped place: column 0, row 27.
    update_world();
    EXPECT_EQ(xmap, 0);
    EXPECT_EQ(ymap, 27);

    EXPECT_EQ(speed, 0.0f);
    EXPECT_EQ(lspeed, 0.0f);
    EXPECT_EQ(frame, 12.5f);
    EXPECT_EQ(jump_state, 0);
    EXPECT_EQ(ball_y, 0);
    EXPECT_FALSE(keypressed()) << "the keyboard buffer is emptied";
}

TEST_F(Glide, JumpStateAndBallHeightAreKept)
{
    xpos = itofix(1);
    zpos = 0;
    // Only the speeds are zeroed; a ball caught mid-jump keeps its jump state and height.
    jump_state = 2;
    ball_y = 30;
    plouf(bmp, nullptr);
    EXPECT_EQ(jump_state, 2);
    EXPECT_EQ(ball_y, 30);
    EXPECT_EQ(speed, 0.0f);
    EXPECT_EQ(lspeed, 0.0f);
}

// With nothing but water to draw, what the glide leaves under the ball is what the erase put
// there: the background, 17 rows up in the picture, over the size of the first ball frame.
TEST_F(Glide, TheBallIsErasedWithTheBackgroundUnderIt)
{
    TestTrack water(80, {});
    water.use(80);
    const int lift = 40;
    ball_y = lift;
    const BITMAP *ball = data_bitmap(BALL_FIRST_FRAME);
    // Colour 250 fills a rectangle larger than the ball's box, so the checks below show that the
    // erase changed pixels inside the box and none just outside it.
    rectfill(bmp, 200, 200, 500, 479, 250);
    xpos = itofix(1);
    zpos = 0;
    plouf(bmp, nullptr);
    const int left = 279, top = 390 - lift;
    int differ = 0;
    for (int y = top; y < top + ball->h; y++)
        for (int x = left; x < left + ball->w; x++)
            if (getpixel(bmp, x, y) != getpixel(fond, x, y - FOND_TOP)) differ++;
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(getpixel(bmp, left - 1, top + 10), 250);
    EXPECT_EQ(getpixel(bmp, left + ball->w, top + 10), 250);
    EXPECT_EQ(getpixel(bmp, left + 10, top - 1), 250);
    EXPECT_EQ(getpixel(bmp, left + 10, top + ball->h), 250);
}

struct CellCase {
    const char *what;
    int xmap, ymap, jump_state;
    int returned;
    bool falls;
};

TEST_F(Glide, TestColFallsOnlyOverWaterWhileRolling)
{
    TestTrack t(12, {{0, "########"}, {5, "#.#....."}});
    t.fill(6, 11, "########");
    // 200 - 256 = -56, the value the tile case expects back.
    t.cells[5 * TRACK_WIDTH + 0] = 200;  // any non-zero byte is a tile; it reads back signed
    // Twelve rows are held but only ten are played, so rows 10 and 11 are treated as water.
    t.use(10);
    const CellCase cases[] = {
        {"tile", 0, 5, 0, -56, false},
        {"water", 1, 5, 0, 0, true},
        {"off the left side", -1, 6, 0, 0, true},
        {"off the right side", 8, 6, 0, 0, true},
        {"behind row 0", 3, -1, 0, 0, true},
        {"the last row played", 3, 9, 0, 1, false},
        {"a row held but past the level size", 3, 10, 0, 0, true},
        {"water while rising", 1, 5, 1, 0, false},
        {"water while falling", 8, 5, 2, 0, false},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE(c.what);
        shown().clear();
        // The ball sits on the start, so any glide a fall causes is short; the cell tested comes
        // from xmap and ymap, set below, and not from this place.
        xpos = itofix(1);
        zpos = 0;
        speed = 0.25f;
        jump_state = c.jump_state;
        xmap = c.xmap;
        ymap = c.ymap;
        EXPECT_EQ(test_col(bmp, nullptr), c.returned);
        // A fall runs the glide, which presents pictures and zeroes speed; without a fall, speed
        // keeps its 0.25.
        EXPECT_EQ(!shown().empty(), c.falls);
        EXPECT_EQ(speed, c.falls ? 0.0f : 0.25f);
    }
}

}  // namespace
