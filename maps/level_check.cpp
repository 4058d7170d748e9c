// Checks of PCX, BMP, TGA and PNG files: the header's sizes are sane, and the pixel data the
// header promises is all in the file (compressed data is walked through without decoding it).
#include "maps/level_check.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Larger images than this are no track anyone means; they are refused before memory is asked for.
constexpr long MAX_PIXELS = 1L << 24;
// Reading stops, and the file is refused, once more than this many bytes have come in.
constexpr long MAX_FILE = 64L << 20;

using Bytes = std::vector<unsigned char>;

// Little-endian reads; the caller must first make sure the bytes are there. For example, bytes
// 0x34 0x12 give 0x1234.
unsigned u16le(const Bytes &b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t u32le(const Bytes &b, size_t at) { return u16le(b, at) | static_cast<uint32_t>(u16le(b, at + 2)) << 16; }
uint32_t u32be(const Bytes &b, size_t at)
{
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Each side must be 1 to 65535 and the area at most 2^24: 4096x4096 passes, 4097x4096 fails.
// Negative sizes from a bad header fail here too.
bool sane_size(long w, long h) { return w >= 1 && h >= 1 && w <= 65535 && h <= 65535 && w * h <= MAX_PIXELS; }

bool pcx_sound(const Bytes &b)
{
    // A PCX header is 128 bytes; byte 0 must be 10 and byte 2 must be 1, the run-length coding.
    // Width is xmax - xmin + 1, so 0 to 639 gives 640.
    if (b.size() < 128 || b[0] != 10 || b[2] != 1) return false;
    long w = static_cast<long>(u16le(b, 8)) - u16le(b, 4) + 1;
    long h = static_cast<long>(u16le(b, 10)) - u16le(b, 6) + 1;
    int bits = b[3], planes = b[65];
    long per_line = u16le(b, 66);
    if (!sane_size(w, h) || bits != 8 || (planes != 1 && planes != 3)) return false;
    if (per_line < w) return false;
    // Each row is per_line bytes a plane, run-length coded; the runs are walked to the end.
    size_t at = 128;
    // Bytes coded per row across all planes: 640 bytes a plane with 3 planes needs 1920.
    long need = per_line * planes;
    for (long y = 0; y < h; y++) {
        long x = 0;
        while (x < need) {
            if (at >= b.size()) return false;
            unsigned ch = b[at++];
            long count = 1;
            // Top two bits set mark a run: the low six bits give the count (0xC5 repeats 5 times)
            // and the next byte, the value, is skipped.
            if ((ch & 0xC0) == 0xC0) {
                count = ch & 0x3F;
                if (at >= b.size()) return false;
                at++;
            }
            x += count;
        }
    }
    // An eight-bit image ends with its palette: a 12 and 768 bytes.
    if (planes == 1) return b.size() >= at + 769 && b[b.size() - 769] == 12;
    return true;
}

// Walks RLE8 or RLE4 records of two bytes from the pixel offset; only an end-of-bitmap record (0,
// 1) gives true, and running out of bytes gives false.
bool bmp_rle_sound(const Bytes &b, size_t at, long w, long h, bool four)
{
    long x = 0, y = 0;
    while (true) {
        if (at + 2 > b.size()) return false;
        unsigned count = b[at], code = b[at + 1];
        at += 2;
        if (count) {
            x += count;
            if (x > w) return false;
        } else if (code == 0) {
            x = 0;
            if (++y > h) return false;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (at + 2 > b.size()) return false;
            x += b[at];
            y += b[at + 1];
            at += 2;
            if (x > w || y >= h) return false;
        } else {
            x += code;
            if (x > w) return false;
            size_t data = four ? (code + 1) / 2 : code;
            at += (data + 1) & ~static_cast<size_t>(1);
            if (at > b.size()) return false;
        }
    }
}

bool bmp_sound(const Bytes &b)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
    uint32_t offset = u32le(b, 10), header = u32le(b, 14);
    long w, h;
    unsigned bits, compression = 0;
    size_t colours = 0;
    // A 12-byte core header has 16-bit sizes and a palette of 3-byte entries after the 14-byte
    // file header.
    if (header == 12) {
        w = u16le(b, 18);
        h = u16le(b, 20);
        bits = u16le(b, 24);
        if (bits <= 8) colours = 1u << bits;
        if (14 + 12 + colours * 3 > b.size()) return false;
    } else if (header >= 40 && b.size() >= 54) {
        w = static_cast<int32_t>(u32le(b, 18));
        h = static_cast<int32_t>(u32le(b, 22));
        bits = u16le(b, 28);
        compression = u32le(b, 30);
        uint32_t used = u32le(b, 46);
        if (bits <= 8) colours = used ? used : 1u << bits;
        if (colours > 256 || 14 + static_cast<size_t>(header) + colours * 4 > b.size()) return false;
    } else {
        return false;
    }
    if (!sane_size(w, h) || offset >= b.size() || offset < 14 + header) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression == 0 || compression == 3) {
        // Rows are padded to 4 bytes: w 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes.
        long stride = (w * bits + 31) / 32 * 4;
        return static_cast<long>(offset) + stride * h <= static_cast<long>(b.size());
    }
    // RLE8 is allowed only at 8 bits and RLE4 only at 4; every other compression is refused.
    if (compression == 1 && bits == 8) return bmp_rle_sound(b, offset, w, h, false);
    if (compression == 2 && bits == 4) return bmp_rle_sound(b, offset, w, h, true);
    return false;
}

