#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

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
        wrenfold::testing::TempDir home;
        const auto file = home / "broken scenario.json";
        std::ofstream(file) << c.text;

        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(WRENFOLD_EXECUTABLE),
                      {QStringLiteral("--scenario"), QString::fromStdString(file.string())});
        ASSERT_TRUE(process.waitForFinished(30000));
        const auto err = process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1) << err;
        EXPECT_NE(err.find("wrenfold: cannot use the scenario " + file.string() + ": " + c.expected),
                  std::string::npos)
            << err;
        EXPECT_EQ(err.find("[launch] wrenfold started"), std::string::npos) << err;
    }
}

} // namespace
