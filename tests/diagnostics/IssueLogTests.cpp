#include "DiagnosticsFiles.h"

#include "diagnostics/IssueLog.h"
#include "support/ChildProcess.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <sys/stat.h>

using namespace wrenfold;
using namespace wrenfold::testing;
using platform::Date;
using wrenfold::testing::runConcurrently;

namespace {

constexpr double kDay = 86400;

IssueOccurrence earlyRelease(double age, bool destroyed) {
    IssueOccurrence occurrence{IssueKind::seatReleasedEarly, {}};
    occurrence.detail.releaseReason = InventorySeatReleasedReason::leftCGList;
    occurrence.detail.ageSeconds = age;
    occurrence.detail.hasDestroyEvidence = destroyed;
    return occurrence;
}

IssueOccurrence liftStop(IssueLiftStopReason reason, std::optional<int> width) {
    IssueOccurrence occurrence{IssueKind::windowLiftStopped, {}};
    occurrence.detail.liftStopReason = reason;
    if (width) {
        occurrence.detail.screenWidth = *width;
        occurrence.detail.screenHeight = 1117;
        occurrence.detail.screenScale = 2.0;
        occurrence.detail.builtInScreen = true;
    }
    return occurrence;
}

std::string line(const IssueLogEntry& entry) {
    return *encodeIssueLogLine(entry);
}

struct IssueLogFixture : ::testing::Test {
    TestPlatform platform;
    std::filesystem::path folder = platform.paths.logs() / "com.ostrel.wrenfold.v2";
    std::filesystem::path file = folder / "issues.jsonl";
    Date t0 = platform.clock.now();

    std::unique_ptr<IssueLog> start() {
        auto log = std::make_unique<IssueLog>(platform.environment, platform.paths, platform.clock,
                                              platform.scheduler, platform.queues, platform.log);
        platform.settle();
        return log;
    }
    std::vector<nlohmann::json> entries() {
        std::vector<nlohmann::json> result;
        for (const auto& text : jsonLines(file))
            result.push_back(nlohmann::json::parse(text));
        return result;
    }
    std::size_t failures() const { return platform.log.count("问题记录写入失败，已停用"); }
};

TEST_F(IssueLogFixture, OccurrencesAggregateForTenMinutesIntoOneLine) {
    auto log = start();
    EXPECT_EQ(readFile(file), "") << "the start-up compaction leaves an empty file";
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_EQ(permissions(file), 0600u);

    log->record(earlyRelease(2, false), "com.example.mail", t0);
    log->record(earlyRelease(4, false), "com.example.mail", t0.addingTimeInterval(100.75));
    log->record(earlyRelease(9.5, true), "com.example.mail", t0.addingTimeInterval(200.75));
    platform.settle();
    platform.scheduler.advance(599);
    platform.settle();
    EXPECT_EQ(readFile(file), "") << "not due before 600 s";

    platform.scheduler.advance(1);
    platform.settle();
    EXPECT_EQ(readFile(file),
              R"({"bundleID":"com.example.mail","count":3,"detail":{"ageSeconds":9.5,)"
              R"("hasDestroyEvidence":true,"releaseReason":"leftCGList"},"kind":"seatReleasedEarly",)"
              R"("ts":"2026-01-01T00:03:20Z"})"
              "\n");
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u);
    EXPECT_EQ(log->recentEntries().front().ts, t0.addingTimeInterval(200)) << "read back in whole seconds";
}

TEST_F(IssueLogFixture, GroupsSplitByKindApplicationAndLiftScope) {
    auto log = start();
    const IssueOccurrence healed{IssueKind::phantomHealed, {}};
    log->record(healed, "com.example.a", t0);
    log->record(healed, "com.example.b", t0.addingTimeInterval(1));
    log->record(healed, std::nullopt, t0.addingTimeInterval(2));
    log->record(liftStop(IssueLiftStopReason::reverted, 1728), "com.example.a", t0.addingTimeInterval(3));
    log->record(liftStop(IssueLiftStopReason::reverted, 1728), "com.example.a", t0.addingTimeInterval(4));
    log->record(liftStop(IssueLiftStopReason::reverted, 2560), "com.example.a", t0.addingTimeInterval(5));
    log->record(liftStop(IssueLiftStopReason::didNotApply, 1728), "com.example.a", t0.addingTimeInterval(6));
    log->record(liftStop(IssueLiftStopReason::didNotApply, std::nullopt), "com.example.a",
                t0.addingTimeInterval(7));
    log->record(std::nullopt, "com.example.a", t0);
    platform.settle();
    log->flushNow();

    std::vector<std::pair<std::string, int>> lines;
    for (const auto& entry : entries())
        lines.emplace_back(entry["bundleID"], entry["count"]);
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"com.example.a", 1},
                                                               {"com.example.b", 1},
                                                               {"unknown", 1},
                                                               {"com.example.a", 2},
                                                               {"com.example.a", 1},
                                                               {"com.example.a", 1},
                                                               {"com.example.a", 1}}))
        << "written oldest first";
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u) << "flushNow leaves no timer";
}

