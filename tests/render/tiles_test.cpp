#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/tiles.h"
#include "render_support.h"

namespace {

// fixtoi rounds halves upward; a model value within a hair of a half may go either way.
bool rounds_to(double v, int got)
{
    if (got == static_cast<int>(std::floor(v + 0.5))) return true;
    double frac = v - std::floor(v);
    return std::fabs(frac - 0.5) < 0.01 && (got == static_cast<int>(std::floor(v)) || got == static_cast<int>(std::ceil(v)));
}

using Rect = std::array<int, 4>;

Rect recorded(int i) { return {floor_rect[i][0], floor_rect[i][1], floor_rect[i][2], floor_rect[i][3]}; }

// The rectangle draw_square records for a tile under the current camera.
Rect rect_of(int a, int b, int light)
{
    BITMAP *tex = data_bitmap(FLOOR_BMP);
    V3D v[4];
    tile_corners(&camera, a, b, tex->w, tex->h, light, v);
    Rect r;
    tile_rect(v, r.data());
    return r;
}

std::vector<unsigned char> full_rows(int rows) { return std::vector<unsigned char>(rows * TRACK_WIDTH, 1); }

// Floor here and there, row 0 all floor.
std::vector<unsigned char> patchy_rows(int rows)
{
    std::vector<unsigned char> cells(rows * TRACK_WIDTH);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < TRACK_WIDTH; c++) cells[r * TRACK_WIDTH + c] = (r == 0 || (r * 3 + c) % 4 != 0) ? 7 : 0;
    return cells;
}

BITMAP *copy_of(BITMAP *b)
{
    BITMAP *c = create_bitmap(b->w, b->h);
    blit(b, c, 0, 0, 0, 0, b->w, b->h);
    return c;
}

int differing_pixels(BITMAP *a, BITMAP *b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) n += a->line[y][x] != b->line[y][x];
    return n;
}

// The play screen before the track is drawn: black band, then the background from row 17.
BITMAP *background_frame()
{
    BITMAP *b = create_bitmap(640, 480);
    clear_bitmap(b);
    blit(fond, b, 0, 0, 0, FOND_TOP, 640, 480 - FOND_TOP);
    return b;
}

TEST(LightLevel, BothFallOffs)
{
    struct Case {
        int type;
        fixed depth;
        int base;
        int expected;
    };
    const Case cases[] = {
        {0, itofix(10), 285, 205},
        {0, ftofix(2.0625), 285, 268},  // 16.5 rounds up to 17
        {0, 0, 285, 285},
        {0, itofix(40), 285, -35},      // handed on unclamped
        {0, itofix(10), 400, 320},
        {1, 0, 285, 256},
        {1, itofix(2), 285, 255},
        {1, itofix(16), 285, 221},
        {1, itofix(16), 400, 221},      // the base level is not used
        {1, itofix(30), 285, 89},
        {1, itofix(32), 285, 0},
        {1, itofix(40), 285, 0},
        {1, itofix(-40), 285, 0},       // never a square root of a negative number
    };
    for (const Case &c : cases) {
        light_type = c.type;
        EXPECT_EQ(light_level(c.depth, c.base), c.expected)
            << "type " << c.type << " depth " << fixtof(c.depth) << " base " << c.base;
    }
}

class TileTest : public RenderTest {};

// Corners from the camera model, checked for tiles in front of the game camera and below the
// closing camera: screen position, depth, texture corner and light level.
TEST_F(TileTest, CornersFollowThePerspectiveOfTheCamera)
{
    use_map(full_rows(200), 200);
    struct View {
        int row;
        double x;
        bool closing;
    };
    const View views[] = {{2, 1.0, false}, {57, -3.3, false}, {120, 7.6, false}, {0, 1.0, true}};
    const int tiles[][2] = {{0, 0}, {3, 0}, {7, 0}, {0, 7}, {4, 3}, {2, 15}, {7, 15}, {0, 24}};
    for (const View &view : views) {
        if (view.closing) {
            zpos = itofix(150);
            init_win();
            update_world();
        } else {
            game_camera_at_row(view.row, view.x);
        }
        const int base = view.closing ? 400 : 285;
        for (auto tile : tiles) {
            if (!view.closing && tile[1] > 15) continue;
            int row = ymap - 1 + tile[1];
            int col = tile[0];
            V3D v[4];
            tile_corners(&camera, 2 * col, 2 * row, 64, 32, base, v);
            // near-left, near-right, far-right, far-left
            const double wx[4] = {2.0 * col - 8, 2.0 * col - 6, 2.0 * col - 6, 2.0 * col - 8};
            const double wz[4] = {2.0 * row - 1, 2.0 * row - 1, 2.0 * row + 1, 2.0 * row + 1};
            const int tu[4] = {0, 64, 64, 0}, tv[4] = {0, 0, 32, 32};
            for (int i = 0; i < 4; i++) {
                ScreenPoint p = project_now(wx[i], 0.0, wz[i]);
                SCOPED_TRACE(testing::Message() << "view row " << view.row << " closing " << view.closing
                                                << " tile " << row << "," << col << " corner " << i);
                EXPECT_NEAR(fixtof(v[i].x), p.x, 0.05 + 2e-5 * std::fabs(p.x - 320));
                EXPECT_NEAR(fixtof(v[i].y), p.y, 0.05 + 2e-5 * std::fabs(p.y - 240));
                EXPECT_NEAR(fixtof(v[i].z), p.depth, 1e-3);
                EXPECT_EQ(v[i].u, itofix(tu[i]));
                EXPECT_EQ(v[i].v, itofix(tv[i]));
                EXPECT_TRUE(rounds_to(base - 8 * p.depth, v[i].c)) << v[i].c << " vs " << base - 8 * p.depth;
            }
        }
    }
}

