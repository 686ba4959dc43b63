#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// One snapshot of the process environment, taken at start. Every switch read goes through it, so a test
// can set any environment without touching the process.
class Environment {
public:
    using Variables = std::map<std::string, std::string, std::less<>>;

    explicit Environment(Variables variables = {}) : variables_(std::move(variables)) {}
    virtual ~Environment() = default;

    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }
    Variables variables() const;

    void set(std::string_view name, std::string value);
    // Removes the variable from the snapshot (and, on the host, from the process, so children never see it).
    void unset(std::string_view name);

protected:
    virtual void didUnset(std::string_view) {}

private:
    mutable std::mutex mutex_;
    Variables variables_;
};

// The user's languages for messages, most wanted first, as "de_DE" or "de": LANGUAGE's list, else the locale
// of LC_ALL, LC_MESSAGES or LANG (the first set); the C and POSIX locales name none.
std::vector<std::string> messageLanguages(const Environment& environment);

} // namespace wrenfold::platform
