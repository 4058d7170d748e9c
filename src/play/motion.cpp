#include "play/motion.h"

#include <allegro.h>

#include "render/camera.h"
#include "shell/timers.h"

float speed = 0.0f;
float lspeed = 0.0f;
float frame = 0.0f;
int jump_state = 0;
int ball_y = 0;
float y_speed = 8.0f;

// Works off the ticks that are due. tick falls while i rises, so a backlog of t ticks is cut
// by about half per call: t >= 0 runs t/2 + 1 steps, t < 0 runs none.
void move_ball()
{
    for (int i = 0; i <= tick.load(); i++) {
        tick.fetch_sub(1);
        logic_step();
    }
}

// The widths matter: the damping and the jump use double constants and round back to float at
// every step, the rolling animation is all float. The jump arc depends on it.
void logic_step()
{
    zpos += ftofix(speed);

    const double damping = jump_state == 0 ? 0.2 : 0.1;
    lspeed = static_cast<float>(lspeed - lspeed * damping);
    xpos += ftofix(lspeed);

    frame = speed * 4.0f + frame;
    if (frame < 0.0f) frame = 34.0f;
    if (frame > 34.0f) frame = 0.0f;

    if (jump_state == 1) {
        y_speed = static_cast<float>(y_speed - 0.3);
        if (y_speed <= 0.0f) jump_state = 2;
        ball_y += static_cast<int>(y_speed);
    } else if (jump_state == 2) {
        y_speed = static_cast<float>(y_speed + 0.3);
        ball_y -= static_cast<int>(y_speed);
        if (ball_y <= 0) {
            y_speed = 8.0f;
            jump_state = 0;
        }
    }
}
