// window_figures.cpp -- a pass's figures: medians over each kind of frame, CPU shares, and the
// ratios of paired slices, the game's (or a reference's) over the slice that followed it
//
// Frames are in nanoseconds as the shim records them; a summary gives µs. A frame without CPU
// time (the first one a program draws) counts nowhere.
#include "window.h"

#include <math.h>

// Borrowed pointers into a Pass's slice vectors: a list holds good only while those vectors are
// neither changed nor destroyed.
typedef std::vector<const Slice *> Slices;

enum { FIELD_FRAME, FIELD_FLIP, FIELD_FPS, FIELD_PROCESS_CPU };

// One slice's frames of a mode (-1: every mode).
struct SliceFigures {
    int ok = 0; // 0 when the slice had no such frame
    // NAN marks a figure that could not be worked out, so that it can't pass for a measured zero;
    // usable() later keeps it out of ratios and rates.
    double frame = NAN, flip = NAN, draw = NAN, flip_wall = NAN, fps = NAN, count = 0, process_cpu = NAN;
};

static int counted(const FrameRecord &r, int mode) { return (mode < 0 || (int)r.mode == mode) && r.frame_cpu_ns > 0; }

// The medians of the records' frame, flip, drawing (the frame less its flip) and flip wall times.
struct Medians {
    double frame, flip, draw, flip_wall;
};

// Each column gets its own median, so the four results need not come from the same frame.
static Medians medians_of(const std::vector<const FrameRecord *> &records)
{
    std::vector<double> frame, flip, draw, flip_wall;
    for (const FrameRecord *r : records) {
        frame.push_back(r->frame_cpu_ns);
        flip.push_back(r->flip_cpu_ns);
        // The drawing time is taken frame by frame, since a difference of medians can disagree:
        // frames of 10, 20, 60 with flips of 8, 5, 10 draw for 2, 15, 50, median 15, while the
        // medians' difference is 20 - 8 = 12. Converting before subtracting lets a flip longer
        // than its frame come out negative instead of wrapping.
        draw.push_back((double)r->frame_cpu_ns - (double)r->flip_cpu_ns);
        flip_wall.push_back(r->flip_wall_ns);
    }
    return Medians{median(frame), median(flip), median(draw), median(flip_wall)};
}

// Pools the matching records in slice order, then in log order; slice_figures relies on that order
// for its first and last frame. The pointers lead into the slices' own frames, so the list passed
// in may be a temporary.
static std::vector<const FrameRecord *> counted_frames(const Slices &slices, int mode)
{
    std::vector<const FrameRecord *> records;
    for (const Slice *s : slices)
        for (const FrameRecord &r : s->frames)
            if (counted(r, mode))
                records.push_back(&r);
    return records;
}

static double cpu_percent(long long ticks, double wall_ns)
{
    // Ticks become seconds, then a share of the wall time: 50 ticks at 100 a second over 2 s is 25
    // percent. Threads on several cores can take it past 100.
    return wall_ns > 0 ? 100.0 * (double)ticks / ticks_per_second() / (wall_ns / 1e9) : NAN;
}

static SliceFigures slice_figures(const Slice *s, int mode)
{
    SliceFigures f;
    std::vector<const FrameRecord *> records = counted_frames(Slices{s}, mode);
    if (records.empty())
        return f;
    Medians m = medians_of(records);
    size_t n = records.size();
    double span = (double)(records[n - 1]->end_ns - records[0]->end_ns);
    f.ok = 1;
    f.frame = m.frame;
    f.flip = m.flip;
    f.draw = m.draw;
    f.flip_wall = m.flip_wall;
    // Rate counts the intervals between frame ends, one fewer than the frames: 101 frames whose
    // ends lie 1 s apart give 100 fps. Fewer than three frames or a zero span leave NAN.
    f.fps = n > 2 && span > 0 ? (double)(n - 1) * 1e9 / span : NAN;
    f.count = (double)n;
    // This covers the whole slice, whatever the mode, because ticks are not recorded per frame.
    f.process_cpu = cpu_percent(s->ticks, s->wall_ns);
    return f;
}

static double field_of(const SliceFigures &f, int field)
{
    switch (field) {
    case FIELD_FRAME: return f.frame;
    case FIELD_FLIP: return f.flip;
    case FIELD_FPS: return f.fps;
    default: return f.process_cpu;
    }
}

// Zero is refused along with NAN, since a zero divisor would make the ratio infinite.
static int usable(double value) { return !isnan(value) && value != 0; }

