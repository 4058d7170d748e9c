// Reading a score: a tracker-like text of patterns, rows of notes per channel, and the order
// in which the patterns play. The instruments it names are made from their definitions.
#pragma once
#include <map>
#include <string>

#include "instrument_defs.h"
#include "text_lines.h"
#include "xm_writer.h"

// Throws text_error naming the file and line of any mistake.
xm_module read_score(const text_file &score, const std::map<std::string, instrument_def> &instruments);
