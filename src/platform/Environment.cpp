#include "platform/Environment.h"

#include <algorithm>

namespace wrenfold::platform {

std::optional<std::string> Environment::value(std::string_view name) const {
    std::lock_guard lock(mutex_);
    if (auto it = variables_.find(name); it != variables_.end()) {
        return it->second;
    }
    return std::nullopt;
}

Environment::Variables Environment::variables() const {
    std::lock_guard lock(mutex_);
    return variables_;
}

void Environment::set(std::string_view name, std::string value) {
    std::lock_guard lock(mutex_);
    variables_.insert_or_assign(std::string(name), std::move(value));
}

void Environment::unset(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = variables_.find(name); it != variables_.end()) {
            variables_.erase(it);
        }
    }
    didUnset(name);
}

namespace {

// "de_DE.UTF-8@euro" → "de_DE"; nothing for the C and POSIX locales.
std::optional<std::string> localeLanguage(const std::string& locale) {
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    return name;
}

} // namespace

std::vector<std::string> messageLanguages(const Environment& environment) {
    std::vector<std::string> languages;
    if (const auto list = environment.value("LANGUAGE")) {
        std::size_t start = 0;
        while (start <= list->size()) {
            const auto end = std::min(list->find(':', start), list->size());
            if (const auto language = localeLanguage(list->substr(start, end - start)))
                languages.push_back(*language);
            start = end + 1;
        }
    }
    if (!languages.empty())
        return languages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environment.value(name); value && !value->empty()) {
            if (const auto language = localeLanguage(*value))
                languages.push_back(*language);
            break;
        }
    }
    return languages;
}

} // namespace wrenfold::platform
