#include "play/input.h"

#include <allegro.h>

#include "play/motion.h"
#include "render/tiles.h"

// While the keyboard buffer holds a key press, the held keys act at one call in four;
// while it is empty, at every call.
void process_input()
{
    static int keydelay = 0;

    if (keydelay != 0 && keypressed()) {
        keydelay--;
        return;
    }
    if (keypressed()) keydelay = 3;

    const bool rolling = jump_state == 0;
    if (key[KEY_L] && rolling) light_type = 1 - light_type;
    if (key[KEY_LEFT]) lspeed = static_cast<float>(lspeed - 0.1);
    if (key[KEY_RIGHT]) lspeed = static_cast<float>(lspeed + 0.1);
    if (key[KEY_UP] && rolling) speed = static_cast<float>(speed + 0.01);
    if (key[KEY_DOWN] && rolling) speed = static_cast<float>(speed - 0.01);
}
