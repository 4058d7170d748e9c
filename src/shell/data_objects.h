// The objects of vurlo.dat, addressed by their fixed place in the file.
#pragma once
#include <aldumb.h>

enum data_object {
    BALL_FIRST_FRAME = 0,   // 0..34: the ball's animation frames, in order
    BALL_FRAME_COUNT = 35,
    DATA_NOTES = 35,        // free slot: a short text about the data file
    FOND_BMP = 36,          // play background, shown from screen row 17
    CLOSING_MUSIC = 37,     // XM
    GLASS_BMP = 38,         // picture uncovered by the glass break
    GAME_PAL = 39,
    TITLE_MUSIC = 40,       // XM
    GAME_MUSIC = 41,        // XM
    FLOOR_BMP = 42,         // floor tile texture
    TITLE_BMP = 43,         // 640x480
    TITLE_PAL = 44,
    BANNER_BMP = 45,        // 446x152 closing banner
    CLOSING_PAL = 46,
    DATA_OBJECT_COUNT = 47
};

// Datafile type of the music objects: X, M, space, space.
#define DAT_XM DUMB_ID('X', 'M', ' ', ' ')

extern DATAFILE *game_data;

inline BITMAP *data_bitmap(int index) { return static_cast<BITMAP *>(game_data[index].dat); }
inline RGB *data_palette(int index) { return static_cast<RGB *>(game_data[index].dat); }
inline DUH *data_music(int index) { return static_cast<DUH *>(game_data[index].dat); }
