#pragma once

#include <QImage>
#include <QSizeF>

#include <vector>

namespace wrenfold {

// An image with several representations of one picture, as an icon comes: each representation is a bitmap
// whose device pixel ratio tells its density, so its width in points is its pixel width over that ratio.
struct IconImage {
    QSizeF size;
    std::vector<QImage> representations;

    bool isEmpty() const { return representations.empty(); }
    static double pointWidth(const QImage& representation) {
        return representation.width() / representation.devicePixelRatio();
    }
};

} // namespace wrenfold
