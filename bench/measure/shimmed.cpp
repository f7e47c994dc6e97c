// shimmed.cpp -- a measured program: started with the frame shim's log, its frames read from the
// shared file, held and let run with SIGSTOP and SIGCONT, and ended
#include "measure.h"

#include <fcntl.h>
#include <math.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

int shimmed_start(Shimmed *p, const Launch &launch, const std::string &log_path)
{
    Launch shimmed = launch;
    shimmed.env.push_back("QUORB_FRAME_LOG=" + log_path);
    unlink(log_path.c_str()); // the count starts from nothing
    p->log_path = log_path;
    p->log = nullptr;
    p->pid = spawn(shimmed);
    if (p->pid > 0)
        remember_child(p->pid);
    return p->pid > 0;
}

// The shim makes the file at its full size when the program starts; until then there is nothing
// to map.
static const FrameLog *mapped(Shimmed *p)
{
    if (p->log)
        return p->log;
    int fd = open(p->log_path.c_str(), O_RDONLY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) == 0 && (size_t)st.st_size >= sizeof(FrameLog)) {
        void *map = mmap(NULL, sizeof(FrameLog), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED)
            p->log = (const FrameLog *)map;
    }
    close(fd);
    return p->log;
}

uint64_t frame_count(Shimmed *p)
{
    const FrameLog *log = mapped(p);
    // The shim writes a record first and then its count.
    return log ? __atomic_load_n(&log->count, __ATOMIC_ACQUIRE) : 0;
}

std::vector<FrameRecord> frames_between(Shimmed *p, uint64_t first, uint64_t end)
{
    std::vector<FrameRecord> records;
    const FrameLog *log = mapped(p);
    if (!log)
        return records;
    if (end > FRAME_LOG_SIZE && first < end - FRAME_LOG_SIZE)
        first = end - FRAME_LOG_SIZE;
    for (uint64_t i = first; i < end; i++)
        records.push_back(log->frames[i % FRAME_LOG_SIZE]);
    return records;
}

int last_mode(Shimmed *p)
{
    uint64_t n = frame_count(p);
    return n ? (int)frames_between(p, n - 1, n)[0].mode : -1;
}

int wait_next_frame(Shimmed *p, uint64_t n, double bound)
{
    return wait_until([&] { return frame_count(p) > n; }, bound, 0.001);
}

void shimmed_hold(Shimmed *p) { signal_process(p->pid, SIGSTOP); }

void shimmed_run(Shimmed *p) { signal_process(p->pid, SIGCONT); }

int shimmed_end(Shimmed *p, void (*ask)(Shimmed *p), double bound)
{
    int status = -1;
    if (process_running(p->pid)) {
        shimmed_run(p);
        ask(p);
        if (!wait_exit(p->pid, bound, &status)) {
            stop_process(p->pid);
            wait_exit(p->pid, 0, &status);
        }
    } else {
        wait_exit(p->pid, 0, &status);
    }
    forget_child(p->pid);
    if (p->log)
        munmap((void *)p->log, sizeof(FrameLog));
    p->log = nullptr;
    return status;
}

void shimmed_kill(Shimmed *p)
{
    if (p->pid > 0)
        stop_process(p->pid);
    forget_child(p->pid);
}

double shimmed_cpu_seconds(const Shimmed *p)
{
    clockid_t clock;
    struct timespec t;
    if (p->pid <= 0 || clock_getcpuclockid(p->pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return NAN;
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// ---- the children, ended with the measurer

enum { MAX_CHILDREN = 16 };
static volatile pid_t children[MAX_CHILDREN];
static volatile int num_children;
static const char *stopped_program = "measure";

void remember_child(pid_t pid)
{
    if (num_children < MAX_CHILDREN)
        children[num_children++] = pid;
}

// Once it has been reaped its number may come again for another process.
void forget_child(pid_t pid)
{
    for (int i = 0; i < num_children; i++)
        if (children[i] == pid) {
            children[i] = children[num_children - 1]; // copied before the count drops
            num_children = num_children - 1;
            return;
        }
}

// Only what is safe in a signal handler: kill, write, _exit.
static void end_children(int number)
{
    for (int i = 0; i < num_children; i++)
        kill(children[i], SIGKILL);
    const char *tail = ": stopped by a signal\n";
    ssize_t ignored = write(2, stopped_program, strlen(stopped_program));
    ignored = write(2, tail, strlen(tail));
    (void)ignored;
    _exit(128 + number);
}

void end_children_on_signal(const char *program_name)
{
    stopped_program = program_name;
    signal(SIGTERM, end_children);
    signal(SIGHUP, end_children);
    signal(SIGINT, end_children);
}
