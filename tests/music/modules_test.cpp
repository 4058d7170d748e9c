// The three pieces as the game gets them: loaded by DUMB from the built files and from
// vurlo.dat, rendered at 22050 Hz in stereo, and read by a second player, xmp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "music_render.h"
#include "shell/data_objects.h"
#include "support/allegro_env.h"

namespace {

struct piece {
    const char *name;
    int object;
    double shortest, longest;  // seconds before the song loops
};

// The game piece must last two minutes before it comes round again; the closing one fits the
// fly-over of about two minutes; the title waits for a key, so any length that does not tire.
const piece PIECES[] = {
    {"title", TITLE_MUSIC, 30, 90},
    {"game", GAME_MUSIC, 120, 240},
    {"closing", CLOSING_MUSIC, 100, 150},
};

const double QUIETEST = 0.05, LOUDEST = 0.30;  // RMS, full scale = 1
const int PEAK_LIMIT = 31000;                   // of 32767: headroom left, nothing clips
const double LONGEST_SILENCE = 0.5;             // seconds anywhere in the piece
const double AFTER_LOOP = 10;                   // seconds rendered past the loop point

DUH *load_file(const piece &p)
{
    dumb_register_stdfiles();
    return dumb_load_xm(build_path(std::string("data/") + p.name + ".xm").c_str());
}

long file_size(const std::string &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : -1;
}

}  // namespace

TEST(music_modules, each_piece_loops_at_its_length_and_plays_loud_clean_and_without_gaps)
{
    for (const piece &p : PIECES) {
        SCOPED_TRACE(p.name);
        DUH *duh = load_file(p);
        ASSERT_NE(duh, nullptr) << "DUMB cannot load data/" << p.name << ".xm";
        rendered_music m = render_music(duh, p.longest + 30, AFTER_LOOP);
        ASSERT_GT(m.loop_at, 0) << "the song never went back to its restart position";
        EXPECT_GE(m.loop_at, p.shortest);
        EXPECT_LE(m.loop_at, p.longest);
        EXPECT_NEAR(m.seconds(), m.loop_at + AFTER_LOOP, 0.01) << "the song stopped after its loop";

        loudness all = measure(m.frames, 0, m.frames.size() / 2);
        EXPECT_GE(all.rms, QUIETEST);
        EXPECT_LE(all.rms, LOUDEST);
        EXPECT_LT(all.peak, PEAK_LIMIT);
        EXPECT_LT(all.longest_quiet, LONGEST_SILENCE);

        // A seamless loop: no gap where the end meets the restart.
        size_t at = static_cast<size_t>(m.loop_at * MUSIC_RATE);
        loudness seam = measure(m.frames, at - MUSIC_RATE, at + MUSIC_RATE);
        EXPECT_LT(seam.longest_quiet, 0.05);
        EXPECT_GT(seam.rms, QUIETEST / 2);

        std::printf("%-8s goes back to its restart position after %6.2f s, RMS %.3f (%.1f dBFS), "
                    "peak %d (%.2f dBFS), longest quiet %.3f s, module %ld bytes\n",
                    p.name, m.loop_at, all.rms, 20 * std::log10(all.rms), all.peak,
                    20 * std::log10(all.peak / 32768.0), all.longest_quiet,
                    file_size(build_path(std::string("data/") + p.name + ".xm")));
        unload_duh(duh);
    }
}

TEST(music_modules, the_data_file_holds_the_same_three_pieces)
{
    start_allegro_headless();
    DATAFILE *d = load_built_datafile();
    ASSERT_NE(d, nullptr);
    for (const piece &p : PIECES) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(d[p.object].type, DAT_XM);
        ASSERT_NE(data_music(p.object), nullptr) << "object " << p.object << " did not load as music";
        DUH *from_file = load_file(p);
        ASSERT_NE(from_file, nullptr);
        rendered_music packed = render_music(data_music(p.object), 20, 0);
        rendered_music plain = render_music(from_file, 20, 0);
        ASSERT_EQ(packed.frames.size(), plain.frames.size());
        EXPECT_TRUE(packed.frames == plain.frames) << "the packed module plays differently";
        EXPECT_GT(measure(packed.frames, 0, packed.frames.size() / 2).rms, QUIETEST);
        unload_duh(from_file);
    }
}

// xmp is a player of its own, with its own reading of the format: it must find the same song,
// of the same length, with sound in it.
TEST(music_modules, xmp_plays_each_piece_for_as_long_as_dumb_does)
{
    ASSERT_EQ(run("command -v xmp"), 0) << "xmp is not installed";
    for (const piece &p : PIECES) {
        SCOPED_TRACE(p.name);
        const std::string xm = build_path(std::string("data/") + p.name + ".xm");
        const std::string raw = build_path(std::string("xmp-") + p.name + ".raw");
        std::string out;
        int status = run("xmp --nocmd --norc -d file -o '" + raw + "' -f 22050 -Dendian=little '" + xm + "'", &out);
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("rror"), std::string::npos) << out;

        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(raw.c_str());
        std::vector<int16_t> frames(bytes.size() / 2);
        for (size_t i = 0; i < frames.size(); i++)
            frames[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        const double seconds = frames.size() / 2.0 / MUSIC_RATE;

        DUH *duh = load_file(p);
        ASSERT_NE(duh, nullptr);
        rendered_music m = render_music(duh, p.longest + 30, 0);
        EXPECT_NEAR(seconds, m.loop_at, 1.0) << "xmp played " << seconds << " s, DUMB loops after " << m.loop_at << " s";
        loudness l = measure(frames, 0, frames.size() / 2);
        EXPECT_GT(l.rms, QUIETEST / 2) << "xmp hears next to nothing";
        EXPECT_LT(l.longest_quiet, LONGEST_SILENCE);
        unload_duh(duh);
    }
}
