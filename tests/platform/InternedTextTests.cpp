#include "platform/InternedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wrenfold::platform {
namespace {

TEST(InternedTextTest, EqualTextsShareOneCopyAndCompareAsTheirText) {
    const std::vector<std::string> texts{"", "AXWindow", "AXStandardWindow", "AXStandardWindow ", "ax"};
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            SCOPED_TRACE("'" + a + "' and '" + b + "'");
            const InternedText first{a}, second{std::string(b)};
            EXPECT_EQ(first == second, a == b);
            EXPECT_EQ(&first.str() == &second.str(), a == b) << "one copy per distinct text";
            EXPECT_EQ(first == std::string_view(b), a == b);
        }
        EXPECT_EQ(InternedText(a).str(), a);
        EXPECT_EQ(std::string_view(InternedText(a)), a);
    }
    EXPECT_EQ(&InternedText().str(), &InternedText("").str()) << "the empty text is the interned one";
}

TEST(InternedTextTest, AnOptionalTextTakesAReadStringAndComparesWithOne) {
    std::optional<InternedText> role;
    EXPECT_EQ(role, std::nullopt);
    role = std::optional<std::string>("AXWindow");
    EXPECT_EQ(role, std::optional<std::string>("AXWindow"));
    EXPECT_NE(role, std::optional<std::string>("AXDialog"));
    EXPECT_EQ(role, std::string_view("AXWindow"));
    const std::optional<std::string> copied = role;
    EXPECT_EQ(copied, "AXWindow");
    role = std::optional<std::string>();
    EXPECT_FALSE(role);
}

TEST(InternedTextTest, TextsInternedOnSeveralThreadsAtOnceShareOneCopy) {
    constexpr int kThreads = 4;
    std::vector<const std::string*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&seen, i] {
            for (int round = 0; round < 200; ++round)
                seen[static_cast<std::size_t>(i)] = &InternedText("AXSubroleOfTheThreadsTest").str();
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto* text : seen)
        EXPECT_EQ(text, seen.front());
}

} // namespace
} // namespace wrenfold::platform
