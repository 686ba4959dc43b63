#include "accessibility/AppTrackerWindowEligibility.h"
#include "accessibility/VuzeWindowEligibilityPolicy.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using Verdict = VuzeWindowEligibilityPolicy::Verdict;
using Window = VuzeWindowEligibilityPolicy::Window;
using Application = VuzeWindowEligibilityPolicy::Application;
using platform::ActivationPolicy;
using platform::Rect;

namespace {

Application app(std::optional<std::string> bundle, ActivationPolicy policy = ActivationPolicy::regular,
                std::string name = "Mail", std::optional<std::string> executable = std::nullopt) {
    return Application{std::move(bundle), std::move(name), policy, std::move(executable)};
}

Window standardWindow(std::optional<std::string> title, Rect bounds = Rect(0, 0, 800, 600)) {
    Window window;
    window.title = std::move(title);
    window.role = "AXWindow";
    window.subrole = "AXStandardWindow";
    window.bounds = bounds;
    return window;
}

Window with(Window window, auto change) {
    change(window);
    return window;
}

struct EligibilityCase {
    const char* name;
    Window window;
    Application application;
    Verdict expected;
};

TEST(VuzeWindowEligibilityPolicy, VerdictTable) {
    const auto policy = VuzeWindowEligibilityPolicy::standard();
    const Window titled = standardWindow("Inbox");
    const auto alpha = [](double a) { return [a](Window& w) { w.alpha = a; }; };
    const auto role = [](std::optional<std::string> r) { return [r](Window& w) { w.role = r; }; };
    const auto subrole = [](std::optional<std::string> s) { return [s](Window& w) { w.subrole = s; }; };
    const auto bounds = [](Rect r) { return [r](Window& w) { w.bounds = r; }; };
    const auto minimized = [](Window& w) { w.isMinimized = true; };
    const auto below = [](Window& w) { w.isBelowNormalLayer = true; };
    const auto mail = app("com.example.mail");
    const auto finder = app("com.apple.finder", ActivationPolicy::regular, "Finder");
    const Window finderDialog = with(standardWindow("Documents", Rect(0, 0, 40, 40)), subrole("AXDialog"));

    const EligibilityCase cases[] = {
        {"self even when transparent", with(titled, alpha(0)), app("com.ostrel.wrenfold.v2"),
         Verdict::selfApp},
        {"transparent", with(titled, alpha(0)), mail, Verdict::transparent},
        {"transparent without bundle", with(titled, alpha(0)), app(std::nullopt), Verdict::transparent},
        {"alpha 0.01 is visible", with(titled, alpha(0.01)), mail, Verdict::eligible},
        {"negative alpha is not transparent", with(titled, alpha(-1)), mail, Verdict::eligible},
        {"feishu skips the filters", titled,
         app("com.feishu.app", ActivationPolicy::prohibited, "Control Center"), Verdict::eligible},
        {"feishu needs a proper window", with(titled, role("AXSheet")), app("com.feishu.app"),
         Verdict::feishuNotMainWindow},
        {"filtered bundle", titled, app("com.apple.controlcenter"), Verdict::systemSurfaceBundle},
        {"filtered name", titled, app("com.example.x", ActivationPolicy::regular, "Notification Center"),
         Verdict::systemSurfaceAppName},
        {"extension executable", titled,
         app("com.example.x", ActivationPolicy::regular, "X",
             "/Apps/X.app/Contents/PlugIns/W.appex/Contents/MacOS/W"),
         Verdict::systemSurfaceExtension},
        {"filtered executable", titled,
         app("com.example.x", ActivationPolicy::regular, "X",
             "/System/VuzeHelper.xpc/Contents/MacOS/VuzeHelper"),
         Verdict::systemSurfaceExecutable},
        {"filtered title with blanks", standardWindow("  Notification Center \n"), mail,
         Verdict::systemSurfaceTitle},
        {"filtered title is case-sensitive", standardWindow("notification center"), mail, Verdict::eligible},
        {"prohibited", titled, app("com.example.x", ActivationPolicy::prohibited), Verdict::prohibitedPolicy},
        {"untitled standard 80x40", standardWindow(std::nullopt, Rect(0, 0, 80, 40)), mail,
         Verdict::eligible},
        {"untitled standard 79.5x40", standardWindow(std::nullopt, Rect(0, 0, 79.5, 40)), mail,
         Verdict::emptyTitleNotStandardOrTooSmall},
        {"blank title without subrole", with(standardWindow("  "), subrole(std::nullopt)), mail,
         Verdict::emptyTitleNotStandardOrTooSmall},
        {"accessory 80x39", standardWindow("Palette", Rect(0, 0, 80, 39)),
         app("com.example.x", ActivationPolicy::accessory), Verdict::accessoryWithoutTitleOrTooSmall},
        {"accessory titled 80x40", standardWindow("Palette", Rect(0, 0, 80, 40)),
         app("com.example.x", ActivationPolicy::accessory), Verdict::eligible},
        {"floating panel", with(titled, subrole("AXFloatingWindow")), mail, Verdict::notMainWindow},
        {"plain window too small", with(with(titled, subrole(std::nullopt)), bounds(Rect(0, 0, 79, 40))),
         mail, Verdict::notMainWindow},
        {"plain window large enough", with(with(titled, subrole(std::nullopt)), bounds(Rect(0, 0, 80, 40))),
         mail, Verdict::eligible},
        {"no role", with(titled, role(std::nullopt)), mail, Verdict::notMainWindow},
        {"below normal layer, even self", with(titled, below), app("com.ostrel.wrenfold.v2"),
         Verdict::belowNormalLayer},
        {"finder generic title", standardWindow("FINDER"), finder, Verdict::finderNotTrackable},
        {"finder chinese title", standardWindow("访达"), finder, Verdict::finderNotTrackable},
        {"finder folder 40x40", standardWindow("Documents", Rect(0, 0, 40, 40)), finder, Verdict::eligible},
        {"finder folder 39x400", standardWindow("Documents", Rect(0, 0, 39, 400)), finder,
         Verdict::finderNotTrackable},
        {"finder 80x40 folder", standardWindow("Documents", Rect(0, 0, 80, 40)), finder, Verdict::eligible},
        {"finder dialog", finderDialog, finder, Verdict::finderNotTrackable},
        {"finder minimized dialog", with(finderDialog, minimized), finder, Verdict::eligible},
        {"finder minimized dialog, generic title",
         with(with(finderDialog, minimized), [](Window& w) { w.title = "Finder"; }), finder,
         Verdict::finderNotTrackable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(policy.evaluate(c.window, c.application)), rawValue(c.expected)) << c.name;
    }
}

TEST(VuzeWindowEligibilityPolicy, WindowShape) {
    using Shape = VuzeWindowEligibilityPolicy::WindowShape;
    const auto shape = VuzeWindowEligibilityPolicy::windowShape;
    EXPECT_EQ(shape("AXWindow", "AXStandardWindow", std::nullopt), Shape::standardWindow);
    EXPECT_EQ(shape("AXWindow", std::nullopt, Rect(0, 0, 80, 40)), Shape::largePlainWindow);
    EXPECT_EQ(shape("AXWindow", std::nullopt, std::nullopt), Shape::unqualified);
    EXPECT_EQ(shape("AXWindow", "AXDialog", Rect(0, 0, 800, 600)), Shape::unqualified);
    EXPECT_EQ(shape(std::nullopt, "AXStandardWindow", Rect(0, 0, 800, 600)), Shape::unqualified);
}

TEST(AppTrackerWindowEligibility, UsesTheWindowServerOnlyForNumberedWindows) {
    const AppTrackerWindowEligibility eligibility;
    const platform::FlatMap<platform::WindowNumber, double> alphas{{7, 0.0}};
    const platform::WindowNumberSet below{8};
    const AppTrackerWindowEligibility::WindowServerFacts facts{alphas, below};
    const auto mail = app("com.example.mail");

    AXWindowSnapshot window;
    window.titleRead = AXWindowTitleRead::value("Inbox");
    window.role = "AXWindow";
    window.subrole = "AXStandardWindow";
    window.bounds = Rect(0, 0, 800, 600);
    EXPECT_TRUE(eligibility.isWindowEligible(window, mail, facts)) << "no number: alpha and layer ignored";
    window.windowNumber = 7;
    EXPECT_FALSE(eligibility.isWindowEligible(window, mail, facts)) << "transparent";
    window.windowNumber = 8;
    EXPECT_FALSE(eligibility.isWindowEligible(window, mail, facts)) << "below the normal layer";

    // Untitled windows need the standard subrole, so the title decides for a plain one.
    window.windowNumber = 9;
    window.subrole = std::nullopt;
    EXPECT_TRUE(eligibility.isWindowEligible(window, mail, facts));
    for (const auto& unreadable :
         {AXWindowTitleRead::empty(), AXWindowTitleRead::unread(platform::AXError::failure)}) {
        window.titleRead = unreadable;
        EXPECT_FALSE(eligibility.isWindowEligible(window, mail, facts)) << "a title not read counts as none";
    }
}

} // namespace
