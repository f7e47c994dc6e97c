// fixed_calendar.cpp -- preloaded into the real program by the tests: the calendar always
// reads the same second, so the deal (seeded from it) is known to the test that drives play.
#include <time.h>

#include "calendar_second.h"

extern "C" time_t time(time_t *result)
{
    time_t now = FIXED_CALENDAR_SECOND;
    if (result)
        *result = now;
    return now;
}
