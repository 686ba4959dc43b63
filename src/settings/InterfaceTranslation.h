#pragma once

#include "settings/AppLanguageOption.h"

#include <memory>
#include <string>

class QTranslator;

namespace wrenfold {

namespace platform {
class Environment;
class SystemLog;
class UserDefaults;
} // namespace platform

// The interface's texts in the language chosen in Settings (read once, at start: a change takes effect on
// the next start). The program's tables, built into it from "resources/translations" with the English text
// as the key, are installed for as long as this object lives; English needs none.
class InterfaceTranslation final {
public:
    InterfaceTranslation(const platform::UserDefaults& defaults, const platform::Environment& environment,
                         platform::SystemLog& log);
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

    AppLanguageOption language() const { return language_; }
    bool isInstalled() const { return translator_ != nullptr; }

    // The built-in table of a language: ":/translations/wrenfold_de.qm", "…/wrenfold_zh_Hans.qm".
    static std::string tableFile(AppLanguageOption option);

private:
    AppLanguageOption language_;
    std::unique_ptr<QTranslator> translator_;
};

} // namespace wrenfold
