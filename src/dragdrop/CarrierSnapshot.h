#pragma once

#include "platform/Geometry.h"

#include <QImage>

namespace wrenfold {

// An item's image as the carrier shows it: the bitmap, its pixels per point, its size in points and the
// size in points of the item itself within it (the image may leave a margin around the item).
struct CarrierSnapshot {
    QImage image;
    double scale = 2;
    platform::Size size;
    platform::Size contentSize;
};

} // namespace wrenfold