TEST_F(TileTest, RecordedRectangleBoundsTheProjectedTile)
{
    use_map(full_rows(200), 200);
    BITMAP *bmp = create_bitmap(640, 480);
    BITMAP *tex = data_bitmap(FLOOR_BMP);
    const double xs[] = {1.0, -3.3, 7.6};
    for (double camx : xs) {
        game_camera_at_row(40, camx);
        for (int row = ymap - 1; row <= ymap + 14; row += 3) {
            for (int col = 0; col < 8; col++) {
                rect_count = 0;
                draw_square(bmp, &camera, 2 * col, 2 * row, tex, 285);
                ASSERT_EQ(rect_count, 1);
                Rect r = recorded(0);
                ScreenPoint nl = project_now(2.0 * col - 8, 0, 2.0 * row - 1);
                ScreenPoint nr = project_now(2.0 * col - 6, 0, 2.0 * row - 1);
                ScreenPoint fr = project_now(2.0 * col - 6, 0, 2.0 * row + 1);
                ScreenPoint fl = project_now(2.0 * col - 8, 0, 2.0 * row + 1);
                SCOPED_TRACE(testing::Message() << "camera x " << camx << " tile " << row << "," << col << " rect "
                                                << r[0] << " " << r[1] << " " << r[2] << " " << r[3]);
                EXPECT_TRUE(rounds_to(std::min(nl.x, fl.x), r[0])) << "left";
                EXPECT_TRUE(rounds_to(fl.y, r[1] + 1)) << "one row above the far-left corner";
                EXPECT_TRUE(rounds_to(std::max(nr.x, fr.x), r[0] + r[2] - 1)) << "right, its column included";
                EXPECT_TRUE(rounds_to(nl.y, r[1] + r[3] - 2)) << "one row below the near-left corner";
            }
        }
    }
    destroy_bitmap(bmp);
}

// A texture of four colours shows which corner of the tile took which corner of the texture.
TEST_F(TileTest, TextureLiesNearEdgeFirstLeftToRight)
{
    BITMAP *tex = create_bitmap(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) tex->line[y][x] = static_cast<unsigned char>(x < 32 ? (y < 32 ? 10 : 30) : (y < 32 ? 20 : 40));
    COLOR_MAP *plain = new COLOR_MAP;
    for (int l = 0; l < 256; l++)
        for (int x = 0; x < 256; x++) plain->data[l][x] = static_cast<unsigned char>(x);
    color_map = plain;

    use_map(full_rows(40), 40);
    game_camera_at_row(2);
    BITMAP *bmp = create_bitmap(640, 480);
    clear_bitmap(bmp);
    draw_square(bmp, &camera, 8, 8, tex, 285);  // row 4, column 4: x 0 to 2, z 7 to 9
    struct Probe {
        double x, z;
        int colour;
    };
    const Probe probes[] = {{0.5, 7.5, 10}, {1.5, 7.5, 20}, {0.5, 8.5, 30}, {1.5, 8.5, 40}, {-0.5, 8, 0}, {2.5, 8, 0}};
    for (const Probe &p : probes) {
        ScreenPoint s = project_now(p.x, 0, p.z);
        EXPECT_EQ(getpixel(bmp, static_cast<int>(s.x), static_cast<int>(s.y)), p.colour) << p.x << "," << p.z;
    }
    destroy_bitmap(bmp);
}

