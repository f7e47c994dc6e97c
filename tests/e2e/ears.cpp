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

// A sound starts at the start of the first buffer the mixer fills after the game asked for it.
// When the robot saw the game's answer, the buffer being filled or written just then may not be
// in the file yet, so the sound starts at most this far past the recording's length.
static const double ANSWER_SLACK = 2.0 * MIX_BUFFER / RATE;

int ears_load(Ears *e, const std::string &data_dir, const std::string &recording)
{
    for (int c = 0; c < NUM_CUES; c++)
        if (!load_wav(data_dir + "/sounds/" + cue_names[c] + ".wav", 1.0, &e->tmpl[c]))
            return 0;
    e->last = -1;
    return load_recording(recording, &e->rec);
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

// The volumes of the sounds that best explain the recording over [from, to), each starting
// delay[i] buffers after offset, and the share of the span's energy that they explain. Every
// placement of one press is fitted over the same span, so that their shares compare.
static int fit_at(const Ears *e, const int cues[], const int delay[], int n, long offset,
                  long from, long to, double gain[], double *explained)
{
    const std::vector<float> &x = e->rec.s;
    if (from < 0 || to > (long)x.size() || from >= to)
        return 0;
    double G[MAX_TOGETHER][MAX_TOGETHER] = {}, c[MAX_TOGETHER] = {}, energy = 0;
    for (long k = from; k < to; k++) {
        double v = x[k], t[MAX_TOGETHER];
        energy += v * v;
        for (int i = 0; i < n; i++) {
            const std::vector<float> &s = e->tmpl[cues[i]].s;
            long j = k - offset - (long)delay[i] * MIX_BUFFER;
            t[i] = j >= 0 && j < (long)s.size() ? s[j] : 0.0;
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

// The game starts the sounds of one press one right after the other, nearly always into the
// same buffer; should the mixer fill a buffer between two of those calls, the later sounds
// start one buffer on. The ways that can happen, for two and for three sounds:
static const int delays[][MAX_TOGETHER] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}};
static const int num_delays[MAX_TOGETHER + 1] = {0, 1, 2, 3};

// The sounds of one press: where they start, and whether each is there at its volume. They
// start in a buffer that the mixer filled after the press and at most ANSWER_SLACK past the
// recording's length when the robot saw the answer, and after the sounds of the press before.
static int check_press(Ears *e, const Heard &h, const int cues[], int n, std::string *log)
{
    double from = h.from;
    if (e->last >= 0 && from < e->last + (double)MIX_BUFFER / RATE)
        from = e->last + (double)MIX_BUFFER / RATE;
    double to = h.to + ANSWER_SLACK;
    long best = -1;
    int best_way = 0;
    double best_explained = -1, best_gain[MAX_TOGETHER] = {};
    long first = (long)ceil(from * RATE / MIX_BUFFER - 1e-6);
    long last = (long)floor(to * RATE / MIX_BUFFER + 1e-6);
    long span_end = last * MIX_BUFFER + TEMPLATE_LENGTH;
    if (span_end > (long)e->rec.s.size())
        span_end = (long)e->rec.s.size();
    for (long b = first; b <= last; b++)
        for (int way = 0; way < num_delays[n]; way++) {
            const int *delay = delays[way] + (MAX_TOGETHER - n);
            double gain[MAX_TOGETHER], explained;
            if (fit_at(e, cues, delay, n, b * MIX_BUFFER, first * MIX_BUFFER, span_end, gain,
                       &explained) &&
                explained > best_explained) {
                best = b * MIX_BUFFER;
                best_way = way;
                best_explained = explained;
                for (int i = 0; i < n; i++)
                    best_gain[i] = gain[i];
            }
        }
    char line[320];
    int used = snprintf(line, sizeof line, "press at %7.3f..%7.3f:", h.from, h.to);
    for (int i = 0; i < n && used < (int)sizeof line; i++)
        used += snprintf(line + used, sizeof line - used, " %s", cue_names[cues[i]]);
    if (best < 0) {
        *log += std::string(line) + ": nothing to compare\n";
        return 0;
    }
    double at = (double)best / RATE;
    int ok = 1;
    if (used < (int)sizeof line)
        used += snprintf(line + used, sizeof line - used, " heard at %7.3f (%+.3f after the press",
                         at, at - h.from);
    if (best_way > 0 && used < (int)sizeof line)
        used += snprintf(line + used, sizeof line - used, ", split over two buffers");
    if (used < (int)sizeof line)
        used += snprintf(line + used, sizeof line - used, "), volumes");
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
        e->last = at;
    return ok;
}

int ears_check_cues(Ears *e, const std::vector<Heard> &cues, std::string *log)
{
    int ok = 1;
    for (size_t i = 0; i < cues.size();) {
        int together[MAX_TOGETHER], n = 0;
        size_t j = i;
        for (; j < cues.size() && cues[j].from == cues[i].from; j++)
            if (n < MAX_TOGETHER)
                together[n++] = cues[j].cue;
        ok = check_press(e, cues[i], together, n, log) && ok;
        i = j;
    }
    return ok;
}

int ears_music_during(const Ears *e, double from, double to, std::string *log)
{
    double quietest = 1e9, at = 0;
    for (double t = from; t + 0.5 <= to; t += 0.5) {
        double l = level(e->rec, t, t + 0.5);
        if (l < quietest) {
            quietest = l;
            at = t;
        }
    }
    char line[160];
    snprintf(line, sizeof line, "music from %.2f to %.2f s: quietest half second %.0f at %.2f\n",
             from, to, quietest, at);
    *log += line;
    return to - from >= 0.5 && quietest >= MUSIC_LEVEL;
}

// The music plays on up to the press, then fades: about a second and a half later the
// recording falls silent and stays so, and the fade's last part is much quieter than its first.
// The fade is counted in mixer buffers, so on the recording it lasts the same on any machine;
// the press may be taken a little after it was made.
int ears_fade_after(const Ears *e, double pressed, double silent_until, std::string *log)
{
    double start = pressed, end = (double)e->rec.s.size() / RATE;
    double limit = silent_until < end ? silent_until : end;
    double silence = limit;
    while (silence - 0.01 > start && loudest(e->rec, silence - 0.01, silence) < SILENT)
        silence -= 0.01;
    double before = level(e->rec, start - 0.5, start);
    double first = level(e->rec, start, start + 0.3), last = level(e->rec, silence - 0.3, silence);
    char line[240];
    snprintf(line, sizeof line,
             "fade from %.2f s: silent from %.2f s (%.2f s later) to at least %.2f s, levels %.0f "
             "before, %.0f in its first 0.3 s, %.0f in its last\n",
             start, silence, silence - start, limit, before, first, last);
    *log += line;
    return before >= MUSIC_LEVEL && silence - start >= 1.0 && silence - start <= 2.0 &&
           first >= 2 * last && last > 0 && silent_until <= end;
}

int ears_silent(const Ears *e, double from, double to, std::string *log)
{
    double peak = loudest(e->rec, from, to);
    char line[120];
    snprintf(line, sizeof line, "from %.2f to %.2f s: loudest sample %.0f\n", from, to, peak);
    *log += line;
    return to - from > 0 && to <= (double)e->rec.s.size() / RATE && peak < SILENT;
}
