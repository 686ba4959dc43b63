#include "feedback/DiagnosticReport.h"
#include "feedback/DiagnosticText.h"

#include <algorithm>

namespace wrenfold {

namespace dt = diagnostictext;

namespace {

// One application block and what trimming took from it.
struct Block {
    DiagnosticApplicationBlock value;
    std::size_t removed = 0;
    std::size_t removedEntries = 0;
    bool omitted = false;

    bool hasLines() const {
        return !value.entries.empty() || !value.inventory.empty() || !value.differences.empty();
    }
    std::size_t weight() const {
        std::size_t total = value.header.size();
        for (const auto* lines : {&value.entries, &value.inventory, &value.differences}) {
            for (const auto& line : *lines) {
                total += line.size() + 1;
            }
        }
        return total;
    }
    // Differences go first, then inventory lines from the end, then strip entries.
    void dropLastLine() {
        if (!value.differences.empty()) {
            value.differences.pop_back();
        } else if (!value.inventory.empty()) {
            value.inventory.pop_back();
        } else {
            value.entries.pop_back();
            ++removedEntries;
        }
        ++removed;
    }
    std::string moreMarker() const { return "... " + std::to_string(removed) + " more"; }
    std::size_t textSize() const {
        std::size_t size = value.header.size();
        for (const auto& line : value.inventory) {
            size += 1 + line.size();
        }
        return removed > 0 ? size + 1 + moreMarker().size() : size;
    }
    std::string text() const {
        std::vector<std::string> lines{value.header};
        lines.insert(lines.end(), value.inventory.begin(), value.inventory.end());
        if (removed > 0) {
            lines.push_back(moreMarker());
        }
        return dt::joined(lines, "\n");
    }
};

constexpr std::string_view kStripHeading = "\n\n## E. Strip entries\n";
constexpr std::string_view kInventoryHeading = "\n\n## F. Window inventory\n";
constexpr std::string_view kDifferencesHeading = "\n\n## Differences\n";

std::string moreEntries(std::size_t count) {
    return "... " + std::to_string(count) + " more strip entries";
}

struct TrimState {
    const DiagnosticSnapshotReport& report;
    std::vector<Block> blocks;
    std::vector<std::string> stripExtras;
    std::size_t trimmedExtras = 0;

    std::string head() const {
        return "## A. Basic\n" + report.basic + "\n\n## B. Permissions\n" +
               dt::joined(report.permissions, "\n") + "\n\n## C. Settings\n" +
               dt::joined(report.settings, "\n") + "\n\n## D. Taskbar state\n" +
               dt::joined(report.panels, "\n");
    }

    std::string tail() const {
        const auto& issues = report.recentIssues;
        const std::size_t first = issues.size() > DiagnosticSnapshotReport::kRecentIssueLines
                                      ? issues.size() - DiagnosticSnapshotReport::kRecentIssueLines
                                      : 0;
        return "\n\n## G. Recent issues\n" +
               dt::joined(std::vector<std::string>(issues.begin() + static_cast<std::ptrdiff_t>(first),
                                                   issues.end()),
                          "\n");
    }

    std::string compose() const {
        std::vector<std::string> strip = stripExtras;
        std::vector<std::string> applications;
        std::vector<std::string> differences;
        std::size_t omitted = 0;
        for (const auto& block : blocks) {
            if (block.omitted) {
                ++omitted;
                continue;
            }
            strip.insert(strip.end(), block.value.entries.begin(), block.value.entries.end());
            if (block.removedEntries > 0) {
                strip.push_back(moreEntries(block.removedEntries));
            }
            applications.push_back(block.text());
            differences.insert(differences.end(), block.value.differences.begin(),
                               block.value.differences.end());
        }
        if (trimmedExtras > 0) {
            strip.push_back(moreEntries(trimmedExtras));
        }
        if (omitted > 0) {
            applications.push_back("... " + std::to_string(omitted) + " apps omitted");
        }
        std::ranges::sort(strip);
        return head() + "\n\n## E. Strip entries\n" + dt::joined(strip, "\n") +
               "\n\n## F. Window inventory\n" + dt::joined(applications, "\n\n") + "\n\n## Differences\n" +
               dt::joined(differences, "\n") + tail();
    }

    // The size compose() would have, without composing: trimming takes one step per line, so the text is
    // built only once it fits.
    std::size_t composedSize(std::size_t headSize, std::size_t tailSize) const {
        std::size_t strip = 0, stripCount = 0, applications = 0, applicationCount = 0, differences = 0,
                    differenceCount = 0, omitted = 0;
        const auto addStrip = [&](std::size_t size) {
            strip += size;
            ++stripCount;
        };
        for (const auto& extra : stripExtras) {
            addStrip(extra.size());
        }
        for (const auto& block : blocks) {
            if (block.omitted) {
                ++omitted;
                continue;
            }
            for (const auto& entry : block.value.entries) {
                addStrip(entry.size());
            }
            if (block.removedEntries > 0) {
                addStrip(moreEntries(block.removedEntries).size());
            }
            applications += block.textSize();
            ++applicationCount;
            for (const auto& difference : block.value.differences) {
                differences += difference.size();
                ++differenceCount;
            }
        }
        if (trimmedExtras > 0) {
            addStrip(moreEntries(trimmedExtras).size());
        }
        if (omitted > 0) {
            applications += ("... " + std::to_string(omitted) + " apps omitted").size();
            ++applicationCount;
        }
        const auto separators = [](std::size_t count, std::size_t width) {
            return count > 0 ? (count - 1) * width : 0;
        };
        return headSize + kStripHeading.size() + strip + separators(stripCount, 1) +
               kInventoryHeading.size() + applications + separators(applicationCount, 2) +
               kDifferencesHeading.size() + differences + separators(differenceCount, 1) + tailSize;
    }

    // One trimming step; false when only the last-resort cut is left.
    bool trimOnce() {
        Block* heaviest = nullptr;
        for (auto& block : blocks) {
            if (!block.omitted && block.hasLines() &&
                (heaviest == nullptr || block.weight() > heaviest->weight())) {
                heaviest = &block;
            }
        }
        if (heaviest != nullptr) {
            heaviest->dropLastLine();
            return true;
        }
        if (!stripExtras.empty()) {
            stripExtras.pop_back();
            ++trimmedExtras;
            return true;
        }
        auto candidate = std::ranges::find_if(
            blocks, [](const Block& b) { return !b.omitted && !b.value.hasSeatOrStrip; });
        if (candidate == blocks.end()) {
            candidate = std::ranges::find_if(blocks, [](const Block& b) { return !b.omitted; });
        }
        if (candidate == blocks.end()) {
            return false;
        }
        candidate->omitted = true;
        return true;
    }
};

} // namespace

std::string DiagnosticSnapshotReport::text() const {
    TrimState state{*this, {}, stripExtras, 0};
    for (const auto& application : applications) {
        state.blocks.push_back(Block{application});
    }
    const std::size_t headSize = state.head().size();
    const std::size_t tailSize = state.tail().size();
    while (state.composedSize(headSize, tailSize) > kMaxBytes) {
        if (!state.trimOnce()) {
            const std::string tail = dt::utf8Prefix(state.tail(), kMaxBytes - 24);
            const std::string head = dt::utf8Prefix(state.head(), kMaxBytes - tail.size() - 24);
            return head + "\n... report truncated" + tail;
        }
    }
    return state.compose();
}

} // namespace wrenfold