TEST_F(IssueLogFixture, AnOccurrenceAfterTheGroupIsDueWritesItFirst) {
    auto log = start();
    const IssueOccurrence healed{IssueKind::phantomHealed, {}};
    log->record(healed, "com.example.a", t0);
    log->record(healed, "com.example.a", t0.addingTimeInterval(600));
    platform.settle();
    EXPECT_EQ(entries().size(), 1u);
    log->flushNow();
    const auto written = entries();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1]["count"], 1);
    EXPECT_EQ(written[1]["ts"], "2026-01-01T00:10:00Z");
}

TEST_F(IssueLogFixture, StartUpDropsOldAndUnreadableLinesAndSortsTheRest) {
    const IssueLogEntry yesterday{
        t0.addingTimeInterval(-kDay), IssueKind::appUnreadable, "com.example.a", 2, {}};
    const IssueLogEntry twoDaysAgo{
        t0.addingTimeInterval(-2 * kDay), IssueKind::phantomHealed, "com.example.b", 1, {}};
    const IssueLogEntry stale{
        t0.addingTimeInterval(-15 * kDay), IssueKind::phantomHealed, "com.example.c", 1, {}};
    IssueLogEntry toggling{
        t0.addingTimeInterval(-kDay), IssueKind::fullscreenFlapping, "com.example.d", 1, {}};
    toggling.detail.toggles = 1;
    // Counts are kept exactly up to 64 bits; a negative count, and detail integers beyond an int, are
    // refused, never wrapped (4294967297 would read back as 1).
    const IssueLogEntry heavy{t0.addingTimeInterval(-kDay / 2),
                              IssueKind::appUnreadable,
                              "com.example.e",
                              std::numeric_limits<std::uint64_t>::max(),
                              {}};
    const IssueLogEntry beyondThirtyTwoBits{
        t0.addingTimeInterval(-kDay / 4), IssueKind::appUnreadable, "com.example.f", 4294967297, {}};
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    writeFile(
        file,
        line(yesterday) + line(stale) + "{garbled\n\n" + line(heavy) + line(beyondThirtyTwoBits) +
            replaced(line(yesterday), "\"count\":2", "\"count\":-1") +
            replaced(line(toggling), "\"toggles\":1", "\"toggles\":4294967297") +
            R"({"bundleID":"x","count":1,"detail":{},"kind":"mystery","ts":"2026-01-01T00:00:00Z"})"
            "\n" +
            R"({"bundleID":"x","count":1,"detail":{},"kind":"phantomHealed","ts":"2025-12-31T00:00:00.5Z"})"
            "\n" +
            line(twoDaysAgo));
    auto log = start();
    EXPECT_EQ(readFile(file), line(twoDaysAgo) + line(yesterday) + line(heavy) + line(beyondThirtyTwoBits));
    EXPECT_NE(readFile(file).find("\"count\":4294967297,"), std::string::npos);
    EXPECT_EQ(failures(), 0u);
}

TEST_F(IssueLogFixture, AnOversizeAppendKeepsOnlyTheNewestLinesAndRewritesAtomically) {
    auto log = start();
    std::string content;
    int written = 0;
    while (content.size() < 299'800) {
        content += line({t0.addingTimeInterval(-kDay + written++),
                         IssueKind::phantomHealed,
                         "com.example.filler",
                         1,
                         {}});
    }
    writeFile(file, content);
    log->record(IssueOccurrence{IssueKind::appUnreadable, {}}, "com.example.last", t0);
    platform.settle();
    log->flushNow();

    EXPECT_LE(std::filesystem::file_size(file), IssueLog::kCompactTarget);
    EXPECT_GT(std::filesystem::file_size(file), IssueLog::kCompactTarget - 300);
    const auto kept = entries();
    EXPECT_EQ(kept.back()["bundleID"], "com.example.last");
    EXPECT_NE(kept.front()["ts"], nlohmann::json::parse(content.substr(0, content.find('\n')))["ts"]);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2)
        << "no temporary file left beside the log and its lock file";
    EXPECT_EQ(permissions(file), 0600u);
}

