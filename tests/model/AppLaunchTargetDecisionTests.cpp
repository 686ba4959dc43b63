#include "model/AppLaunchTargetDecision.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using namespace wrenfold::AppLaunchTargetDecision;
namespace fs = std::filesystem;

namespace {

// Two installed copies of one application: a standalone one and one inside another application's bundle,
// each also reachable through a symbolic link.
class InstalledCopies : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(standalone / "Contents");
        fs::create_directories(nested / "Contents");
        fs::create_directories(dir / "Links");
        fs::create_directory_symlink(standalone, linkToStandalone);
        fs::create_directory_symlink(nested, linkToNested);
    }

    wrenfold::testing::TempDir dir;
    fs::path standalone = dir / "Applications/Mail.app";
    fs::path nested = dir / "Applications/Suite.APP/Contents/Helpers/Mail.app";
    fs::path linkToStandalone = dir / "Links/Mail.app";
    fs::path linkToNested = dir / "Links/Helper.app";
};

TEST_F(InstalledCopies, OneBundleReachedByDifferentRoutesIsOneLocation) {
    const fs::path location = resolvedLocation(standalone);
    EXPECT_EQ(resolvedLocation(linkToStandalone), location);
    EXPECT_EQ(resolvedLocation(dir / "Applications/./Suite.APP/../Mail.app"), location);
    EXPECT_EQ(resolvedLocation(standalone.string() + "/"), location);
    EXPECT_NE(resolvedLocation(nested), location);
}

TEST_F(InstalledCopies, NestingIsJudgedWhereALinkLeads) {
    EXPECT_FALSE(isNestedBundle(standalone));
    EXPECT_FALSE(isNestedBundle(linkToStandalone));
    EXPECT_TRUE(isNestedBundle(nested)) << "the containing .APP matches whatever its letter case";
    EXPECT_TRUE(isNestedBundle(linkToNested));
}

TEST_F(InstalledCopies, ChoosesTheStandaloneCopyOverANestedDefault) {
    const platform::PropertyDictionary agent{{"LSUIElement", true}};
    const Candidate viaLink = makeCandidate(linkToStandalone, nullptr);
    const Candidate inSuite = makeCandidate(linkToNested, nullptr);
    const Candidate agentCopy = makeCandidate(standalone, &agent);

    EXPECT_EQ(choose({inSuite, viaLink}, inSuite), viaLink) << "a nested default is passed over";
    EXPECT_EQ(choose({inSuite, viaLink}, viaLink), viaLink);
    EXPECT_EQ(choose({agentCopy, inSuite}, inSuite), inSuite) << "no usable copy: the default";
    EXPECT_EQ(choose({agentCopy, inSuite}, std::nullopt), agentCopy)
        << "no usable copy nor default: the first";
    EXPECT_EQ(choose({}, inSuite), inSuite);
    EXPECT_EQ(choose({}, std::nullopt), std::nullopt);
}

TEST(AppLaunchTargetDecision, InfoDictionaryValuesThatDeclareNoWindow) {
    struct Case {
        platform::PropertyDictionary info;
        bool expected;
    };
    const Case cases[] = {
        {{{"LSUIElement", true}}, true},
        {{{"LSUIElement", "YES"}}, true},
        {{{"LSUIElement", "True"}}, true},
        {{{"LSUIElement", "1"}}, true},
        {{{"LSUIElement", 1}}, true},
        {{{"LSUIElement", 0.5}}, true},
        {{{"LSBackgroundOnly", "yes"}}, true},
        {{{"LSUIElement", false}, {"LSBackgroundOnly", true}}, true},
        {{{"LSUIElement", "no"}}, false},
        {{{"LSUIElement", "2"}}, false},
        {{{"LSUIElement", 0}}, false},
        {{{"LSUIElement", false}}, false},
        {{{"LSUIElement", platform::PropertyArray{true}}}, false},
        {{}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(declaresNoWindow(&cases[i].info), cases[i].expected) << i;
    EXPECT_FALSE(declaresNoWindow(nullptr));
}

} // namespace
