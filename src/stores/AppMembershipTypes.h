#pragma once

#include "model/RawValueTable.h"

namespace wrenfold {

// Where a dragged chip came from.
enum class DragSource { strip, drawer, folder, messaging };
inline constexpr RawValueTable<DragSource, 4> kDragSourceRawValues{
    {"strip", "drawer", "folder", "messaging"}};

// How a drag that leaves the drawer is resolved; drag traces record it as "mode".
enum class DrawerDragOutMode { reject, releaseToMessaging, unstash, keepPlacement };
inline constexpr RawValueTable<DrawerDragOutMode, 4> kDrawerDragOutModeRawValues{
    {"reject", "releaseToMessaging", "unstash", "keepPlacement"}};

} // namespace wrenfold
