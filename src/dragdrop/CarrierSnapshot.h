#pragma once

#include "platform/Geometry.h"

#include <QImage>

namespace wrenfold {

// An item's image as the carrier shows it: the bitmap, its pixels per point and its size in points.
struct CarrierSnapshot {
    QImage image;
    double scale = 2;
    platform::Size size;
};

} // namespace wrenfold
