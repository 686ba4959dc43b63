#include "AccessibilityTestDesktop.h"
#include "accessibility/KeptWindowRead.h"
#include "support/ForwardingAccessibility.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace wrenfold::testing {
namespace {

// The simulated desktop's answers with a generation the test moves, or none.
struct Generations final : ForwardingAccessibility {
    using ForwardingAccessibility::ForwardingAccessibility;
    std::optional<std::uint64_t> generation;
    std::optional<std::uint64_t> windowsGeneration(platform::Pid) const override { return generation; }
};

struct KeptWindowReadTest : AccessibilityTest {
    platform::Pid mail = launch("com.example.mail");
    platform::WindowNumber inbox = open(mail, "Inbox");
    Generations generations{ax};
    AXWindowReader generationReader{generations, platform.clock};
    KeptWindowRead kept;

    // Each read asks for the window list once.
    std::size_t reads() const {
        return desktop.messageCount(mail, AXCall::copyAttributeValue, platform::ax::kWindows);
    }
    std::optional<std::string> firstTitle() {
        const auto& read = *kept.read(generationReader, mail, 0.1);
        return read && !read->empty() ? read->front().titleRead.text() : std::nullopt;
    }
};

TEST_F(KeptWindowReadTest, IsHandedBackOnlyWhileTheGenerationAndTheTimeOutStay) {
    generations.generation = 1;
    EXPECT_EQ(firstTitle(), "Inbox");
    const auto afterFirst = reads();
    const auto first = kept.read(generationReader, mail, 0.1);
    desktop.setTitle(inbox, "Inbox (1)");
    // The desktop said nothing moved: the read is kept, however the world has changed meanwhile, and handed
    // back as the very same read.
    EXPECT_EQ(firstTitle(), "Inbox");
    EXPECT_EQ(reads(), afterFirst);
    EXPECT_EQ(kept.read(generationReader, mail, 0.1), first);

    generations.generation = 2;
    EXPECT_EQ(firstTitle(), "Inbox (1)");
    EXPECT_EQ(reads(), afterFirst + 1);
    EXPECT_NE(kept.read(generationReader, mail, 0.1), first);
    // Another time-out is another read.
    kept.read(generationReader, mail, std::nullopt);
    EXPECT_EQ(reads(), afterFirst + 2);

    // Without a generation every read is made.
    generations.generation.reset();
    firstTitle();
    firstTitle();
    EXPECT_EQ(reads(), afterFirst + 4);
}

// The generation moves for a change anywhere on the desktop: a read made again that answers the same is the
// kept one, and one that answers anything new is a new read, however often the generation moved between.
TEST_F(KeptWindowReadTest, AReadMadeAgainIsTheKeptOneUntilItsAnswersChange) {
    generations.generation = 1;
    const auto first = kept.read(generationReader, mail, 0.1);
    const auto afterFirst = reads();
    generations.generation = 2;
    EXPECT_EQ(kept.read(generationReader, mail, 0.1), first);
    EXPECT_EQ(reads(), afterFirst + 1);

    platform::WindowNumber drafts = 0;
    const std::vector<
        std::tuple<const char*, std::function<void()>, std::function<bool(const AXWindowReadResult&)>>>
        changes{
            {"retitled", [&] { desktop.setTitle(inbox, "Inbox (1)"); },
             [](const AXWindowReadResult& read) { return read->front().titleRead.text() == "Inbox (1)"; }},
            {"a window opened", [&] { drafts = open(mail, "Drafts"); },
             [](const AXWindowReadResult& read) { return read->size() == 2; }},
            {"minimized", [&] { desktop.setMinimized(drafts, true); },
             [](const AXWindowReadResult& read) {
                 return std::ranges::any_of(*read, &AXWindowSnapshot::isMinimized);
             }},
        };
    auto generation = *generations.generation;
    auto last = first;
    for (const auto& [what, make, shows] : changes) {
        SCOPED_TRACE(what);
        make();
        generations.generation = ++generation;
        const auto read = kept.read(generationReader, mail, 0.1);
        EXPECT_NE(read, last);
        ASSERT_TRUE(*read);
        EXPECT_TRUE(shows(*read));
        // Nothing else changed: the read made next is this one again.
        generations.generation = ++generation;
        EXPECT_EQ(kept.read(generationReader, mail, 0.1), read);
        last = read;
    }
}

} // namespace
} // namespace wrenfold::testing
