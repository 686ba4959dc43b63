#include "settings/InterfaceTranslation.h"

#include "platform/SystemLog.h"
#include "settings/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>

namespace wrenfold {

std::string InterfaceTranslation::tableFile(AppLanguageOption option) {
    std::string code(AppLanguageOptions::localeCode(option));
    std::ranges::replace(code, '-', '_');
    return ":/translations/wrenfold_" + code + ".qm";
}

InterfaceTranslation::InterfaceTranslation(const platform::UserDefaults& defaults,
                                           const platform::Environment& environment, platform::SystemLog& log)
    : language_(InterfaceLanguage::current(InterfaceLanguage::lookUp(defaults, environment), "en")) {
    if (language_ == AppLanguageOption::english || !QCoreApplication::instance())
        return;
    const std::string file = tableFile(language_);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromStdString(file))) {
        platform::Logger(log, "language").error("no translation table {}", {platform::pub(file)});
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
}

InterfaceTranslation::~InterfaceTranslation() {
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

} // namespace wrenfold
