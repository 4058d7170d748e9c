// Logic ticks at 70 a second and the frames-per-second count, shared with Allegro's timer thread.
#pragma once
#include <atomic>

extern std::atomic<int> tick;           // logic steps due
extern std::atomic<int> num_of_frames;  // frames shown since the last count_frames
extern std::atomic<int> frame_rate;     // frames shown in the last whole second

void inc_tick();
void count_frames();
