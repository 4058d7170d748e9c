// Small scores through the real tool (score reader, instrument maker, XM writer), played back
// by DUMB: notes sound at their pitch from 16- and 8-bit samples in every octave, the song
// goes back to its restart position, looped notes hold until their key-off, and a mistake in
// a score is named with its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "music_render.h"
#include "support/allegro_env.h"

namespace {

// Every score directory receives these instruments; sine16 and sine8 differ only in `bits 8`, and
// both span octaves 2 to 6, the range the pitch test plays from C3 to C6.
const char *INSTRUMENTS = R"(
instrument sine16
  wave sine 1.0
  octaves 2 6
instrument sine8
  wave sine 1.0
  octaves 2 6
  bits 8
instrument held
  wave saw 1.0
  lowpass 2000
  octaves 3 5
  volenv 0:64 4:64 sustain 2
  fadeout 4095
drum click
  noise 1.0 decay 0.02
  length 0.1
)";

// Each instance owns a fresh directory from mkdtemp and deletes it when destroyed, so scores from
// different cases never mix; instruments.txt is written first so every score can name these
// instruments.
struct score_dir {
    std::string path;
    score_dir()
    {
        char tmpl[] = "/tmp/vurlo-score.XXXXXX";
        path = mkdtemp(tmpl);
        write("instruments.txt", INSTRUMENTS);
    }
    ~score_dir() { run("rm -rf '" + path + "'"); }
    void write(const std::string &name, const std::string &text) { std::ofstream(path + "/" + name) << text; }
    // Runs the tool on NAME.score; the exit status, and its messages in `out`.
    int make(const std::string &name, std::string *out = nullptr)
    {
        // Passes the directory as both of the tool's first two arguments, then the bare score
        // name; the single quotes keep paths with spaces whole.
        return run("'" + build_path("tools/music/vurlo_music") + "' '" + path + "' '" + path + "' " + name, out);
    }
    DUH *load(const std::string &name)
    {
        dumb_register_stdfiles();
        return dumb_load_xm((path + "/" + name + ".xm").c_str());
    }
};

// A tick lasts 2.5 / BPM seconds and a row six ticks: 6 × 0.02 = 0.12 s, so 16 rows take 1.92 s.
const double ROW = 6 * 2.5 / 125;  // seconds per row at speed 6, 125 BPM

}  // namespace

TEST(score_tool, notes_sound_at_their_pitch_in_every_octave_from_16_and_8_bit_samples)
{
    score_dir dir;
    // The wide channel plays four notes of 16 rows each and then a key-off at row 64, where the
    // narrow channel starts the same four notes from its 8-bit sample, so each note sounds alone.
    dir.write("pitch.score", R"(
speed 6
bpm 125
channel wide sine16
channel narrow sine8
pattern p 128
  wide   C3 .*15 A4 .*15 E5 .*15 C6 .*15 ^ .*63
  narrow .*64 C3 .*15 A4 .*15 E5 .*15 C6 .*15
end
order p
)");
    std::string out;
    ASSERT_EQ(dir.make("pitch", &out), 0) << out;
    DUH *duh = dir.load("pitch");
    ASSERT_NE(duh, nullptr);
    // The pattern lasts 128 × 0.12 = 15.36 s, so 16 s reaches the loop, and with after = 0
    // rendering stops there.
    rendered_music m = render_music(duh, 16, 0);
    const double expected[] = {130.81, 440.0, 659.26, 1046.5};
    for (int half = 0; half < 2; half++) {
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(std::string(half ? "8-bit" : "16-bit") + " note " + std::to_string(i));
            // Each note starts 16 rows after the one before and the 8-bit half 64 rows later: the
            // 8-bit E5 starts at (64 + 32) × 0.12 = 11.52 s.
            double start = (64 * half + 16 * i) * ROW;
            // Skips 0.2 s of attack and stops 0.1 s before the next note; the tolerance is 0.5 %
            // of the pitch.
            double f = left_frequency(m, start + 0.2, start + 16 * ROW - 0.1);
            EXPECT_NEAR(f, expected[i], expected[i] * 0.005);
        }
    }
    unload_duh(duh);
}

