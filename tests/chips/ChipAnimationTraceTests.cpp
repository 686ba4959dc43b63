#include "chips/ChipAnimationTrace.h"

#include "platform/Paths.h"
#include "support/TestPlatform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct ChipAnimationTraceTest : ::testing::Test {
    testing::TestPlatform platform;
    fs::path folder = platform.paths.logs() / platform::kBundleIdentifier;
    fs::path file = folder / "chip-animation-trace.jsonl";
    std::unique_ptr<ChipAnimationTrace> trace;
    const ChipHoverVisual hovering{0.5, 40, 34, 22, 0.5};

    ChipAnimationTrace& make(std::optional<std::string> value = "1") {
        if (value)
            platform.environment.set("VUZE_CHIP_ANIM_TRACE", *value);
        trace = std::make_unique<ChipAnimationTrace>(platform.environment, platform.paths, platform.clock,
                                                     platform.scheduler, platform.queues, platform.log);
        return *trace;
    }
    void advance(double seconds) {
        platform.scheduler.advance(seconds);
        platform.settle();
    }
    std::vector<std::string> lines() {
        std::ifstream in(file);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
};

TEST_F(ChipAnimationTraceTest, WithoutTheSwitchNothingIsMade) {
    for (const std::optional<std::string>& value : {std::optional<std::string>{}, {"0"}, {"true"}, {"yes"}}) {
        auto& off = make(value);
        off.recordVisual("window", "w1", hovering, false, true);
        off.recordEvent("window", "w1", "tapPressed", true, true);
        advance(1.0);
        EXPECT_FALSE(fs::exists(folder)) << value.value_or("unset");
        EXPECT_FALSE(platform.queues.queue(ChipAnimationTrace::kQueueLabel)) << value.value_or("unset");
    }
}

TEST_F(ChipAnimationTraceTest, AQuietBurstIsWrittenAsSessionsWithSortedKeys) {
    auto& on = make();
    platform.clock.advanceTo(2000.5);
    on.recordVisual("window", "w1", hovering, false, true);
    advance(0.3);
    // A report 0.3 s later postpones the export.
    on.recordVisual("window", "w1", {1, 40, 34, 22, 1}, false, true);
    on.recordEvent("window", "w1", "tapPressed", true, true);
    // The same chip under another kind, and a chip that reported no geometry: no geometry keys.
    on.recordEvent("icon", "w1", "hoverEntered", false, true);
    on.recordEvent("launcher", "folder/app", "tapPressed", true, false);
    advance(0.35);
    EXPECT_FALSE(fs::exists(file));
    advance(0.1);

    const auto written = lines();
    ASSERT_EQ(written.size(), 5u);
    const auto first = json::parse(written[0]);
    const auto session = first["sessionID"].get<std::string>();
    EXPECT_EQ(written[0], R"({"bareIconSize":40,"chipID":"w1","emphasisProgress":0.5,"event":"sessionStart",)"
                          R"("hoverProgress":0.5,"isTapPressed":false,"kind":"window","pillHeight":34,)"
                          R"("pillIconSize":22,"sessionID":")" +
                              session + R"(","showsHover":true,"uptime":2000.5})");
    EXPECT_EQ(session.size(), 36u);
    EXPECT_EQ(json::parse(written[1]).contains("event"), false);
    const auto pressed = json::parse(written[2]);
    EXPECT_EQ(pressed["event"], "tapPressed");
    EXPECT_EQ(pressed["hoverProgress"], 1.0); // the last hover geometry of that kind
    EXPECT_EQ(pressed["sessionID"], session);
    for (const auto& line : {written[3], written[4]}) {
        const auto sample = json::parse(line);
        EXPECT_FALSE(sample.contains("hoverProgress")) << line;
        EXPECT_NE(sample["event"], "sessionStart") << line;
    }
    EXPECT_NE(written[4].find(R"("chipID":"folder\/app")"), std::string::npos);
    EXPECT_EQ(platform.log.count("exported samples=5 sessions=3"), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // After the export the chip opens a new session.
    on.recordVisual("window", "w1", hovering, false, true);
    advance(0.4);
    const auto next = json::parse(lines().back());
    EXPECT_EQ(next["event"], "sessionStart");
    EXPECT_NE(next["sessionID"], session);
}

TEST_F(ChipAnimationTraceTest, KeepsTheNewestSamplesAndRetriesAfterAFailedExport) {
    auto& on = make();
    // A file where the folder belongs: the export fails and its samples are lost.
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "x";
    on.recordEvent("window", "w1", "tapPressed", true, true);
    advance(0.4);
    EXPECT_EQ(platform.log.count("trace export failed"), 1u);

    fs::remove(folder);
    for (int i = 0; i < 5000; ++i) {
        on.recordVisual("window", "w" + std::to_string(i), hovering, false, true);
    }
    advance(0.4);
    const auto written = lines();
    ASSERT_EQ(written.size(), 4096u);
    EXPECT_EQ(json::parse(written.front())["chipID"], "w904");
    EXPECT_EQ(json::parse(written.back())["chipID"], "w4999");
}

} // namespace
} // namespace wrenfold
