// process_cost.cpp -- a program's CPU time and its main thread's busy time over a few seconds
#include "driver.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

struct CostSample {
    double cpu_seconds;  // user and system time of every thread
    double busy_seconds; // the main thread's time on a CPU and waiting for one
    double wall_seconds;
};

static double monotonic_seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static int read_sample(int pid, CostSample *sample)
{
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE *stat = fopen(path, "r");
    if (!stat)
        return 0;
    int got = fgets(line, sizeof line, stat) != NULL;
    fclose(stat);
    // Fields after the command name, which is in parentheses and may hold spaces: utime and
    // stime are the 12th and 13th after the closing one.
    const char *rest = got ? strrchr(line, ')') : NULL;
    unsigned long long user = 0, system = 0;
    if (!rest || sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                        &system) != 2)
        return 0;
    sample->cpu_seconds = (double)(user + system) / (double)sysconf(_SC_CLK_TCK);

    // schedstat: nanoseconds on a CPU, nanoseconds waiting in a run queue, time slices
    snprintf(path, sizeof path, "/proc/%d/schedstat", pid);
    FILE *sched = fopen(path, "r");
    if (!sched)
        return 0;
    unsigned long long running = 0, waiting = 0;
    got = fscanf(sched, "%llu %llu", &running, &waiting) == 2;
    fclose(sched);
    sample->busy_seconds = (double)(running + waiting) / 1e9;
    sample->wall_seconds = monotonic_seconds();
    return got;
}

int measure_process_cost(int pid, double seconds, double *cpu_percent, double *busy_percent)
{
    CostSample before, after;
    if (!read_sample(pid, &before))
        return 0;
    struct timespec rest = {(time_t)seconds, (long)((seconds - (time_t)seconds) * 1e9)};
    nanosleep(&rest, NULL);
    if (!read_sample(pid, &after))
        return 0;
    double wall = after.wall_seconds - before.wall_seconds;
    *cpu_percent = 100.0 * (after.cpu_seconds - before.cpu_seconds) / wall;
    *busy_percent = 100.0 * (after.busy_seconds - before.busy_seconds) / wall;
    return 1;
}
