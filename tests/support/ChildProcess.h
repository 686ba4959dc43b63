#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wrenfold::testing {

// Runs `body` in a forked child that must return true within 30 seconds: a crash, a hang or a false return
// fails only the calling test (or table row), never the whole test program. The child reports why on
// standard error, which the failure shows.
#define WRENFOLD_EXPECT_IN_CHILD(body)                                                                       \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            ::alarm(30);                                                                                     \
            const bool passed = (body)();                                                                    \
            ::wrenfold::testing::TempDir::removeThoseOfThisProcess();                                        \
            std::_Exit(passed ? 0 : 1);                                                                      \
        },                                                                                                   \
        ::testing::ExitedWithCode(0), "")

// Starts `count` child processes at once, each running `work(index)`, and waits for all of them. True when
// every child returned true.
inline bool runConcurrently(int count, const std::function<bool(int)>& work) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::_Exit(work(i) ? 0 : 1);
        }
        if (pid < 0) {
            break;
        }
        children.push_back(pid);
    }
    bool allDone = static_cast<int>(children.size()) == count;
    for (const pid_t child : children) {
        int status = 0;
        allDone =
            ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allDone;
    }
    return allDone;
}

} // namespace wrenfold::testing
