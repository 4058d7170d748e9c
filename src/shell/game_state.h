// State the game shell owns and every subsystem may read.
#pragma once
#include <aldumb.h>

extern BITMAP *v_screen;           // 640x480 back buffer
extern BITMAP *temp;               // 1024x512 copy of the last frame, made after play
extern BITMAP *fond;               // play background (data object 36), set by init_palette
extern AL_DUH_PLAYER *duh_player;  // the music now playing, null when none

// The background sits this many rows down the play screen.
constexpr int FOND_TOP = 17;
