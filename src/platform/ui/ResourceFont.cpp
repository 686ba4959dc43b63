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
    // Qt reads the system's fonts with the first text; a font registered before then gives way to an
    // installed one of the same family and style (DejaVu Sans and Material Icons here), whose file is then
    // loaded beside the bundled data (the icons' as a WOFF2 that FreeType unpacks onto the heap). So they are
    // read first.
    QFontDatabase::families();
    return QFontDatabase::addApplicationFontFromData(data);
}

} // namespace wrenfold::platform::ui
