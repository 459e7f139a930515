// A stop signal that the job does not honour within the grace ends the process anyway, with the chosen exit code
// and the program's text naming the signal on standard error, so that even that stop names itself; a second
// signal ends it at once the same way.

#include "opf/StopRequest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ending {
    int exitCode = -1;
    std::string text;
};

// A child that installs the handlers with the text, gets the signals and never stops on its own.
Ending stopChild(int count)
{
    int err[2];
    if (pipe(err) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        stoprequest::Install(77);
        stoprequest::SetForcedEndText("Töö katkestati signaaliga {signal}; andmeid ei salvestatud.\n");
        for (int i = 0; i < count; ++i)
            raise(SIGTERM);
        for (;;)
            pause();
    }
    close(err[1]);
    Ending ending;
    char buffer[512];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        ending.text.append(buffer, size_t(n));
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ending;
}

}  // namespace

TEST(StopRequest, AStopNotHonouredEndsTheProcessNamingTheSignal)
{
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        const Ending ending = stopChild(count);
        EXPECT_EQ(ending.exitCode, 77);
        EXPECT_EQ(ending.text, "Töö katkestati signaaliga SIGTERM; andmeid ei salvestatud.\n");
    }
}
