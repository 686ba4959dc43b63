#pragma once

#include "platform/ProcessRunner.h"
#include "platform/PropertyValue.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::platform {

// The native Vuze as a peer reached through programs: "/usr/bin/defaults write <domain> <key> -bool|-float|
// -string <value>" writes its preference domain, "/usr/bin/killall Vuze" restarts it (status 1 when it is not
// running). Reads of the domain see every write before them. Other programs fail to launch. Thread-safe,
// since the domain is read on a reader queue.
class SimNativeVuze final : public ProcessRunner {
public:
    static constexpr std::string_view kDomain = "com.apple.vuze";

    struct Command {
        std::string executable;
        std::vector<std::string> arguments;
        bool operator==(const Command&) const = default;
    };

    std::expected<void, ProcessRunError> run(const std::string& executable,
                                             const std::vector<std::string>& arguments,
                                             TimeInterval timeout) override;

    // The domain's value of `key`; nothing when it is unset. Nothing for every key while the domain does not
    // synchronise.
    std::optional<PropertyValue> value(const std::string& key) const;
    bool synchronizes() const;
    void setValue(const std::string& key, PropertyValue value);
    void setSynchronizes(bool synchronizes);
    void setRunning(bool running);
    // The n-th command from now (0 is the next) exits with `status`.
    void failCommand(std::size_t fromNow, std::int32_t status);
    // Every command run, in order.
    std::vector<Command> commands() const;
    int restarts() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, PropertyValue> domain_;
    bool synchronizes_ = true;
    bool running_ = true;
    std::map<std::size_t, std::int32_t> failures_;
    std::vector<Command> commands_;
    int restarts_ = 0;
};

} // namespace wrenfold::platform
