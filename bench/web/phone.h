// phone.h -- what measure_phone's two parts share: how long a state is held, and the native
// game's part
//
// measure_phone measures the page on an emulated phone (measure_phone.cpp) and, in a step of its
// own before it, the native game in the same three states (phone_native.cpp), so that the
// report can set the page's CPU per presented frame beside the native game's CPU per frame.
#pragma once

#include "measure.h"

#define STATE_SECONDS 5
#define CELEBRATION_SECONDS 2 // of its three, so that the last look still finds it on

// The native game on the 16-bit X screen of DISPLAY: the menu, an idle round and a celebration,
// each an object of its frames a second and CPU per frame under the state's name, written into
// the object open in j. game is the Release build, shim the frame shim, update_shim the shim
// that counts the screen updates that are no flip (the menu's), calendar the fixed calendar that
// pins the deal; work a scratch folder. 0, with the reason on standard error,
// when a step failed.
int measure_native_states(const std::string &game, const std::string &shim, const std::string &update_shim,
                          const std::string &calendar, const std::string &work, JsonOut *j);
