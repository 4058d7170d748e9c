/*
 * Builds XM instrument samples from definitions by additive synthesis and direct rendering. For a
 * pitched instrument, octave_wave sums the band-limited harmonics of every wave layer into one
 * loop per octave from a shared sine table. pitched then scales all octaves by one peak and maps
 * each of the 96 notes to its octave's sample. A drum renders its tone and noise layers at a fixed
 * rate into one unlooped sample. Both paths normalise the peak to 0.95 and reject silence.
 * synthesize_instrument then copies the envelope, fadeout and vibrato settings onto the result.
 */
#include "instrument_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

const double PI = 3.14159265358979323846;
const double MIDDLE_C = 261.6256;
const double C4_RATE = 8363.0;      // the rate at which C-4 plays a sample with relative note 0
const double HIGHEST_PARTIAL = 10000.0;  // Hz kept below the 11025 Hz limit of a 22050 Hz mix
const int DRUM_RELATIVE_NOTE = 17;        // drums are made at 8363 * 2^(17/12) = 22154 Hz

// Amplitude of partial h of a waveform, and whether it is a cosine.
double partial(const wave_layer &w, int h, bool &cosine)
{
    cosine = false;
    switch (w.shape) {
    case wave_shape::sine: return h == 1 ? 1.0 : 0.0;
    case wave_shape::saw: return 1.0 / h;
    case wave_shape::square: return h % 2 ? 1.0 / h : 0.0;
    // (h / 2) % 2 flips the sign on every other odd harmonic: h 1 gives +1, h 3 gives -1/9, and h
    // 5 gives +1/25.
    case wave_shape::triangle: return h % 2 ? ((h / 2) % 2 ? -1.0 : 1.0) / (double(h) * h) : 0.0;
    // A pulse is a cosine series with amplitude sin(pi*h*duty)/h. At duty 0.5 every even h comes
    // out as zero.
    case wave_shape::pulse: cosine = true; return std::sin(PI * h * w.duty) / h;
    }
    return 0.0;
}

// Two-pole low-pass response at f for a cutoff fc (0: open).
double lowpass_gain(double f, double fc) { return fc > 0 ? 1.0 / (1.0 + (f / fc) * (f / fc)) : 1.0; }

int16_t to_pcm(double v)
{
    long s = std::lround(v * 32767.0);
    // The clamp is symmetric at ±32767, so -32768 is never produced.
    return static_cast<int16_t>(std::clamp(s, -32767L, 32767L));
}

std::vector<double> octave_wave(const instrument_def &d, int octave, uint32_t &period)
{
    // f_top is the B of the octave, the highest note this sample serves, and it sets the band
    // limit. f_mid, half an octave above C, sets the filter gain. For octave 4 they are about
    // 493.9 Hz and 370 Hz.
    const double f_top = MIDDLE_C * std::pow(2.0, octave - 4 + 11.0 / 12.0);
    const double f_mid = MIDDLE_C * std::pow(2.0, octave - 4 + 0.5);
    const int m = d.cycles;
    struct partial_t { uint64_t cycles; double amp; bool cosine; };
    std::vector<partial_t> partials;
    uint64_t top_cycles = 1;
    for (const wave_layer &w : d.waves) {
        // cyc counts how many cycles the layer completes in one loop. For example, cycles 2,
        // octave 1 and detune 1 give 5. Cycles 1 with octave -1 gives 0.5 and is rejected.
        double cyc = m * std::pow(2.0, w.octave) + w.detune;
        if (cyc < 1 || cyc != std::floor(cyc))
            throw std::invalid_argument(d.name + ": cycles must let every wave complete whole cycles in the loop");
        const double ratio = cyc / m;
        // Harmonics are added until the partial at f_top would reach HIGHEST_PARTIAL, so the top
        // note of the octave stays below the mix limit.
        for (int h = 1; h * ratio * f_top < HIGHEST_PARTIAL; h++) {
            bool cosine;
            double a = partial(w, h, cosine) * w.level * lowpass_gain(h * ratio * f_mid, d.lowpass);
            // Partials quieter than a thousandth of the layer's level are dropped, which keeps the
            // summing loop short.
            if (std::fabs(a) < 1e-3 * w.level) continue;
            partials.push_back({static_cast<uint64_t>(cyc) * h, a, cosine});
            top_cycles = std::max<uint64_t>(top_cycles, static_cast<uint64_t>(cyc) * h);
        }
    }
    // Four points or more per cycle of the highest partial, so linear interpolation keeps it.
    period = 32;
    while (uint64_t(period) * m < 4 * top_cycles) period *= 2;
    const uint64_t len = uint64_t(period) * m;
    std::vector<double> table(len), out(len, 0.0);
    // len is a multiple of 32, so len / 4 below is exact and shifts the sine into a cosine.
    for (uint64_t i = 0; i < len; i++) table[i] = std::sin(2 * PI * double(i) / double(len));
    for (const partial_t &p : partials)
        for (uint64_t n = 0; n < len; n++)
            out[n] += p.amp * table[(p.cycles * n + (p.cosine ? len / 4 : 0)) % len];
    return out;
}

