// main.cpp -- placeholder until the asset tool lands
#include "audio/audio.h"
int main(int argc, char **argv) {
    if (argc < 2) return 2;
    write_sounds(argv[1]);
    write_music(argv[1]);
    return 0;
}
