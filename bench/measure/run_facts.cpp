// run_facts.cpp -- the machine and the moment a run was made on, its scratch folder and the
// game's copy in it, and the median that every figure of the measurers is taken as
#include "measure.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

// Collects facts about the machine, manages a run's scratch folder and takes medians, keeping no
// state between calls. json_run_facts writes the facts into an object the caller has already
// opened. A folder from make_scratch_folder can be handed to copy_game and later to remove_folder.
// Failures come back as "unknown", NAN or an empty string, which callers have to check for where
// it matters.
std::string cpu_model(void)
{
    std::string text = file_text("/proc/cpuinfo");
    size_t at = text.find("model name");
    if (at == std::string::npos)
        return "unknown";
    size_t colon = text.find(':', at), end = text.find('\n', at);
    std::string model = text.substr(colon + 1, end - colon - 1);
    size_t first = model.find_first_not_of(" \t"), last = model.find_last_not_of(" \t");
    // Both searches fail together on a blank name, so testing first covers last as well.
    return first == std::string::npos ? "unknown" : model.substr(first, last - first + 1);
}

int cpu_count(void) { return (int)sysconf(_SC_NPROCESSORS_ONLN); }

std::string local_time_stamp(void)
{
    time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    char stamp[64];
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
    return stamp;
}

void load_average(double load[3])
{
    // getloadavg may deliver fewer than three samples; then all three become NAN, which
    // json_number writes as null.
    if (getloadavg(load, 3) != 3)
        load[0] = load[1] = load[2] = NAN;
}

void json_run_facts(JsonOut *j)
{
    double load[3];
    load_average(load);
    json_field(j, "when", local_time_stamp());
    json_key(j, "load");
    json_begin_list(j);
    for (double value : load)
        json_number(j, value);
    json_end_list(j);
    json_field(j, "cpu", cpu_model());
    json_field(j, "cores", cpu_count());
}

// In memory where the machine has it: the frame logs are written on every frame.
std::string make_scratch_folder(const char *prefix)
{
    const char *tmp = getenv("TMPDIR");
    std::string parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
    char pattern[4096];
    snprintf(pattern, sizeof pattern, "%s/%sXXXXXX", parent.c_str(), prefix);
    // mkdtemp fills in the six letters within pattern itself, so pattern then holds the real path.
    return mkdtemp(pattern) ? pattern : "";
}

void remove_folder(const std::string &dir)
{
    std::error_code e;
    // An empty name is what a failed make_scratch_folder returns, and is ignored here.
    if (!dir.empty())
        std::filesystem::remove_all(dir, e);
}

std::string copy_game(const std::string &dir, const std::string &game)
{
    std::string data = (std::filesystem::path(game).parent_path() / "Data").string();
    // The order matters: sight_load reads the copy's Data folder, which exists only once
    // make_scratch has succeeded.
    if (!make_scratch(dir, game, data, 0) || !sight_load(dir + "/Data"))
        return "";
    return dir + "/quorbilatrixon";
}

double median(std::vector<double> values)
{
    // Without this test, n / 2 - 1 would wrap around for an empty list.
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // Sorting worked on the function's own copy. Values 4, 1, 3, 2 become 1, 2, 3, 4 and give (2 +
    // 3) / 2 = 2.5; of three values, index 1 is taken.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double ticks_per_second(void) { return (double)sysconf(_SC_CLK_TCK); }