// Each slice (its frames of mode) over the slice that followed it (all its frames); the median of
// the ratios.
static double paired_ratio(const Slices &slices, const Slices &next, int mode, int field)
{
    // Pairs go by index, and what loads the machine during both slices of a pair largely cancels
    // out: game frames of 300, 800 and 330 over reference frames of 100, 200 and 110 give 3, 4 and
    // 3, median 3. A pair lacking a figure on either side is dropped without shifting the others.
    std::vector<double> ratios;
    for (size_t i = 0; i < slices.size() && i < next.size(); i++) {
        SliceFigures g = slice_figures(slices[i], mode), r = slice_figures(next[i], -1);
        if (g.ok && r.ok && usable(field_of(g, field)) && usable(field_of(r, field)))
            ratios.push_back(field_of(g, field) / field_of(r, field));
    }
    return median(ratios);
}

// ---- writing

// The fields of a summary of slices, inside an object the caller has begun.
static void write_summary_fields(JsonOut *j, const Slices &slices, int mode)
{
    std::vector<const FrameRecord *> pooled = counted_frames(slices, mode);
    Medians m = medians_of(pooled);
    // Rates are worked out per slice and then reduced to a median, because the program is held
    // between slices and a span across them would count that time.
    std::vector<double> rates;
    long long ticks = 0, thread_ticks[NUM_THREAD_KINDS] = {};
    int seen[NUM_THREAD_KINDS] = {};
    double wall_ns = 0;
    for (const Slice *s : slices) {
        SliceFigures f = slice_figures(s, mode);
        if (f.ok && usable(f.fps))
            rates.push_back(f.fps);
        // Ticks and wall time are summed before dividing, so longer slices weigh more, and slices
        // without a frame of the mode still count.
        ticks += s->ticks;
        wall_ns += s->wall_ns;
        for (int k = 0; k < NUM_THREAD_KINDS; k++) {
            thread_ticks[k] += s->thread_ticks[k];
            seen[k] |= s->thread_seen[k];
        }
    }
    json_field(j, "frames", (double)pooled.size());
    json_field(j, "frame_us", m.frame / 1000);
    json_field(j, "flip_us", m.flip / 1000);
    json_field(j, "draw_us", m.draw / 1000);
    json_field(j, "flip_wall_us", m.flip_wall / 1000);
    json_field(j, "fps", median(rates));
    json_field(j, "process_cpu_percent", cpu_percent(ticks, wall_ns));
    json_key(j, "thread_cpu_percent");
    json_begin_object(j);
    // A kind of thread that was never seen is left out, which tells it apart from one that ran but
    // used no CPU time, written as 0.
    for (int k = 0; k < NUM_THREAD_KINDS && wall_ns > 0; k++)
        if (seen[k])
            json_field(j, thread_kind_names[k], cpu_percent(thread_ticks[k], wall_ns));
    json_end_object(j);
    json_key(j, "per_slice");
    json_begin_list(j);
    for (const Slice *s : slices) {
        SliceFigures f = slice_figures(s, mode);
        // Skipped slices leave no gap, so a position in this list need not be the slice's index in
        // the pass. Times here stay in nanoseconds, unlike the summary's.
        if (!f.ok)
            continue;
        json_begin_object(j);
        json_field(j, "frame", f.frame);
        json_field(j, "flip", f.flip);
        json_field(j, "draw", f.draw);
        json_field(j, "flip_wall", f.flip_wall);
        json_field(j, "fps", f.fps);
        json_field(j, "count", f.count);
        json_field(j, "process_cpu", f.process_cpu);
        json_end_object(j);
    }
    json_end_list(j);
}

static void write_summary(JsonOut *j, const char *key, const Slices &slices, int mode)
{
    json_key(j, key);
    json_begin_object(j);
    write_summary_fields(j, slices, mode);
    json_end_object(j);
}

static void write_facts(JsonOut *j, const ProcessFacts *f)
{
    json_key(j, "process");
    json_begin_object(j);
    json_field(j, "peak_kib", (double)f->peak_kib);
    json_field(j, "rss_kib", (double)f->rss_kib);
    json_field(j, "threads", (double)f->threads);
    json_key(j, "gl_driver_loaded");
    json_bool(j, f->gl_driver_loaded);
    json_field(j, "exit_status", (double)f->exit_status);
    json_end_object(j);
}

static void write_ratios(JsonOut *j, const char *key, const Slices &slices, const Slices &next, int mode,
                         int with_rates)
{
    json_key(j, key);
    json_begin_object(j);
    json_field(j, "frame", paired_ratio(slices, next, mode, FIELD_FRAME));
    json_field(j, "flip", paired_ratio(slices, next, mode, FIELD_FLIP));
    // The process share spans whole slices, so for a pause or celebration it would mix in the play
    // frames around the event; those callers pass 0.
    if (with_rates) {
        json_field(j, "fps", paired_ratio(slices, next, mode, FIELD_FPS));
        json_field(j, "process_cpu", paired_ratio(slices, next, mode, FIELD_PROCESS_CPU));
    }
    json_end_object(j);
}

