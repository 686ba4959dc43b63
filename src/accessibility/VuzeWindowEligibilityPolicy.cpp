#include "accessibility/VuzeWindowEligibilityPolicy.h"

#include "accessibility/AXText.h"
#include "model/RawValueTable.h"
#include "platform/Accessibility.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include <algorithm>

namespace wrenfold {

namespace {

using Verdict = VuzeWindowEligibilityPolicy::Verdict;
using WindowShape = VuzeWindowEligibilityPolicy::WindowShape;

constexpr RawValueTable<Verdict, 15> kVerdictRawValues{
    {"eligible", "selfApp", "transparent", "systemSurfaceBundle", "systemSurfaceAppName",
     "systemSurfaceExtension", "systemSurfaceExecutable", "systemSurfaceTitle", "prohibitedPolicy",
     "accessoryWithoutTitleOrTooSmall", "emptyTitleNotStandardOrTooSmall", "belowNormalLayer",
     "feishuNotMainWindow", "finderNotTrackable", "notMainWindow"}};

constexpr double kMinimumWidth = 80;
constexpr double kMinimumHeight = 40;
constexpr double kFinderMinimumSide = 40;

const VuzeWindowEligibilityPolicy::TextSet& feishuBundleIdentifiers() {
    static const VuzeWindowEligibilityPolicy::TextSet identifiers{"com.electron.lark", "com.feishu.app",
                                                                  "com.bytedance.lark"};
    return identifiers;
}

// Finder's own name, lower-cased: a window titled so shows no folder worth a chip.
const VuzeWindowEligibilityPolicy::TextSet& finderGenericTitles() {
    static const VuzeWindowEligibilityPolicy::TextSet titles{"finder", "访达"};
    return titles;
}

bool hasText(const std::optional<std::string>& text) {
    return text && !axtext::isBlank(*text);
}

bool atLeast(const std::optional<platform::Rect>& bounds, double width, double height) {
    return bounds && bounds->width() >= width && bounds->height() >= height;
}

bool contains(const VuzeWindowEligibilityPolicy::TextSet& set, const std::optional<std::string>& text) {
    return text && set.contains(*text);
}

} // namespace

std::string_view rawValue(Verdict verdict) {
    return kVerdictRawValues.rawValue(verdict);
}

bool VuzeWindowEligibilityPolicy::isFinderGenericTitle(std::string_view title) {
    return finderGenericTitles().contains(axtext::folded(title));
}

VuzeWindowEligibilityPolicy VuzeWindowEligibilityPolicy::standard() {
    return VuzeWindowEligibilityPolicy{
        .filteredBundleIdentifiers = {"com.apple.notificationcenterui", "com.apple.controlcenter"},
        .filteredAppNames = {"Notification Center", "Control Center"},
        .filteredTitles = {"Notification Center", "通知中心"},
        .filteredExecutablePathFragments = {"ThemeWidgetControlViewService.xpc",
                                            "ChronoCore.framework/Support/chronod", "VuzeHelper.xpc",
                                            "com.apple.vuze.extra.xpc", "ControlCenterHelper.xpc"},
    };
}

WindowShape VuzeWindowEligibilityPolicy::windowShape(const std::optional<std::string>& role,
                                                     const std::optional<std::string>& subrole,
                                                     const std::optional<platform::Rect>& bounds) {
    if (role != platform::ax::kRoleWindow)
        return WindowShape::unqualified;
    if (subrole) {
        return *subrole == platform::ax::kSubroleStandardWindow ? WindowShape::standardWindow
                                                                : WindowShape::unqualified;
    }
    return atLeast(bounds, kMinimumWidth, kMinimumHeight) ? WindowShape::largePlainWindow
                                                          : WindowShape::unqualified;
}

Verdict VuzeWindowEligibilityPolicy::preliminaryVerdict(const Candidate& candidate) const {
    const bool transparent = candidate.alpha && *candidate.alpha == 0;
    if (candidate.bundleIdentifier) {
        if (*candidate.bundleIdentifier == platform::kBundleIdentifier)
            return Verdict::selfApp;
        if (transparent)
            return Verdict::transparent;
        // These applications' main windows look like auxiliary ones; evaluate() judges them by shape alone.
        if (feishuBundleIdentifiers().contains(*candidate.bundleIdentifier))
            return Verdict::eligible;
    } else if (transparent) {
        return Verdict::transparent;
    }
    if (contains(filteredBundleIdentifiers, candidate.bundleIdentifier))
        return Verdict::systemSurfaceBundle;
    if (filteredAppNames.contains(candidate.appName))
        return Verdict::systemSurfaceAppName;
    if (const auto& path = candidate.executablePath) {
        if (path->find(".appex/") != std::string::npos)
            return Verdict::systemSurfaceExtension;
        const bool filtered =
            std::ranges::any_of(filteredExecutablePathFragments, [&](const std::string& fragment) {
                return path->find(fragment) != std::string::npos;
            });
        if (filtered)
            return Verdict::systemSurfaceExecutable;
    }
    if (candidate.title && filteredTitles.contains(axtext::trimmed(*candidate.title))) {
        return Verdict::systemSurfaceTitle;
    }
    const bool titled = hasText(candidate.title);
    const bool bigEnough = atLeast(candidate.bounds, kMinimumWidth, kMinimumHeight);
    switch (candidate.activationPolicy) {
    case platform::ActivationPolicy::regular:
        if (titled)
            return Verdict::eligible;
        if (candidate.subrole == platform::ax::kSubroleStandardWindow && bigEnough)
            return Verdict::eligible;
        return Verdict::emptyTitleNotStandardOrTooSmall;
    case platform::ActivationPolicy::accessory:
        return titled && bigEnough ? Verdict::eligible : Verdict::accessoryWithoutTitleOrTooSmall;
    case platform::ActivationPolicy::prohibited:
        return Verdict::prohibitedPolicy;
    }
    return titled ? Verdict::eligible : Verdict::emptyTitleNotStandardOrTooSmall;
}

Verdict VuzeWindowEligibilityPolicy::evaluate(const Window& window, const Application& application) const {
    if (window.isBelowNormalLayer)
        return Verdict::belowNormalLayer;
    const Verdict preliminary = preliminaryVerdict(Candidate{
        .bundleIdentifier = application.bundleIdentifier,
        .appName = application.appName,
        .title = window.title,
        .subrole = window.subrole,
        .bounds = window.bounds,
        .alpha = window.alpha,
        .activationPolicy = application.activationPolicy,
        .executablePath = application.executablePath,
    });
    if (preliminary != Verdict::eligible)
        return preliminary;
    const bool unqualified =
        windowShape(window.role, window.subrole, window.bounds) == WindowShape::unqualified;
    if (contains(feishuBundleIdentifiers(), application.bundleIdentifier)) {
        return unqualified ? Verdict::feishuNotMainWindow : Verdict::eligible;
    }
    if (platform::isFileManager(application.bundleIdentifier)) {
        // A minimized Finder dialog still stands for a folder window.
        const bool minimizedDialog = window.isMinimized && window.role == platform::ax::kRoleWindow &&
                                     window.subrole == platform::ax::kSubroleDialog;
        if (unqualified && !minimizedDialog)
            return Verdict::finderNotTrackable;
        const bool showsFolder =
            hasText(window.title) && !finderGenericTitles().contains(axtext::folded(*window.title));
        return atLeast(window.bounds, kFinderMinimumSide, kFinderMinimumSide) && showsFolder
                   ? Verdict::eligible
                   : Verdict::finderNotTrackable;
    }
    return unqualified ? Verdict::notMainWindow : Verdict::eligible;
}

} // namespace wrenfold
