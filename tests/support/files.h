// files.h -- whole files read and written: the one reader and writer of the tests and the driver
// library
#pragma once

#include <string>
#include <vector>

std::string file_text(const std::string &path);               // a whole file, "" when missing
std::vector<unsigned char> read_all(const std::string &path); // the same, as bytes
// Makes path hold exactly bytes: 1 when all of them were written, 0 when the path cannot be
// written (and is left as it is) or the write failed.
int write_file(const std::string &path, const std::vector<unsigned char> &bytes);
