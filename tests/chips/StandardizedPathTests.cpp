#include "chips/StandardizedPath.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

TEST(StandardizedPathTests, OneFolderHasOneKey) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/", "/"},
        {"//", "/"},
        {"/Users/a/Projects/", "/Users/a/Projects"},
        {"/Users/a/Projects///", "/Users/a/Projects"},
        {"/Users//a/./Projects", "/Users/a/Projects"},
        {"~/Documents", "/home/u/Documents"},
        {"~", "/home/u"},
        // Only the caller's own tilde is expanded.
        {"~other/x", "~other/x"},
        {"/Users/a/../b", "/Users/b"},
        {"/../a", "/a"},
        {"relative/../x/", "relative/../x"},
        {"./x", "x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(standardizedPath(c.path, "/home/u"), c.expected) << c.path;
    }
}

} // namespace
} // namespace wrenfold
