// An automated player: it reads the track ahead, plans its key presses, and plays them through
// the game's own motion, key handling and water test.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

// The keys held during one frame.
struct HeldKeys {
    bool left = false, right = false, up = false, down = false, space = false;
};

struct PlayResult {
    bool finished = false;        // ymap passed level_size - 2
    bool fell = false;            // the ball was over water while rolling
    int frames = 0;
    int fall_row = -1, fall_col = -1;
    std::string report;           // where it went wrong, or the speed profile of the run
    std::vector<float> speeds;    // forward speed at each frame
    std::vector<int> rows;        // row under the ball at each frame
    int jumps = 0;
    std::vector<int> hard_rows;   // rows where few plans survived, hardest first
};

struct PlayerOptions {
    int ticks_per_frame = 1;      // 1: the timer's 70 Hz against a 70 Hz retrace
    float cruise_speed = 0.3f;    // forward speed held once reached, world units a step
    double margin = 0.2;          // how far from the water's edge it wants to stay, in units
    int behind = 8;               // plans this many units behind the best one are given up
};

// Plans key presses for the track in use (map, level_size) from the start position. Empty
// when no plan reaches the end; then `why` says how far the best plan got and what is there.
std::vector<HeldKeys> plan_run(const PlayerOptions &options, std::string *why,
                               std::vector<int> *hard_rows);

// Plays the track in use from the start: the frame loop's jump start, update_world,
// move_ball, process_input and test_col, once per frame, with the keys the plan holds and tick
// fed by hand.
PlayResult play_track(const PlayerOptions &options);

// The speeds a run used, by stretches of `stride` rows, for the record.
std::string speed_profile(const PlayResult &result, int stride);

// The rows around `row` of the track in use, drawn as '#' and '.'.
std::string track_rows_around(int row, int before, int after);
