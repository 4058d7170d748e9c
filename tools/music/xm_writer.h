// Writing Extended Module (XM) files: the tracker format our music ships in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One cell of a pattern: what one channel does on one row.
struct xm_cell {
    uint8_t note = 0;        // 0 nothing, 1..96 C-0..B-7, 97 key off
    uint8_t instrument = 0;  // 0 nothing, 1..128
    uint8_t volume = 0;      // volume column byte: 0 nothing, 0x10..0x50 set volume 0..64, ...
    uint8_t effect = 0;      // effect 0..35 (0-9, then A=10 ... Z=35)
    uint8_t param = 0;
    bool empty() const { return !note && !instrument && !volume && !effect && !param; }
};

const uint8_t XM_KEY_OFF = 97;

struct xm_pattern {
    int rows = 64;               // 1..256
    std::vector<xm_cell> cells;  // rows * channels, row after row
};

struct xm_envelope {
    struct point { uint16_t tick; uint16_t value; };  // value 0..64
    std::vector<point> points;  // at most 12, ticks rising
    int sustain = -1;           // index of the sustain point, or -1
    int loop_start = -1, loop_end = -1;
    bool on() const { return !points.empty(); }
};

struct xm_sample {
    std::string name;
    std::vector<int16_t> data;  // full-scale 16-bit values; 8-bit samples keep the top byte
    bool sixteen_bit = true;
    uint32_t loop_start = 0, loop_length = 0;  // in sample frames; length 0: no loop
    bool ping_pong = false;
    uint8_t volume = 64;
    int8_t finetune = 0;  // 1/128 semitone
    uint8_t panning = 128;
    int8_t relative_note = 0;  // 0: C-4 plays the sample at 8363 Hz
};

struct xm_instrument {
    std::string name;
    std::vector<xm_sample> samples;  // 1..16
    uint8_t keymap[96] = {};         // sample index for each note C-0..B-7
    xm_envelope volume_env, panning_env;
    uint8_t vibrato_type = 0, vibrato_sweep = 0, vibrato_depth = 0, vibrato_rate = 0;
    uint16_t fadeout = 0;
};

struct xm_module {
    std::string name;
    int channels = 8;  // 2..32, even
    int speed = 6;     // ticks per row
    int bpm = 125;
    int restart = 0;   // order position the song goes back to at its end
    std::vector<uint8_t> order;
    std::vector<xm_pattern> patterns;
    std::vector<xm_instrument> instruments;
};

// The module as the bytes of an XM file (version 1.04, linear frequencies).
// Throws std::invalid_argument when the module breaks a limit of the format.
std::vector<uint8_t> write_xm(const xm_module &module);

// The packed bytes of one pattern's cells, as stored after its header.
std::vector<uint8_t> pack_pattern(const xm_pattern &pattern);
