#include "diagnostics/RandomUuid.h"

#include <QUuid>

namespace wrenfold {

std::string randomUuidString() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

} // namespace wrenfold
