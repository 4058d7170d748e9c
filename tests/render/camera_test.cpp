/*
 * Checks how the camera turns world positions into track indices and how it sets itself up.
 * column_at and row_at are probed with fixed-point positions at and around each step, including
 * negative ones where truncation and shifting disagree. update_world must store those same indices
 * in xmap and ymap and build the camera matrix. init_world and init_win must set the globals for
 * the play view and the closing view. The tests share Allegro's global state, so those that need
 * it start headless Allegro and call init_world before setting positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "maps/track_map.h"
#include "render/camera.h"
#include "support/allegro_env.h"

namespace {

// One probe: a fixed-point world position, the index expected under it, and a note printed when
// the check fails.
struct IndexCase {
    fixed position;
    int expected;
    const char *what;
};

TEST(CameraIndices, ColumnUnderTheCamera)
{
    // Together the cases fit column = trunc(x + 8) >> 1 with an arithmetic shift: x = 1 gives 9 >>
    // 1 = 4, and x = -11.5 gives trunc(-3.5) = -3, then -3 >> 1 = -2.
    const IndexCase cases[] = {
        {itofix(1), 4, "start of play, middle of column 4"},
        {itofix(-8), 0, "left edge of the track"},
        {itofix(8) - 1, 7, "just under the right edge"},
        {itofix(8), 8, "right edge is off the track"},
        {ftofix(-8.99), 0, "truncation toward zero widens column 0"},
        {itofix(-9), -1, "-9 truncates to -1"},
        {ftofix(-9.5), -1, "trunc(-1.5) = -1, then -1 >> 1 = -1"},
        {ftofix(-11.5), -2, "arithmetic shift halves toward minus infinity"},
        {ftofix(5.999), 6, "inside column 6"},
    };
    for (const IndexCase &c : cases) EXPECT_EQ(column_at(c.position), c.expected) << c.what;
}

TEST(CameraIndices, RowUnderTheBall)
{
    // The cases fit row = (trunc(z + 1.14) >> 1) + 2: z = 0 gives 1 >> 1 = 0, so row 2; z = 150 -
    // 1311/65536 is about 149.98, giving trunc(151.12) = 151, then 75 + 2 = 77.
    const IndexCase cases[] = {
        {itofix(0), 2, "start of play"},
        {ftofix(0.86) - 1, 2, "just under 0.86"},
        {ftofix(0.86), 3, "0.86 steps to the next row"},
        {ftofix(2.86) - 1, 3, "just under 2.86"},
        {ftofix(2.86), 4, "2.86 steps again"},
        {ftofix(-2.13), 2, "-2.13 + 1.14 truncates to 0"},
        {ftofix(-1.15), 2, "-1.15 + 1.14 truncates to 0"},
        {ftofix(-2.15), 1, "-1.01 truncates to -1, -1 >> 1 = -1"},
        {ftofix(-38.86), -17, "trunc(-37.72) = -37, -37 >> 1 = -19"},
        {itofix(150) - 1311, 77, "the closing view's first frame"},
        {itofix(2060), 1032, "last row of the built-in track"},
    };
    for (const IndexCase &c : cases) EXPECT_EQ(row_at(c.position), c.expected) << c.what;
}

TEST(CameraIndices, UpdateWorldDerivesBothIndicesAndTheMatrix)
{
    start_allegro_headless();
    // init_world resets the camera globals, so the positions must be set after it.
    init_world(1033);
    // These are the same positions as the column case -9.5 and the row case -38.86, so
    // update_world must agree with column_at and row_at.
    xpos = ftofix(-9.5);
    zpos = ftofix(-38.86);
    update_world();
    EXPECT_EQ(xmap, -1);
    EXPECT_EQ(ymap, -17);

    // The camera sits at the view-space origin and a point 10 units ahead of it on the floor
    // lies 10 deep, 2 below the eye, straight ahead.
    fixed x, y, z;
    // The camera's own position must land on the origin, so the matrix includes the move by (xpos,
    // ypos, zpos), not just the rotation.
    apply_matrix(&camera, xpos, ypos, zpos, &x, &y, &z);
    EXPECT_NEAR(fixtof(x), 0.0, 1e-3);
    EXPECT_NEAR(fixtof(y), 0.0, 1e-3);
    EXPECT_NEAR(fixtof(z), 0.0, 1e-3);
    // ypos is -2 and world up is -y, so the floor at y = 0 lies below the eye and maps to a
    // positive view-space y.
    apply_matrix(&camera, xpos, 0, zpos + itofix(10), &x, &y, &z);
    EXPECT_NEAR(fixtof(x), 0.0, 1e-3);
    EXPECT_GT(y, 0);  // below the middle of the screen
    EXPECT_NEAR(fixtof(z), 10.0, 1e-3);
}

TEST(CameraSetUp, GameCameraLooksStraightAlongTheTrack)
{
    start_allegro_headless();
    // init_world never sets these values, so the checks below can tell that it left the indices
    // alone.
    xmap = 33;
    ymap = 44;
    init_world(1033);
    EXPECT_EQ(level_size, 1033);
    EXPECT_EQ(xmap, 33) << "init_world leaves the indices to update_world";
    EXPECT_EQ(ymap, 44);
    EXPECT_EQ(fov, itofix(48));
    EXPECT_EQ(aspect, itofix(1));
    EXPECT_EQ(xpos, itofix(1));
    EXPECT_EQ(ypos, itofix(-2));
    EXPECT_EQ(zpos, 0);
    EXPECT_EQ(heading, 0);
    EXPECT_EQ(pitch, 0);
    EXPECT_EQ(roll, 0);
    EXPECT_EQ(xfront, 0);
    EXPECT_EQ(yfront, 0);
    // 65536 is 1.0 in 16.16 fixed point: the front vector points along +z and the up vector along
    // -y, each component allowed 2 units of rounding.
    EXPECT_EQ(zfront, 65536);
    EXPECT_NEAR(xup, 0, 2);
    EXPECT_NEAR(yup, -65536, 2);
    EXPECT_NEAR(zup, 0, 2);
    // roller is expected to be the identity rotation with no translation.
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) EXPECT_NEAR(roller.v[i][j], i == j ? 65536 : 0, 2);
        EXPECT_EQ(roller.t[i], 0);
    }
}

TEST(CameraSetUp, ClosingCameraLooksDownAtTwentyFiveUnits)
{
    start_allegro_headless();
    init_world(1033);
    // The closing view keeps the z reached in play, so zpos is set before init_win and must come
    // back unchanged.
    zpos = itofix(150);
    init_win();
    EXPECT_EQ(level_size, 1033) << "the closing camera keeps the played track's length";
    EXPECT_EQ(zpos, itofix(150));
    EXPECT_EQ(xpos, itofix(1));
    EXPECT_EQ(ypos, itofix(-20));
    EXPECT_EQ(fov, itofix(48));
    EXPECT_EQ(aspect, itofix(1));
    EXPECT_EQ(pitch, itofix(25));
    // Column 4 is what column_at gives for xpos = 1, since 9 >> 1 = 4.
    EXPECT_EQ(xmap, 4);

    // Allegro's angle tables, close to sin and cos of 25/256 of a turn.
    const double angle = 25.0 * 2 * M_PI / 256.0;
    // A pitch of 25 puts the front vector in the y-z plane as (0, sin, cos) of the pitch, while up
    // stays at -y.
    EXPECT_EQ(xfront, 0);
    EXPECT_EQ(yfront, fixsin(itofix(25)));
    EXPECT_EQ(zfront, fixcos(itofix(25)));
    EXPECT_NEAR(fixtof(yfront), std::sin(angle), 1e-4);
    EXPECT_NEAR(fixtof(zfront), std::cos(angle), 1e-4);
    EXPECT_NEAR(fixtof(yfront), 0.576, 1e-3);
    EXPECT_NEAR(fixtof(zfront), 0.818, 1e-3);
    EXPECT_NEAR(xup, 0, 2);
    EXPECT_NEAR(yup, -65536, 2);
    EXPECT_NEAR(zup, 0, 2);
}

}  // namespace
