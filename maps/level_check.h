// A look at a level file before the image readers see it: a file whose header or data do not
// hold together is refused here, so that no reader is handed sizes it would trust blindly.
#pragma once

#include <cstddef>
#include <vector>

// True when the file's bytes make a whole image of its kind (chosen by the name's extension,
// as load_bitmap chooses). Extensions without a check here are left to the readers.
bool level_file_sound(const char *name);

// The same check on bytes already read; `extension` is lower case, without the dot.
bool level_bytes_sound(const char *extension, const std::vector<unsigned char> &bytes);
