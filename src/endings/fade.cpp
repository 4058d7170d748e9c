// The palette fades to black in 64 steps while the music, when asked, fades down with it.
#include "endings/fade.h"

#include <aldumb.h>

#include "shell/game_state.h"

void darken_palette(RGB *pal)
{
    for (int i = 0; i < PAL_SIZE; i++) {
        if (pal[i].r) pal[i].r--;
        if (pal[i].g) pal[i].g--;
        if (pal[i].b) pal[i].b--;
    }
}

float lower_volume(float volume) { return static_cast<float>(volume - 0.015); }

void general_fade_out(int fade_music)
{
    float volume = 1.0f;
    PALETTE pal;
    get_palette(pal);
    for (int step = 0; step < 64; step++) {
        darken_palette(pal);
        set_palette(pal);  // waits for the retrace: this sets the pace
        volume = lower_volume(volume);
        if (fade_music) al_duh_set_volume(duh_player, volume);
        al_poll_duh(duh_player);
    }
}
