#include "DiagnosticsFiles.h"

#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "platform/LogFile.h"
#include "platform/UserDefaults.h"
#include "platform/host/ThreadDispatchQueues.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <numeric>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace wrenfold;
using namespace wrenfold::testing;
using platform::Date;

namespace {

constexpr const char* kSession = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
const Date kMay6 = Date{1714979289.0};

struct InventoryLog : ::testing::Test {
    TestPlatform platform;
    std::filesystem::path folder = platform.paths.logs() / "com.ostrel.wrenfold.v2";

    WindowInventoryLogConfiguration configuration(std::uint64_t maxFileSize = 1'048'576) const {
        WindowInventoryLogConfiguration result;
        result.enabled = true;
        result.directory = folder;
        result.maxFileSize = maxFileSize;
        return result;
    }
    std::unique_ptr<WindowInventoryAnomalyLog> makeLog(WindowInventoryLogConfiguration config) {
        return std::make_unique<WindowInventoryAnomalyLog>(std::move(config), platform.queues, platform.clock,
                                                           platform.log, kSession);
    }
    std::filesystem::path current() const { return folder / "window-inventory.jsonl"; }
    std::filesystem::path archive(int index) const {
        return folder / ("window-inventory." + std::to_string(index) + ".jsonl");
    }
};

InventoryOrderChipPlacedPayload placed(const std::string& chipID) {
    InventoryOrderChipPlacedPayload payload;
    payload.chipID = chipID;
    payload.index = 2;
    payload.reason = InventoryOrderPlacementReason::sameAppSibling;
    return payload;
}

TEST(InventoryLogSwitch, EnvironmentDecidesOnlyOnExactDigitsElseTheUserDefault) {
    const struct {
        std::optional<std::string> variable;
        std::optional<bool> userDefault;
        bool enabled;
    } cases[] = {
        {"1", false, true},     {"0", true, false},         {"yes", true, true},
        {"true", false, false}, {std::nullopt, true, true}, {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        TestPlatform platform;
        if (c.variable)
            platform.environment.set("VUZE_INVENTORY_LOG", *c.variable);
        if (c.userDefault)
            platform.defaults.set("InventoryLog", *c.userDefault);
        const auto config =
            makeInventoryLogConfiguration(platform.environment, platform.defaults, platform.paths);
        EXPECT_EQ(config.enabled, c.enabled) << c.variable.value_or("(unset)");
        EXPECT_EQ(config.directory, platform.home.path() / "Library/Logs/com.ostrel.wrenfold.v2");
        EXPECT_EQ(config.maxFileSize, 1'048'576u);
        EXPECT_EQ(config.archiveCount, 4);
    }
}

TEST_F(InventoryLog, WritesEachEventAsOneSortedLineInRecordingOrder) {
    auto log = makeLog(configuration());

    InventorySessionStartPayload start;
    start.version = "2.1.0";
    start.build = "42";
    start.processID = 4242;
    start.operatingSystem = "Version 14.5 (Build 23F79)";

    InventorySeatReleasedPayload released;
    released.reason = InventorySeatReleasedReason::processGone;
    released.pid = 812;
    released.bundleID = "com.example.notes/beta";
    released.seatToken = "tabgrp-812-s3";
    released.activeWindowNumber = 4711;
    released.isFocused = true;
    released.everSeenVisible = true;
    released.bounds = InventoryLogRect::from(platform::Rect(10, 20, -300, 200));

    InventoryPhantomHeldPayload held;
    held.context = {.roundID = 7,
                    .appReconcileOrdinal = 2,
                    .source = InventoryReconcileSource::periodicReconcile,
                    .gapMs = 5000,
                    .usedPreloadedAX = true,
                    .axReadOutcome = {InventoryAXReadOutcomeKind::success, 3, std::nullopt}};
    held.pid = 812;
    held.seatToken = "s1";
    held.activeWindowNumber = 99;
    held.absenceEpisodeID = "0E5C0D1A-9F6B-4C54-8D3E-2B7A1C9F4E10";
    held.holdReasons = {PhantomSeatHoldReason::noEligibleWindows, PhantomSeatHoldReason::everSeenVisible};
    held.everSeenVisible = true;
    held.absentForMs = 12000;
    held.axPresentSiblingCount = 1;

    log->record(start, kMay6.addingTimeInterval(0.1234));
    log->record(released, kMay6.addingTimeInterval(1.5));
    log->record(held, kMay6.addingTimeInterval(61));
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the caller only hands events over";
    platform.queues.drainAll();

    const std::string tail = std::string(",\"schemaVersion\":1,\"seq\":");
    const std::string session = std::string(",\"sessionID\":\"") + kSession + "\",\"timestamp\":";
    EXPECT_EQ(
        jsonLines(current()),
        (std::vector<std::string>{
            R"j({"event":"sessionStart","payload":{"build":"42","operatingSystem":"Version 14.5 (Build 23F79)",)j"
            R"j("processID":4242,"version":"2.1.0"})j" +
                tail + "1" + session + R"j("2024-05-06T07:08:09.123Z"})j",
            R"j({"event":"seatReleased","payload":{"activeCgID":4711,"appHidden":false,)j"
            R"j("bounds":{"height":200,"width":300,"x":10,"y":20},"bundleID":"com.example.notes\/beta",)j"
            R"j("everSeenVisible":true,"isFocused":true,"isMinimized":false,"pid":812,"reason":"processGone",)j"
            R"j("seatToken":"tabgrp-812-s3"})j" +
                tail + "2" + session + R"j("2024-05-06T07:08:10.500Z"})j",
            R"j({"event":"phantomHeld","payload":{"absenceEpisodeID":"0E5C0D1A-9F6B-4C54-8D3E-2B7A1C9F4E10",)j"
            R"j("absentForMs":12000,"activeCgID":99,"appHidden":false,"axPresentSiblingCount":1,)j"
            R"j("context":{"appReconcileOrdinal":2,"axReadOutcome":{"kind":"success","rawWindowCount":3},)j"
            R"j("gapMs":5000,"roundID":7,"source":"periodicReconcile","usedPreloadedAX":true},)j"
            R"j("eligibleWindowCount":0,"everSeenVisible":true,"holdReasons":["everSeenVisible",)j"
            R"j("noEligibleWindows"],"pid":812,"seatToken":"s1","thresholdMs":10000})j" +
                tail + "3" + session + R"j("2024-05-06T07:09:10.000Z"})j",
        }));
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_EQ(permissions(current()), 0600u);
    EXPECT_EQ(permissions(folder / "window-inventory.lock"), 0600u);
}

TEST_F(InventoryLog, NewSessionAppendsAndNumbersFromOne) {
    auto first = makeLog(configuration());
    first->record(placed("a"), kMay6);
    first->record(placed("b"), kMay6);
    platform.queues.drainAll();
    WindowInventoryAnomalyLog second(configuration(), platform.queues, platform.clock, platform.log,
                                     "11111111-2222-3333-4444-555555555555");
    second.record(placed("c"), kMay6);
    platform.queues.drainAll();

    std::vector<std::pair<std::string, int>> sessions;
    for (const auto& line : jsonLines(current())) {
        const auto json = nlohmann::json::parse(line);
        sessions.emplace_back(json["sessionID"], json["seq"]);
    }
    EXPECT_EQ(sessions, (std::vector<std::pair<std::string, int>>{
                            {kSession, 1}, {kSession, 2}, {"11111111-2222-3333-4444-555555555555", 1}}));
}

TEST_F(InventoryLog, RotatesOnlyWhenTheLineWouldPassTheLimit) {
    // Measure the line, then fill the file to just below and to just above what it leaves room for.
    auto probe = makeLog(configuration());
    probe->record(placed("x"), kMay6);
    platform.queues.drainAll();
    const std::string line = readFile(current());
    const std::uint64_t limit = 1'048'576;

    const struct {
        std::uint64_t existing;
        bool rotates;
    } cases[] = {{limit - line.size(), false}, {limit - line.size() + 1, true}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        writeFile(current(), std::string(c.existing - 1, 'x') + "\n");
        auto log = makeLog(configuration(limit));
        log->record(placed("x"), kMay6);
        platform.queues.drainAll();
        EXPECT_EQ(std::filesystem::exists(archive(1)), c.rotates) << c.existing;
        EXPECT_EQ(std::filesystem::file_size(current()), c.rotates ? line.size() : limit);
    }
}

TEST_F(InventoryLog, AnOversizeLineLandsAloneAndTheNextOneRotates) {
    auto log = makeLog(configuration(300));
    log->record(placed(std::string(400, 'w')), kMay6);
    platform.queues.drainAll();
    EXPECT_FALSE(std::filesystem::exists(archive(1)));
    EXPECT_EQ(jsonLines(current()).size(), 1u);

    log->record(placed("small"), kMay6);
    platform.queues.drainAll();
    EXPECT_EQ(jsonLines(archive(1)).size(), 1u);
    EXPECT_EQ(jsonLines(current()).size(), 1u);
}

TEST_F(InventoryLog, RotationShiftsArchivesAndKeepsTheirGaps) {
    writeFile(archive(1), "one\n");
    writeFile(archive(3), "three\n");
    writeFile(archive(4), "four\n");
    writeFile(current(), std::string(250, 'c') + "\n");
    auto log = makeLog(configuration(300));
    log->record(placed("next"), kMay6);
    platform.queues.drainAll();

    EXPECT_EQ(readFile(archive(1)), std::string(250, 'c') + "\n");
    EXPECT_EQ(readFile(archive(2)), "one\n");
    EXPECT_FALSE(std::filesystem::exists(archive(3)));
    EXPECT_EQ(readFile(archive(4)), "three\n") << "the oldest archive is dropped";
    EXPECT_NE(readFile(current()).find("\"next\""), std::string::npos);
}

TEST_F(InventoryLog, ATornLastLineIsCutBackBeforeTheNextAppend) {
    const struct {
        std::string existing;
        std::string kept;
    } cases[] = {
        {"{\"a\":1}\n{\"b\":2}\n{\"c\":", "{\"a\":1}\n{\"b\":2}\n"},
        {"{\"half\":", ""},
        {"{\"a\":1}\n" + std::string(10'000, 'z'), "{\"a\":1}\n"}, // searched back over several reads
    };
    for (const auto& c : cases) {
        writeFile(current(), c.existing);
        auto log = makeLog(configuration());
        log->record(placed("after"), kMay6);
        platform.queues.drainAll();
        const std::string content = readFile(current());
        EXPECT_EQ(content.substr(0, c.kept.size()), c.kept);
        EXPECT_EQ(jsonLines(current()).size(), std::count(c.kept.begin(), c.kept.end(), '\n') + 1);
    }
}

TEST_F(InventoryLog, TheFirstFailureTurnsTheLogOffAndIsReportedOnce) {
    // A regular file where the logs folder should be.
    writeFile(folder.parent_path() / "blocker", "");
    auto config = configuration();
    config.directory = folder.parent_path() / "blocker" / "logs";
    auto log = makeLog(config);
    for (int i = 0; i < 3; ++i)
        log->record(placed("lost"), kMay6);
    platform.queues.drainAll();
    EXPECT_EQ(platform.log.count("inventory log disabled after error"), 1u);

    std::filesystem::remove(folder.parent_path() / "blocker");
    log->record(placed("still lost"), kMay6);
    platform.queues.drainAll();
    EXPECT_FALSE(std::filesystem::exists(config.directory)) << "no way back within the process";
    EXPECT_EQ(platform.log.count("inventory log disabled after error"), 1u);
}

TEST_F(InventoryLog, APayloadThatCannotBeEncodedTurnsTheLogOff) {
    std::vector<std::string> reports;
    WindowInventoryAnomalyLog log(configuration(), platform.queues, platform.clock, platform.log, kSession,
                                  [&](const std::string& text) { reports.push_back(text); });
    InventoryWindowSubscriptionPayload attempt;
    attempt.durationMs = std::numeric_limits<double>::infinity();
    log.record(attempt, kMay6);
    log.record(placed("after"), kMay6);
    platform.queues.drainAll();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(current()));
}

TEST_F(InventoryLog, OffMeansNoQueueAndNoFile) {
    WindowInventoryAnomalyLog log(WindowInventoryLogConfiguration{false, folder, 1'048'576, 4},
                                  platform.queues, platform.clock, platform.log, kSession);
    log.record(placed("ignored"), kMay6);
    log.flush();
    EXPECT_EQ(platform.queues.queue("com.ostrel.wrenfold.v2.window-inventory-log"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(platform.paths.library()));
}

TEST_F(InventoryLog, FlushReturnsOnlyOnceEarlierEventsAreOnDisk) {
    platform::ThreadDispatchQueues queues;
    WindowInventoryAnomalyLog log(configuration(), queues, platform.clock, platform.log, kSession);
    for (int i = 0; i < 20; ++i)
        log.record(placed("chip" + std::to_string(i)), kMay6);
    log.flush();
    EXPECT_EQ(jsonLines(current()).size(), 20u);
}

// A child process of the writer tool, with its standard input and output on pipes.
struct Child {
    pid_t pid = -1;
    int input = -1;
    int output = -1;

    static Child spawn(std::vector<std::string> arguments) {
        int in[2], out[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        arguments.insert(arguments.begin(), INVENTORY_LOG_WRITER);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        Child child;
        EXPECT_EQ(posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        child.input = in[1];
        child.output = out[0];
        return child;
    }
    std::string readLine() const {
        std::string line;
        char c = 0;
        while (::read(output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    int wait() {
        ::close(input);
        ::close(output);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(InventoryLog, FlushGivesUpOnALockAnotherProcessHoldsAndSaysSoOnce) {
    platform::ThreadDispatchQueues queues;
    WindowInventoryAnomalyLog log(configuration(), queues, platform.clock, platform.log, kSession);
    log.record(placed("first"), kMay6);
    log.flush();

    Child holder = Child::spawn({"hold-lock", folder.string()});
    ASSERT_EQ(holder.readLine(), "locked");
    for (int attempt = 0; attempt < 2; ++attempt) {
        log.record(placed("blocked"), kMay6);
        log.flush(); // returns: virtual time runs out the wait
    }
    EXPECT_EQ(platform.log.count("stopped waiting for a file lock"), 1u);
    EXPECT_EQ(platform.log.count("disabled after error"), 0u);
    EXPECT_EQ(holder.wait(), 0);

    log.record(placed("after"), kMay6);
    log.flush();
    const auto lines = jsonLines(current());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["seq"], 4) << "the dropped lines spent their numbers";
}

TEST_F(InventoryLog, TwoProcessesAppendWholeLinesAndRotateExactlyOnce) {
    constexpr int kEach = 300;
    Child a = Child::spawn({"append", folder.string(), std::to_string(kEach), "100000"});
    Child b = Child::spawn({"append", folder.string(), std::to_string(kEach), "100000"});
    ASSERT_EQ(a.wait(), 0);
    ASSERT_EQ(b.wait(), 0);

    EXPECT_TRUE(std::filesystem::exists(archive(1)));
    EXPECT_FALSE(std::filesystem::exists(archive(2)));
    std::map<std::string, std::vector<int>> seqs;
    for (const auto& path : {archive(1), current()}) {
        for (const auto& line : jsonLines(path)) {
            const auto json = nlohmann::json::parse(line);
            seqs[json["sessionID"]].push_back(json["seq"]);
        }
    }
    ASSERT_EQ(seqs.size(), 2u);
    for (const auto& [session, numbers] : seqs) {
        std::vector<int> expected(kEach);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(numbers, expected) << session;
    }
}

} // namespace
