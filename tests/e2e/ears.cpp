// ears.cpp -- the sounds the robot expects to hear, checked against the recording
#include "bot.h"

#include <math.h>
#include <stdio.h>

enum { MAX_TOGETHER = 3 }; // touch, match and combo all start from one press

static const char *const cue_names[NUM_CUES] = {"option", "touch", "match", "nomatch", "combo"};

// Volumes that the mixer may give each sound, relative to its file. Chip sounds play at 48 of
// 128, the combo's at 128. The menu's sound starts at 128, but a round that starts at once turns
// its channel down to 48 while it still plays. Sounds that start together leave some doubt in
// how much of the mixture each one explains, hence the wide margins.
static const double lowest_gain[NUM_CUES] = {0.3, 0.2, 0.2, 0.2, 0.6};
static const double highest_gain[NUM_CUES] = {1.5, 0.6, 0.6, 0.6, 1.6};

static const double MUSIC_LEVEL = 400; // RMS of any half second of the music, well below it
static const double SILENT = 8;        // no sample louder than this: nothing plays

int ears_load(Ears *e, const std::string &data_dir, const std::string &recording)
{
    for (int c = 0; c < NUM_CUES; c++)
        if (!load_wav(data_dir + "/sounds/" + cue_names[c] + ".wav", 1.0, &e->tmpl[c]))
            return 0;
    e->anchors.clear();
    return load_recording(recording, &e->rec);
}

// Between two presses whose sounds were found, the recording is taken to run evenly; before
// the first and after the last, at the robot's pace.
double ears_time(const Ears *e, double wall)
{
    const std::vector<Anchor> &a = e->anchors;
    if (a.empty())
        return wall;
    if (wall <= a.front().wall)
        return wall + a.front().at - a.front().wall;
    for (size_t i = 1; i < a.size(); i++)
        if (wall <= a[i].wall) {
            double f = (wall - a[i - 1].wall) / (a[i].wall - a[i - 1].wall);
            return a[i - 1].at + f * (a[i].at - a[i - 1].at);
        }
    return wall + a.back().at - a.back().wall;
}

// Solves g for G g = c by elimination; 0 when the sounds cannot be told apart.
static int solve(double G[MAX_TOGETHER][MAX_TOGETHER], double c[MAX_TOGETHER], int n,
                 double g[MAX_TOGETHER])
{
    for (int col = 0; col < n; col++) {
        int pivot = col;
        for (int r = col + 1; r < n; r++)
            if (fabs(G[r][col]) > fabs(G[pivot][col]))
                pivot = r;
        if (fabs(G[pivot][col]) < 1e-9)
            return 0;
        for (int k = 0; k < n; k++) {
            double t = G[col][k];
            G[col][k] = G[pivot][k];
            G[pivot][k] = t;
        }
        double t = c[col];
        c[col] = c[pivot];
        c[pivot] = t;
        for (int r = col + 1; r < n; r++) {
            double f = G[r][col] / G[col][col];
            for (int k = col; k < n; k++)
                G[r][k] -= f * G[col][k];
            c[r] -= f * c[col];
        }
    }
    for (int r = n - 1; r >= 0; r--) {
        double sum = c[r];
        for (int k = r + 1; k < n; k++)
            sum -= G[r][k] * g[k];
        g[r] = sum / G[r][r];
    }
    return 1;
}

// The volumes of the sounds that best explain the recording from offset on, all starting
// there, and the share of the recording's energy that they explain.
static int fit_at(const Ears *e, const int cues[], int n, long offset, double gain[],
                  double *explained)
{
    const std::vector<float> &x = e->rec.s;
    if (offset < 0 || offset + TEMPLATE_LENGTH > (long)x.size())
        return 0;
    double G[MAX_TOGETHER][MAX_TOGETHER] = {}, c[MAX_TOGETHER] = {}, energy = 0;
    for (long k = 0; k < TEMPLATE_LENGTH; k++) {
        double v = x[offset + k], t[MAX_TOGETHER];
        energy += v * v;
        for (int i = 0; i < n; i++) {
            const std::vector<float> &s = e->tmpl[cues[i]].s;
            t[i] = k < (long)s.size() ? s[k] : 0.0;
            c[i] += v * t[i];
        }
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                G[i][j] += t[i] * t[j];
    }
    double rhs[MAX_TOGETHER] = {c[0], c[1], c[2]};
    if (energy <= 0 || !solve(G, rhs, n, gain))
        return 0;
    double fitted = 0;
    for (int i = 0; i < n; i++)
        fitted += gain[i] * c[i];
    *explained = fitted / energy;
    return 1;
}

