// music.cpp -- placeholder until the module writer lands
#include "audio/audio.h"
int write_music(const char *) { return 0; }
