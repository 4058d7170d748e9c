// Every loop that owns the screen hands its finished pictures over here.
#pragma once
#include <allegro.h>

// Copies the top-left w x h of src to the screen at (0, 0).
void present(BITMAP *src, int w = 640, int h = 480);

// Called after each picture is shown (null: nobody watches). Tests count frames with it.
extern void (*present_watch)(BITMAP *shown);
