// vurlo_music OUTPUT_DIR [SCORE_DIR [NAME...]]
// Turns the scores SCORE_DIR/NAME.score, with the instruments of SCORE_DIR/instruments.txt,
// into the modules OUTPUT_DIR/NAME.xm. By default: title, game and closing from our sources.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "instrument_defs.h"
#include "score_reader.h"
#include "text_lines.h"
#include "xm_writer.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vurlo_music OUTPUT_DIR [SCORE_DIR [NAME...]]\n");
        return 2;
    }
    const std::string out_dir = argv[1];
    // With no score directory given, the directory compiled into the tool is used.
    const std::string score_dir = argc > 2 ? argv[2] : VURLO_MUSIC_SOURCES;
    std::vector<std::string> names;
    for (int i = 3; i < argc; i++) names.push_back(argv[i]);
    if (names.empty()) names = {"title", "game", "closing"};
    try {
        // The instruments are read once and shared by every score.
        auto defs = read_instrument_defs(read_text_file(score_dir + "/instruments.txt"));
        for (const std::string &name : names) {
            xm_module m = read_score(read_text_file(score_dir + "/" + name + ".score"), defs);
            std::vector<uint8_t> bytes;
            // Only the writer's invalid_argument is caught here, so that it can be rethrown with
            // the score's path in the message.
            try {
                bytes = write_xm(m);
            } catch (const std::invalid_argument &e) {
                throw text_error(score_dir + "/" + name + ".score: " + e.what());
            }
            const std::string path = out_dir + "/" + name + ".xm";
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // The stream state is checked once after the write, so a failed open or a short write
            // both report the path.
            if (!out.good()) throw text_error("cannot write " + path);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vurlo_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
