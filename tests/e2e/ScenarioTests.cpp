#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Runs wrenfold on a scenario that cannot be used: it must refuse it at once, saying where the fault is.
TEST(Scenario, UnusableScenarioExitsNonZeroNamingThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"displays\": [\n    { \"frame\": [0, 0, 10, 10] },\n  ]\n}\n", "line 4, column 3: "},
        {R"({ "displays": [ { "frame": [0, 0, "wide", 10] } ] })",
         "$.displays[0].frame[2]: expected a number"},
    };
    for (const auto& c : cases) {
        wrenfold::testing::WrenfoldProcess app;
        const auto file = app.home / "broken scenario.json";
        std::ofstream(file) << c.text;

        ASSERT_TRUE(app.start({QStringLiteral("--scenario"), QString::fromStdString(file.string())}));
        ASSERT_TRUE(app.finish());
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process.exitCode(), 1) << app.errors();
        EXPECT_TRUE(app.wrote("wrenfold: cannot use the scenario " + file.string() + ": " + c.expected))
            << app.errors();
        EXPECT_FALSE(app.wrote("[launch] wrenfold started")) << app.errors();
    }
}

} // namespace