TEST(score_tool, the_song_goes_on_from_its_restart_position)
{
    score_dir dir;
    dir.write("loop.score", R"(
speed 6
bpm 125
restart 1
channel a sine16
pattern first 16
  a A4 .*15
end
pattern second 16
  a E5 .*15
end
order first second
)");
    ASSERT_EQ(dir.make("loop"), 0);
    DUH *duh = dir.load("loop");
    ASSERT_NE(duh, nullptr);
    rendered_music m = render_music(duh, 30, 3);
    EXPECT_NEAR(m.loop_at, 32 * ROW, 0.01);
    EXPECT_NEAR(left_frequency(m, 0.2, 16 * ROW - 0.1), 440.0, 2.0);
    EXPECT_NEAR(left_frequency(m, m.loop_at + 0.2, m.loop_at + 16 * ROW - 0.1), 659.26, 3.0)
        << "after its end the song must play the second pattern again, not the first";
    unload_duh(duh);
}

TEST(score_tool, looped_notes_hold_until_key_off_and_drums_stop_by_themselves)
{
    score_dir dir;
    // 40 rows is 4.8 s, far longer than any one sample: only its loop keeps the note going.
    dir.write("hold.score", R"(
speed 6
bpm 125
channel a held
channel d click
drum x click
pattern p 64
  a A4 .*39 ^ .*23
  d .*48 x .*15
end
pattern q 16
  a A4@16 .*15
  d .*16
end
order p q
)");
    ASSERT_EQ(dir.make("hold"), 0);
    DUH *duh = dir.load("hold");
    ASSERT_NE(duh, nullptr);
    rendered_music m = render_music(duh, 20, 0);
    auto rms = [&](double from, double to) {
        return measure(m.frames, size_t(from * MUSIC_RATE), size_t(to * MUSIC_RATE)).rms;
    };
    // The note holds for 40 rows, 4.8 s, before its key-off, and the drum strikes at row 48, 5.76
    // s.
    const double held = rms(0.5, 40 * ROW - 0.1);
    EXPECT_GT(held, 0.05);
    EXPECT_GT(rms(40 * ROW - 0.6, 40 * ROW - 0.1), held * 0.8) << "the note faded before its key-off";
    // The 0.4 s after the key-off are skipped, which leaves the fadeout room to finish.
    EXPECT_LT(rms(40 * ROW + 0.4, 48 * ROW), 0.001) << "the note went on after its key-off";
    EXPECT_GT(rms(48 * ROW, 48 * ROW + 0.05), 0.02) << "the drum is not heard";
    EXPECT_LT(rms(48 * ROW + 0.2, 64 * ROW), 0.001) << "the drum did not stop";
    // The volume column: a quarter of the instrument's level.
    EXPECT_NEAR(rms(64 * ROW + 0.5, 80 * ROW - 0.1) / held, 0.25, 0.03);
    unload_duh(duh);
}

TEST(score_tool, a_mistake_in_a_score_names_its_line_and_writes_nothing)
{
    struct bad {
        const char *body;
        const char *message;
    };
    const bad cases[] = {
        {"pattern p 4\n  a A4 . .\nend\norder p\n", "bad.score:5: channel \"a\" has 3 rows in pattern \"p\", which has 4"},
        {"pattern p 4\n  a A4 . . H9\nend\norder p\n", "bad.score:5: cannot read \"H9\""},
        {"pattern p 4\n  a $nothing\nend\norder p\n", "bad.score:5: no phrase called \"nothing\""},
        {"pattern p 4\n  a A4/organ . . .\nend\norder p\n", "bad.score:5: no instrument called \"organ\""},
        {"pattern p 4\n  a Am/3 . . .\nend\norder p\n", "bad.score:5: a chord needs a channel group"},
        {"pattern p 4\n  a A4!Q1 . . .\nend\norder p\n", "bad.score:5: an effect is ! then its letter and two hex digits"},
        {"pattern p 4\n  a A4 . . .\nend\norder q\n", "bad.score:7: no pattern called \"q\""},
    };
    for (const bad &c : cases) {
        SCOPED_TRACE(c.body);
        score_dir dir;
        dir.write("bad.score", std::string("speed 6\nbpm 125\nchannel a sine16\n") + c.body);
        std::string out;
        // Status 1 together with a missing bad.xm shows the tool both names the error and writes
        // no module.
        EXPECT_EQ(dir.make("bad", &out), 1);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(access((dir.path + "/bad.xm").c_str(), F_OK), -1) << "a module was written all the same";
    }
}
