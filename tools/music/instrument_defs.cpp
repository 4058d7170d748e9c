/*
 * Parses a text_file of word lines into named instrument definitions. An "instrument" or "drum"
 * line opens a definition, and every following line sets fields on it until the next opening line.
 * Each keyword is accepted only for the kind it belongs to, and only with the right number of
 * values. Envelope lines go to read_envelope, which rebuilds the envelope from scratch. Errors go
 * through text_fail with the offending line. After the whole file is read, any definition left
 * with no sound layer is rejected by name.
 */
#include "instrument_defs.h"

namespace {

wave_shape shape_named(const text_file &f, const text_line &l, const std::string &w)
{
    if (w == "sine") return wave_shape::sine;
    if (w == "triangle") return wave_shape::triangle;
    if (w == "square") return wave_shape::square;
    if (w == "pulse") return wave_shape::pulse;
    if (w == "saw") return wave_shape::saw;
    // Any other word, including a capitalised one, stops here, and the message lists the accepted
    // names.
    text_fail(f, l, "unknown waveform \"" + w + "\" (sine, triangle, square, pulse, saw)");
}

// "key value key value ..." after the first words of a line.
template <typename Fn>
void each_pair(const text_file &f, const text_line &l, size_t from, Fn fn)
{
    // Everything after position from must form name/value pairs. For example, "wave saw 1 duty
    // 0.3" has 5 words, which leaves one pair after position 3.
    if ((l.words.size() - from) % 2) text_fail(f, l, "settings come in pairs: name value");
    for (size_t i = from; i < l.words.size(); i += 2) fn(l.words[i], l.words[i + 1]);
}

void read_envelope(const text_file &f, const text_line &l, xm_envelope &env)
{
    // The envelope is reset first, so a second volenv line replaces the earlier one instead of
    // adding points to it.
    env = xm_envelope{};
    for (size_t i = 1; i < l.words.size(); i++) {
        const std::string &w = l.words[i];
        if (w == "sustain" || w == "loop") {
            if (i + 1 >= l.words.size()) text_fail(f, l, w + " needs a point number");
            // Point numbers are written 1-based and stored 0-based, so "sustain 2" names the
            // second point and stores 1.
            int at = word_int(f, l, l.words[++i], 1, 12) - 1;
            if (w == "sustain") {
                env.sustain = at;
            } else {
                if (i + 1 >= l.words.size()) text_fail(f, l, "loop needs a first and a last point");
                env.loop_start = at;
                env.loop_end = word_int(f, l, l.words[++i], 1, 12) - 1;
            }
            continue;
        }
        size_t colon = w.find(':');
        if (colon == std::string::npos) text_fail(f, l, "envelope points are tick:level, not \"" + w + "\"");
        int tick = word_int(f, l, w.substr(0, colon), 0, 65535);
        int level = word_int(f, l, w.substr(colon + 1), 0, 64);
        // Ticks must strictly rise, so two points on the same tick are rejected.
        if (!env.points.empty() && tick <= env.points.back().tick) text_fail(f, l, "envelope ticks must rise");
        env.points.push_back({static_cast<uint16_t>(tick), static_cast<uint16_t>(level)});
    }
    int n = static_cast<int>(env.points.size());
    if (n < 2 || n > 12) text_fail(f, l, "an envelope has 2 to 12 points");
    // The indices are checked only after all points are read, because sustain and loop may be
    // written before the points they name.
    if (env.sustain >= n || env.loop_end >= n || env.loop_start > env.loop_end)
        text_fail(f, l, "sustain or loop names a point the envelope does not have");
}

}  // namespace

