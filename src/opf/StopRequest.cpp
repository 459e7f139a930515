#include "opf/StopRequest.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace stoprequest {

namespace {

volatile std::sig_atomic_t g_signal = 0;
std::atomic<int> g_exitCode{1};
int g_pipe[2] = {-1, -1};

int exitCode()
{
    const int code = g_exitCode.load(std::memory_order_relaxed);
    return code >= 0 ? code : 128 + int(g_signal);
}

void onAlarm(int)
{
    _exit(exitCode());
}

void onStop(int sig)
{
    if (g_signal != 0)
        _exit(exitCode());
    g_signal = sig;
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
    }
    alarm(GraceSeconds);
}

void installOne(int sig, void (*handler)(int))
{
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(sig, &act, nullptr);
}

}  // namespace

void Install(int exitCode)
{
    g_exitCode.store(exitCode, std::memory_order_relaxed);
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    installOne(SIGALRM, onAlarm);
    installOne(SIGTERM, onStop);
    installOne(SIGINT, onStop);
}

bool Requested()
{
    return g_signal != 0;
}

int Signal()
{
    return int(g_signal);
}

int NotifyFd()
{
    return g_pipe[0];
}

}  // namespace stoprequest
