#include "platform/ui/ResourceFont.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

namespace wrenfold::platform::ui {

int addResourceFont(const QString& resourcePath) {
    const QResource resource(resourcePath);
    if (!resource.isValid())
        return -1;
    // Resource data lives as long as the executable, so the font database may keep pointing into it.
    const QByteArray data =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
            : resource.uncompressedData();
    return QFontDatabase::addApplicationFontFromData(data);
}

} // namespace wrenfold::platform::ui