std::map<std::string, instrument_def> read_instrument_defs(const text_file &f)
{
    std::map<std::string, instrument_def> defs;
    // cur points into the map. std::map insertions do not move existing entries, so the pointer
    // stays valid while later definitions are added.
    instrument_def *cur = nullptr;
    for (const text_line &l : f.lines) {
        const std::string &key = l.words[0];
        const size_t n = l.words.size();
        if (key == "instrument" || key == "drum") {
            if (n != 2) text_fail(f, l, key + " needs one name");
            // The duplicate check runs before defs[] creates the entry, since operator[] would
            // otherwise make the name count as present.
            if (defs.count(l.words[1])) text_fail(f, l, "\"" + l.words[1] + "\" is defined twice");
            cur = &defs[l.words[1]];
            cur->name = l.words[1];
            cur->drum = key == "drum";
            if (cur->drum) cur->volume_env = {};
            continue;
        }
        if (!cur) text_fail(f, l, "settings must follow an \"instrument\" or \"drum\" line");
        // The kind test is part of the condition. A wave line under a drum therefore falls through
        // to the final error, which says the word is not a setting of a drum.
        if (key == "wave" && !cur->drum) {
            if (n < 3) text_fail(f, l, "wave SHAPE LEVEL [duty D] [octave O] [detune N]");
            wave_layer w;
            w.shape = shape_named(f, l, l.words[1]);
            w.level = word_number(f, l, l.words[2]);
            each_pair(f, l, 3, [&](const std::string &k, const std::string &v) {
                if (k == "duty") w.duty = word_number(f, l, v);
                else if (k == "octave") w.octave = word_int(f, l, v, -2, 2);
                else if (k == "detune") w.detune = word_int(f, l, v, -8, 8);
                else text_fail(f, l, "unknown wave setting \"" + k + "\"");
            });
            // The duty range is checked for every shape, not only pulse. The default of 0.5
            // passes.
            if (w.duty <= 0 || w.duty >= 1) text_fail(f, l, "duty lies between 0 and 1");
            cur->waves.push_back(w);
        } else if ((key == "tone" || key == "noise") && cur->drum) {
            if (n < 2) text_fail(f, l, key + " LEVEL settings...");
            drum_layer d;
            d.noise = key == "noise";
            d.level = word_number(f, l, l.words[1]);
            each_pair(f, l, 2, [&](const std::string &k, const std::string &v) {
                // The value is parsed before the name is matched, so a bad number is reported even
                // when the setting name is also wrong.
                double x = word_number(f, l, v);
                if (k == "decay") d.decay = x;
                else if (k == "lowpass" && d.noise) d.lowpass = x;
                else if (k == "highpass" && d.noise) d.highpass = x;
                else if (k == "from" && !d.noise) d.from_hz = x;
                else if (k == "to" && !d.noise) d.to_hz = x;
                else if (k == "sweep" && !d.noise) d.sweep = x;
                else text_fail(f, l, "unknown " + key + " setting \"" + k + "\"");
                // The sign is checked after dispatch, so "decay -0.1" is accepted as a name and
                // then rejected here.
                if (x < 0) text_fail(f, l, k + " cannot be negative");
            });
            // decay must be above zero because it is the time constant used when the sample is
            // rendered.
            if (d.decay <= 0) text_fail(f, l, "decay must be above 0");
            cur->parts.push_back(d);
        } else if (key == "cycles" && n == 2 && !cur->drum) {
            cur->cycles = word_int(f, l, l.words[1], 1, 256);
        } else if (key == "lowpass" && n == 2 && !cur->drum) {
            cur->lowpass = word_number(f, l, l.words[1]);
        } else if (key == "octaves" && n == 3 && !cur->drum) {
            cur->lowest_octave = word_int(f, l, l.words[1], 0, 7);
            // The lower bound given for the highest octave is the lowest octave just read, so
            // "octaves 5 3" is rejected.
            cur->highest_octave = word_int(f, l, l.words[2], cur->lowest_octave, 7);
            if (cur->highest_octave - cur->lowest_octave >= 16) text_fail(f, l, "at most 16 octaves");
        } else if (key == "length" && n == 2 && cur->drum) {
            cur->length = word_number(f, l, l.words[1]);
            // A drum may last from just above 0 up to and including 4 seconds.
            if (cur->length <= 0 || cur->length > 4) text_fail(f, l, "a drum lasts 0 to 4 seconds");
        } else if (key == "volenv") {
            read_envelope(f, l, cur->volume_env);
        } else if (key == "fadeout" && n == 2) {
            cur->fadeout = static_cast<uint16_t>(word_int(f, l, l.words[1], 0, 4095));
        } else if (key == "vibrato" && n == 5) {
            static const char *kinds[] = {"sine", "square", "rampdown", "rampup"};
            int kind = -1;
            // The stored kind is the word's position in the list, from 0 (sine) to 3 (rampup).
            for (int i = 0; i < 4; i++)
                if (l.words[1] == kinds[i]) kind = i;
            if (kind < 0) text_fail(f, l, "vibrato sine|square|rampdown|rampup SWEEP DEPTH RATE");
            cur->vibrato_type = static_cast<uint8_t>(kind);
            cur->vibrato_sweep = static_cast<uint8_t>(word_int(f, l, l.words[2], 0, 255));
            cur->vibrato_depth = static_cast<uint8_t>(word_int(f, l, l.words[3], 0, 15));
            cur->vibrato_rate = static_cast<uint8_t>(word_int(f, l, l.words[4], 0, 63));
        } else if (key == "volume" && n == 2) {
            cur->volume = word_int(f, l, l.words[1], 0, 64);
        } else if (key == "panning" && n == 2) {
            cur->panning = word_int(f, l, l.words[1], 0, 255);
        } else if (key == "bits" && n == 2) {
            // Any value from 8 to 16 is accepted, but only 16 selects 16-bit samples. For example,
            // 12 gives 8-bit.
            cur->sixteen_bit = word_int(f, l, l.words[1], 8, 16) == 16;
        } else {
            text_fail(f, l, "\"" + key + "\" is not a setting of " + (cur->drum ? "a drum" : "an instrument") +
                                " (or has the wrong number of values)");
        }
    }
    // This check covers whole definitions, so the error names the file and the instrument rather
    // than a line.
    for (auto &kv : defs) {
        const instrument_def &d = kv.second;
        if (d.drum ? d.parts.empty() : d.waves.empty())
            throw text_error(f.path + ": \"" + d.name + "\" has no " + (d.drum ? "tone or noise" : "wave"));
    }
    return defs;
}
