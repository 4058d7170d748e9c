/*
 * Turns a score text into an xm_module. score_reader::read makes two passes over the file. The
 * first pass collects settings, channels, drum aliases, phrases and the order, and skips whole
 * pattern blocks. Once the XM channel count is fixed, the second pass builds each pattern: expand
 * turns a channel line's words, including phrase calls, repeats and transposition, into one event
 * per row, and put writes those events into that channel's cells. Instruments are synthesized only
 * when a cell first uses them and are numbered in that order. Order names are resolved to pattern
 * indices last.
 */
#include "score_reader.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "instrument_synth.h"

namespace {

// What one token asks of one row.
struct event {
    // A chord event carries several notes, which put spreads over a channel group. effect -1 means
    // no effect.
    enum kind_t { none, note, off, chord } kind = none;
    std::vector<int> notes;   // XM note numbers (a chord has several)
    std::string instrument;   // empty: the channel's own
    int volume = -1;          // 0..64, -1 unset
    int effect = -1, param = 0;
};

struct channel_def {
    std::string name, instrument;
    int first = 0, count = 1;  // XM channels it takes (a chord group takes several)
    int pan = -1;
};

struct drum_alias {
    std::string instrument;
    int note = 49;  // C-4: the drum's own pitch
};

// The intervals are in semitones above the root. The empty kind is major, and "5" is root, fifth
// and octave.
const std::map<std::string, std::vector<int>> CHORDS = {
    {"", {0, 4, 7}},       {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},  {"maj7", {0, 4, 7, 11}},
    {"m7", {0, 3, 7, 10}}, {"sus2", {0, 2, 7}},    {"sus4", {0, 5, 7}},   {"dim", {0, 3, 6}},
    {"aug", {0, 4, 8}},    {"add9", {0, 4, 7, 14}}, {"6", {0, 4, 7, 9}},   {"m6", {0, 3, 7, 9}},
    {"5", {0, 7, 12}},
};

int semitone_of(char letter, const std::string &accidental)
{
    // C counts as 0 and A as 9. The accidental can push a note past the octave: Cb4 gives 12*4 - 1
    // + 1 = 48, the same as B3.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int s = base[letter - 'A'];
    if (accidental == "#") s++;
    if (accidental == "b") s--;
    return s;
}

// A note (C4, F#3/lead: letter, sharp or flat, octave, then an instrument) or a chord
// (Am/3, G7/3: letter, sharp or flat, kind, then the octave of its root).
struct pitch_word {
    int semitone = 0, octave = 0;
    std::string rest;  // the note's instrument, or the chord's kind
};

size_t read_letter(const std::string &w, pitch_word &p)
{
    // Only upper-case A to G start a pitch, so a lower-case word is not a note.
    if (w.empty() || w[0] < 'A' || w[0] > 'G') return 0;
    size_t i = 1;
    std::string accidental;
    if (i < w.size() && (w[i] == '#' || w[i] == 'b')) accidental = w.substr(i++, 1);
    p.semitone = semitone_of(w[0], accidental);
    return i;
}

bool read_note(const std::string &w, pitch_word &p)
{
    size_t i = read_letter(w, p);
    // The octave is a single digit from 0 to 7. An optional "/name" must start with a letter and
    // may hold letters, digits and underscores. For example, "F#3/lead" gives semitone 6, octave 3
    // and instrument "lead".
    if (!i || i >= w.size() || w[i] < '0' || w[i] > '7') return false;
    p.octave = w[i++] - '0';
    if (i == w.size()) return true;
    if (w[i++] != '/' || i == w.size() || !std::isalpha(static_cast<unsigned char>(w[i]))) return false;
    for (size_t j = i; j < w.size(); j++)
        if (!std::isalnum(static_cast<unsigned char>(w[j])) && w[j] != '_') return false;
    p.rest = w.substr(i);
    return true;
}

bool read_chord(const std::string &w, pitch_word &p)
{
    size_t i = read_letter(w, p);
    size_t slash = w.find('/');
    // The slash must follow the letter, with exactly one character after it. "Am/3" gives kind "m"
    // and octave 3, while "C/4" gives the empty kind, a major chord.
    if (!i || slash == std::string::npos || slash < i || slash + 2 != w.size()) return false;
    if (w[slash + 1] < '0' || w[slash + 1] > '7') return false;
    p.rest = w.substr(i, slash - i);
    p.octave = w[slash + 1] - '0';
    return true;
}

struct score_reader {
    const text_file &f;
    const std::map<std::string, instrument_def> &defs;
    xm_module m;
    std::vector<channel_def> channels;
    std::map<std::string, drum_alias> drums;
    std::map<std::string, std::vector<std::string>> phrases;
    std::map<std::string, int> pattern_index;
    std::map<std::string, int> instrument_index;  // name -> 1-based XM instrument
    int restart = 0;
    std::vector<std::string> order_names;
    std::vector<const text_line *> order_lines;

