// Rendering our modules to memory the way the game plays them: DUMB at 22050 Hz in stereo.
#pragma once
#include <aldumb.h>
#include <cstdint>
#include <string>
#include <vector>

const int MUSIC_RATE = 22050;

struct rendered_music {
    std::vector<int16_t> frames;  // interleaved left, right
    double loop_at = -1;          // seconds played when the song first went back to its restart
    double seconds() const { return frames.size() / 2.0 / MUSIC_RATE; }
};

// Plays the module from its start until it loops (or max_seconds pass), then `after` seconds more.
rendered_music render_music(DUH *duh, double max_seconds, double after);

struct loudness {
    double rms;            // of both channels, in full-scale units (1.0 = 32768)
    int peak;              // largest magnitude of a sample
    double longest_quiet;  // seconds: the longest run in which every sample stays below 1/512 of full scale
};
loudness measure(const std::vector<int16_t> &frames, size_t first_frame, size_t end_frame);

// Frequency of the left channel from its rising zero crossings between two times, in Hz.
double left_frequency(const rendered_music &m, double from, double to);

// Runs a shell command, returns its exit status; its output goes to `output` when given.
int run(const std::string &command, std::string *output = nullptr);
