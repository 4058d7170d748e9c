/*
 * Reads the program's arguments in two passes: one finds the music switch, the other applies the
 * track choices in argument order, each either loading a level file or selecting the built-in
 * track.
 */
#include "shell/command_line.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "maps/track_map.h"

int music_switch_from(int argc, char **argv)
{
    int music = 1;
    for (int i = 0; i < argc; i++)
        if (strcasecmp(argv[i], "-nozik") == 0) music = 0;
    return music;
}

void select_track_from(int argc, char **argv)
{
    for (int i = 0; i < argc; i++) {
        if (std::strncmp(argv[i], "-l", 2) == 0) {
            // The name after "-l", however long.
            std::vector<char> name(argv[i] + 2, argv[i] + std::strlen(argv[i]) + 1);
            load_level(name.data());
        } else {
            // Every argument not starting with "-l" lands here, the program name in argv[0]
            // included.
            select_builtin_track();
        }
    }
}
