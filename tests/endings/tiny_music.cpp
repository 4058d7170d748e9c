#include "tiny_music.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct writer {
    std::vector<char> bytes;
    void u8(int v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void u16(int v) { u8(v); u8(v >> 8); }
    void u32(long v) { u16(static_cast<int>(v & 0xFFFF)); u16(static_cast<int>(v >> 16)); }
    void text(const std::string &s, size_t width)
    {
        for (size_t i = 0; i < width; i++) u8(i < s.size() ? s[i] : 0);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

std::vector<char> tiny_xm()
{
    writer w;
    w.text("Extended Module: ", 17);
    w.text("tiny", 20);
    w.u8(0x1A);
    w.text("vurlo tests", 20);
    w.u16(0x0104);
    w.u32(276);  // header size, counted from this field
    w.u16(1);    // song length
    w.u16(0);    // restart position
    w.u16(2);    // channels
    w.u16(1);    // patterns
    w.u16(1);    // instruments
    w.u16(1);    // linear frequency table
    w.u16(6);    // tempo
    w.u16(125);  // BPM
    w.zeros(256);  // order table: pattern 0

    // Pattern: C-4 with instrument 1 on channel 0 in row 0, the rest empty.
    std::vector<char> rows;
    rows.push_back(static_cast<char>(0x83));
    rows.push_back(49);
    rows.push_back(1);
    for (int i = 1; i < 64 * 2; i++) rows.push_back(static_cast<char>(0x80));
    w.u32(9);
    w.u8(0);
    w.u16(64);
    w.u16(static_cast<int>(rows.size()));
    w.bytes.insert(w.bytes.end(), rows.begin(), rows.end());

    // One instrument with one sample.
    const size_t start = w.bytes.size();
    w.u32(263);
    w.text("square", 22);
    w.u8(0);
    w.u16(1);
    w.u32(40);       // sample header size
    w.zeros(96);     // every note plays sample 0
    w.zeros(48 + 48);  // envelopes
    w.zeros(2 + 6);  // envelope point counts, sustain and loop points
    w.zeros(2);      // envelope types: off
    w.zeros(4);      // vibrato
    w.u16(0);        // fade-out
    w.zeros(263 - (w.bytes.size() - start));
    const int length = 32;
    w.u32(length);
    w.u32(0);
    w.u32(length);  // loops over the whole sample
    w.u8(64);       // volume
    w.u8(0);
    w.u8(1);        // forward loop, 8 bits
    w.u8(128);
    w.u8(0);
    w.u8(0);
    w.text("square", 22);
    // Delta-coded: +64 for half the period, -64 for the other half.
    for (int i = 0; i < length; i++) w.u8(i == 0 ? 64 : i == length / 2 ? -128 : 0);
    return w.bytes;
}

}  // namespace

DUH *make_tiny_duh()
{
    std::vector<char> xm = tiny_xm();
    DUMBFILE *f = dumbfile_open_memory(xm.data(), static_cast<long>(xm.size()));
    DUH *duh = dumb_read_xm(f);
    dumbfile_close(f);
    EXPECT_NE(duh, nullptr) << "the test module was not read";
    return duh;
}

AL_DUH_PLAYER *start_tiny_player(DUH *duh)
{
    EXPECT_EQ(install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr), 0) << allegro_error;
    AL_DUH_PLAYER *p = al_start_duh(duh, 2, 0, 1.0f, 4096, 22050);
    EXPECT_NE(p, nullptr) << "no player for the test module";
    return p;
}
