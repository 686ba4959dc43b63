#include "platform/host/HardwareModel.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace wrenfold::platform {

namespace {
// The first line of a small sysfs file, trimmed; empty when it cannot be read.
std::string firstLine(const std::filesystem::path& file) {
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        return {};
    // Firmware strings are short; a bound keeps a strange file from being read whole.
    const QByteArray line = input.readLine(256);
    return QString::fromUtf8(line).simplified().toStdString();
}
} // namespace

std::optional<std::string> hardwareModel(const std::filesystem::path& dmiFolder) {
    const std::string vendor = firstLine(dmiFolder / "sys_vendor");
    const std::string product = firstLine(dmiFolder / "product_name");
    if (vendor.empty() && product.empty())
        return std::nullopt;
    if (vendor.empty() || product.starts_with(vendor))
        return product;
    if (product.empty())
        return vendor;
    return vendor + " " + product;
}

} // namespace wrenfold::platform
