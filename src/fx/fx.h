// fx.h -- background effects: starfield, colour bars and the particle burst
#pragma once

#include <SDL.h>

// starfield.cpp
#define NUM_STARS 256
#define STAR_LAYERS 4
#define STARFIELD_HEIGHT 420 // the HUD strip below never holds a star
struct Star {
    int x, y;
    int red, green, blue;
    int layer; // 1 (dim, slow) .. 4 (bright, fast)
};
extern Star stars[NUM_STARS];
void init_starfield(void);   // init_background, at a round's start
void update_starfield(void); // draw_background, every round frame

// colour_bars.cpp
#define NUM_COLOUR_BARS 4
struct ColourBar {
    float y; // top row, screen pixels
    int x;
    int line_width;
    int line_height;
    int red, green, blue; // base colour; rows brighten towards the middle
    float velocity;       // pixels per second, positive downward
    int acceleration;     // pixels per second squared
};
extern ColourBar colour_bars[NUM_COLOUR_BARS];
void init_colour_bars(void);
void move_colour_bar(int i);
void draw_colour_bar(int i);
void draw_colour_bars(void);
void init_background(void); // play_round, once per round: stars, then bars
void draw_background(void); // round_step, every frame of every mode: stars, then bars

// particles.cpp
#define NUM_PARTICLES 2048
struct Particle {
    float x, y;
    float x_velocity, y_velocity; // pixels per second
    int red, green, blue;
};
extern Particle particles[NUM_PARTICLES];
void init_particle_burst(int x0, int y0, int w, int h); // celebrate_combo, at its start
void update_particle_burst(void);                         // celebrate_combo, every frame
