#include "platform/ui/FileDrag.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

namespace wrenfold::platform::ui {

std::unique_ptr<QMimeData> fileDragData(const std::filesystem::path& file) {
    auto carried = std::make_unique<QMimeData>();
    carried->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    return carried;
}

void dragFileOut(QObject* source, std::unique_ptr<QMimeData> carried, const QImage& icon, int side) {
    auto* drag = new QDrag(source);
    if (!icon.isNull())
        drag->setPixmap(
            QPixmap::fromImage(icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    drag->setMimeData(carried.release());
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

} // namespace wrenfold::platform::ui
