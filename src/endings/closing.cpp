// The reward: the camera flies back over the THANKS! map under the banner, three lines of
// text follow, and Esc fades it all out.
#include "endings/closing.h"

#include <aldumb.h>

#include "endings/fade.h"
#include "maps/track_map.h"
#include "render/camera.h"
#include "render/tiles.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"
#include "shell/present.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void closing_text(const char *text, int y) { textout_centre(screen, font, text, 320, y, 180); }
#pragma GCC diagnostic pop

// About a second, with the music kept going.
void pause_with_music()
{
    for (int i = 0; i < 100; i++) {
        rest(10);
        al_poll_duh(duh_player);
    }
}

}  // namespace

bool flyover_goes_on(fixed z) { return fixtof(z) > -40.0; }

void wongame()
{
    BITMAP *bmp = create_bitmap(640, 480);
    select_closing_map();
    zpos = ftofix(150.0);
    set_palette(data_palette(CLOSING_PAL));
    init_win();

    // The closing music plays even when the player turned the music off.
    al_stop_duh(duh_player);
    DUH *music = data_music(CLOSING_MUSIC);
    duh_player = music ? al_start_duh(music, 2, 0, 1.0f, 8192, 22050) : nullptr;

    if (bmp) {
        BITMAP *banner = data_bitmap(BANNER_BMP);
        while (!key[KEY_ESC] && flyover_goes_on(zpos)) {
            al_poll_duh(duh_player);
            render_win(bmp);  // moves the camera back one step
            blit(banner, bmp, 0, 0, 98, 0, 446, 152);
            vsync();
            present(bmp);
        }
        destroy_bitmap(bmp);
    }

    closing_text("Thank you for playing Vurlo!", 300);
    pause_with_music();
    closing_text("A Game By Pelorin", 350);
    pause_with_music();
    closing_text("Press esc to exit", 400);
    while (!key[KEY_ESC]) al_poll_duh(duh_player);
    general_fade_out(1);
}
