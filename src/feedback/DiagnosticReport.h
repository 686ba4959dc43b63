#pragma once

#include "platform/Time.h"
#include "platform/WindowNumber.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wrenfold {

// The values a diagnostics report passes through, from collection to text.

// The environment of section A.
struct DiagnosticReport {
    struct Unmatched {
        std::optional<std::string> inactive;
        std::optional<std::string> active;
        bool operator==(const Unmatched&) const = default;
    };
    struct Undecidable {
        std::string inactive;
        std::string active;
        bool operator==(const Undecidable&) const = default;
    };
    struct Active {
        bool operator==(const Active&) const = default;
    };
    struct Inactive {
        bool operator==(const Inactive&) const = default;
    };
    using GlassState = std::variant<Unmatched, Undecidable, Active, Inactive>;

    struct GlassReading {
        std::string label;
        std::optional<std::string> reading; // none: unreadable
        std::optional<GlassState> state;
        bool operator==(const GlassReading&) const = default;

        std::string text() const;
    };

    std::optional<std::string> appVersion;
    std::string systemVersion;
    std::optional<std::string> hardwareModel;
    std::string language;
    std::string appearance;
    bool reduceTransparency = false;
    bool increaseContrast = false;
    bool reduceMotion = false;
    std::vector<std::string> displays;
    std::string glassPath;
    std::string glassComposite;
    std::string glassRefresh;
    std::optional<std::string> glassTint;
    std::vector<GlassReading> glassVariants;
    std::vector<GlassReading> glassPanels;
    // None: never captured; an empty list: captured with no panels.
    std::optional<std::vector<GlassReading>> glassPanelsAtFirstActivation;

    bool operator==(const DiagnosticReport&) const = default;

    // The fourteen lines of section A.
    std::string basicText() const;
};

struct DiagnosticSeatIdentity {
    std::string token;
    platform::WindowNumber windowNumber = 0;
    platform::WindowNumberSet formerWindowNumbers;
    bool minimized = false;
    bool operator==(const DiagnosticSeatIdentity&) const = default;
};

struct DiagnosticInventorySeat {
    DiagnosticSeatIdentity identity;
    std::string title;
    std::string retention;
    std::string placement;
    std::string titleRules;
};

// One window of the fresh Accessibility read.
struct DiagnosticReadWindow {
    std::optional<platform::WindowNumber> windowNumber;
    std::optional<std::string> title; // none: not readable; empty: an empty title
    std::optional<std::string> role;
    std::optional<std::string> subrole;
    std::optional<std::string> size;
    std::optional<bool> onScreen;
    std::optional<std::int64_t> layer;
    std::optional<bool> minimized;
    std::string verdict;
    std::string titleRules;

    // Matches a seat by its current number or one it had before.
    bool matches(const DiagnosticSeatIdentity& seat) const;
};

struct DiagnosticInventoryApplication {
    std::string header;
    std::vector<DiagnosticInventorySeat> seats;
    std::vector<DiagnosticSeatIdentity> after;
    platform::Date readAt;
    std::optional<std::int32_t> readError;
    std::vector<DiagnosticReadWindow> windows;
    std::vector<platform::WindowNumber> windowListOnlyNumbers;
    std::vector<std::string> stripEntries;
    std::vector<platform::WindowNumber> duplicateStripIDs;
    bool cgReadFailed = false;

    // The seats before and after the read differ (each side sorted by token).
    bool seatIdentitiesUnstable() const;
};

struct DiagnosticApplicationBlock {
    std::string header;
    bool hasSeatOrStrip = false;
    std::vector<std::string> entries;
    std::vector<std::string> inventory;
    std::vector<std::string> differences;

    bool operator==(const DiagnosticApplicationBlock&) const = default;

    // `home` is the folder whose path the text shows as "~".
    static DiagnosticApplicationBlock make(const DiagnosticInventoryApplication& application,
                                           bool includeTitles, std::string_view home);
};

struct DiagnosticSnapshotReport {
    static constexpr std::size_t kMaxBytes = 61440;
    static constexpr std::size_t kRecentIssueLines = 50;

    std::string basic;
    std::vector<std::string> permissions;
    std::vector<std::string> settings;
    std::vector<std::string> panels;
    std::vector<DiagnosticApplicationBlock> applications;
    std::vector<std::string> stripExtras;
    std::vector<std::string> recentIssues;

    // The whole report, trimmed to at most 61440 bytes of UTF-8 without cutting a character.
    std::string text() const;
};

} // namespace wrenfold
