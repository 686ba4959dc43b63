#include "platform/ui/OffscreenRenderer.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace wrenfold::platform::ui {
namespace {

QImage transparentImage(QSize size, double devicePixelRatio) {
    const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage OffscreenRenderer::render(QWidget& widget, double devicePixelRatio) {
    widget.ensurePolished();
    QImage image = transparentImage(widget.size(), devicePixelRatio);
    if (image.isNull())
        return image;
    // Children only: the window background would cover what a translucent panel leaves clear.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

std::expected<QImage, RenderError> OffscreenRenderer::render(QSize size, double devicePixelRatio,
                                                             const std::function<void(QPainter&)>& draw) {
    if (size.isEmpty() || !(devicePixelRatio > 0))
        return std::unexpected(RenderError::emptySize);
    QImage image = transparentImage(size, devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

std::expected<void, RenderError> OffscreenRenderer::writePng(const QImage& image, const QString& path) {
    if (image.isNull())
        return std::unexpected(RenderError::emptySize);
    if (!image.save(path, "PNG"))
        return std::unexpected(RenderError::writeFailed);
    return {};
}

} // namespace wrenfold::platform::ui
