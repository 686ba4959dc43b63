#include "feedback/DiagnosticEnvironment.h"
#include "feedback/DiagnosticReport.h"
#include "feedback/DiagnosticText.h"

#include <gtest/gtest.h>

#include <QString>

namespace wrenfold {
namespace {

namespace dt = diagnostictext;

constexpr std::size_t kLimit = DiagnosticSnapshotReport::kMaxBytes;

bool isWholeUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString() == text;
}

TEST(DiagnosticTextTest, ValueForms) {
    const std::vector<std::pair<double, std::string>> numbers = {
        {54, "54.0"},
        {0.25, "0.25"},
        {-3.5, "-3.5"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e16, "1e+16"},
        {123456789.5, "123456789.5"},
        {0, "0.0"},
    };
    for (const auto& [value, text] : numbers) {
        EXPECT_EQ(dt::number(value), text) << value;
    }
    EXPECT_EQ(dt::list({"edgeAutoHide", "full\"screen\\"}), R"(["edgeAutoHide", "full\"screen\\"])");
    EXPECT_EQ(dt::list({}), "[]");

    // The home folder becomes "~" wherever it stands; line breaks and controls become spaces.
    EXPECT_EQ(dt::redacted("/home/ann/a\n/home/ann\tb\u2028", "/home/ann"), "~/a ~ b ");
    EXPECT_EQ(dt::redacted("/home/ann", ""), "/home/ann");

    // Prefixes keep whole characters: é is 2 bytes, the flag 8, e + combining acute 3.
    EXPECT_EQ(dt::utf8Prefix("a\u00e9", 2), "a");
    EXPECT_EQ(dt::utf8Prefix("\U0001F1EB\U0001F1F7x", 7), "");
    EXPECT_EQ(dt::utf8Prefix("xe\u0301", 3), "x");
    EXPECT_EQ(dt::utf8Prefix("abc", 10), "abc");

    EXPECT_EQ(dt::titleText(std::nullopt, true, ""), "title: unread");
    EXPECT_EQ(dt::titleText(std::string(), true, ""), "title: empty");
    EXPECT_EQ(dt::titleText(std::string(37, 'x'), false, ""), "title: <37 chars>");
    EXPECT_EQ(dt::titleText(std::string(130, 'y'), true, ""), "title: " + std::string(120, 'y'));
    EXPECT_EQ(dt::titleText("/home/ann/secret.txt", true, "/home/ann"), "title: ~/secret.txt");

    EXPECT_EQ(dt::titleRules(std::nullopt, false, {}),
              "titleRules messagingMainTitle=? finderGeneric=? filtered=?");
    EXPECT_EQ(dt::titleRules(" Messages ", true, {"messages"}),
              "titleRules messagingMainTitle=true finderGeneric=false filtered=false");
    EXPECT_EQ(dt::titleRules("Messages", false, {"messages"}),
              "titleRules messagingMainTitle=false finderGeneric=false filtered=false");
    EXPECT_EQ(dt::titleRules("\u8bbf\u8fbe", false, {}),
              "titleRules messagingMainTitle=false finderGeneric=true filtered=false");
    EXPECT_EQ(dt::titleRules("Notification Center", false, {}),
              "titleRules messagingMainTitle=false finderGeneric=false filtered=true");
}

// Displays are listed in points beside their scale, as the units' screens are, whether the desktop counts
// their frames in points (scale 2 of its own) or in device pixels (the X server's monitors).
TEST(DiagnosticTextTest, DisplaysAreListedInPointsBesideTheirScale) {
    platform::Display pixels{
        .id = 1, .uuid = "DP-1", .frame = {0, 0, 1600, 1000}, .visibleFrame = {0, 0, 1600, 900}};
    platform::Display points = pixels;
    points.frame = {0, 0, 800, 500};
    points.visibleFrame = {0, 0, 800, 450};
    points.backingScaleFactor = 2;
    for (const auto& display : {pixels, points}) {
        const auto screen = diagnosticScreen(display, 2);
        EXPECT_EQ(diagnosticScreenText(screen), "800x500@2x");
        EXPECT_EQ(diagnosticDisplayLine(screen, true),
                  "display=DP-1 800x500 scale=2.0 builtIn=0 main=true visibleInsetBottom=50");
    }
    EXPECT_EQ(diagnosticScreenText(diagnosticScreen(pixels, 1)), "1600x1000@1x");
}

