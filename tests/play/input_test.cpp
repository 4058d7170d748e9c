// The held keys and the key gate, with Allegro's real keyboard buffer.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "play/input.h"
#include "play/motion.h"
#include "render/tiles.h"
#include "support/allegro_env.h"

namespace {

void release_all_keys()
{
    for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
}

// Runs process_input n times with whatever keys are held: "a" for a call that acted on Left,
// "." for one that did not.
std::string calls(int n)
{
    std::string seen;
    for (int i = 0; i < n; i++) {
        const float before = lspeed;
        process_input();
        seen += lspeed != before ? 'a' : '.';
    }
    return seen;
}

void reset_play_state()
{
    clear_keybuf();
    release_all_keys();
    speed = lspeed = 0.0f;
    jump_state = 0;
    light_type = 0;
}

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_headless();
        reset_play_state();
    }
    void TearDown() override { release_all_keys(); }
};

TEST_F(Input, KeysActAtEveryCallWhileTheBufferIsEmpty)
{
    key[KEY_LEFT] = 1;
    EXPECT_EQ(calls(5), "aaaaa");
}

TEST_F(Input, ABufferedKeyPressLetTheKeysActAtOneCallInFour)
{
    key[KEY_LEFT] = 1;
    simulate_keypress(KEY_SPACE << 8 | ' ');
    EXPECT_EQ(calls(10), "a...a...a.");
    EXPECT_TRUE(keypressed()) << "the gate only looks at the buffer, it takes nothing out";
}

// Emptying the buffer (as a fall into the water does) opens the gate at once; the count left
// over from before runs on when the next key press arrives.
TEST_F(Input, TheCountDownLeftFromBeforeTheBufferWasEmptiedGoesOn)
{
    key[KEY_LEFT] = 1;
    simulate_keypress(KEY_UP << 8);
    EXPECT_EQ(calls(2), "a.");  // the gate is now at 2
    clear_keybuf();
    EXPECT_EQ(calls(3), "aaa");  // at 2, empty buffer: every call acts, the gate stays at 2
    simulate_keypress(KEY_UP << 8);
    EXPECT_EQ(calls(7), "..a...a");
}

// The same gate with the keyboard driver installed, as in the game.
TEST(InputWithKeyboard, TheGateWorksTheSame)
{
    start_allegro_window();
    reset_play_state();
    key[KEY_LEFT] = 1;
    EXPECT_EQ(calls(3), "aaa");
    simulate_keypress(KEY_LEFT << 8);
    EXPECT_EQ(calls(9), "a...a...a");
    clear_keybuf();
    EXPECT_EQ(calls(2), "aa");
    release_all_keys();
}

struct KeyCase {
    const char *name;
    int scancode;
    int jump_state;
    float speed, lspeed;
    int light_type;
};

TEST_F(Input, EachKeyDuringRollingAndJumping)
{
    const float up = static_cast<float>(0.0 + 0.01);
    const float left = static_cast<float>(0.0 - 0.1);
    const KeyCase cases[] = {
        {"Up", KEY_UP, 0, up, 0.0f, 0},
        {"Up", KEY_UP, 1, 0.0f, 0.0f, 0},
        {"Up", KEY_UP, 2, 0.0f, 0.0f, 0},
        {"Down", KEY_DOWN, 0, -up, 0.0f, 0},
        {"Down", KEY_DOWN, 1, 0.0f, 0.0f, 0},
        {"Down", KEY_DOWN, 2, 0.0f, 0.0f, 0},
        {"Left", KEY_LEFT, 0, 0.0f, left, 0},
        {"Left", KEY_LEFT, 1, 0.0f, left, 0},
        {"Left", KEY_LEFT, 2, 0.0f, left, 0},
        {"Right", KEY_RIGHT, 0, 0.0f, -left, 0},
        {"Right", KEY_RIGHT, 1, 0.0f, -left, 0},
        {"Right", KEY_RIGHT, 2, 0.0f, -left, 0},
        {"L", KEY_L, 0, 0.0f, 0.0f, 1},
        {"L", KEY_L, 1, 0.0f, 0.0f, 0},
        {"L", KEY_L, 2, 0.0f, 0.0f, 0},
        {"Space (the frame loop's key)", KEY_SPACE, 0, 0.0f, 0.0f, 0},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " while jump_state " +
                     std::to_string(c.jump_state));
        speed = lspeed = 0.0f;
        light_type = 0;
        jump_state = c.jump_state;
        key[c.scancode] = 1;
        process_input();
        key[c.scancode] = 0;
        EXPECT_EQ(speed, c.speed);
        EXPECT_EQ(lspeed, c.lspeed);
        EXPECT_EQ(light_type, c.light_type);
        EXPECT_EQ(jump_state, c.jump_state);
    }
}

TEST_F(Input, LHeldTogglesTheLightingAtEveryActingCall)
{
    key[KEY_L] = 1;
    simulate_keypress(KEY_L << 8 | 'l');
    std::string seen;
    for (int i = 0; i < 8; i++) {
        process_input();
        seen += static_cast<char>('0' + light_type);
    }
    EXPECT_EQ(seen, "11110000");
    clear_keybuf();
    seen.clear();
    for (int i = 0; i < 4; i++) {
        process_input();
        seen += static_cast<char>('0' + light_type);
    }
    EXPECT_EQ(seen, "1010");
}

TEST_F(Input, OppositeKeysBothApply)
{
    key[KEY_UP] = 1;
    key[KEY_DOWN] = 1;
    speed = 0.5f;
    process_input();
    EXPECT_EQ(speed, static_cast<float>(static_cast<float>(0.5f + 0.01) - 0.01));
}

}  // namespace
