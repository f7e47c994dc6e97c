// particles.cpp -- placeholder until this part lands
#include "fx/fx.h"
Particle particles[NUM_PARTICLES];
void init_particle_burst(int, int, int, int) {}
void update_particle_burst(void) {}
