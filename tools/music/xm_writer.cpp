/*
 * Turns an in-memory module into XM file bytes. write_xm checks the module-wide limits first, then
 * writes the fixed header with its 256-entry order table. Each pattern follows as cells packed by
 * pack_pattern, then each instrument with all its sample headers ahead of their delta-coded
 * bodies. Pattern and instrument limits are checked as each is reached, so any breach throws
 * std::invalid_argument and no partial bytes are returned. byte_writer gathers everything into one
 * vector.
 */
#include "xm_writer.h"

#include <stdexcept>

namespace {

// Values are appended little-endian: u16(0x0104) writes 04 then 01.
struct byte_writer {
    std::vector<uint8_t> out;
    void u8(unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
    void u16(unsigned v) { u8(v & 0xff); u8((v >> 8) & 0xff); }
    void u32(uint32_t v) { u16(v & 0xffff); u16(v >> 16); }
    // Pads with zero bytes or cuts the string, so each fixed field is exactly width bytes.
    void text(const std::string &s, size_t width)
    {
        for (size_t i = 0; i < width; i++) u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    void zeros(size_t n) { out.insert(out.end(), n, 0); }
    void bytes(const std::vector<uint8_t> &b) { out.insert(out.end(), b.begin(), b.end()); }
};

void fail(const std::string &why) { throw std::invalid_argument(why); }

void check_envelope(const xm_envelope &env, const std::string &what)
{
    // The header keeps twelve point slots per envelope.
    if (env.points.size() > 12) fail(what + ": more than 12 envelope points");
    for (size_t i = 0; i < env.points.size(); i++) {
        if (env.points[i].value > 64) fail(what + ": envelope value above 64");
        // Ticks must rise strictly; two points on the same tick are refused.
        if (i > 0 && env.points[i].tick <= env.points[i - 1].tick) fail(what + ": envelope ticks must rise");
    }
    int n = static_cast<int>(env.points.size());
    // An envelope without points passes only with sustain, loop_start and loop_end all -1. The
    // loop ends must be both set or both -1, and the start must not come after the end.
    if (env.sustain >= n) fail(what + ": sustain point out of range");
    if ((env.loop_start >= 0) != (env.loop_end >= 0) || env.loop_end >= n || env.loop_start > env.loop_end)
        fail(what + ": bad envelope loop");
}

void write_envelope_points(byte_writer &w, const xm_envelope &env)
{
    // Always 48 bytes, with unused slots zeroed, so the fields after the points stay at fixed
    // offsets.
    for (size_t i = 0; i < 12; i++) {
        if (i < env.points.size()) {
            w.u16(env.points[i].tick);
            w.u16(env.points[i].value);
        } else {
            w.u32(0);
        }
    }
}

unsigned envelope_flags(const xm_envelope &env)
{
    if (!env.on()) return 0;
    // Bit 0 is on, bit 1 sustain, bit 2 loop. For example, a sustain with no loop gives 3, and any
    // envelope without points gives 0.
    return 1u | (env.sustain >= 0 ? 2u : 0u) | (env.loop_start >= 0 ? 4u : 0u);
}

// Sample bytes, each value stored as the difference from the one before.
std::vector<uint8_t> delta_code(const xm_sample &s)
{
    std::vector<uint8_t> out;
    if (s.sixteen_bit) {
        int16_t prev = 0;
        for (int16_t v : s.data) {
            // Subtraction wraps in 16 bits: values 100 then 50 store 100 then 0xFFCE, and a
            // running sum wraps back to 50.
            uint16_t d = static_cast<uint16_t>(static_cast<uint16_t>(v) - static_cast<uint16_t>(prev));
            out.push_back(static_cast<uint8_t>(d & 0xff));
            out.push_back(static_cast<uint8_t>(d >> 8));
            prev = v;
        }
    } else {
        int8_t prev = 0;
        for (int16_t v : s.data) {
            // Only the top byte is kept, so 0x1234 becomes 0x12, and deltas are taken between
            // those bytes.
            int8_t b = static_cast<int8_t>(v >> 8);
            out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(b) - static_cast<uint8_t>(prev)));
            prev = b;
        }
    }
    return out;
}

}  // namespace

