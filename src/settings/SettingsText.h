#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>

namespace wrenfold {

// The settings window's texts: the English text is the key of Qt's translation tables.
inline QString settingsText(const char* english) {
    return QCoreApplication::translate("Settings", english);
}
inline std::string settingsString(const char* english) {
    return settingsText(english).toStdString();
}

} // namespace wrenfold
