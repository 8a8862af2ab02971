// Runs a piece of a test in a forked child, for faults that must not touch the test process (a
// kill at a chosen point, a file-size limit, another user id).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs `body` in a child and gives its exit status: body's result, 98 when it threw, 99 when it
// returned nothing useful; -signal when the child was killed, -1000 when it could not be run.
template <class Body> int InChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1000;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace testsupport