// With a light table that shows the level itself, a pixel of a tile 19 to 21 units away
// shows the level shaded between its near and far edges: the straight levels 133 and 117,
// or the circular ones 205.99 and 193.2, as light_type says.
TEST_F(TileTest, TogglingTheLightTypeChangesTheNextTile)
{
    COLOR_MAP *levels = new COLOR_MAP;
    for (int l = 0; l < 256; l++)
        for (int x = 0; x < 256; x++) levels->data[l][x] = static_cast<unsigned char>(l);
    color_map = levels;
    use_map(full_rows(40), 40);
    game_camera_at_row(2);
    BITMAP *bmp = create_bitmap(640, 480);
    BITMAP *tex = data_bitmap(FLOOR_BMP);
    ScreenPoint mid = project_now(1, 0, 20);
    const int px = static_cast<int>(mid.x), py = static_cast<int>(mid.y);
    const double near_y = project_now(1, 0, 19).y, far_y = project_now(1, 0, 21).y;
    const double t = (near_y - py) / (near_y - far_y);
    const double straight = 133 + t * (117 - 133);
    const double circular = 205.99 + t * (193.2 - 205.99);

    light_type = 0;
    draw_square(bmp, &camera, 8, 20, tex, 285);
    EXPECT_NEAR(getpixel(bmp, px, py), straight, 2);
    light_type = 1 - light_type;
    draw_square(bmp, &camera, 8, 20, tex, 285);
    EXPECT_NEAR(getpixel(bmp, px, py), circular, 2);
    light_type = 1 - light_type;
    draw_square(bmp, &camera, 8, 20, tex, 285);
    EXPECT_NEAR(getpixel(bmp, px, py), straight, 2);
    destroy_bitmap(bmp);
}

// render draws rows ymap - 1 to ymap + 14, columns 0 to 7, nearest first, and no row 0 or
// row at or past the end of the track.
TEST_F(TileTest, RenderVisitsTheRowsAroundTheBall)
{
    struct Case {
        int map_rows, played, ball_row;
        bool patchy;
        const char *what;
    };
    const Case cases[] = {
        {40, 40, 2, false, "start of play: rows 1 to 16, a whole pass of 128 tiles"},
        {40, 40, 2, true, "start of play on a patchy map, row 0 all floor"},
        {40, 10, 2, true, "track ends at row 9"},
        {40, 40, 30, true, "near the end of the map"},
        {60, 40, 35, false, "map bytes past the played rows are not drawn"},
    };
    BITMAP *bmp = create_bitmap(640, 480);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        use_map(c.patchy ? patchy_rows(c.map_rows) : full_rows(c.map_rows), c.played);
        game_camera_at_row(c.ball_row);
        std::vector<Rect> expected;
        for (int r = c.ball_row - 1; r <= c.ball_row + 14; r++)
            for (int col = 0; col < 8; col++)
                if (r >= 1 && r < c.played && cells_[r * 8 + col] != 0) expected.push_back(rect_of(2 * col, 2 * r, 285));
        rect_count = 99;
        render(bmp);
        ASSERT_EQ(rect_count, static_cast<int>(expected.size()));
        for (int i = 0; i < rect_count; i++) EXPECT_EQ(recorded(i), expected[i]) << "tile " << i;
    }
    destroy_bitmap(bmp);
}

TEST_F(TileTest, WaterLeavesNothingToRestore)
{
    use_map(std::vector<unsigned char>(40 * 8, 0), 40);
    game_camera_at_row(2);
    BITMAP *bmp = create_bitmap(640, 480);
    clear_to_color(bmp, 5);
    BITMAP *before = copy_of(bmp);
    rect_count = 12;
    render(bmp);
    EXPECT_EQ(rect_count, 0);
    clear_world(bmp);
    EXPECT_EQ(differing_pixels(bmp, before), 0);
    destroy_bitmap(before);
    destroy_bitmap(bmp);
}

