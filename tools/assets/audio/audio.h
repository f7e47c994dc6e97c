// audio.h -- the asset tool's sound effects and music
#pragma once

// Each writes its files under dir (which ends in '/'), creating "sounds/" or "music/" as
// needed. They return 0 on success and print a message and return -1 on failure.
int write_sounds(const char *dir); // sounds/option.wav, touch.wav, match.wav, nomatch.wav, combo.wav
int write_music(const char *dir);  // music/ingame.s3m
