// process_stat.cpp -- what /proc tells of a running program: its CPU time and each thread's, a
// line of its status, the files it maps, and which processes carry a word on their command line
#include "driver.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// User and system time from a stat file: the 12th and 13th fields after the command name,
// which is in parentheses and may itself hold blanks and parentheses. name gets the command
// name when asked for. -1 when the file is gone.
static long long stat_ticks(const char *path, std::string *name)
{
    std::string text = file_text(path);
    size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return -1;
    if (name)
        *name = text.substr(open + 1, close - open - 1);
    unsigned long long user = 0, system = 0;
    if (sscanf(text.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
               &system) != 2)
        return -1;
    return (long long)(user + system);
}

long long process_cpu_ticks(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    return stat_ticks(path, NULL);
}

std::vector<ThreadTicks> thread_cpu_ticks(pid_t pid)
{
    std::vector<ThreadTicks> threads;
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *task = opendir(path);
    if (!task)
        return threads;
    while (struct dirent *entry = readdir(task)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        ThreadTicks thread;
        thread.tid = (pid_t)atoi(entry->d_name);
        char stat[96];
        snprintf(stat, sizeof stat, "/proc/%d/task/%d/stat", (int)pid, (int)thread.tid);
        thread.ticks = stat_ticks(stat, &thread.name);
        if (thread.ticks >= 0) // a thread that ended meanwhile is left out
            threads.push_back(thread);
    }
    closedir(task);
    return threads;
}

char process_state(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    std::string text = file_text(path);
    size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

long process_status_value(pid_t pid, const char *name)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *file = fopen(path, "r");
    if (!file)
        return 0;
    char line[256];
    long value = 0;
    size_t length = strlen(name);
    while (fgets(line, sizeof line, file))
        if (strncmp(line, name, length) == 0 && line[length] == ':')
            value = strtol(line + length + 1, NULL, 10);
    fclose(file);
    return value;
}

int process_maps(pid_t pid, const char *text)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
    return file_text(path).find(text) != std::string::npos;
}

std::vector<pid_t> processes_with_argument(const std::string &text)
{
    std::vector<pid_t> pids;
    DIR *proc = opendir("/proc");
    if (!proc)
        return pids;
    while (struct dirent *entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        char path[64];
        snprintf(path, sizeof path, "/proc/%d/cmdline", atoi(entry->d_name));
        if (file_text(path).find(text) != std::string::npos)
            pids.push_back((pid_t)atoi(entry->d_name));
    }
    closedir(proc);
    return pids;
}
