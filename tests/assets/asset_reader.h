// asset_reader.h -- reads the data directory's files for the asset tests, independently of
// the tool that wrote them
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "driver.h" // struct T8 and its reader

std::string data_path(const std::string &relative); // in the build's data directory
bool load_t8_file(const std::string &path, T8 *out);    // read_t8; false (and a test failure) if bad

// The game keys in its 16-bit RGB565 display format: pure green and its near neighbours.
bool is_key(T8::Colour c);
double luminance(T8::Colour c);
