#include "AccessibilityTestDesktop.h"
#include "accessibility/KeptWindowRead.h"
#include "support/ForwardingAccessibility.h"
#include "support/WorldGenerations.h"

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

// After a change the kept read reads again only the windows the desktop names, and carries the others over:
// whatever changed, the read answers what a whole read of the application answers, no window is served from
// the read before once it changed, and the others are not read again.
TEST_F(KeptWindowReadTest, AReadAfterAChangeAnswersAsAWholeReadAndReadsOnlyTheChangedWindows) {
    WorldGenerations world{ax, server};
    AXWindowReader worldReader{world, platform.clock};
    std::vector<platform::WindowNumber> windows{inbox};
    for (const auto* title : {"Sent", "Drafts", "Archive", "Outbox"})
        windows.push_back(open(mail, title));
    const auto windowReads = [&] {
        return desktop.messageCount(mail, AXCall::copyAttributeValue, "AXTitle");
    };
    auto last = kept.read(worldReader, mail, 0.1);
    ASSERT_TRUE(*last);
    platform::WindowNumber reopened = 0;
    struct Change {
        const char* what;
        std::function<void()> make;
        // How many windows the read after it reads.
        std::size_t readAnew;
    };
    const std::vector<Change> changes{
        {"retitled", [&] { desktop.setTitle(windows[1], "Sent (2)"); }, 1},
        {"moved", [&] { desktop.setFrame(windows[2], platform::Rect(300, 200, 500, 400)); }, 1},
        {"minimized", [&] { desktop.setMinimized(windows[3], true); }, 1},
        {"title taken away", [&] { desktop.setTitle(windows[4], std::nullopt); }, 1},
        {"raised, the focus with it", [&] { desktop.raiseWindow(windows[1]); }, 1},
        {"closed", [&] { desktop.closeWindow(windows[2]); }, 0},
        {"opened", [&] { open(mail, "New message"); }, 1},
        // A new window given the number of the one closed: another window, never the closed one's record.
        {"a closed window's number given to another",
         [&] {
             desktop.closeWindow(windows[3]);
             platform::SimDesktop::WindowSpec reply;
             reply.owner = mail;
             reply.number = windows[3];
             reply.title = "Reply";
             reopened = desktop.openWindow(reply);
         },
         1},
        {"retitled twice between reads",
         [&] {
             desktop.setTitle(windows[1], "Sent (3)");
             desktop.setTitle(windows[1], "Sent (4)");
         },
         1},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const auto before = windowReads();
        const auto read = kept.read(worldReader, mail, 0.1);
        EXPECT_EQ(windowReads() - before, change.readAnew);
        ASSERT_TRUE(*read);
        EXPECT_EQ(**read, *worldReader.readWindows(mail, 0.1));
        EXPECT_NE(read, last);
        last = read;
    }
    ASSERT_EQ(reopened, windows[3]);
    EXPECT_TRUE(std::ranges::any_of(**last, [&](const AXWindowSnapshot& window) {
        return window.windowNumber == reopened && window.titleRead.text() == "Reply" && !window.isMinimized;
    }));
    // A change the desktop cannot pin to a window has every window read.
    desktop.addDisplay({});
    const auto before = windowReads();
    kept.read(worldReader, mail, 0.1);
    EXPECT_EQ(windowReads() - before, (*last)->size());
}

} // namespace
} // namespace wrenfold::testing
