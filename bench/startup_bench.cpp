// The costly steps of start-up: loading vurlo.dat and building the light table.
#include <benchmark/benchmark.h>

#include <aldumb.h>

#include <cerrno>
#include <cstdlib>

#include "shell/data_objects.h"

namespace {

// Sets Allegro up once per process: the static flag makes every later call return at once, so each
// benchmark can call it first. The XM registration lets load_datafile read the music objects.
void start()
{
    static bool started = false;
    if (started) return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    dumb_register_dat_xm(DAT_XM);
    started = true;
}

const char *data_path() { return VURLO_BUILD_DIR "/vurlo.dat"; }

void BM_load_datafile(benchmark::State &state)
{
    start();
    for (auto _ : state) {
        // Each iteration loads and then unloads the whole file, so the time includes the freeing
        // as well as the reading.
        DATAFILE *d = load_datafile(data_path());
        if (!d) {
            state.SkipWithError("vurlo.dat not found");
            return;
        }
        benchmark::DoNotOptimize(d);
        unload_datafile(d);
    }
}
BENCHMARK(BM_load_datafile)->Unit(benchmark::kMillisecond);

void BM_create_light_table(benchmark::State &state)
{
    start();
    // The file is loaded once, outside the timed loop, so only the light-table build is measured,
    // rewriting the same table on each pass.
    DATAFILE *d = load_datafile(data_path());
    if (!d) {
        state.SkipWithError("vurlo.dat not found");
        return;
    }
    COLOR_MAP *table = new COLOR_MAP;
    for (auto _ : state) {
        create_light_table(table, static_cast<RGB *>(d[GAME_PAL].dat), 0, 0, 0, nullptr);
        // Using one entry of the table keeps the compiler from dropping the build as unused.
        benchmark::DoNotOptimize(table->data[128][200]);
    }
    delete table;
    unload_datafile(d);
}
BENCHMARK(BM_create_light_table)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
