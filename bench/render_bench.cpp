// What one play frame costs to draw, against the Allegro calls it cannot do without.
//
// A play frame draws into 640x480 memory bitmaps: the background copy, the track (render),
// the minimap (draw_map), the ball sprite, and the copy to a second bitmap that stands for the
// screen. The bare calls are the two full-screen copies and the same quad3d calls with the
// same vertices. The minimap is also set against a plain loop that writes its 64x201 pixels
// through the light table. Three places of the built-in track: the start, the stretch with
// the most tiles in view, and the funnel at the end.
#include <aldumb.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "maps/track_map.h"
#include "render/camera.h"
#include "render/minimap.h"
#include "render/tiles.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"

namespace {

BITMAP *screen_copy = nullptr;  // stands for the screen
COMPILED_SPRITE *ball = nullptr;

BITMAP *pattern_bitmap(int w, int h, int seed)
{
    BITMAP *b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) b->line[y][x] = static_cast<unsigned char>(1 + (x * 7 + y * 13 + seed) % 254);
    return b;
}

// The built data file when there is one; otherwise pictures of the same sizes made here.
void load_data()
{
    dumb_register_dat_xm(DAT_XM);
    game_data = load_datafile(VURLO_BUILD_DIR "/vurlo.dat");
    if (game_data) {
        std::printf("data: %s/vurlo.dat\n", VURLO_BUILD_DIR);
        return;
    }
    std::printf("data: made up (no %s/vurlo.dat)\n", VURLO_BUILD_DIR);
    auto *d = static_cast<DATAFILE *>(std::calloc(DATA_OBJECT_COUNT + 1, sizeof(DATAFILE)));
    for (int i = 0; i < DATA_OBJECT_COUNT; i++) d[i].type = DAT_DATA;
    BITMAP *b = create_bitmap(82, 82);
    clear_bitmap(b);
    circlefill(b, 41, 41, 38, 20);
    d[BALL_FIRST_FRAME].dat = b;
    d[FOND_BMP].dat = pattern_bitmap(640, 480, 3);
    d[FLOOR_BMP].dat = pattern_bitmap(64, 64, 11);
    RGB *pal = static_cast<RGB *>(std::malloc(sizeof(PALETTE)));
    for (int i = 0; i < 256; i++) pal[i] = RGB{static_cast<unsigned char>(i % 64), static_cast<unsigned char>(i / 4),
                                               static_cast<unsigned char>((255 - i) / 4), 0};
    d[GAME_PAL].dat = pal;
    d[DATA_OBJECT_COUNT].type = DAT_END;
    game_data = d;
}

void set_up()
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    load_data();
    color_map = new COLOR_MAP;
    create_light_table(color_map, data_palette(GAME_PAL), 0, 0, 0, nullptr);
    fond = data_bitmap(FOND_BMP);
    v_screen = create_bitmap(640, 480);
    screen_copy = create_bitmap(640, 480);
    clear_bitmap(v_screen);
    BITMAP *frame = data_bitmap(BALL_FIRST_FRAME);
    BITMAP *work = create_bitmap(frame->w, frame->h);
    clear_bitmap(work);
    draw_sprite(work, frame, 0, 0);
    ball = get_compiled_sprite(work, FALSE);
    select_builtin_track();
    init_world(level_size);
}

// The camera over the given ball row, as the frame loop finds it.
void camera_at(int row)
{
    xpos = itofix(1);
    zpos = itofix(2 * (row - 2));
    update_world();
}

int tiles_in_view(int row)
{
    int n = 0;
    for (int y = row - 1; y <= row + 14; y++)
        for (int x = 0; x < TRACK_WIDTH; x++) n += y > 0 && map_cell(y, x) != 0;
    return n;
}

struct Place {
    const char *name;
    int row;
};

std::vector<Place> places()
{
    int widest = 2;
    for (int r = 2; r <= level_size - 2; r++)
        if (tiles_in_view(r) > tiles_in_view(widest)) widest = r;
    return {{"start", 2}, {"widest", widest}, {"funnel", level_size - 15}};
}

void play_frame(benchmark::State &state, int row)
{
    camera_at(row);
    for (auto _ : state) {
        update_world();
        blit(fond, v_screen, 0, 0, 0, FOND_TOP, 640, 480 - FOND_TOP);
        render(v_screen);
        draw_map(v_screen);
        draw_compiled_sprite(v_screen, ball, 279, 390);
        blit(v_screen, screen_copy, 0, 0, 0, 0, 640, 480);
        benchmark::ClobberMemory();
    }
    state.counters["tiles"] = rect_count;
}