// The sounds of one press: where they start together, and whether each is there at its
// volume. The disk driver writes a buffer, then sleeps, so the recording falls behind the
// robot's clock, the faster the busier the machine, and barely ever runs ahead of it. So the
// sounds of a press are looked for after those of the press before, back as far as the
// recording may have fallen behind since, and only a little ahead.
static int check_press(Ears *e, double wall, const int cues[], int n, std::string *log)
{
    double from = wall - 1.0, to = wall + 0.6;
    if (!e->anchors.empty()) {
        const Anchor &last = e->anchors.back();
        double since = wall - last.wall, offset = last.at - last.wall;
        from = wall + offset - 0.08 - 0.3 * since;
        to = wall + offset + 0.12 + 0.02 * since;
        double after_last = last.at + (double)MIX_BUFFER / RATE;
        from = from > after_last ? from : after_last;
    }
    long best = -1;
    double best_explained = -1, best_gain[MAX_TOGETHER] = {};
    for (long b = (long)ceil(from * RATE / MIX_BUFFER); b * MIX_BUFFER <= to * RATE; b++) {
        double gain[MAX_TOGETHER], explained;
        if (fit_at(e, cues, n, b * MIX_BUFFER, gain, &explained) &&
            explained > best_explained) {
            best = b * MIX_BUFFER;
            best_explained = explained;
            for (int i = 0; i < n; i++)
                best_gain[i] = gain[i];
        }
    }
    char line[256];
    int used = snprintf(line, sizeof line, "press at %7.3f:", wall);
    for (int i = 0; i < n && used < (int)sizeof line; i++)
        used += snprintf(line + used, sizeof line - used, " %s", cue_names[cues[i]]);
    if (best < 0) {
        *log += std::string(line) + ": nothing to compare\n";
        return 0;
    }
    double at = (double)best / RATE;
    int ok = 1;
    if (used < (int)sizeof line)
        used += snprintf(line + used, sizeof line - used, " heard at %7.3f (lag %+.3f), volumes",
                         at, at - wall);
    for (int i = 0; i < n && used < (int)sizeof line; i++) {
        int fits = best_gain[i] >= lowest_gain[cues[i]] && best_gain[i] <= highest_gain[cues[i]];
        ok = ok && fits;
        used += snprintf(line + used, sizeof line - used, " %.2f%s", best_gain[i],
                         fits ? "" : " (WRONG)");
    }
    if (used < (int)sizeof line)
        snprintf(line + used, sizeof line - used, ", explained %.2f\n", best_explained);
    *log += line;
    if (ok)
        e->anchors.push_back(Anchor{wall, at});
    return ok;
}

int ears_check_cues(Ears *e, const std::vector<Heard> &cues, std::string *log)
{
    int ok = 1;
    for (size_t i = 0; i < cues.size();) {
        int together[MAX_TOGETHER], n = 0;
        size_t j = i;
        for (; j < cues.size() && cues[j].wall == cues[i].wall; j++)
            if (n < MAX_TOGETHER)
                together[n++] = cues[j].cue;
        ok = check_press(e, cues[i].wall, together, n, log) && ok;
        i = j;
    }
    return ok;
}

int ears_music_during(const Ears *e, double from_wall, double to_wall, std::string *log)
{
    double quietest = 1e9, at = 0;
    for (double t = ears_time(e, from_wall); t + 0.5 <= ears_time(e, to_wall); t += 0.5) {
        double l = level(e->rec, t, t + 0.5);
        if (l < quietest) {
            quietest = l;
            at = t;
        }
    }
    char line[160];
    snprintf(line, sizeof line, "music from %.2f to %.2f s: quietest half second %.0f at %.2f\n",
             ears_time(e, from_wall), ears_time(e, to_wall), quietest, at);
    *log += line;
    return quietest >= MUSIC_LEVEL;
}

// The music plays on up to the moment, then fades: about a second and a half later the
// recording falls silent and stays so, and the fade's last part is much quieter than its first.
int ears_fade_after(const Ears *e, double wall, double silent_until_wall, std::string *log)
{
    double start = ears_time(e, wall), end = (double)e->rec.s.size() / RATE;
    double limit = ears_time(e, silent_until_wall) < end ? ears_time(e, silent_until_wall) : end;
    double silence = limit;
    while (silence - 0.01 > start && loudest(e->rec, silence - 0.01, silence) < SILENT)
        silence -= 0.01;
    double before = level(e->rec, start - 0.5, start);
    double first = level(e->rec, start, start + 0.3), last = level(e->rec, silence - 0.3, silence);
    char line[200];
    snprintf(line, sizeof line,
             "fade from %.2f s: silent from %.2f s (%.2f s later), levels %.0f before, %.0f in "
             "its first 0.3 s, %.0f in its last\n",
             start, silence, silence - start, before, first, last);
    *log += line;
    return before >= MUSIC_LEVEL && silence - start >= 1.0 && silence - start <= 2.0 &&
           first >= 2 * last && last > 0;
}

int ears_silent(const Ears *e, double from_wall, double to_wall, std::string *log)
{
    double peak = loudest(e->rec, ears_time(e, from_wall), ears_time(e, to_wall));
    char line[120];
    snprintf(line, sizeof line, "from %.2f to %.2f s: loudest sample %.0f\n",
             ears_time(e, from_wall), ears_time(e, to_wall), peak);
    *log += line;
    return peak < SILENT;
}
