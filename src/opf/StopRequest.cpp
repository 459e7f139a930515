/*
 * Turns SIGTERM and SIGINT into a flag the program can poll and a byte in a pipe an event loop can
 * watch. The first signal sets both and starts an alarm; that alarm or a second signal ends the
 * process through forcedEnd. The handlers use only file-level state prepared beforehand, because a
 * signal handler may neither allocate nor lock.
 */
#include "opf/StopRequest.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace stoprequest {

namespace {

volatile std::sig_atomic_t g_signal = 0;
std::atomic<int> g_exitCode{1};
int g_pipe[2] = {-1, -1};
// The forced end's text, split at "{signal}"; written from the handler, so kept in plain arrays.
char g_before[512] = {0};
char g_after[512] = {0};
std::atomic<bool> g_hasText{false};

void writeAll(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// A negative code is resolved only here, once the signal is known: SIGTERM (15) gives 128 + 15 =
// 143.
int exitCode()
{
    const int code = g_exitCode.load(std::memory_order_relaxed);
    return code >= 0 ? code : 128 + int(g_signal);
}

// The end that does not wait for the job any more: the stop's text, then the exit code.
[[noreturn]] void forcedEnd()
{
    if (g_hasText.load(std::memory_order_acquire)) {
        writeAll(g_before);
        writeAll(SignalName(int(g_signal)));
        writeAll(g_after);
    }
    // Unlike exit, this runs no atexit handlers or static destructors, which are not safe inside a
    // signal handler.
    _exit(exitCode());
}

void onAlarm(int)
{
    forcedEnd();
}

void onStop(int sig)
{
    if (g_signal != 0)
        forcedEnd();
    g_signal = sig;
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        // The pipe is non-blocking, so a full one cannot hang the handler; g_signal already holds
        // the request.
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
    // A repeated call keeps the open pipe, so a descriptor from NotifyFd stays valid while the
    // handlers are set anew.
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    installOne(SIGALRM, onAlarm);
    installOne(SIGTERM, onStop);
    installOne(SIGINT, onStop);
}

void SetForcedEndText(const char* utf8)
{
    g_hasText.store(false, std::memory_order_release);
    const std::string_view text(utf8 ? utf8 : "");
    const size_t at = text.find("{signal}");
    const std::string_view before = text.substr(0, std::min(at, text.size()));
    const std::string_view after = at == std::string_view::npos ? std::string_view() : text.substr(at + 8);
    const auto put = [](char* to, std::string_view from) {
        // Leaves room for the terminating zero in the 512-byte arrays; longer text is cut.
        const size_t n = std::min(from.size(), size_t(511));
        std::memcpy(to, from.data(), n);
        to[n] = 0;
    };
    put(g_before, before);
    put(g_after, after);
    // Raised last, so forcedEnd's acquire load finds both arrays complete.
    g_hasText.store(!text.empty(), std::memory_order_release);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "signal";
    }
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