// The corners of every floor tile a game pass draws with the ball on this row.
template <class Use>
void for_each_visible_tile(int row, BITMAP *texture, Use use)
{
    for (int y = row - 1; y <= row + 14; y++) {
        if (y <= 0 || y >= level_size) continue;
        for (int x = 0; x < TRACK_WIDTH; x++) {
            if (map_cell(y, x) == 0) continue;
            V3D v[4];
            tile_corners(&camera, 2 * x, 2 * y, texture->w, texture->h, 285, v);
            use(v);
        }
    }
}

void bare_calls(benchmark::State &state, int row)
{
    camera_at(row);
    BITMAP *texture = data_bitmap(FLOOR_BMP);
    std::vector<V3D> quads;
    for_each_visible_tile(row, texture, [&](const V3D *v) { quads.insert(quads.end(), v, v + 4); });
    for (auto _ : state) {
        blit(fond, v_screen, 0, 0, 0, FOND_TOP, 640, 480 - FOND_TOP);
        for (size_t i = 0; i < quads.size(); i += 4)
            quad3d(v_screen, POLYTYPE_ATEX_LIT, texture, &quads[i], &quads[i + 1], &quads[i + 2], &quads[i + 3]);
        blit(v_screen, screen_copy, 0, 0, 0, 0, 640, 480);
        benchmark::ClobberMemory();
    }
    state.counters["tiles"] = static_cast<double>(quads.size() / 4);
}

// The vertex arithmetic of a pass alone: what render adds to the quad3d calls.
void corners_only(benchmark::State &state, int row)
{
    camera_at(row);
    BITMAP *texture = data_bitmap(FLOOR_BMP);
    for (auto _ : state)
        for_each_visible_tile(row, texture, [](const V3D *v) { benchmark::DoNotOptimize(v); });
}

void ball_sprite_only(benchmark::State &state)
{
    for (auto _ : state) {
        draw_compiled_sprite(v_screen, ball, 279, 390);
        benchmark::ClobberMemory();
    }
}

void minimap(benchmark::State &state)
{
    camera_at(2);
    for (auto _ : state) {
        draw_map(v_screen);
        benchmark::ClobberMemory();
    }
}

void plain_panel_loop(benchmark::State &state)
{
    for (auto _ : state) {
        const unsigned char *level = color_map->data[125];
        for (int y = 40; y <= 240; y++) {
            const unsigned char *src = fond->line[y + FOND_TOP];
            unsigned char *dst = v_screen->line[y];
            for (int x = 576; x < 640; x++) dst[x] = level[src[x]];
        }
        benchmark::ClobberMemory();
    }
}

// Keeps the least CPU time per iteration of each benchmark's repetitions, so that the ratios
// printed at the end are not those of a moment when another program had the processor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> micros;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                micros[r.run_name.function_name] = r.GetAdjustedCPUTime();  // all in microseconds
    }
};

// Five runs of each, shown as their mean, median, spread and least time.
void repeat(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

}  // namespace

int main(int argc, char **argv)
{
    set_up();
    std::vector<Place> where = places();
    for (const Place &p : where) {
        std::printf("%s: ball row %d, %d tiles in view\n", p.name, p.row, tiles_in_view(p.row));
        int row = p.row;
        benchmark::RegisterBenchmark((std::string("play_frame/") + p.name).c_str(),
                                     [row](benchmark::State &s) { play_frame(s, row); })->Apply(repeat);
        benchmark::RegisterBenchmark((std::string("bare_calls/") + p.name).c_str(),
                                     [row](benchmark::State &s) { bare_calls(s, row); })->Apply(repeat);
    }
    int funnel = where.back().row;
    benchmark::RegisterBenchmark("tile_corners/funnel", [funnel](benchmark::State &s) { corners_only(s, funnel); })->Apply(repeat);
    benchmark::RegisterBenchmark("ball_sprite", ball_sprite_only)->Apply(repeat);
    benchmark::RegisterBenchmark("draw_map", minimap)->Apply(repeat);
    benchmark::RegisterBenchmark("plain_panel_loop", plain_panel_loop)->Apply(repeat);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto &t = reporter.micros;
    std::printf("\nleast CPU microseconds per frame of 5 runs (play frame / bare calls = ratio, target <= 1.25)\n");
    for (const Place &p : where) {
        std::string f = std::string("play_frame/") + p.name, b = std::string("bare_calls/") + p.name;
        if (t.count(f) && t.count(b))
            std::printf("  %-7s %9.1f / %9.1f = %.3f\n", p.name, t[f], t[b], t[f] / t[b]);
    }
    if (t.count("draw_map") && t.count("plain_panel_loop"))
        std::printf("draw_map / plain loop: %.2f / %.2f us = %.3f (target <= 2)\n", t["draw_map"], t["plain_panel_loop"],
                    t["draw_map"] / t["plain_panel_loop"]);
    return 0;
}
