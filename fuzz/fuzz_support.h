// fuzz_support.h -- what every fuzz target needs: SDL with a 16-bit screen, a scratch folder
#pragma once

#include <stddef.h>
#include <stdint.h>

// Dummy video 640 x 480 x 16, once per process, so that pictures convert to the screen's format.
void start_fuzz_video(void);
// A fresh folder of this process, ending in '/'.
const char *fuzz_scratch_dir(void);
// Writes bytes to a file; 0 when it could not be written in full.
int write_bytes(const char *path, const uint8_t *bytes, size_t size);
// Reads up to capacity bytes of a file; the number read, or -1 when it cannot be opened.
long read_bytes(const char *path, uint8_t *bytes, size_t capacity);
// Stops the run with a message: libFuzzer then keeps the input as a crash.
[[noreturn]] void fuzz_fail(const char *what);
