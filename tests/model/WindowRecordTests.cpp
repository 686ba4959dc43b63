#include "ModelFixtures.h"
#include "model/AppID.h"
#include "model/CanonicalText.h"
#include "model/VuzeSnapshot.h"
#include "model/WindowID.h"
#include "model/WindowMatching.h"
#include "model/WindowRecord.h"
#include "model/WindowStatus.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace wrenfold;
using platform::Rect;

namespace {

WindowRecord record(std::string id, std::int32_t pid = 100) {
    WindowRecord r;
    r.id = WindowID(id);
    r.appID = AppID("com.example.mail");
    r.pid = pid;
    r.bundleIdentifier = "com.example.mail";
    r.title = "Inbox";
    r.bounds = Rect(0, 0, 800, 600);
    r.status = WindowStatus::inactive;
    r.windowNumber = 42;
    r.isOnDesktop = true;
    r.groupID = id;
    r.displayUUID = "D1";
    return r;
}

TEST(WindowStatus, ConstructsFromExactlyTheSixRawValues) {
    EXPECT_EQ(kWindowStatusRawValues.fromRawValue("closedPending"), WindowStatus::closedPending);
    EXPECT_EQ(kWindowStatusRawValues.fromRawValue("disappeared"), WindowStatus::disappeared);
    EXPECT_EQ(kWindowStatusRawValues.fromRawValue("Active"), std::nullopt);
    EXPECT_EQ(kWindowStatusRawValues.fromRawValue(""), std::nullopt);
    for (auto status : {WindowStatus::active, WindowStatus::inactive, WindowStatus::minimized,
                        WindowStatus::hidden, WindowStatus::closedPending, WindowStatus::disappeared}) {
        EXPECT_EQ(kWindowStatusRawValues.fromRawValue(rawValue(status)), status);
    }
}

TEST(WindowID, EncodesAsAKeyedObjectAndDecodesBack) {
    const nlohmann::json encoded = WindowID("cgw-42").toJson();
    EXPECT_EQ(encoded.dump(), R"({"rawValue":"cgw-42"})");
    EXPECT_EQ(WindowID::fromJson(encoded), WindowID("cgw-42"));
    EXPECT_EQ(AppID::fromJson(AppID("com.example.mail").toJson()), AppID("com.example.mail"));

    EXPECT_EQ(WindowID::fromJson(nlohmann::json("cgw-42")).error(), IdentifierDecodeError::notAnObject);
    EXPECT_EQ(WindowID::fromJson(nlohmann::json::object()).error(), IdentifierDecodeError::missingRawValue);
    EXPECT_EQ(WindowID::fromJson(nlohmann::json{{"rawValue", 42}}).error(),
              IdentifierDecodeError::rawValueNotAString);
}

TEST(WindowID, FormsAndPrefixesOfTheIdentifierConventions) {
    EXPECT_EQ(WindowID::forWindowNumber(4711).rawValue, "cgw-4711");
    EXPECT_EQ(WindowID::fallback("com.example.mail").rawValue, "app-com.example.mail");
    EXPECT_EQ(WindowID::unbundledFallback(731).rawValue, "app-unbundled-731");
    EXPECT_TRUE(WindowID::unbundledFallback(731).isAppLevelFallback());
    EXPECT_FALSE(WindowID("cgw-1").isAppLevelFallback());
    EXPECT_TRUE(WindowID::isTabGroup("tabgrp-812-s3"));
}

TEST(WindowRecord, BoundsCompareAndHashInStandardizedForm) {
    WindowRecord a = record("cgw-1");
    WindowRecord b = a;
    a.bounds = Rect(10, 10, -5, 20);
    b.bounds = Rect(5, 10, 5, 20);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<WindowRecord>{}(a), std::hash<WindowRecord>{}(b));
}

TEST(WindowRecord, EveryFieldTakesPartInEquality) {
    const WindowRecord base = record("cgw-1");
    std::vector<std::function<void(WindowRecord&)>> changes = {
        [](WindowRecord& r) { r.id = WindowID("cgw-2"); },
        [](WindowRecord& r) { r.appID = AppID("Mail"); },
        [](WindowRecord& r) { r.pid = 7; },
        [](WindowRecord& r) { r.bundleIdentifier.reset(); },
        [](WindowRecord& r) { r.title = "Outbox"; },
        [](WindowRecord& r) { r.bounds.reset(); },
        [](WindowRecord& r) { r.status = WindowStatus::active; },
        [](WindowRecord& r) { r.windowNumber.reset(); },
        [](WindowRecord& r) { r.isOnDesktop = false; },
        [](WindowRecord& r) { r.groupID = "tabgrp-100-s1"; },
        [](WindowRecord& r) { r.displayUUID = "D2"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        WindowRecord changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "field " << i;
    }
    WindowRecord bothAbsent = base;
    bothAbsent.windowNumber.reset();
    WindowRecord alsoAbsent = bothAbsent;
    EXPECT_EQ(bothAbsent, alsoAbsent);
}

TEST(WindowRecord, CanonicallyEquivalentTitlesAreTheSameRecord) {
    WindowRecord a = record("cgw-1");
    WindowRecord b = a;
    a.title = "Caf\u00E9";
    b.title = "Cafe\u0301";
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<WindowRecord>{}(a), std::hash<WindowRecord>{}(b));
}

