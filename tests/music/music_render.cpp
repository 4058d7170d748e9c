/*
 * Renders a DUMB module into memory as interleaved stereo 16-bit frames and analyses them, with
 * frame i held in samples 2i (left) and 2i+1 (right). render_music draws small chunks, noting
 * through the loop callback when the song first returns to its restart, then renders `after`
 * seconds more. measure and left_frequency read ranges of those frames, and run executes a shell
 * command with its error stream merged into its output.
 */
#include "music_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace {
// Receives the &loops pointer registered with the callback; returning 0 lets DUMB play on past the
// loop, so audio after it can be recorded.
int note_loop(void *data)
{
    *static_cast<int *>(data) += 1;
    return 0;  // keep playing past the loop
}
}  // namespace

rendered_music render_music(DUH *duh, double max_seconds, double after)
{
    rendered_music m;
    DUH_SIGRENDERER *sr = duh_start_sigrenderer(duh, 0, 2, 0);
    // A renderer that will not start leaves m empty with loop_at still -1.
    if (!sr) return m;
    int loops = 0;
    dumb_it_set_loop_callback(duh_get_it_sigrenderer(sr), note_loop, &loops);
    const long chunk = 64;  // 3 ms: the loop point is known to within a chunk
    std::vector<int16_t> buf(chunk * 2);
    double stop = max_seconds;
    while (m.seconds() < stop) {
        // Fills buf with up to chunk frames of signed 16-bit stereo at full volume, stepping 65536
        // / 22050 per output sample.
        long got = duh_render(sr, 16, 0, 1.0f, 65536.0f / MUSIC_RATE, chunk, buf.data());
        if (got <= 0) break;
        // The callback fires inside the render just done, but seconds() is taken before this chunk
        // is appended, so loop_at is the chunk's start, at most 64 frames early.
        if (loops && m.loop_at < 0) {
            m.loop_at = m.seconds();
            stop = m.loop_at + after;
        }
        m.frames.insert(m.frames.end(), buf.begin(), buf.begin() + got * 2);
    }
    duh_end_sigrenderer(sr);
    return m;
}

loudness measure(const std::vector<int16_t> &frames, size_t first_frame, size_t end_frame)
{
    loudness l{0, 0, 0};
    double sum = 0;
    size_t quiet = 0, longest = 0;
    // An empty range, or a first_frame past the end, skips the loop; n then becomes 1 so rms is 0
    // rather than a division by zero.
    end_frame = std::min(end_frame, frames.size() / 2);
    for (size_t i = first_frame; i < end_frame; i++) {
        int a = std::abs(int(frames[2 * i])), b = std::abs(int(frames[2 * i + 1]));
        sum += double(frames[2 * i]) * frames[2 * i] + double(frames[2 * i + 1]) * frames[2 * i + 1];
        l.peak = std::max({l.peak, a, b});
        // Counts consecutive frames with both channels under 64 and resets on any louder frame:
        // 11025 such frames are 0.5 s.
        quiet = (a < 64 && b < 64) ? quiet + 1 : 0;
        longest = std::max(longest, quiet);
    }
    size_t n = end_frame > first_frame ? end_frame - first_frame : 1;
    l.rms = std::sqrt(sum / (2.0 * n)) / 32768.0;
    l.longest_quiet = double(longest) / MUSIC_RATE;
    return l;
}

double left_frequency(const rendered_music &m, double from, double to)
{
    size_t a = static_cast<size_t>(from * MUSIC_RATE), b = static_cast<size_t>(to * MUSIC_RATE);
    b = std::min(b, m.frames.size() / 2);
    long first = -1, last = -1, count = 0;
    for (size_t i = a + 1; i < b; i++) {
        if (m.frames[2 * (i - 1)] < 0 && m.frames[2 * i] >= 0) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
            count++;
        }
    }
    if (count < 2) return 0;
    // Measures only between the first and last rising crossing, so partial cycles at the ends do
    // not count: 441 crossings spread over 22050 frames give 440 Hz; under two crossings give 0.
    return (count - 1) * double(MUSIC_RATE) / double(last - first);
}

int run(const std::string &command, std::string *output)
{
    FILE *p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        if (output) output->append(buf, n);
    int status = pclose(p);
    // A command ended by a signal, or a pclose failure, yields -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
