// Vurlo: start-up, title screen, the frame loop and the order of the endings.
#include <aldumb.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "endings/closing.h"
#include "endings/fade.h"
#include "endings/glass_break.h"
#include "endings/screen_fall.h"
#include "maps/track_map.h"
#include "play/ball_sprites.h"
#include "play/input.h"
#include "play/motion.h"
#include "play/water.h"
#include "render/camera.h"
#include "render/minimap.h"
#include "render/tiles.h"
#include "shell/command_line.h"
#include "shell/data_check.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"
#include "shell/light_table.h"
#include "shell/present.h"
#include "shell/timers.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// Both keep the deprecated Allegro text calls inside the silenced warning region.
void set_text_mode(int mode) { text_mode(mode); }
void centred_text(const char *text, int y, int colour) { textout_centre(screen, font, text, 320, y, colour); }
#pragma GCC diagnostic pop

// Waits for a key so the message can be read before exiting.
[[noreturn]] void data_file_fatal(const std::string &message)
{
    allegro_message("%s", message.c_str());
    readkey();
    exit(0);
}

void start_up(int argc, char **argv, int &music)
{
    frame = 0.0f;
    // If Allegro cannot start, the reason goes to stderr, with a DISPLAY hint when Allegro gave no
    // text.
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::fprintf(stderr, "Vurlo cannot start: no display could be opened (%s)\n",
                     allegro_error[0] ? allegro_error : "is DISPLAY set?");
        std::exit(1);
    }
    atexit(dumb_exit);
    dumb_register_dat_xm(DAT_XM);
    dumb_resampling_quality = 1;
    install_keyboard();
    install_timer();
    register_png_file_type();

    // The command-line music choice is read here, but a failed sound install below still turns it
    // off.
    music = music_switch_from(argc, argv);
    select_track_from(argc, argv);

    set_color_depth(8);
    // On failure, switching back to text mode lets the message show before exiting with 1.
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        set_gfx_mode(GFX_TEXT, 640, 480, 0, 0);
        allegro_message("%s\n", allegro_error);
        exit(1);
    }
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) < 0) music = 0;
    // count_frames turns the frames play counted into frame_rate each second; inc_tick adds a
    // logic tick 70 times a second.
    install_int(count_frames, 1000);
    install_int_ex(inc_tick, BPS_TO_TIMER(70));

    game_data = load_datafile("vurlo.dat");
    if (!game_data) data_file_fatal("Fatal error : can't load vurlo.dat");
    // Any non-empty text from the check names a fault and ends the game like a missing file.
    std::string fault = check_game_data(game_data);
    if (!fault.empty()) data_file_fatal(fault);
}

void title_screen(int music)
{
    v_screen = create_bitmap(640, 480);
    clear_bitmap(screen);
    set_palette(data_palette(TITLE_PAL));
    // With music off, duh_player stays null and the wait loop below polls a null player.
    if (music == 1) duh_player = al_start_duh(data_music(TITLE_MUSIC), 2, 0, 1.0f, 4096, 22050);
    blit(data_bitmap(TITLE_BMP), screen, 0, 0, 0, 0, 640, 480);
    set_text_mode(-1);
    centred_text("A game by Pelorin", 440, 97);
    centred_text("From the original game by Ostrel", 460, 97);
    // The key that ends the wait stays in the buffer.
    while (!keypressed()) al_poll_duh(duh_player);
}

void hand_over(int music)
{
    general_fade_out(music);
    al_stop_duh(duh_player);
    duh_player = nullptr;
    clear_bitmap(v_screen);
    // init_palette sets fond, which the blit below needs, so it must run first.
    init_palette();
    init_world(level_size);
    if (music == 1) duh_player = al_start_duh(data_music(GAME_MUSIC), 2, 0, 1.0f, 8192, 22050);
    stretch_ball();
    clear_bitmap(screen);
    set_palette(data_palette(GAME_PAL));
    RGB black = {0, 0, 0, 0};
    set_color(0, &black);
    // Only 480 - 17 = 463 rows fit below FOND_TOP.
    blit(fond, v_screen, 0, 0, 0, FOND_TOP, 640, 480 - FOND_TOP);
    set_text_mode(0);
}

// Returns 1 when the ball reached the end of the track, 0 when the player quit.
int play()
{
    for (;;) {
        if (key[KEY_ESC]) return 0;
        al_poll_duh(duh_player);
        // A jump starts only from jump_state 0, so holding space does not restart one in progress.
        if (key[KEY_SPACE] && jump_state == 0) jump_state = 1;
        update_world();
        blit(fond, v_screen, 0, 0, 0, FOND_TOP, 640, 480 - FOND_TOP);
        move_ball();
        process_input();
        render(v_screen);
        draw_map(v_screen);
        // The whole part of frame picks the ball sprite; the sprite sits at x 279 and rises as
        // ball_y grows.
        draw_compiled_sprite(v_screen, ball_sprite[static_cast<int>(frame)], 279, 390 - ball_y);
        test_col(v_screen, duh_player);
        present(v_screen);
        num_of_frames.fetch_add(1);
        vsync();
        // With level_size 100, play ends once ymap reaches 99.
        if (ymap > level_size - 2) return 1;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    int music = 1;
    start_up(argc, argv, music);
    title_screen(music);
    hand_over(music);
    int end_reached = play();

    // temp keeps the last play frame in its top-left 640x480 corner for the glass-break ending.
    temp = create_bitmap(1024, 512);
    clear_bitmap(temp);
    blit(v_screen, temp, 0, 0, 0, 0, 640, 480);
    // Reaching the end shows the fall, then the closing; quitting breaks the glass over the last
    // frame.
    if (end_reached) {
        screen_fall(v_screen, music, duh_player);
        wongame();
    } else {
        glassbrk(v_screen, temp, data_bitmap(GLASS_BMP), music, duh_player);
    }
    al_stop_duh(duh_player);
    duh_player = nullptr;
    destroy_bitmap(v_screen);
    destroy_bitmap(temp);
    set_gfx_mode(GFX_TEXT, 640, 480, 0, 0);
    exit(0);
}
END_OF_MAIN()
