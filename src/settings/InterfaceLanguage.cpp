#include "settings/InterfaceLanguage.h"

#include "platform/Environment.h"
#include "platform/ProcessLauncher.h"
#include "platform/UserDefaults.h"

namespace wrenfold {

std::optional<std::vector<std::string>> InterfaceLanguage::lookUp(const platform::UserDefaults& defaults,
                                                                  const platform::Environment& environment) {
    if (const auto stored = defaults.object(kPreferenceKey)) {
        const auto* array = stored->getIf<platform::PropertyArray>();
        if (array == nullptr)
            return std::nullopt;
        std::vector<std::string> languages;
        for (const auto& value : *array) {
            const auto* text = value.getIf<std::string>();
            if (text == nullptr)
                return std::nullopt;
            languages.push_back(*text);
        }
        return languages;
    }
    auto languages = platform::messageLanguages(environment);
    if (languages.empty())
        return std::nullopt;
    return languages;
}

AppLanguageOption InterfaceLanguage::current(const std::optional<std::vector<std::string>>& languages,
                                             std::string_view bundleLocalization) {
    if (languages && !languages->empty()) {
        if (const auto option = AppLanguageOptions::resolve(languages->front()))
            return *option;
    }
    return AppLanguageOptions::resolve(bundleLocalization.empty() ? "en" : bundleLocalization)
        .value_or(AppLanguageOption::english);
}

void InterfaceLanguage::store(platform::UserDefaults& defaults, AppLanguageOption option) {
    defaults.set(kPreferenceKey, platform::PropertyArray{platform::PropertyValue(
                                     std::string(AppLanguageOptions::localeCode(option)))});
}

std::vector<std::string> InterfaceLanguage::relaunchArguments(const std::filesystem::path& executable) {
    return {"-c", std::string(kRelaunchScript), executable.string()};
}

void InterfaceLanguage::relaunch(platform::ProcessLauncher* launcher, const std::filesystem::path& executable,
                                 const std::function<void()>& terminate) {
    if (launcher)
        launcher->startDetached(std::string(kShell), relaunchArguments(executable));
    if (terminate)
        terminate();
}

} // namespace wrenfold
