#pragma once

#include "model/CanonicalText.h"
#include "platform/Geometry.h"
#include "platform/Workspace.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// Which Accessibility windows of an application deserve a chip. Pure: the caller hands in what it read.
struct VuzeWindowEligibilityPolicy {
    // The first rule that rejected the window, or `eligible`. The raw values (the case names) appear in logs.
    enum class Verdict {
        eligible,
        selfApp,
        transparent,
        systemSurfaceBundle,
        systemSurfaceAppName,
        systemSurfaceExtension,
        systemSurfaceExecutable,
        systemSurfaceTitle,
        prohibitedPolicy,
        accessoryWithoutTitleOrTooSmall,
        emptyTitleNotStandardOrTooSmall,
        belowNormalLayer,
        feishuNotMainWindow,
        finderNotTrackable,
        notMainWindow,
    };

    enum class WindowShape { standardWindow, largePlainWindow, unqualified };

    // The application half of a window's facts.
    struct Application {
        std::optional<std::string> bundleIdentifier;
        std::string appName;
        platform::ActivationPolicy activationPolicy = platform::ActivationPolicy::regular;
        std::optional<std::string> executablePath;

        bool operator==(const Application&) const = default;
    };

    // The window half, as the reader read it.
    struct Window {
        std::optional<std::string> title;
        std::optional<std::string> role;
        std::optional<std::string> subrole;
        std::optional<platform::Rect> bounds;
        std::optional<double> alpha; // the window server's
        bool isMinimized = false;
        bool isBelowNormalLayer = false;
    };

    // What the preliminary rules look at.
    struct Candidate {
        std::optional<std::string> bundleIdentifier;
        std::string appName;
        std::optional<std::string> title;
        std::optional<std::string> subrole;
        std::optional<platform::Rect> bounds;
        std::optional<double> alpha;
        platform::ActivationPolicy activationPolicy = platform::ActivationPolicy::regular;
        std::optional<std::string> executablePath;
    };

    using TextSet = std::set<std::string, unicodetext::CanonicalLess>;

    TextSet filteredBundleIdentifiers;
    TextSet filteredAppNames;
    TextSet filteredTitles;
    std::vector<std::string> filteredExecutablePathFragments; // tested in order

    // The system's own surfaces, as the tracker filters them.
    static VuzeWindowEligibilityPolicy standard();

    Verdict evaluate(const Window& window, const Application& application) const;
    // `eligible` here only means that no preliminary rule rejected the window.
    Verdict preliminaryVerdict(const Candidate& candidate) const;
    static WindowShape windowShape(const std::optional<std::string>& role,
                                   const std::optional<std::string>& subrole,
                                   const std::optional<platform::Rect>& bounds);
    // Whether a Finder window's title is only Finder's own name (any case), which shows no folder.
    static bool isFinderGenericTitle(std::string_view title);
};

std::string_view rawValue(VuzeWindowEligibilityPolicy::Verdict verdict);

} // namespace wrenfold