TEST_F(IssueLogFixture, ALinkPlantedAtTheFileTurnsTheLogOffWithoutWritingThroughIt) {
    const auto target = platform.home.path() / "elsewhere";
    writeFile(target, "precious\n");
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(target, file);

    auto log = start();
    log->record(IssueOccurrence{IssueKind::phantomHealed, {}}, "com.example.a", t0);
    platform.settle();
    log->flushNow();
    EXPECT_EQ(failures(), 1u);
    EXPECT_EQ(readFile(target), "precious\n");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_TRUE(log->recentEntries().empty());
}

TEST_F(IssueLogFixture, AFifoAtTheFileNeitherBlocksNorIsWrittenThrough) {
    WRENFOLD_EXPECT_IN_CHILD([&] {
        std::filesystem::create_directories(folder);
        ::mkfifo(file.c_str(), 0600);
        auto log = start();
        log->record(IssueOccurrence{IssueKind::phantomHealed, {}}, "com.example.a", t0);
        platform.settle();
        log->flushNow();
        struct stat info {};
        return failures() == 1 && platform.log.count("not a regular file") == 1 &&
               ::lstat(file.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    });
}

// Every copy compacts at start and appends at its flush; done at once in two processes, the lock file
// beside the log keeps a compaction from replacing the file with a copy that misses a line just appended.
TEST_F(IssueLogFixture, TwoProcessesCompactingAndAppendingAtOnceLoseNoLine) {
    constexpr int kRounds = 100;
    const platform::Paths shared = platform.paths;
    ASSERT_TRUE(runConcurrently(2, [&](int process) {
        TestPlatform own;
        for (int round = 0; round < kRounds; ++round) {
            IssueLog log(own.environment, shared, own.clock, own.scheduler, own.queues, own.log);
            own.settle();
            log.record(IssueOccurrence{IssueKind::phantomHealed, {}},
                       "com.example.p" + std::to_string(process) + "." + std::to_string(round),
                       own.clock.now());
            own.settle();
            log.flushNow();
        }
        return own.log.messages().empty();
    }));
    std::set<std::string> bundles;
    for (const auto& entry : entries())
        bundles.insert(entry["bundleID"].get<std::string>());
    EXPECT_EQ(bundles.size(), 2u * kRounds);
}

TEST_F(IssueLogFixture, AnEntryThatCannotBeEncodedTurnsTheLogOffOnce) {
    auto log = start();
    auto occurrence = earlyRelease(std::nan(""), false);
    log->record(occurrence, "com.example.a", t0);
    platform.settle();
    log->flushNow();
    log->flushNow();
    EXPECT_EQ(failures(), 1u);
    EXPECT_EQ(readFile(file), "");
}

TEST_F(IssueLogFixture, ReadersSeeOpenGroupsAndTheLastFourteenDays) {
    auto log = start();
    std::string content =
        line({t0.addingTimeInterval(-20 * kDay), IssueKind::phantomHealed, "com.example.old", 1, {}});
    for (int i = 0; i < 55; ++i) {
        const IssueKind kind = i % 2 ? IssueKind::tabFoldSplit : IssueKind::fullscreenFlapping;
        content += line({t0.addingTimeInterval(-3600 + i), kind, "com.example.app", 1, {}});
    }
    writeFile(file, content);
    log->record(IssueOccurrence{IssueKind::appUnreadable, {}}, "com.example.open", t0);
    platform.settle();

    const auto recent = log->recentEntries();
    ASSERT_EQ(recent.size(), 56u);
    EXPECT_EQ(recent.front().ts, t0.addingTimeInterval(-3600));
    EXPECT_EQ(recent.back().bundleID, "com.example.open");

    const auto lines = log->recentIssueLines();
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines.back(), line(recent.back()).substr(0, line(recent.back()).size() - 1));
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("{\"bundleID\""));
    EXPECT_EQ(lines[lines.size() - 3],
              "observation " + line(recent[53]).substr(0, line(recent[53]).size() - 1));
}

TEST_F(IssueLogFixture, SwitchedOffItCreatesNothingAndReadsEmpty) {
    platform.environment.set("VUZE_ISSUE_LOG", "0");
    auto log = start();
    EXPECT_FALSE(log->enabled());
    log->record(IssueOccurrence{IssueKind::phantomHealed, {}}, "com.example.a", t0);
    log->flushNow();
    EXPECT_TRUE(log->recentEntries().empty());
    EXPECT_TRUE(log->recentIssueLines().empty());
    EXPECT_EQ(platform.queues.queue("com.ostrel.wrenfold.v2.issue-log"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(platform.paths.library()));
}

} // namespace
