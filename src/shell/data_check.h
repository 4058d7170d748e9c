// What the game relies on in vurlo.dat, checked once after loading.
#pragma once
#include <allegro.h>
#include <string>

// Empty when the data file holds every object the game uses, with the right kind and size;
// otherwise a message naming the first object that is missing or wrong.
std::string check_game_data(const DATAFILE *data);