std::vector<uint8_t> pack_pattern(const xm_pattern &pattern)
{
    std::vector<uint8_t> out;
    for (const xm_cell &c : pattern.cells) {
        // A note of at most 97 keeps the first byte of a five-byte cell below 0x80, so it cannot
        // be taken for a flags byte.
        if (c.note > XM_KEY_OFF) fail("note out of range");
        if (c.effect > 35) fail("effect out of range");
        bool all = c.note && c.instrument && c.volume && c.effect && c.param;
        if (all) {
            // Five plain bytes are shorter than a packed cell with every field.
            out.insert(out.end(), {c.note, c.instrument, c.volume, c.effect, c.param});
            continue;
        }
        // Bit 7 marks a flags byte, followed only by the nonzero fields. Note 49 with instrument 1
        // gives 0x83 49 1, and an empty cell is the single byte 0x80.
        uint8_t flags = 0x80;
        if (c.note) flags |= 1;
        if (c.instrument) flags |= 2;
        if (c.volume) flags |= 4;
        if (c.effect) flags |= 8;
        if (c.param) flags |= 16;
        out.push_back(flags);
        if (c.note) out.push_back(c.note);
        if (c.instrument) out.push_back(c.instrument);
        if (c.volume) out.push_back(c.volume);
        if (c.effect) out.push_back(c.effect);
        if (c.param) out.push_back(c.param);
    }
    return out;
}