// An interned application id orders as its text did: canonically, whatever the encoding.
TEST(AppID, OrdersAsItsTextInAnyEncoding) {
    const std::vector<std::string> names{"com.example.mail", "Mail",        "\u00c4rger", "A\u0308rger.notes",
                                         "caf\u00e9",        "cafe\u0301s", "",           "Z",
                                         "com.example.mai"};
    std::vector<AppID> ids(names.begin(), names.end());
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> texts = names;
    std::ranges::sort(texts, unicodetext::CanonicalLess{});
    ASSERT_EQ(ids.size(), texts.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i].rawValue, texts[i]) << i;
    EXPECT_EQ(AppID("caf\u00e9"), AppID("cafe\u0301"));
    EXPECT_EQ(AppID("caf\u00e9").hashValue(), AppID("cafe\u0301").hashValue());
    EXPECT_EQ(AppID().rawValue, "");
}

TEST(VuzeSnapshot, OrderOfIdentifiersIsPartOfEquality) {
    VuzeSnapshot a;
    for (const char* id : {"cgw-1", "cgw-2"}) {
        a.windows.emplace(WindowID(id), record(id));
        a.orderedWindowIDs.emplace_back(id);
    }
    VuzeSnapshot b = a;
    EXPECT_EQ(a, b);
    std::swap(b.orderedWindowIDs[0], b.orderedWindowIDs[1]);
    EXPECT_NE(a, b);
    EXPECT_TRUE(VuzeSnapshot{}.isEmpty());
}

TEST(FramesMatch, ToleranceIsInclusiveSizesAreStandardizedAndNaNNeverMatches) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Rect other;
        bool matches;
    } cases[] = {
        {Rect(24, -24, 124, 76), true},   {Rect(24.5, 0, 100, 100), false},
        {Rect(0, 0, -100, 100), true},    // width taken as an absolute value
        {Rect(-100, 0, 100, 100), false}, // origin compared as stored
        {Rect(nan, 0, 100, 100), false},  {Rect(0, 0, 100, nan), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framesMatch(Rect(0, 0, 100, 100), c.other, kFrameMatchTolerance), c.matches)
            << c.other.origin.x << "," << c.other.origin.y << "," << c.other.size.width;
    }
}

TEST(NormalizedMatchTitle, RemovesInvisiblesTrimsAndLowerCases) {
    EXPECT_EQ(normalizedMatchTitle("\u200B  Inbox \u2060\uFEFF\n"), "inbox");
    EXPECT_TRUE(titlesMatch("Inbox \u200B", "inbox"));
    EXPECT_TRUE(titlesMatch("Caf\u00E9", "CAFE\u0301"));
    EXPECT_FALSE(titlesMatch("  \u200B\u200C\u200D ", "  \u200B\u200C\u200D "));
    EXPECT_FALSE(titlesMatch("", ""));
    EXPECT_FALSE(titlesMatch("Inbox", "Outbox"));
}

} // namespace

namespace {

// The raw bytes of every id and title, so that a canonically equal but differently encoded value counts.
std::vector<std::string> bytesOf(const VuzeSnapshot& snapshot) {
    std::vector<std::string> bytes;
    for (const auto& [id, r] : snapshot.windows) {
        bytes.push_back(id.rawValue + "|" + r.id.rawValue + "|" + r.title);
    }
    for (const auto& id : snapshot.orderedWindowIDs) {
        bytes.push_back(id.rawValue);
    }
    return bytes;
}

} // namespace

