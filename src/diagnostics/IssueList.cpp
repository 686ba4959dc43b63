#include "diagnostics/IssueList.h"

#include "platform/SaturatingCount.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace wrenfold {

std::vector<IssueLogEntry> IssueList::groups(const std::vector<IssueLogEntry>& entries,
                                             const QTimeZone& zone) {
    using Key = std::tuple<qint64, IssueKind, std::string>;
    std::map<Key, IssueLogEntry> rows;
    for (const IssueLogEntry& entry : entries) {
        if (!isUserFacing(entry.kind)) {
            continue;
        }
        const auto ms = static_cast<qint64>(std::floor(entry.ts.secondsSince1970 * 1000.0));
        const qint64 day = QDateTime::fromMSecsSinceEpoch(ms, zone).date().toJulianDay();
        auto [it, inserted] = rows.try_emplace(Key{day, entry.kind, entry.bundleID}, entry);
        if (!inserted) {
            IssueLogEntry& row = it->second;
            const auto total = platform::saturatingAdd(row.count, entry.count);
            if (entry.ts > row.ts) {
                row = entry;
            }
            row.count = total;
        }
    }
    std::vector<IssueLogEntry> result;
    for (auto& [key, row] : rows) {
        result.push_back(std::move(row));
    }
    std::sort(result.begin(), result.end(), [](const IssueLogEntry& a, const IssueLogEntry& b) {
        if (a.ts != b.ts)
            return a.ts > b.ts;
        if (a.bundleID != b.bundleID)
            return a.bundleID < b.bundleID;
        return rawValue(a.kind) < rawValue(b.kind);
    });
    return result;
}

} // namespace wrenfold