std::vector<uint8_t> write_xm(const xm_module &m)
{
    if (m.channels < 2 || m.channels > 32 || m.channels % 2) fail("channels must be an even number from 2 to 32");
    if (m.order.empty() || m.order.size() > 256) fail("the order list must hold 1 to 256 entries");
    if (m.restart < 0 || m.restart >= static_cast<int>(m.order.size())) fail("restart position outside the order list");
    if (m.patterns.empty() || m.patterns.size() > 256) fail("1 to 256 patterns");
    if (m.instruments.empty() || m.instruments.size() > 128) fail("1 to 128 instruments");
    if (m.speed < 1 || m.speed > 31 || m.bpm < 32 || m.bpm > 255) fail("speed 1..31 and bpm 32..255");
    // Each order entry must index an existing pattern.
    for (uint8_t p : m.order)
        if (p >= m.patterns.size()) fail("the order list names a pattern that does not exist");

    byte_writer w;
    // 17+20+1+20+2 = 60 bytes come before the header size field, so the first pattern starts at
    // byte 60+276 = 336.
    w.text("Extended Module: ", 17);
    w.text(m.name, 20);
    w.u8(0x1a);
    w.text("vurlo_music", 20);
    w.u16(0x0104);
    w.u32(276);  // header size, counted from this field: 20 bytes of fields and the order table
    w.u16(static_cast<unsigned>(m.order.size()));
    w.u16(static_cast<unsigned>(m.restart));
    w.u16(static_cast<unsigned>(m.channels));
    w.u16(static_cast<unsigned>(m.patterns.size()));
    w.u16(static_cast<unsigned>(m.instruments.size()));
    w.u16(1);  // linear frequency table
    w.u16(static_cast<unsigned>(m.speed));
    w.u16(static_cast<unsigned>(m.bpm));
    // Unused slots are zero; only the order count tells how many entries play.
    for (size_t i = 0; i < 256; i++) w.u8(i < m.order.size() ? m.order[i] : 0);

    for (const xm_pattern &p : m.patterns) {
        if (p.rows < 1 || p.rows > 256) fail("a pattern has 1 to 256 rows");
        if (p.cells.size() != static_cast<size_t>(p.rows * m.channels)) fail("pattern cells do not match rows x channels");
        std::vector<uint8_t> packed = pack_pattern(p);
        // The packed size is stored in 16 bits.
        if (packed.size() > 0xffff) fail("pattern too large");
        // 9 = 4 for this length + 1 packing byte + 2 for rows + 2 for packed size.
        w.u32(9);  // pattern header length
        w.u8(0);   // packing type
        w.u16(static_cast<unsigned>(p.rows));
        w.u16(static_cast<unsigned>(packed.size()));
        w.bytes(packed);
    }

    for (const xm_instrument &ins : m.instruments) {
        const std::string what = "instrument \"" + ins.name + "\"";
        if (ins.samples.empty() || ins.samples.size() > 16) fail(what + ": 1 to 16 samples");
        // Each of the 96 entries must index a sample; entries left at 0 use the first sample.
        for (uint8_t k : ins.keymap)
            if (k >= ins.samples.size()) fail(what + ": keymap names a missing sample");
        check_envelope(ins.volume_env, what);
        check_envelope(ins.panning_env, what);

        // 263 = 4 size + 22 name + 1 + 2 count + 4 + 96 keymap + 48 + 48 points + 2 counts + 6
        // sustain and loop bytes + 2 flags + 4 vibrato + 2 fadeout + 22 zeros.
        w.u32(263);  // instrument header size
        w.text(ins.name, 22);
        w.u8(0);
        w.u16(static_cast<unsigned>(ins.samples.size()));
        w.u32(40);  // sample header size
        for (uint8_t k : ins.keymap) w.u8(k);
        write_envelope_points(w, ins.volume_env);
        write_envelope_points(w, ins.panning_env);
        w.u8(static_cast<unsigned>(ins.volume_env.points.size()));
        w.u8(static_cast<unsigned>(ins.panning_env.points.size()));
        for (const xm_envelope *env : {&ins.volume_env, &ins.panning_env}) {
            // Unset indices are written as 0; the flag bits from envelope_flags say whether they
            // apply.
            w.u8(env->sustain >= 0 ? static_cast<unsigned>(env->sustain) : 0);
            w.u8(env->loop_start >= 0 ? static_cast<unsigned>(env->loop_start) : 0);
            w.u8(env->loop_end >= 0 ? static_cast<unsigned>(env->loop_end) : 0);
        }
        w.u8(envelope_flags(ins.volume_env));
        w.u8(envelope_flags(ins.panning_env));
        w.u8(ins.vibrato_type);
        w.u8(ins.vibrato_sweep);
        w.u8(ins.vibrato_depth);
        w.u8(ins.vibrato_rate);
        w.u16(ins.fadeout);
        w.zeros(22);

        // All sample headers of an instrument come before any sample data, so the bodies are held
        // back until the headers are written.
        std::vector<std::vector<uint8_t>> bodies;
        for (const xm_sample &s : ins.samples) {
            const uint32_t width = s.sixteen_bit ? 2 : 1;
            const uint32_t frames = static_cast<uint32_t>(s.data.size());
            // loop_start is checked below frames before frames - loop_start is taken, so no uint32
            // value can wrap.
            if (s.loop_length && (s.loop_start >= frames || s.loop_length > frames - s.loop_start))
                fail(what + ": sample loop outside the sample");
            if (s.volume > 64) fail(what + ": sample volume above 64");
            // Lengths are in bytes: 1000 frames of 16-bit data are written as 2000.
            w.u32(frames * width);
            w.u32(s.loop_start * width);
            w.u32(s.loop_length * width);
            w.u8(s.volume);
            // The two's-complement bits are kept: -16 is stored as 0xF0.
            w.u8(static_cast<uint8_t>(s.finetune));
            // Bits 0-1 hold the loop kind (1 forward, 2 ping-pong) and bit 4 marks 16-bit data, so
            // a 16-bit ping-pong sample gives 18.
            unsigned type = s.loop_length ? (s.ping_pong ? 2u : 1u) : 0u;
            if (s.sixteen_bit) type |= 16;
            w.u8(type);
            w.u8(s.panning);
            w.u8(static_cast<uint8_t>(s.relative_note));
            w.u8(0);
            w.text(s.name, 22);
            bodies.push_back(delta_code(s));
        }
        for (const auto &b : bodies) w.bytes(b);
    }
    return w.out;
}
