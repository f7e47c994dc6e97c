// wait.cpp -- the one bounded wait: ask a condition until it holds or the bound runs out, and
// keep what the screen showed when it ran out
#include "driver.h"

#include <stdio.h>

static std::string evidence_path;
static Frame kept;
static int have_kept;

void wait_evidence(const std::string &png_path) { evidence_path = png_path; }

const Frame *wait_kept_picture(void) { return have_kept ? &kept : NULL; }

int wait_until(const std::function<int()> &holds, double bound, double poll)
{
    double end = now_seconds() + bound;
    for (;;) {
        // The clock is read before the look, so that a look that took long still counts.
        int last_chance = now_seconds() > end;
        if (holds())
            return 1;
        if (last_chance)
            break;
        pause_seconds(poll);
    }
    // A bound of 0 is a single look, not a wait: nothing to keep.
    const Frame *seen = latest_grab();
    if (seen && bound > 0) {
        kept = *seen;
        have_kept = 1;
        if (!evidence_path.empty() && save_png(&kept, evidence_path))
            fprintf(stderr, "the picture when the wait ran out is in %s\n", evidence_path.c_str());
    }
    return 0;
}
