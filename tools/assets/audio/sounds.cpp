// sounds.cpp -- placeholder until the synthesized effects land
#include "audio/audio.h"
int write_sounds(const char *) { return 0; }
