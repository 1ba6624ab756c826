#pragma once

// A piece of a test run in a child process of its own: another copy of the program, one killed on the spot, one
// under a file-size limit or without the system's file locks. The child has a time limit, so that a child that
// hangs fails the test instead of holding it up; where it stood then goes to the test's standard error.

#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

#include <execinfo.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures
{

namespace childprocess
{

inline int &limitSeconds()
{
    static int seconds = 0;
    return seconds;
}

inline void tellWhereItStood(int)
{
    char text[128];
    const int length = std::snprintf(text, sizeof text,
                                     "The child process %d ran for more than %d s; it stood at:\n", int(::getpid()),
                                     limitSeconds());
    if (length > 0)
        (void)!::write(STDERR_FILENO, text, size_t(length));
    void *frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
    std::signal(SIGALRM, SIG_DFL);
    std::raise(SIGALRM);
}

} // namespace childprocess

// A child that could not be started or waited for.
constexpr int childNotRun = -256;

// Runs `act` in a child process and gives how it ended: what `act` returned (0 to 255), or minus the number of the
// signal that ended it (-SIGALRM when it ran beyond `limit`), or childNotRun. A child ended by a signal is told
// on the test's log.
inline int inChildProcess(const std::function<int()> &act,
                          std::chrono::seconds limit = std::chrono::seconds(60))
{
    // Whatever waits in the buffers is written once, not once more by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        childprocess::limitSeconds() = int(limit.count());
        // The first backtrace loads what it needs: the one taken when the time is up only walks the stack.
        void *frame[1];
        ::backtrace(frame, 1);
        std::signal(SIGALRM, childprocess::tellWhereItStood);
        ::alarm(unsigned(limit.count()));
        ::_exit(act());
    }
    if (child < 0)
        return childNotRun;
    int status = 0;
    pid_t waited = -1;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != child)
        return childNotRun;
    if (WIFSIGNALED(status)) {
        qWarning("The child process %d was ended by signal %d (%s).", int(child), WTERMSIG(status),
                 ::strsignal(WTERMSIG(status)));
        return -WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : childNotRun;
}

} // namespace fixtures