TEST(DiagnosticTextTest, GlassReadingsAndStates) {
    using Report = DiagnosticReport;
    EXPECT_EQ((Report::GlassReading{"0", std::nullopt, std::nullopt}.text()), "0=unreadable");
    EXPECT_EQ((Report::GlassReading{"1200x54 hidden", "a", Report::Unmatched{std::nullopt, "b"}}.text()),
              "1200x54 hidden=a [unmatched; inactive=unreadable active=b]");
    // The probes telling nothing apart wins over a match; words starting with "R" do not count.
    EXPECT_EQ(diagnosticGlassState("x y", "x y", "x y"),
              Report::GlassState(Report::Undecidable{"x y", "x y"}));
    EXPECT_EQ(diagnosticGlassState("x R1 y", "z", "x y R2"), Report::GlassState(Report::Active{}));
    EXPECT_EQ(diagnosticGlassState("z", "z", "x"), Report::GlassState(Report::Inactive{}));
    EXPECT_EQ(diagnosticGlassState("q", std::nullopt, "x"),
              Report::GlassState(Report::Unmatched{std::nullopt, "x"}));
    EXPECT_EQ(diagnosticGlassState("q", std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(diagnosticGlassState(std::nullopt, "a", "b"), std::nullopt);

    DiagnosticGlassFacts glass;
    EXPECT_EQ(diagnosticGlassPath(glass), "frosted");
    EXPECT_EQ(diagnosticGlassComposite(glass), "off (frosted path)");
    glass.gateOpen = true;
    EXPECT_EQ(diagnosticGlassPath(glass), "qt clear (variant switched off)");
    glass.glassBackgroundWindows = 1;
    EXPECT_EQ(diagnosticGlassComposite(glass), "up (1 background panel)");
    glass.glassBackgroundWindows = 2;
    EXPECT_EQ(diagnosticGlassComposite(glass), "up (2 background panels)");

    // Never captured and captured-with-nothing are different facts.
    Report captured;
    captured.glassPanelsAtFirstActivation = std::vector<Report::GlassReading>{};
    EXPECT_NE(captured, Report{});
    EXPECT_NE(captured.basicText().find("glass panels at first activation: none"), std::string::npos);
    EXPECT_NE(Report{}.basicText().find("glass panels at first activation: not captured"), std::string::npos);
    EXPECT_NE(Report{}.basicText().find("\nmacOS: \nlanguage"), std::string::npos);
}

DiagnosticSeatIdentity seat(std::string token, std::uint32_t cg, platform::WindowNumberSet former = {}) {
    return {std::move(token), cg, std::move(former), false};
}

DiagnosticReadWindow readWindow(std::optional<std::uint32_t> cg) {
    DiagnosticReadWindow window;
    window.windowNumber = cg;
    window.title = "T";
    window.verdict = "eligible";
    window.titleRules = "rules";
    return window;
}

TEST(DiagnosticBlockTest, DifferencesBetweenSeatsTheReadAndTheStrip) {
    DiagnosticInventoryApplication app;
    app.header = "app=/home/ann/Tool";
    app.seats = {{seat("/home/ann/a", 10, {}), "T", "R", "u:0", "rules"},
                 {seat("b", 11, {10}), "T", "R", "u:1", "rules"},
                 {seat("c", 12), "T", "R", "u:2", "rules"}};
    app.after = {seat("c", 12), seat("b", 11, {10}), seat("/home/ann/a", 10)};
    app.windows = {readWindow(10), readWindow(std::nullopt)};
    app.duplicateStripIDs = {12};
    app.windowListOnlyNumbers = {20, 21};
    const auto block = DiagnosticApplicationBlock::make(app, false, "/home/ann");

    EXPECT_EQ(block.header, "app=/home/ann/Tool"); // the collection redacts the header it builds
    EXPECT_EQ(block.differences, (std::vector<std::string>{
                                     "F1 absent from F2: token=c active=12 formerCount=0 min=0 R",
                                     "F2 multiple seats cgID=10: ~/a R | b R", "E duplicate cgID=12: c R"}));
    EXPECT_EQ(block.inventory.back(), "CG layer-0 absent from AX: 20,21");
    EXPECT_NE(block.inventory[5].find(" seats=[~/a,b] title: <1 chars> rules"), std::string::npos)
        << block.inventory[5];
    EXPECT_NE(block.inventory[6].find("cgID=? "), std::string::npos);

    // The same seats in another order are stable; a seat gone after the read is not.
    app.after.pop_back();
    EXPECT_EQ(DiagnosticApplicationBlock::make(app, false, "").header, "app=/home/ann/Tool unstable");

    // A failed read: no absent-from-read differences, and the read is marked unread.
    app.readError = -25204;
    app.windows.clear();
    app.duplicateStripIDs.clear();
    const auto unread = DiagnosticApplicationBlock::make(app, false, "");
    EXPECT_TRUE(unread.differences.empty());
    EXPECT_EQ(unread.inventory.end()[-2], "  unread(-25204)");
    EXPECT_EQ(unread.inventory.back(), "CG layer-0 absent from AX: ? (AX unread)");
    app.readError.reset();
    app.cgReadFailed = true;
    EXPECT_EQ(DiagnosticApplicationBlock::make(app, false, "").inventory.back(),
              "CG layer-0 absent from AX: ? (CG unread)");
}

DiagnosticApplicationBlock bigBlock(const std::string& name, std::size_t lines, std::size_t lineBytes,
                                    bool hasSeats = true) {
    DiagnosticApplicationBlock block{"app=" + name, hasSeats, {}, {}, {}};
    for (std::size_t i = 0; i < lines; ++i) {
        block.inventory.push_back(name + " inventory " + std::to_string(i) + " " +
                                  std::string(lineBytes, 'i'));
        block.differences.push_back(name + " difference " + std::to_string(i) + " " +
                                    std::string(lineBytes, 'd'));
    }
    block.entries = {"unit=u position=0000 " + name};
    return block;
}

DiagnosticSnapshotReport baseReport() {
    DiagnosticSnapshotReport report;
    report.basic = "Corvelle diagnostics";
    report.permissions = {"accessibility=true"};
    report.settings = {"kept=0"};
    report.panels = {"Recent visibility changes (last 40):"};
    report.recentIssues = {"issue"};
    return report;
}

TEST(DiagnosticTrimTest, AReportAtTheLimitIsUnchangedAndOneByteMoreIsTrimmed) {
    auto report = baseReport();
    report.stripExtras = {"x"};
    const std::size_t base = report.text().size();
    report.stripExtras = {std::string(kLimit - base + 1, 'x')};
    ASSERT_EQ(report.text().size(), kLimit);
    EXPECT_EQ(report.text().find("more strip entries"), std::string::npos);
    report.stripExtras.front().push_back('x');
    const auto trimmed = report.text();
    EXPECT_LE(trimmed.size(), kLimit);
    EXPECT_NE(trimmed.find("... 1 more strip entries"), std::string::npos);
}

TEST(DiagnosticTrimTest, TheHeaviestBlockLosesDifferencesThenInventoryFromTheEnd) {
    auto report = baseReport();
    report.applications = {bigBlock("small", 2, 10), bigBlock("huge", 400, 100), bigBlock("twin", 2, 10)};
    const auto text = report.text();
    EXPECT_LE(text.size(), kLimit);
    // The light blocks are whole; the huge one kept its first differences and all of its inventory.
    for (const char* line :
         {"small difference 1 ", "twin difference 1 ", "huge inventory 399 ", "huge difference 0 "}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("huge difference 399 "), std::string::npos);
    EXPECT_NE(text.find("huge inventory 399 " + std::string(100, 'i') + "\n... "), std::string::npos);

    // Past the differences, the inventory goes from its end.
    report.applications = {bigBlock("huge", 600, 100)};
    const auto deeper = report.text();
    EXPECT_EQ(deeper.find(" difference "), std::string::npos);
    EXPECT_NE(deeper.find("huge inventory 0 "), std::string::npos);
    EXPECT_EQ(deeper.find("huge inventory 599 "), std::string::npos);
    EXPECT_NE(deeper.find(" more\n\n## Differences"), std::string::npos);
}

TEST(DiagnosticTrimTest, EqualBlocksTrimTheEarlierFirst) {
    auto report = baseReport();
    report.applications = {bigBlock("aaaa", 200, 150), bigBlock("bbbb", 200, 150)};
    const auto text = report.text();
    // Both lose about the same, and on each tie the first goes first: it never keeps more.
    const auto kept = [&](const std::string& name) {
        std::size_t count = 0;
        for (auto at = text.find(name + " difference "); at != std::string::npos;
             at = text.find(name + " difference ", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_LE(kept("aaaa"), kept("bbbb"));
    EXPECT_LE(kept("bbbb") - kept("aaaa"), 1u);
}

TEST(DiagnosticTrimTest, BlocksWithoutSeatsGoFirstThenEverythingButTheHeadAndTail) {
    auto report = baseReport();
    // Only headers are left to trim: blocks are omitted, those without seats or strip entries first.
    for (int i = 0; i < 3000; ++i) {
        report.applications.push_back(
            {"app=" + std::to_string(i) + std::string(30, 'h'), i % 2 == 0, {}, {}, {}});
    }
    const auto omitted = report.text();
    EXPECT_LE(omitted.size(), kLimit);
    EXPECT_NE(omitted.find(" apps omitted\n\n## Differences"), std::string::npos);
    EXPECT_EQ(omitted.find("app=1" + std::string(30, 'h')), std::string::npos); // without seats: gone
    EXPECT_NE(omitted.find("app=0" + std::string(30, 'h')), std::string::npos);

    // A head too large for any trimming: cut at a character boundary, the tail kept whole.
    auto huge = baseReport();
    for (int i = 0; i < 40000; ++i) {
        huge.basic += "\u00e9";
    }
    huge.recentIssues = {"last issue"};
    const auto cut = huge.text();
    EXPECT_LE(cut.size(), kLimit);
    EXPECT_TRUE(isWholeUtf8(cut));
    EXPECT_NE(cut.find("\n... report truncated\n\n## G. Recent issues\nlast issue"), std::string::npos);
    EXPECT_EQ(cut.find("## E. Strip entries"), std::string::npos);
}

TEST(DiagnosticTrimTest, StripEntriesTakenFromABlockAreCountedInBothSections) {
    auto report = baseReport();
    DiagnosticApplicationBlock block{"app=chips", true, {}, {}, {}};
    for (int i = 0; i < 800; ++i) {
        char position[8];
        std::snprintf(position, sizeof position, "%04d", i);
        block.entries.push_back(std::string("unit=u position=") + position + " kind=window " +
                                std::string(80, 'e'));
    }
    report.applications = {block};
    const auto text = report.text();
    EXPECT_LE(text.size(), kLimit);
    const auto more = text.find(" more strip entries");
    ASSERT_NE(more, std::string::npos);
    const auto start = text.rfind("... ", more) + 4;
    const std::string count = text.substr(start, more - start);
    EXPECT_NE(text.find("app=chips\nF1", 0) == std::string::npos
                  ? text.find("app=chips\n... " + count + " more")
                  : std::string::npos,
              std::string::npos);
    // The strip lines stay in text order, the unit's entries in strip order.
    EXPECT_LT(text.find("position=0000"), text.find("position=0001"));
}

} // namespace
} // namespace wrenfold
