// The command line: "-nozik" turns the music off, "-l<file>" loads a level image, anything
// else selects the built-in track; the last track argument wins.
#pragma once

// Returns the music switch: 0 when "-nozik" is given in any letter case, else 1.
int music_switch_from(int argc, char **argv);

// Applies the track arguments in order. Every level file named is loaded at once.
void select_track_from(int argc, char **argv);
