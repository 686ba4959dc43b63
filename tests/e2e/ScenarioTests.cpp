#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

// Runs wrenfold on a scenario that cannot be used: it must refuse it at once, saying where the fault is.
TEST(Scenario, UnusableScenarioExitsNonZeroNamingThePlace) {
    struct Case {
        std::optional<std::string> text; // none: the scenario given is a folder
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"displays\": [\n    { \"frame\": [0, 0, 10, 10] },\n  ]\n}\n", "line 4, column 3: "},
        {R"({ "displays": [ { "frame": [0, 0, "wide", 10] } ] })",
         "$.displays[0].frame[2]: expected a number"},
        {R"({ "displays": [ { "frame": [0, 0, 1e400, 10] } ] })", "line 1, column 39: number overflow"},
        {"{ \"displays\": " + std::string(30'000, '['), "line 1, column 142: nested deeper than 128 levels"},
        {std::nullopt, "not a regular file"},
    };
    for (const auto& c : cases) {
        wrenfold::testing::WrenfoldProcess app;
        auto file = app.home / "broken scenario.json";
        if (c.text)
            std::ofstream(file) << *c.text;
        else
            std::filesystem::create_directory(file);

        ASSERT_TRUE(app.start({QStringLiteral("--scenario"), QString::fromStdString(file.string())}));
        ASSERT_TRUE(app.finish());
        const auto err = app.errors();
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process.exitCode(), 1) << err;
        // A file that cannot be read names itself once more, as the reading failed on it.
        const std::string unreadable = c.text ? "" : "cannot read " + file.string() + ": ";
        const std::string said = "wrenfold: cannot use the scenario " + file.string() + ": " + unreadable;
        EXPECT_NE(err.find(said + c.expected), std::string::npos) << err;
        EXPECT_EQ(err.find("[launch] wrenfold started"), std::string::npos) << err;
    }
}

} // namespace