TEST(VuzeSnapshot, BroughtUpToDateItHoldsExactlyTheLatestAndKeepsTheStorageOfKeptRecords) {
    using wrenfold::testing::snapshotOf;
    const std::string longTitle(64, 'x'); // beyond the short-string buffer, so its storage is on the heap
    auto withTitle = [&](std::string id, std::string title) {
        auto r = record(std::move(id));
        r.title = std::move(title);
        return r;
    };
    const VuzeSnapshot start =
        snapshotOf({withTitle("cgw-1", longTitle), withTitle("cgw-2", "Two"), withTitle("cgw-3", "Three"),
                    withTitle("tabgrp-Caf\u00e9", "Caf\u00e9")});
    struct Case {
        const char* name;
        VuzeSnapshot latest;
    };
    const std::vector<Case> cases{
        {"unchanged", start},
        {"retitled", snapshotOf({withTitle("cgw-1", longTitle), withTitle("cgw-2", "Second"),
                                 withTitle("cgw-3", "Three")})},
        {"added first and last",
         snapshotOf({withTitle("cgw-0", "Zero"), withTitle("cgw-1", longTitle), withTitle("cgw-2", "Two"),
                     withTitle("cgw-3", "Three"), withTitle("cgw-9", "Nine")})},
        {"removed", snapshotOf({withTitle("cgw-1", longTitle)})},
        {"reordered", snapshotOf({withTitle("cgw-3", "Three"), withTitle("cgw-1", longTitle)})},
        {"id and title in another encoding",
         snapshotOf({withTitle("cgw-1", longTitle), withTitle("tabgrp-Cafe\u0301", "Cafe\u0301")})},
        {"empty", VuzeSnapshot{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VuzeSnapshot published = start;
        const char* keptTitle = published.windows.at(WindowID("cgw-1")).title.data();
        bringUpToDate(published, c.latest);
        EXPECT_EQ(published, c.latest);
        EXPECT_EQ(bytesOf(published), bytesOf(c.latest));
        if (c.latest.windows.contains(WindowID("cgw-1"))) {
            EXPECT_EQ(published.windows.at(WindowID("cgw-1")).title.data(), keptTitle);
        }
    }
}

TEST(VuzeSnapshot, SameWindowIDsComparesTheListedIdsByTheirBytesInAnyOrder) {
    const auto ids = [](std::initializer_list<const char*> raw) {
        std::vector<WindowID> out;
        for (const char* id : raw) {
            out.emplace_back(id);
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<WindowID> a;
        std::vector<WindowID> b;
        bool same;
    };
    const std::vector<Case> cases{
        {"both empty", {}, {}, true},
        {"identical", ids({"cgw-1", "cgw-2"}), ids({"cgw-1", "cgw-2"}), true},
        {"reordered", ids({"cgw-1", "cgw-2", "cgw-3"}), ids({"cgw-3", "cgw-1", "cgw-2"}), true},
        {"a repeated id", ids({"cgw-1", "cgw-1", "cgw-2"}), ids({"cgw-2", "cgw-1"}), true},
        {"one came", ids({"cgw-1"}), ids({"cgw-1", "cgw-2"}), false},
        {"one went", ids({"cgw-1", "cgw-2"}), ids({"cgw-2"}), false},
        {"one replaced", ids({"cgw-1", "cgw-2"}), ids({"cgw-1", "cgw-3"}), false},
        {"the same id in another encoding", ids({"tabgrp-Caf\u00e9"}), ids({"tabgrp-Cafe\u0301"}), false},
        {"two swapped between alike ends", ids({"cgw-1", "cgw-2", "cgw-3", "cgw-4"}),
         ids({"cgw-1", "cgw-3", "cgw-2", "cgw-4"}), true},
        {"one came that the front lists already", ids({"cgw-1", "cgw-2"}), ids({"cgw-1", "cgw-2", "cgw-1"}),
         true},
        {"one went that the back lists still", ids({"cgw-1", "cgw-2", "cgw-3", "cgw-2"}),
         ids({"cgw-1", "cgw-3", "cgw-2"}), true},
        {"one went between alike ends", ids({"cgw-1", "cgw-2", "cgw-1"}), ids({"cgw-1", "cgw-1"}), false},
        {"many moved and one replaced",
         ids({"cgw-1", "cgw-2", "cgw-3", "cgw-4", "cgw-5", "cgw-6", "cgw-7", "cgw-8", "cgw-9"}),
         ids({"cgw-9", "cgw-8", "cgw-7", "cgw-6", "cgw-5", "cgw-4", "cgw-3", "cgw-2", "cgw-0"}), false},
        {"many moved", ids({"cgw-1", "cgw-2", "cgw-3", "cgw-4", "cgw-5", "cgw-6", "cgw-7", "cgw-8", "cgw-9"}),
         ids({"cgw-9", "cgw-8", "cgw-7", "cgw-6", "cgw-5", "cgw-4", "cgw-3", "cgw-2", "cgw-1"}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameWindowIDs(c.a, c.b), c.same);
        EXPECT_EQ(sameWindowIDs(c.b, c.a), c.same);
    }
}
