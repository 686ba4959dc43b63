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
    // The system's fonts are read first: read later, as Qt does on the first text, an installed font of the
    // same family and style (this machine's DejaVu Sans and Material Icons) takes the bundled one's place, and
    // its file is loaded beside the bundled data (the icons' as a WOFF2 that FreeType unpacks onto the heap).
    QFontDatabase::families();
    return QFontDatabase::addApplicationFontFromData(data);
}

} // namespace wrenfold::platform::ui