bool tga_sound(const Bytes &b)
{
    if (b.size() < 18) return false;
    unsigned id_length = b[0], map_type = b[1], type = b[2];
    unsigned map_first = u16le(b, 3), map_length = u16le(b, 5), map_bits = b[7];
    long w = u16le(b, 12), h = u16le(b, 14);
    unsigned bits = b[16];
    if (!sane_size(w, h) || map_type > 1) return false;
    size_t at = 18 + id_length;
    if (map_type == 1) {
        // The colour map is read into a palette of 256 entries.
        if (map_first + map_length > 256) return false;
        if (map_bits != 15 && map_bits != 16 && map_bits != 24 && map_bits != 32) return false;
        at += map_length * ((map_bits + 7) / 8);
    }
    // The low three bits give the kind (1 colour-mapped, 2 truecolour, 3 grey); adding 8 marks
    // run-length packets.
    unsigned base = type & 7;
    if (base == 1 ? (map_type != 1 || bits != 8) : base == 3 ? bits != 8 : base == 2 ? (bits != 15 && bits != 16 && bits != 24 && bits != 32) : true)
        return false;
    if (type != base && type != base + 8) return false;
    size_t pixel = (bits + 7) / 8;
    if (type == base) return at + static_cast<size_t>(w * h) * pixel <= b.size();
    // Run-length packets, each inside one row.
    for (long y = 0; y < h; y++) {
        long x = 0;
        while (x < w) {
            if (at >= b.size()) return false;
            unsigned head = b[at++];
            // A header with the high bit set is a run of one pixel value, otherwise that many raw
            // pixels; the count is the low 7 bits plus 1, so 0x83 gives 4. A packet may not run
            // past its row.
            long count = (head & 0x7F) + 1;
            at += head & 0x80 ? pixel : pixel * count;
            x += count;
            if (x > w || at > b.size()) return false;
        }
    }
    return true;
}

bool png_sound(const Bytes &b)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes cover the 8-byte signature and the IHDR chunk, which must come first; width and
    // height are big-endian at 16 and 20.
    if (b.size() < 33 || std::memcmp(b.data(), signature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return false;
    // The rest (checksums, compressed data, the end) is checked by the PNG library as it reads.
    return sane_size(u32be(b, 16), u32be(b, 20));
}

}  // namespace

// The extension is compared exactly, so it must already be lower case; any other extension passes.
bool level_bytes_sound(const char *extension, const Bytes &bytes)
{
    std::string ext = extension;
    if (ext == "pcx") return pcx_sound(bytes);
    if (ext == "bmp") return bmp_sound(bytes);
    if (ext == "tga") return tga_sound(bytes);
    if (ext == "png") return png_sound(bytes);
    return true;
}

// The whole file is read in 64 KiB chunks; a file that cannot be opened is refused.
bool level_file_sound(const char *name)
{
    std::FILE *f = std::fopen(name, "rb");
    if (!f) return false;
    Bytes bytes;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (static_cast<long>(bytes.size()) > MAX_FILE) break;
    }
    bool failed = std::ferror(f) || static_cast<long>(bytes.size()) > MAX_FILE;
    std::fclose(f);
    if (failed) return false;

    // The extension is what follows the last dot, but only if that dot comes after the last slash;
    // a name without one checks as unknown and passes.
    std::string ext;
    const char *dot = std::strrchr(name, '.');
    const char *slash = std::strrchr(name, '/');
    if (dot && (!slash || dot > slash))
        for (const char *p = dot + 1; *p; p++) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return level_bytes_sound(ext.c_str(), bytes);
}