    score_reader(const text_file &file, const std::map<std::string, instrument_def> &d) : f(file), defs(d) {}

    // An instrument is synthesized the first time a cell names it and appended to the module. Its
    // number is the new 1-based count, and later uses get that number back from instrument_index.
    int instrument_number(const text_line &l, const std::string &name)
    {
        auto it = instrument_index.find(name);
        if (it != instrument_index.end()) return it->second;
        auto def = defs.find(name);
        if (def == defs.end()) text_fail(f, l, "no instrument called \"" + name + "\"");
        try {
            m.instruments.push_back(synthesize_instrument(def->second));
        } catch (const std::invalid_argument &e) {
            // Synthesis errors are reported against the score line that first used the instrument.
            text_fail(f, l, e.what());
        }
        return instrument_index[name] = static_cast<int>(m.instruments.size());
    }

    const channel_def &channel_named(const text_line &l, const std::string &name)
    {
        for (const channel_def &c : channels)
            if (c.name == name) return c;
        text_fail(f, l, "no channel called \"" + name + "\"");
    }

    // Expands the words of a line (tokens, repeats, phrases) into one event per row.
    void expand(const text_line &l, const std::vector<std::string> &words, int transpose,
                std::vector<event> &out, std::set<std::string> &open)
    {
        for (const std::string &word : words) {
            // "|" only marks bars for the reader and yields no row.
            if (word == "|") continue;
            std::string w = word;
            int repeat = 1;
            size_t star = w.rfind('*');
            // A star at position 0 does not count as a repeat. "C4*4" gives four C4 rows, and
            // "$a*2" plays phrase a twice.
            if (star != std::string::npos && star > 0) {
                repeat = word_int(f, l, w.substr(star + 1), 1, 256);
                w = w.substr(0, star);
            }
            for (int r = 0; r < repeat; r++) {
                if (w[0] == '$') {
                    std::string name = w.substr(1);
                    int shift = 0;
                    // "$riff+3" plays riff three semitones higher, and "$riff-12" plays it an
                    // octave lower. The '+' is dropped before parsing, while '-' stays as the
                    // sign. Shifts add up through nested phrases.
                    size_t sign = name.find_first_of("+-");
                    if (sign != std::string::npos) {
                        shift = word_int(f, l, name.substr(sign + (name[sign] == '+')), -48, 48);
                        name = name.substr(0, sign);
                    }
                    auto it = phrases.find(name);
                    if (it == phrases.end()) text_fail(f, l, "no phrase called \"" + name + "\"");
                    // open holds the phrases currently being expanded. A phrase that reaches
                    // itself, directly or through another, fails instead of recursing forever. The
                    // name is erased afterwards, so the same phrase can still be used again later
                    // in sequence.
                    if (open.count(name)) text_fail(f, l, "phrase \"" + name + "\" uses itself");
                    open.insert(name);
                    expand(l, it->second, transpose + shift, out, open);
                    open.erase(name);
                } else {
                    out.push_back(token(l, w, transpose));
                }
            }
        }
    }

