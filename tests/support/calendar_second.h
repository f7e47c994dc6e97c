// calendar_second.h -- the calendar second the tests pin, so that the deal they play is known
#pragma once

#include <time.h>

// The virtual clock's calendar reads it until a test sets another (set_fake_calendar); the real
// program reads it through the preloaded clock (tests/robustness/fixed_calendar.cpp). The
// replays, the board test's pinned layout and the driven cases' known board are its deal.
static const time_t FIXED_CALENDAR_SECOND = 1000000;
