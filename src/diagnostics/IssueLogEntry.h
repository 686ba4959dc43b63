#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "diagnostics/IssueKind.h"
#include "diagnostics/JsonLine.h"
#include "platform/Time.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// Why window lift stopped adjusting a window.
enum class IssueLiftStopReason { didNotApply, reverted };

template <> struct RawValues<IssueLiftStopReason> {
    static constexpr RawValueTable<IssueLiftStopReason, 2> table{{"didNotApply", "reverted"}};
};

// The optional facts of one occurrence; which kind fills which is up to its recorder.
struct IssueDetail {
    std::optional<InventorySeatReleasedReason> releaseReason;
    std::optional<bool> hasDestroyEvidence;
    std::optional<double> ageSeconds;
    std::optional<int> consecutiveReads;
    std::optional<int> toggles;
    std::optional<IssueLiftStopReason> liftStopReason;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<double> screenScale;
    std::optional<bool> builtInScreen;
    bool operator==(const IssueDetail&) const = default;
};

// What a component hands to the issue log.
struct IssueOccurrence {
    IssueKind kind = IssueKind::phantomHealed;
    IssueDetail detail;
    bool operator==(const IssueOccurrence&) const = default;
};

// One aggregated issue: one line of "issues.jsonl".
struct IssueLogEntry {
    // The latest occurrence aggregated into the entry.
    platform::Date ts;
    IssueKind kind = IssueKind::phantomHealed;
    // "unknown" when the recorder knew none.
    std::string bundleID;
    // Exact up to the largest 64-bit count, where it stays.
    std::uint64_t count = 1;
    // The detail of the occurrence recorded last.
    IssueDetail detail;
    bool operator==(const IssueLogEntry&) const = default;
};

// The entry as one line: sorted keys, "ts" in whole seconds of UTC, absent detail fields left out, a line
// feed at the end. A non-finite number fails.
std::expected<std::string, JsonLineError> encodeIssueLogLine(const IssueLogEntry& entry);
// Reads one line back; nothing for malformed JSON, a missing key, an unknown kind or reason, a negative
// count, a detail integer beyond an int's range, or a time stamp in any other form (a fraction included).
// Unknown extra keys are ignored.
std::optional<IssueLogEntry> decodeIssueLogLine(std::string_view line);

} // namespace wrenfold
