// The ball: a beach ball of six coloured panels, lit from above, seen from the game camera.
#pragma once
#include <allegro.h>

#include "canvas.h"

constexpr int BALL_FRAMES = 35;
constexpr int BALL_FRAME_SIZE = 82;  // frames are 82x82: drawn at x = 279, centred on 640
// One animation cycle (35 frames) is 8.75 world units of travel; the ball turns this many
// times forward over a cycle (a little slower than true rolling, so that a frame never turns
// it by more than a third of a panel and the eye reads the turn the right way).
constexpr int BALL_TURNS_PER_CYCLE = 2;

// Paints the ball with its centre at (cx, cy) and a radius of `radius` pixels, turned forward
// by `turn` radians, over the canvas (edge pixels blended by coverage).
void paint_ball(canvas &c, float cx, float cy, float radius, float turn);

// Frame i of the ball sprite in the game palette: colour 0 all round the ball.
BITMAP *make_ball_frame(int i, const RGB *game_pal);
