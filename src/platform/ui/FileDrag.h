#pragma once

#include <filesystem>
#include <memory>

class QImage;
class QMimeData;
class QObject;

namespace wrenfold::platform::ui {

// What dragging a file out to other programs carries: its location, as a text/uri-list.
std::unique_ptr<QMimeData> fileDragData(const std::filesystem::path& file);
// Drags `carried` out of `source`, showing `icon` fitted to `side` pixels (nothing when it is null). Other
// programs copy, move or link the file as they decide; the source never deletes it itself.
void dragFileOut(QObject* source, std::unique_ptr<QMimeData> carried, const QImage& icon, int side);

} // namespace wrenfold::platform::ui