// Takes the half-open range from..to, cut to what exists; the default end means all the rest.
static Slices all_of(const std::vector<Slice> &slices, size_t from = 0, size_t to = (size_t)-1)
{
    Slices part;
    for (size_t i = from; i < slices.size() && i < to; i++)
        part.push_back(&slices[i]);
    return part;
}

void write_pass_figures(JsonOut *j, const Pass *pass)
{
    const std::vector<Slice> *s = pass->slices;
    Slices idle = all_of(s[SLICE_IDLE]), mismatch = all_of(s[SLICE_MISMATCH]);
    Slices celebration = all_of(s[SLICE_CELEBRATION]), baseline = all_of(s[SLICE_BASELINE]);
    // Reference slices follow the idle slices first, then the mismatches, then the celebrations.
    size_t n_idle = idle.size(), n_mismatch = mismatch.size();
    Slices refs = all_of(s[SLICE_REFERENCE]);
    // With 3 idle, 2 mismatch and 4 celebration slices, the 9 reference slices split into 0-2, 3-4
    // and 5-8. This needs measure() to take exactly one reference slice after each game slice.
    Slices after_idle = all_of(s[SLICE_REFERENCE], 0, n_idle);
    Slices after_mismatch = all_of(s[SLICE_REFERENCE], n_idle, n_idle + n_mismatch);
    Slices after_celebration = all_of(s[SLICE_REFERENCE], n_idle + n_mismatch);

    json_key(j, "game");
    json_begin_object(j);
    write_summary(j, "play", idle, FRAME_PLAY);
    write_summary(j, "pause", mismatch, FRAME_PAUSE);
    write_summary(j, "celebration", celebration, FRAME_CELEBRATION);
    write_facts(j, &pass->facts[PROGRAM_GAME]);
    json_end_object(j);

    json_key(j, "reference");
    json_begin_object(j);
    write_summary_fields(j, refs, -1);
    write_summary(j, "idle", after_idle, -1);
    write_facts(j, &pass->facts[PROGRAM_REFERENCE]);
    json_end_object(j);

    json_key(j, "ratios");
    json_begin_object(j);
    write_ratios(j, "play", idle, after_idle, FRAME_PLAY, 1);
    write_ratios(j, "pause", mismatch, after_mismatch, FRAME_PAUSE, 0);
    write_ratios(j, "celebration", celebration, after_celebration, FRAME_CELEBRATION, 0);
    // The reference under this setup over the reference under the baseline's, side by side.
    if (!baseline.empty())
        write_ratios(j, "floor_over_baseline", after_idle, baseline, -1, 1);
    json_end_object(j);

    // Baseline slices exist only when the pass has a baseline setup, so its name can be read here.
    if (!baseline.empty()) {
        json_key(j, "baseline");
        json_begin_object(j);
        write_summary_fields(j, baseline, -1);
        json_field(j, "setup", std::string(pass->baseline->name));
        write_facts(j, &pass->facts[PROGRAM_BASELINE]);
        json_end_object(j);
    }
}

double play_frame_us(const Pass *pass)
{
    return medians_of(counted_frames(all_of(pass->slices[SLICE_IDLE]), FRAME_PLAY)).frame / 1000;
}

std::string smoke_check(const Pass *pass)
{
    static const struct {
        int kind, mode;
        const char *problem;
    } kinds[] = {
        {SLICE_IDLE, FRAME_PLAY, "no play frames"},
        {SLICE_MISMATCH, FRAME_PAUSE, "no pause frames"},
        {SLICE_CELEBRATION, FRAME_CELEBRATION, "no celebration frames"},
        {SLICE_REFERENCE, -1, "no reference frames"},
    };
    std::string problems;
    // Frames without CPU time count as missing here too. Several problems are joined, as in "no
    // pause frames; no celebration frames".
    for (const auto &k : kinds)
        if (counted_frames(all_of(pass->slices[k.kind]), k.mode).empty())
            problems += std::string(problems.empty() ? "" : "; ") + k.problem;
    if (play_frame_us(pass) <= 0)
        problems += std::string(problems.empty() ? "" : "; ") + "play frames without CPU time";
    return problems;
}

// Pools the reference slices of the whole pass, not just those after idle play.
double reference_frame_us(const Pass *pass)
{
    return medians_of(counted_frames(all_of(pass->slices[SLICE_REFERENCE]), -1)).frame / 1000;
}
