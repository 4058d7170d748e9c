// The camera through which the track is seen, and the track cell under the ball.
#pragma once
#include <allegro.h>

extern fixed fov, aspect;
extern fixed xpos, ypos, zpos;
extern fixed heading, pitch, roll;
extern fixed xfront, yfront, zfront;
extern fixed xup, yup, zup;
extern MATRIX roller;
extern MATRIX camera;
extern int xmap, ymap;

void init_world(int size);  // game camera at the start of the track
void init_win();            // closing camera; zpos and the map are set by the caller
void update_world();        // xmap, ymap and camera from the current position

// The column and row under a camera position.
int column_at(fixed x);
int row_at(fixed z);
