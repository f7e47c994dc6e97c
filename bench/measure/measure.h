// measure.h -- what the real-window and the web measurers share: programs under the frame shim,
// their frame logs, the machine's facts, medians and the JSON the report writer reads
//
// Both measurers drive the game through the driver library (tests/driver) and write one JSON
// file each, which `python3 -m bench.report` turns into docs/performance.md.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "driver.h"
#include "frame_log.h"

// ---- shimmed.cpp: a program with the frame shim preloaded, held and let run with SIGSTOP

struct Shimmed {
    pid_t pid = -1;
    std::string log_path;          // the shim's frame log
    const FrameLog *log = nullptr; // mapped once the shim has made the file
};

// Starts launch with QUORB_FRAME_LOG set to log_path (the shim itself goes in the launch's
// LD_PRELOAD); 0 when it could not start.
int shimmed_start(Shimmed *p, const Launch &launch, const std::string &log_path);
uint64_t frame_count(Shimmed *p);       // frames recorded so far; 0 before the log exists
int last_mode(Shimmed *p);              // FRAME_* of the latest frame; -1 before the first
// Records first .. end-1, or the last FRAME_LOG_SIZE of them, which are all the log keeps.
std::vector<FrameRecord> frames_between(Shimmed *p, uint64_t first, uint64_t end);
// Until the log has a frame after frame n, at most bound seconds: the frame that was under way
// when the program was held has ended.
int wait_next_frame(Shimmed *p, uint64_t n, double bound);
void shimmed_hold(Shimmed *p);
void shimmed_run(Shimmed *p);
// Let run, ended by ask() (a key, a signal), then killed if it has not ended within bound
// seconds: its status as wait_exit gives it. The log is unmapped.
int shimmed_end(Shimmed *p, void (*ask)(Shimmed *p), double bound);
void shimmed_kill(Shimmed *p); // at once, when a run fails
// The program's CPU time so far, all its threads, in seconds to the nanosecond (the kernel's
// clock of the process, finer than /proc's clock ticks for a stretch of a second or two); NAN
// once it has gone.
double shimmed_cpu_seconds(const Shimmed *p);

// Every started program, so that a signal that stops the measurer ends them too; held ones
// would otherwise stay stopped after the X server has gone.
void end_children_on_signal(const char *program_name);
void remember_child(pid_t pid);
void forget_child(pid_t pid); // once it has been reaped

// ---- run_facts.cpp: the machine and the moment, the scratch folder and the game's copy, medians

std::string cpu_model(void);          // the first "model name" of /proc/cpuinfo, or "unknown"
int cpu_count(void);
std::string local_time_stamp(void);   // 2026-12-16T06:20:35+0000
void load_average(double load[3]);
// A new folder under /dev/shm (or TMPDIR, or /tmp) named prefix + six letters; "" on failure.
std::string make_scratch_folder(const char *prefix);
void remove_folder(const std::string &dir);
// A copy of the game and of the Data folder beside it in dir (the driver's make_scratch), so
// that no run touches the build's data, and the driver's sight of the copy's pictures and
// fonts: the copy's program, "" on failure.
std::string copy_game(const std::string &dir, const std::string &game);
double median(std::vector<double> values);  // NAN for none; the mean of the middle two for an even count
double ticks_per_second(void);

// The run's own facts as fields of the object open in j: when, the load average, the processor
// and its cores, which the report prints under each part's tables.
struct JsonOut;
void json_run_facts(JsonOut *j);

// ---- flags.cpp: the command line

struct Flag {
    const char *name;   // "--game"
    std::string *value; // where its value goes
    int path;           // 1: the value is a path, made absolute
    int *on;            // instead of a value: a switch, set to 1 when given
};
// Reads argv[first..] into the flags; 0 at a word that is no flag, or a flag without its value.
int read_flags(int argc, char **argv, int first, const Flag *flags, int count);

// ---- json_out.cpp: the JSON the report writer reads

// Written as it goes: objects and lists nest, a key before each value of an object. A number
// that is NAN is written as null, for a figure that could not be had.
enum { JSON_DEPTH = 16 }; // the measurers' results nest five deep
struct JsonOut {
    FILE *file = nullptr;
    int depth = 0;
    int count[JSON_DEPTH] = {}; // values so far at each depth
    int key_written = 0;        // 1 between a key and its value
};

int json_open(JsonOut *j, const std::string &path);
int json_close(JsonOut *j); // 0 when the file could not be written whole
void json_key(JsonOut *j, const char *key);
void json_begin_object(JsonOut *j);
void json_end_object(JsonOut *j);
void json_begin_list(JsonOut *j);
void json_end_list(JsonOut *j);
void json_number(JsonOut *j, double value);
void json_string(JsonOut *j, const std::string &text);
void json_bool(JsonOut *j, int value);
void json_raw(JsonOut *j, const std::string &json); // a value that is JSON already
// key and value in one, for the many flat fields.
void json_field(JsonOut *j, const char *key, double value);
void json_field(JsonOut *j, const char *key, const std::string &text);
