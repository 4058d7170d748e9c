// Instrument definitions as a musician writes them in instruments.txt: waveforms, filters,
// envelopes, and drums made from noise and pitch sweeps.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "text_lines.h"
#include "xm_writer.h"

enum class wave_shape { sine, triangle, square, pulse, saw };

// One oscillator of a pitched instrument, relative to the note played.
struct wave_layer {
    wave_shape shape = wave_shape::saw;
    double level = 1.0;
    double duty = 0.5;  // pulse only
    int octave = 0;     // -2..2
    int detune = 0;     // extra cycles over the loop: a slow beat against the other layers
};

// One part of a drum: a sine whose pitch sweeps down, or filtered noise.
struct drum_layer {
    bool noise = false;
    double level = 1.0;
    double from_hz = 200, to_hz = 50, sweep = 0.05;  // tone: pitch glides from..to, time constant sweep
    double decay = 0.1;                              // amplitude time constant, seconds
    double lowpass = 0, highpass = 0;                // noise filters in Hz, 0 = off
};

struct instrument_def {
    std::string name;
    bool drum = false;
    // pitched instruments: one looped sample per octave, band-limited to what the mix can carry
    std::vector<wave_layer> waves;
    int cycles = 1;        // cycles of the fundamental in the loop
    double lowpass = 0;    // Hz; 0 = open
    int lowest_octave = 2, highest_octave = 5;
    // drums: one unlooped sample
    std::vector<drum_layer> parts;
    double length = 0.3;   // seconds
    // both
    xm_envelope volume_env;
    uint16_t fadeout = 0;
    uint8_t vibrato_type = 0, vibrato_sweep = 0, vibrato_depth = 0, vibrato_rate = 0;
    int volume = 64;
    int panning = 128;
    bool sixteen_bit = true;
};

// Reads every definition of the file; throws text_error naming the line of any mistake.
std::map<std::string, instrument_def> read_instrument_defs(const text_file &file);
