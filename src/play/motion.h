// The ball's motion, run in logic steps at the pace of the tick counter.
#pragma once

extern float speed;    // forward, world units per logic step
extern float lspeed;   // sideways, negative is leftward
extern float frame;    // rolling animation position, 0.0 to 34.0
extern int jump_state; // 0 rolling, 1 rising, 2 falling
extern int ball_y;     // pixels above the resting place
extern float y_speed;  // jump speed, pixels per logic step

void move_ball();   // runs the logic steps that are due
void logic_step();  // one step of motion
