#pragma once

#include "diagnostics/RawValueEnum.h"

#include <QString>

namespace wrenfold {

// What the issue log records. The first four are shown to the user; the others are internal observations
// of the window inventory.
enum class IssueKind {
    phantomHealed,
    appUnreadable,
    fullscreenFlapping,
    windowLiftStopped,
    tabFoldSplit,
    seatReleasedEarly,
    seatCreatedBySweep,
};

template <> struct RawValues<IssueKind> {
    static constexpr RawValueTable<IssueKind, 7> table{
        {"phantomHealed", "appUnreadable", "fullscreenFlapping", "windowLiftStopped", "tabFoldSplit",
         "seatReleasedEarly", "seatCreatedBySweep"}};
};

bool isUserFacing(IssueKind kind);
// The user-facing title (localised, English fallback); an internal kind's title is its raw value.
QString issueTitle(IssueKind kind);
// "Fixed automatically" or "Recorded" (localised); empty for an internal kind.
QString issueStatusText(IssueKind kind);

} // namespace wrenfold