    event token(const text_line &l, const std::string &w, int transpose)
    {
        event e;
        // Suffixes may be chained after the base, as in "C4@32!A04". @ takes a volume up to the
        // next @ or !, and ! takes one effect letter and two hex digits.
        size_t cut = w.find_first_of("@!");
        std::string base = w.substr(0, cut);
        std::string rest = cut == std::string::npos ? "" : w.substr(cut);
        while (!rest.empty()) {
            if (rest[0] == '@') {
                size_t end = rest.find_first_of("@!", 1);
                e.volume = word_int(f, l, rest.substr(1, end == std::string::npos ? end : end - 1), 0, 64);
                rest = end == std::string::npos ? "" : rest.substr(end);
            } else {
                if (rest.size() < 4 || !std::isxdigit(static_cast<unsigned char>(rest[2])) ||
                    !std::isxdigit(static_cast<unsigned char>(rest[3])))
                    text_fail(f, l, "an effect is ! then its letter and two hex digits, as !A04, in \"" + w + "\"");
                char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[1])));
                // toupper lets lower-case letters through. Digits map to effects 0 to 9 and
                // letters to 10 to 35, so "!F06" gives effect 15 with param 6.
                if (std::isdigit(static_cast<unsigned char>(c))) e.effect = c - '0';
                else if (c >= 'A' && c <= 'Z') e.effect = c - 'A' + 10;
                else text_fail(f, l, "unknown effect in \"" + w + "\"");
                e.param = std::stoi(rest.substr(2, 2), nullptr, 16);
                rest = rest.substr(4);
            }
        }
        pitch_word note, chord;
        if (base == "." || base.empty()) {
            e.kind = event::none;
        } else if (base == "^") {
            e.kind = event::off;
        } else if (drums.count(base)) {
            e.kind = event::note;
            e.notes = {drums[base].note};
            e.instrument = drums[base].instrument;
        } else if (read_note(base, note)) {
            e.kind = event::note;
            // The XM note is 12*octave + semitone + 1, so C0 is 1, C4 is 49 and B7 is 96.
            // Transposition is applied before the range check.
            int n = 12 * note.octave + note.semitone + 1 + transpose;
            if (n < 1 || n > 96) text_fail(f, l, "\"" + w + "\" is outside C0..B7");
            e.notes = {n};
            e.instrument = note.rest;
        } else if (read_chord(base, chord)) {
            auto q = CHORDS.find(chord.rest);
            if (q == CHORDS.end()) text_fail(f, l, "unknown chord \"" + w + "\"");
            e.kind = event::chord;
            int root = 12 * chord.octave + chord.semitone + 1 + transpose;
            for (int i : q->second) {
                if (root + i < 1 || root + i > 96) text_fail(f, l, "\"" + w + "\" is outside C0..B7");
                e.notes.push_back(root + i);
            }
        } else {
            text_fail(f, l, "cannot read \"" + w + "\": a note is like C4, F#3 or Bb2, a chord like Am/3, "
                            "\".\" is an empty row, \"^\" a key-off");
        }
        if (e.kind == event::none && e.volume < 0 && e.effect < 0 && !base.empty() && base != ".")
            text_fail(f, l, "cannot read \"" + w + "\"");
        return e;
    }

    // The notes a chord gives each channel of a group of n.
    static std::vector<int> voice(std::vector<int> notes, int n)
    {
        while (static_cast<int>(notes.size()) > n) notes.erase(notes.begin() + (notes.size() > 3 ? 2 : notes.size() - 1));
        // The loop above drops the third note while more than three remain, and otherwise the last
        // one. This loop then adds copies an octave above, taken from the front. A maj7 in 3
        // channels keeps root, third and seventh, and a triad in 5 channels adds the root and
        // third an octave up.
        for (size_t i = 0; static_cast<int>(notes.size()) < n; i++) notes.push_back(notes[i] + 12);
        return notes;
    }

    // @NN is a share of the instrument's own level (64 = as loud as the instrument is set),
    // so the balance of the mix lives in the instrument definitions.
    int scaled_volume(const text_line &l, const event &e, const channel_def &c)
    {
        const std::string &name = e.instrument.empty() ? c.instrument : e.instrument;
        auto def = defs.find(name);
        if (def == defs.end()) text_fail(f, l, "no instrument called \"" + name + "\"");
        // Results are rounded to nearest: @32 on an instrument of volume 48 gives (1536 + 32) / 64
        // = 24.
        return (e.volume * def->second.volume + 32) / 64;
    }

    void put(const text_line &l, xm_pattern &p, const channel_def &c, int row, const event &e)
    {
        // notes stays empty for empty rows and key-offs, which carry no pitch.
        std::vector<int> notes;
        if (e.kind == event::chord) {
            if (c.count < 2) text_fail(f, l, "a chord needs a channel group (channel NAME INSTRUMENT group N)");
            notes = voice(e.notes, c.count);
        } else if (e.kind == event::note) {
            notes = e.notes;
        }
        for (int k = 0; k < c.count; k++) {
            // Cells are stored row by row, with m.channels cells per row and the group's channels
            // side by side.
            xm_cell &cell = p.cells[static_cast<size_t>(row * m.channels + c.first + k)];
            // Empty rows and key-offs reach every channel of a group, so a volume or effect
            // applies to all of them. A single note writes only the group's first channel.
            bool active = e.kind == event::none || e.kind == event::off || k < static_cast<int>(notes.size());
            if (!active) continue;
            if (e.kind == event::off) cell.note = XM_KEY_OFF;
            if (k < static_cast<int>(notes.size())) {
                cell.note = static_cast<uint8_t>(notes[static_cast<size_t>(k)]);
                cell.instrument = static_cast<uint8_t>(instrument_number(l, e.instrument.empty() ? c.instrument : e.instrument));
                // A channel's pan becomes a set-panning effect (8) on each note, unless the token
                // carries its own effect, which takes that column.
                if (c.pan >= 0 && e.effect < 0) {
                    cell.effect = 8;
                    cell.param = static_cast<uint8_t>(c.pan);
                }
            }
            // 0x10 plus 0 to 64 is the XM volume-column range that sets the volume.
            if (e.volume >= 0) cell.volume = static_cast<uint8_t>(0x10 + scaled_volume(l, e, c));
            if (e.effect >= 0) {
                cell.effect = static_cast<uint8_t>(e.effect);
                cell.param = static_cast<uint8_t>(e.param);
            }
        }
    }

    // The lines of a block up to its "end" line.
    size_t block_end(size_t i)
    {
        // The first "end" after the head closes the block, so blocks cannot be nested.
        for (size_t j = i + 1; j < f.lines.size(); j++)
            if (f.lines[j].words[0] == "end") return j;
        text_fail(f, f.lines[i], "\"" + f.lines[i].words[0] + "\" has no \"end\" line");
    }

    void pattern(size_t start, size_t end)
    {
        const text_line &head = f.lines[start];
        if (head.words.size() != 3) text_fail(f, head, "pattern NAME ROWS");
        const std::string &name = head.words[1];
        if (pattern_index.count(name)) text_fail(f, head, "pattern \"" + name + "\" is written twice");
        xm_pattern p;
        p.rows = word_int(f, head, head.words[2], 1, 256);
        // Every cell starts empty, so a channel that the pattern never writes stays silent.
        p.cells.assign(static_cast<size_t>(p.rows * m.channels), xm_cell{});
        std::map<std::string, std::vector<event>> rows;
        std::map<std::string, const text_line *> last_line;
        for (size_t i = start + 1; i < end; i++) {
            const text_line &l = f.lines[i];
            // Several lines may feed the same channel and simply append rows. The last of those
            // lines is kept for error messages.
            channel_named(l, l.words[0]);
            std::set<std::string> open;
            expand(l, std::vector<std::string>(l.words.begin() + 1, l.words.end()), 0, rows[l.words[0]], open);
            last_line[l.words[0]] = &l;
        }
        for (auto &kv : rows) {
            const text_line &l = *last_line[kv.first];
            // After expansion each channel must supply exactly one event per row. For example, 60
            // events in a 64-row pattern fails.
            if (static_cast<int>(kv.second.size()) != p.rows)
                text_fail(f, l, "channel \"" + kv.first + "\" has " + std::to_string(kv.second.size()) +
                                    " rows in pattern \"" + name + "\", which has " + std::to_string(p.rows));
            const channel_def &c = channel_named(l, kv.first);
            for (int r = 0; r < p.rows; r++) put(l, p, c, r, kv.second[static_cast<size_t>(r)]);
        }
        // Patterns are numbered in the order they appear in the file, not in the order they are
        // played.
        pattern_index[name] = static_cast<int>(m.patterns.size());
        m.patterns.push_back(p);
    }

    xm_module read()
    {
        int used = 0;
        // First pass: settings, channels, drums, phrases (patterns need all of them).
        for (size_t i = 0; i < f.lines.size(); i++) {
            const text_line &l = f.lines[i];
            const std::string &k = l.words[0];
            const size_t n = l.words.size();
            // Patterns are skipped in this pass because they need the channel count and every
            // phrase. A second phrase block with the same name appends its words to the first.
            if (k == "phrase" || k == "pattern") {
                size_t e = block_end(i);
                if (k == "phrase") {
                    if (n != 2) text_fail(f, l, "phrase NAME");
                    std::vector<std::string> &words = phrases[l.words[1]];
                    for (size_t j = i + 1; j < e; j++)
                        words.insert(words.end(), f.lines[j].words.begin(), f.lines[j].words.end());
                }
                i = e;
            } else if (k == "title" && n == 2) {
                m.name = l.words[1];
            } else if (k == "speed" && n == 2) {
                m.speed = word_int(f, l, l.words[1], 1, 31);
            } else if (k == "bpm" && n == 2) {
                m.bpm = word_int(f, l, l.words[1], 32, 255);
            } else if (k == "restart" && n == 2) {
                restart = word_int(f, l, l.words[1], 0, 255);
            } else if (k == "channel" && (n == 3 || n == 5 || n == 7)) {
                channel_def c;
                c.name = l.words[1];
                c.instrument = l.words[2];
                for (size_t j = 3; j + 1 < n; j += 2) {
                    // A group takes 2 to 8 XM channels, and the pan value goes into every note the
                    // channel plays.
                    if (l.words[j] == "group") c.count = word_int(f, l, l.words[j + 1], 2, 8);
                    else if (l.words[j] == "pan") c.pan = word_int(f, l, l.words[j + 1], 0, 255);
                    else text_fail(f, l, "channel NAME INSTRUMENT [group N] [pan 0..255]");
                }
                for (const channel_def &o : channels)
                    if (o.name == c.name) text_fail(f, l, "channel \"" + c.name + "\" is declared twice");
                // Channels take consecutive XM channels in the order they are declared, up to 32
                // in all.
                c.first = used;
                used += c.count;
                if (used > 32) text_fail(f, l, "more than 32 channels");
                channels.push_back(c);
            } else if (k == "drum" && (n == 3 || n == 4)) {
                drum_alias d{l.words[2], 49};
                if (n == 4) {
                    std::set<std::string> none;
                    std::vector<event> ev;
                    // The note word goes through the same expansion as a pattern word and must
                    // give exactly one plain note.
                    expand(l, {l.words[3]}, 0, ev, none);
                    if (ev.size() != 1 || ev[0].kind != event::note) text_fail(f, l, "drum ALIAS INSTRUMENT [NOTE]");
                    d.note = ev[0].notes[0];
                }
                drums[l.words[1]] = d;
            } else if (k == "order" && n >= 2) {
                // Several order lines append to one another. Each name keeps its line so that an
                // unknown pattern is reported where it was written.
                for (size_t j = 1; j < n; j++) {
                    order_names.push_back(l.words[j]);
                    order_lines.push_back(&l);
                }
            } else {
                text_fail(f, l, "\"" + k + "\" is not a score setting (or has the wrong number of values)");
            }
        }
        if (channels.empty()) throw text_error(f.path + ": the score declares no channel");
        if (order_names.empty()) throw text_error(f.path + ": the score has no order line");
        // The count is rounded up to an even number: 1 used channel gives 2, 3 give 4, and 6 stay
        // 6.
        m.channels = used + used % 2 + (used < 2 ? 2 - used - used % 2 : 0);
        for (size_t i = 0; i < f.lines.size(); i++) {
            const std::string &k = f.lines[i].words[0];
            // Second pass: phrase blocks are skipped, and pattern blocks are built now that every
            // channel, phrase and drum alias is known.
            if (k == "phrase") i = block_end(i);
            else if (k == "pattern") { size_t e = block_end(i); pattern(i, e); i = e; }
        }
        for (size_t i = 0; i < order_names.size(); i++) {
            auto it = pattern_index.find(order_names[i]);
            if (it == pattern_index.end()) text_fail(f, *order_lines[i], "no pattern called \"" + order_names[i] + "\"");
            m.order.push_back(static_cast<uint8_t>(it->second));
        }
        // restart is an index into the order, so it must be less than the number of order entries.
        if (restart >= static_cast<int>(m.order.size()))
            throw text_error(f.path + ": restart " + std::to_string(restart) + " is past the end of the order");
        m.restart = restart;
        return m;
    }
};

}  // namespace

xm_module read_score(const text_file &score, const std::map<std::string, instrument_def> &instruments)
{
    // The reader is a temporary, so each call starts with empty channels, phrases and instrument
    // numbering.
    return score_reader(score, instruments).read();
}
