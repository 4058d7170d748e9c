// The ball's motion: steps per call, one logic step, the jump arc.
#include <gtest/gtest.h>

#include "play/motion.h"
#include "render/camera.h"
#include "shell/timers.h"
#include "support/allegro_env.h"

namespace {

class Motion : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_headless();
        xpos = itofix(1);
        zpos = 0;
        speed = lspeed = frame = 0.0f;
        jump_state = ball_y = 0;
        y_speed = 8.0f;
        tick = 0;
    }
};

struct StepCase {
    int tick_on_entry;
    int steps;
    int tick_left;
};

// A speed of 1.0 moves zpos by exactly one unit per step, so zpos counts the steps run.
TEST_F(Motion, StepsPerCallFollowTheTickCounter)
{
    const StepCase cases[] = {{-1, 0, -1}, {0, 1, -1}, {1, 1, 0}, {2, 2, 0},
                              {3, 2, 1},   {4, 3, 1},  {10, 6, 4}};
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.tick_on_entry);
        zpos = 0;
        speed = 1.0f;
        tick = c.tick_on_entry;
        move_ball();
        EXPECT_EQ(zpos, itofix(c.steps));
        EXPECT_EQ(tick.load(), c.tick_left);
    }
}

TEST_F(Motion, ACallWithNoTickDueStallsTheNextCallsUntilTheTimerCatchesUp)
{
    speed = 1.0f;
    tick = 0;
    move_ball();  // one step, tick -1
    move_ball();  // nothing due
    EXPECT_EQ(zpos, itofix(1));
    tick.fetch_add(1);  // the timer brings it back to 0: one step again
    move_ball();
    EXPECT_EQ(zpos, itofix(2));
    EXPECT_EQ(tick.load(), -1);
}

TEST_F(Motion, JumpFromRestFollowsTheArc)
{
    const int arc[53] = {7,  14, 21, 27, 33, 39, 44, 49, 54, 58, 62, 66, 70, 73, 76, 79, 81, 83,
                         85, 86, 87, 88, 89, 89, 89, 89, 89, 89, 89, 89, 88, 87, 86, 85, 83, 81,
                         79, 76, 73, 70, 66, 62, 58, 54, 49, 44, 39, 33, 27, 21, 14, 7,  0};
    jump_state = 1;
    for (int step = 1; step <= 53; step++) {
        logic_step();
        ASSERT_EQ(ball_y, arc[step - 1]) << "after step " << step;
        const int state = step < 27 ? 1 : step < 53 ? 2 : 0;
        ASSERT_EQ(jump_state, state) << "after step " << step;
    }
    EXPECT_EQ(ball_y, 0);
    EXPECT_EQ(y_speed, 8.0f);
    // The next jump is the same arc.
    jump_state = 1;
    for (int step = 1; step <= 23; step++) logic_step();
    EXPECT_EQ(ball_y, 89);
}

TEST_F(Motion, AJumpRunsThroughABacklogOfTicksInOneCall)
{
    jump_state = 1;
    tick = 104;  // 53 steps
    move_ball();
    EXPECT_EQ(jump_state, 0);
    EXPECT_EQ(ball_y, 0);
    EXPECT_EQ(tick.load(), 51);
}

struct FrameCase {
    float frame, speed, after;
};

TEST_F(Motion, RollingAnimationWrapsWithoutCarryingTheOvershoot)
{
    const FrameCase cases[] = {
        {33.9f, 0.1f, 0.0f},     // 34.3 is over the top
        {0.1f, -0.05f, 34.0f},   // -0.1 is below the bottom
        {33.5f, 0.125f, 34.0f},  // exactly 34.0 is kept
        {34.0f, 0.0f, 34.0f},    // and stays
        {10.0f, -0.5f, 8.0f},    // rolling backward runs the animation backward
        {0.0f, 0.0f, 0.0f},
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.frame);
        frame = c.frame;
        speed = c.speed;
        logic_step();
        EXPECT_EQ(frame, c.after);
    }
}

TEST_F(Motion, NegativeSpeedRollsBackward)
{
    speed = -0.5f;
    frame = 20.0f;
    tick = 2;  // two steps
    move_ball();
    EXPECT_EQ(zpos, -itofix(1));
    EXPECT_EQ(frame, 16.0f);
}

struct DampingCase {
    int jump_state;
    float after;
};

// The sideways speed loses a fifth per step while rolling, a tenth while jumping; xpos takes
// the damped value.
TEST_F(Motion, SidewaysSpeedIsDampedBeforeItMovesTheBall)
{
    const DampingCase cases[] = {{0, 0.8f}, {1, 0.9f}, {2, 0.9f}};
    for (const DampingCase &c : cases) {
        SCOPED_TRACE(c.jump_state);
        xpos = 0;
        lspeed = 1.0f;
        jump_state = c.jump_state;
        y_speed = 8.0f;
        ball_y = 40;
        logic_step();
        EXPECT_EQ(lspeed, c.after);
        EXPECT_EQ(xpos, ftofix(c.after));
    }
}

TEST_F(Motion, ForwardSpeedMovesZposByItsFixedValue)
{
    speed = 0.3f;
    logic_step();
    EXPECT_EQ(zpos, ftofix(0.3f));
    EXPECT_EQ(zpos, 19661);
}

}  // namespace
