#include "render/camera.h"

#include <cmath>

#include "maps/track_map.h"

fixed fov, aspect;
fixed xpos, ypos, zpos;
fixed heading, pitch, roll;
fixed xfront, yfront, zfront;
fixed xup, yup, zup;
MATRIX roller;
MATRIX camera;
int xmap, ymap;

// A column is 2 units wide and column 0 starts at x = -8. The sum is truncated toward zero
// before the halving shift, which widens column 0 a little to the left.
int column_at(fixed x)
{
    return static_cast<int>(fixtof(x) + 8.0) >> 1;
}

// A row is 2 units long; the ball sits 2 rows ahead of the camera.
int row_at(fixed z)
{
    return (static_cast<int>(fixtof(z) + 1.14) >> 1) + 2;
}

namespace {

// The up vector: straight up, turned about the view direction by roll.
void set_up_vector()
{
    get_vector_rotation_matrix(&roller, xfront, yfront, zfront, roll);
    apply_matrix(&roller, 0, itofix(-1), 0, &xup, &yup, &zup);
}

}  // namespace

void init_world(int size)
{
    level_size = size;
    fov = itofix(48);
    aspect = itofix(1);
    xpos = itofix(1);
    ypos = itofix(-2);
    zpos = itofix(0);
    heading = ftofix(0.0);
    pitch = itofix(0);
    roll = itofix(0);

    // Both angles are 0 here, which makes the front vector exactly (0, 0, 1).
    xfront = ftofix(std::cos(static_cast<double>(pitch)) * std::sin(static_cast<double>(heading)));
    yfront = ftofix(std::sin(static_cast<double>(pitch)));
    zfront = ftofix(std::cos(static_cast<double>(pitch)) * std::cos(static_cast<double>(heading)));

    set_up_vector();
    set_projection_viewport(0, 0, 640, 480);
}

void init_win()
{
    fov = itofix(48);
    aspect = itofix(1);
    xpos = itofix(1);
    ypos = itofix(-20);
    heading = itofix(0);
    pitch = ftofix(25.0);
    roll = itofix(0);

    // The closing camera looks down, so its front vector comes from the angle tables.
    xfront = fixmul(fixsin(heading), fixcos(pitch));
    yfront = fixsin(pitch);
    zfront = fixmul(fixcos(heading), fixcos(pitch));

    set_up_vector();
    xmap = column_at(xpos);
    set_projection_viewport(0, 0, 640, 480);
}

void update_world()
{
    xmap = column_at(xpos);
    ymap = row_at(zpos);
    get_camera_matrix(&camera, xpos, ypos, zpos, xfront, yfront, zfront, xup, yup, zup, fov, aspect);
}
