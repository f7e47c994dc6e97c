// process.cpp -- child processes: started with their arguments, environment, folder, files and
// descriptors, waited on with a bound, signalled and stopped
#include "driver.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts child processes, collects their exit statuses and reads the files they leave. A launch
// forks, and the child sets up its descriptors, environment and folder before exec. Waiting,
// polling and stopping share one table of reaped statuses, since the system hands out each status
// once. A file that will not open leaves the descriptor as inherited.
static void redirect(const std::string &file, int fd, int flags)
{
    if (file.empty())
        return;
    int opened = open(file == "-" ? "/dev/null" : file.c_str(), flags, 0644);
    if (opened >= 0) {
        dup2(opened, fd);
        close(opened);
    }
}

// In the child, after fork: only what is safe before exec, then exec.
[[noreturn]] static void become(const Launch &launch)
{
    redirect("-", 0, O_RDONLY);
    redirect(launch.out, 1, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(launch.err, 2, O_WRONLY | O_CREAT | O_TRUNC);
    // The descriptors handed on become 3, 4, ...: each first moved above them all, so that one
    // already at 3 or 4 is not overwritten before its own turn.
    int moved[MAX_HANDED_FDS];
    int handed = (int)launch.fds.size() < MAX_HANDED_FDS ? (int)launch.fds.size() : MAX_HANDED_FDS;
    for (int i = 0; i < handed; i++)
        moved[i] = fcntl(launch.fds[(size_t)i], F_DUPFD, 3 + handed);
    for (int i = 0; i < handed; i++) {
        dup2(moved[i], 3 + i);
        close(moved[i]);
    }
    for (const std::string &setting : launch.env) {
        size_t equals = setting.find('=');
        if (equals == std::string::npos)
            unsetenv(setting.c_str());
        else
            setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
    }
    if (!launch.dir.empty() && chdir(launch.dir.c_str()) != 0)
        _exit(127);
    std::vector<char *> argv;
    for (const std::string &a : launch.args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(NULL);
    execvp(argv[0], argv.data());
    _exit(127);
}

pid_t spawn(const Launch &launch)
{
    if (launch.args.empty())
        return -1;
    fflush(NULL); // the child must not write our buffered output a second time
    pid_t pid = fork();
    if (pid == 0)
        become(launch);
    return pid;
}

pid_t spawn_piped(const Launch &launch, int *out_fd)
{
    int fds[2];
    if (launch.args.empty() || pipe(fds) != 0)
        return -1;
    fflush(NULL);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        Launch rest = launch;
        // With out empty, become leaves descriptor 1 on the pipe.
        rest.out.clear();
        become(rest);
    }
    // The reader sees end of file only when no write end is open, so the parent must drop its own.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    *out_fd = fds[0];
    return pid;
}

// Reaped children's statuses, so that process_running and wait_exit can both look.
enum { NUM_REAPED = 64 };
static pid_t reaped_pid[NUM_REAPED];
static int reaped_status[NUM_REAPED];
static int reaped_next;

// Looks in the table before asking the system, without blocking, and returns 0 while the child
// still runs. A normal exit keeps its code; a death by signal becomes 128 plus the signal, so
// SIGKILL (9) gives 137.
static int reap(pid_t pid, int *status)
{
    for (int i = 0; i < NUM_REAPED; i++)
        if (reaped_pid[i] == pid && pid > 0) {
            *status = reaped_status[i];
            return 1;
        }
    int s = 0;
    if (pid <= 0 || waitpid(pid, &s, WNOHANG) != pid)
        return 0;
    *status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    reaped_pid[reaped_next] = pid;
    reaped_status[reaped_next] = *status;
    reaped_next = (reaped_next + 1) % NUM_REAPED;
    return 1;
}

int wait_exit(pid_t pid, double seconds, int *status)
{
    return wait_until([&] { return reap(pid, status); }, seconds, 0.005);
}

int process_running(pid_t pid)
{
    int status;
    return pid > 0 && !reap(pid, &status);
}

void signal_process(pid_t pid, int signal)
{
    if (pid > 0)
        kill(pid, signal);
}

// SIGKILL cannot be caught or ignored, which is why the wait after it needs no bound. The status
// is stored, so a later wait_exit still finds the child.
void stop_process(pid_t pid)
{
    int status;
    if (pid <= 0 || reap(pid, &status))
        return;
    kill(pid, SIGKILL);
    int s;
    if (waitpid(pid, &s, 0) == pid) {
        reaped_pid[reaped_next] = pid;
        reaped_status[reaped_next] = 128 + SIGKILL;
        reaped_next = (reaped_next + 1) % NUM_REAPED;
    }
}

// -1 means the child did not start or was killed at the bound; a failed exec shows as 127.
int run_to_end(const Launch &launch, double bound)
{
    pid_t pid = spawn(launch);
    int status = -1;
    if (pid <= 0)
        return -1;
    if (!wait_exit(pid, bound, &status)) {
        stop_process(pid);
        return -1;
    }
    return status;
}

int shell(const std::string &command)
{
    Launch sh;
    sh.args = {"sh", "-c", command};
    return run_to_end(sh, SHELL_BOUND);
}