xm_instrument pitched(const instrument_def &d)
{
    xm_instrument ins;
    std::vector<std::vector<double>> waves;
    std::vector<uint32_t> periods;
    double peak = 0;
    // The peak is taken across every octave before scaling, so that one scale can be applied to
    // all of them.
    for (int o = d.lowest_octave; o <= d.highest_octave; o++) {
        uint32_t period;
        waves.push_back(octave_wave(d, o, period));
        periods.push_back(period);
        for (double v : waves.back()) peak = std::max(peak, std::fabs(v));
    }
    if (peak <= 0) throw std::invalid_argument(d.name + ": the waves add up to silence");
    // One scale for every octave keeps the loudness even across the keyboard.
    const double scale = 0.95 / peak;
    for (size_t i = 0; i < waves.size(); i++) {
        xm_sample s;
        s.name = d.name + " o" + std::to_string(d.lowest_octave + int(i));
        for (double v : waves[i]) s.data.push_back(to_pcm(v * scale));
        s.loop_start = 0;
        s.loop_length = static_cast<uint32_t>(s.data.size());
        // At C4_RATE a 32-point period sounds near middle C. Each doubling of the period adds 12
        // to the relative note, so 64 points gives 12 and the note keeps its pitch.
        s.relative_note = static_cast<int8_t>(std::lround(12 * std::log2(periods[i] / 32.0)));
        // 8363 / 32 Hz is 1.9 cents below middle C
        s.finetune = static_cast<int8_t>(std::lround(128 * 12 * std::log2(MIDDLE_C * 32 / C4_RATE)));
        s.sixteen_bit = d.sixteen_bit;
        s.volume = static_cast<uint8_t>(d.volume);
        s.panning = static_cast<uint8_t>(d.panning);
        ins.samples.push_back(s);
    }
    // Key k is XM note k+1, and k / 12 is its octave, clamped to the instrument's range. With
    // octaves 2 to 5, k 0 uses sample 0, k 50 uses sample 2, and k 90 uses sample 3.
    for (int k = 0; k < 96; k++)
        ins.keymap[k] = static_cast<uint8_t>(std::clamp(k / 12, d.lowest_octave, d.highest_octave) - d.lowest_octave);
    return ins;
}

xm_instrument drum(const instrument_def &d)
{
    const double rate = C4_RATE * std::pow(2.0, DRUM_RELATIVE_NOTE / 12.0);
    // The rate is about 22154 Hz, so a drum with length 0.3 gets 6646 samples.
    const size_t len = static_cast<size_t>(d.length * rate);
    std::vector<double> out(len, 0.0);
    // A fixed seed, shared and advanced across all noise layers, makes every build of the drum
    // identical.
    uint32_t seed = 0x1234567u;
    for (const drum_layer &p : d.parts) {
        double phase = 0, lp = 0, hp = 0;
        // These are one-pole filter coefficients. When the low-pass is off, a coefficient of 1
        // passes the noise straight through. When the high-pass is off, a coefficient of 0 keeps
        // hp at zero, so nothing is subtracted.
        const double a_lp = p.lowpass > 0 ? 1 - std::exp(-2 * PI * p.lowpass / rate) : 1.0;
        const double a_hp = p.highpass > 0 ? 1 - std::exp(-2 * PI * p.highpass / rate) : 0.0;
        for (size_t n = 0; n < len; n++) {
            const double t = n / rate;
            double v;
            if (p.noise) {
                seed = seed * 1664525u + 1013904223u;
                // The top 24 bits of the generator are mapped onto the range -1 to just under 1.
                double x = (seed >> 8) / double(1 << 24) * 2 - 1;
                lp += a_lp * (x - lp);
                hp += a_hp * (lp - hp);
                v = lp - hp;
            } else {
                // The pitch glides exponentially from from_hz toward to_hz. Because phase
                // accumulates instead of being recomputed from t, the glide has no jumps.
                const double f = p.to_hz + (p.from_hz - p.to_hz) * std::exp(-t / p.sweep);
                v = std::sin(phase);
                phase += 2 * PI * f / rate;
            }
            out[n] += v * p.level * std::exp(-t / p.decay);
        }
    }
    // The last 10 ms fade to nothing, so the sample never ends on a click.
    const size_t tail = std::min(len, static_cast<size_t>(0.01 * rate));
    // The multiplier runs from 0 on the very last sample up to almost 1 where the tail begins.
    for (size_t i = 0; i < tail; i++) out[len - 1 - i] *= double(i) / tail;
    double peak = 0;
    for (double v : out) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) throw std::invalid_argument(d.name + ": the drum is silent");
    xm_instrument ins;
    xm_sample s;
    s.name = d.name;
    for (double v : out) s.data.push_back(to_pcm(v * 0.95 / peak));
    s.relative_note = DRUM_RELATIVE_NOTE;
    s.sixteen_bit = d.sixteen_bit;
    s.volume = static_cast<uint8_t>(d.volume);
    s.panning = static_cast<uint8_t>(d.panning);
    ins.samples.push_back(s);
    return ins;
}

}  // namespace

// XM note 49 is C-4, which gives MIDDLE_C. Note 61 gives twice that, about 523.25 Hz.
double note_frequency(int xm_note) { return MIDDLE_C * std::pow(2.0, (xm_note - 49) / 12.0); }

xm_instrument synthesize_instrument(const instrument_def &d)
{
    // The kind decides which sample builder runs. Both kinds share the fields copied afterwards.
    xm_instrument ins = d.drum ? drum(d) : pitched(d);
    ins.name = d.name;
    ins.volume_env = d.volume_env;
    ins.fadeout = d.fadeout;
    ins.vibrato_type = d.vibrato_type;
    ins.vibrato_sweep = d.vibrato_sweep;
    ins.vibrato_depth = d.vibrato_depth;
    ins.vibrato_rate = d.vibrato_rate;
    return ins;
}
