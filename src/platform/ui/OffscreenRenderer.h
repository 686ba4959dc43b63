#pragma once

#include <QImage>
#include <QString>

#include <expected>
#include <functional>

class QPainter;
class QWidget;

namespace wrenfold::platform::ui {

enum class RenderError { emptySize, writeFailed };

// Renders views without a screen: into an image with a transparent background (so translucent panels keep
// their alpha) at a given device-pixel ratio, and images into PNG files.
class OffscreenRenderer {
public:
    // The widget and its children as they paint now, laid out at their current size.
    static QImage render(QWidget& widget, double devicePixelRatio = 1.0);
    // A drawing of `size` points; the painter is antialiased and scaled to points.
    static std::expected<QImage, RenderError> render(QSize size, double devicePixelRatio,
                                                     const std::function<void(QPainter&)>& draw);
    static std::expected<void, RenderError> writePng(const QImage& image, const QString& path);
};

} // namespace wrenfold::platform::ui
