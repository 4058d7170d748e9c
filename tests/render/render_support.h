// Shared set-up for the renderer's tests: a headless Allegro with the test data file, and an
// independent model of the camera's perspective in double precision.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "maps/track_map.h"
#include "render/camera.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"
#include "support/allegro_env.h"

// Headless Allegro, the test data file, the light table of its game palette and fond.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_headless();
        make_test_datafile();
        color_map = new COLOR_MAP;
        create_light_table(color_map, data_palette(GAME_PAL), 0, 0, 0, nullptr);
        fond = data_bitmap(FOND_BMP);
    }

    // A map of the given rows owned by the test; level_size is set separately.
    void use_map(const std::vector<unsigned char> &cells, int played)
    {
        cells_ = cells;
        map = cells_.data();
        map_rows = static_cast<int>(cells_.size()) / TRACK_WIDTH;
        level_size = played;
    }

    // The game camera moved so that the ball stands on the given row.
    void game_camera_at_row(int row, double x = 1.0)
    {
        init_world(level_size);
        xpos = ftofix(x);
        zpos = itofix(2 * (row - 2));
        update_world();
        ASSERT_EQ(ymap, row);
    }

    std::vector<unsigned char> cells_;
};

// A point of the screen as the camera sees it.
struct ScreenPoint {
    double x, y, depth;
};

// Perspective of a camera at c looking along f with screen-up u (both unit vectors, u at
// right angles to f) onto the 640x480 screen centred at (320, 240). The field of view of
// 67.5 degrees spans the screen's width, and with an aspect ratio of 1 its height as well.
inline ScreenPoint model_project(const double c[3], const double f[3], const double u[3],
                                 double px, double py, double pz)
{
    const double d[3] = {px - c[0], py - c[1], pz - c[2]};
    // right = f x u
    const double r[3] = {f[1] * u[2] - f[2] * u[1], f[2] * u[0] - f[0] * u[2], f[0] * u[1] - f[1] * u[0]};
    const double depth = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
    const double across = d[0] * r[0] + d[1] * r[1] + d[2] * r[2];
    const double upward = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
    const double scale = 1.0 / std::tan(67.5 / 2 * M_PI / 180.0);
    return {320.0 + 320.0 * scale * across / depth, 240.0 - 240.0 * scale * upward / depth, depth};
}

// The model for the current camera globals: a camera at (xpos, ypos, zpos) tilted down by
// pitch (256 units to the circle), with world up being -y.
inline ScreenPoint project_now(double px, double py, double pz)
{
    const double angle = fixtof(pitch) * 2 * M_PI / 256.0;
    const double c[3] = {fixtof(xpos), fixtof(ypos), fixtof(zpos)};
    const double f[3] = {0.0, std::sin(angle), std::cos(angle)};
    const double u[3] = {0.0, -std::cos(angle), std::sin(angle)};
    return model_project(c, f, u, px, py, pz);
}