// Restoring the recorded rectangles over a drawn frame gives back the background inside
// them and leaves everything outside them as it was drawn. Wherever the camera is, the
// rectangles hold every tile pixel, so the frame is the background again.
TEST_F(TileTest, ClearWorldPutsTheBackgroundBack)
{
    BITMAP *fresh = background_frame();
    struct Case {
        int row;
        double x;
    };
    const Case cases[] = {{2, 1.0}, {20, -3.7}, {33, 7.9}, {30, -8.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " x " << c.x);
        use_map(patchy_rows(60), 60);
        game_camera_at_row(c.row, c.x);
        BITMAP *bmp = background_frame();
        render(bmp);
        ASSERT_GT(rect_count, 0);
        ASSERT_GT(differing_pixels(bmp, fresh), 1000) << "the tiles were drawn";
        BITMAP *drawn = copy_of(bmp);
        clear_world(bmp);
        int wrong = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                bool inside = false;
                for (int i = 0; i < rect_count && !inside; i++) {
                    const int *r = floor_rect[i];
                    inside = x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
                }
                wrong += bmp->line[y][x] != (inside ? fresh : drawn)->line[y][x];
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(differing_pixels(bmp, fresh), 0) << "every tile pixel lies in a rectangle";
        destroy_bitmap(drawn);
        destroy_bitmap(bmp);
    }
    destroy_bitmap(fresh);
}

// Only the recorded rectangles are touched, each from the background 17 rows higher.
TEST_F(TileTest, ClearWorldTouchesOnlyTheRecordedRectangles)
{
    BITMAP *bmp = create_bitmap(640, 480);
    clear_to_color(bmp, 3);
    const int rects[][4] = {{100, 200, 30, 12}, {600, 5, 80, 20}, {-10, 470, 25, 30}, {300, 300, 1, 1}};
    rect_count = 4;
    for (int i = 0; i < 4; i++) std::memcpy(floor_rect[i], rects[i], sizeof rects[i]);
    // An entry past rect_count is not part of the last pass.
    const int stale[4] = {0, 100, 640, 50};
    std::memcpy(floor_rect[4], stale, sizeof stale);

    clear_world(bmp);
    clear_world(bmp);  // twice restores the same areas again
    int restored = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            bool inside = false;
            for (auto &r : rects) inside |= x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
            int expected = inside && y >= FOND_TOP ? fond->line[y - FOND_TOP][x] : 3;
            restored += inside && y >= FOND_TOP;
            ASSERT_EQ(bmp->line[y][x], expected) << x << "," << y;
        }
    EXPECT_EQ(restored, 30 * 12 + 40 * 8 + 15 * 10 + 1);
    destroy_bitmap(bmp);
}

// The closing view: one step back, the whole bitmap cleared, 26 rows drawn from the camera
// looking down; the list stops at its capacity while the farther tiles are still drawn.
TEST_F(TileTest, ClosingViewStepsBackAndDrawsTwentySixRows)
{
    COLOR_MAP *never_black = new COLOR_MAP;
    for (int l = 0; l < 256; l++)
        for (int x = 0; x < 256; x++) never_black->data[l][x] = static_cast<unsigned char>(1 + x % 200);
    color_map = never_black;
    BITMAP *bmp = create_bitmap(640, 480);

    use_map(std::vector<unsigned char>(120 * 8, 0), 1033);
    zpos = itofix(150);
    init_win();
    clear_to_color(bmp, 9);
    render_win(bmp);
    EXPECT_EQ(zpos, itofix(150) - 1311);
    EXPECT_EQ(ymap, 77);
    EXPECT_EQ(rect_count, 0);
    EXPECT_EQ(getpixel(bmp, 0, 0), 0);
    EXPECT_EQ(getpixel(bmp, 639, 479), 0);
    EXPECT_EQ(getpixel(bmp, 320, 240), 0);

    // One column of floor: the rows from 76 to 101 are all drawn and recorded.
    std::vector<unsigned char> column(120 * 8, 0);
    for (int r = 0; r < 120; r++) column[r * 8 + 4] = 1;
    use_map(column, 1033);
    render_win(bmp);
    EXPECT_EQ(zpos, itofix(150) - 2 * 1311);
    ASSERT_EQ(rect_count, 26);
    for (int i = 0; i < 26; i++) EXPECT_EQ(recorded(i), rect_of(8, 2 * (76 + i), 400)) << "row " << 76 + i;

    // A full map has 208 tiles in those rows: 128 are recorded, the rest drawn all the same.
    use_map(full_rows(120), 1033);
    render_win(bmp);
    EXPECT_EQ(rect_count, FLOOR_RECT_CAPACITY);
    EXPECT_EQ(recorded(FLOOR_RECT_CAPACITY - 1), rect_of(14, 2 * (76 + 15), 400));
    ScreenPoint far = project_now(1, 0, 2 * 99);
    ASSERT_GT(far.y, 0);
    ASSERT_LT(far.y, 480);
    EXPECT_NE(getpixel(bmp, static_cast<int>(far.x), static_cast<int>(far.y)), 0);
    destroy_bitmap(bmp);
}

}  // namespace
