#include "shell/timers.h"

std::atomic<int> tick{0};
std::atomic<int> num_of_frames{0};
std::atomic<int> frame_rate{0};

// Both run on Allegro's timer thread: one counter update each, nothing else.
void inc_tick() { tick.fetch_add(1); }

void count_frames() { frame_rate.store(num_of_frames.exchange(0)); }
