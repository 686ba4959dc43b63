#pragma once

#include "platform/Sound.h"

#include <string>

struct ca_context;

namespace wrenfold::platform {

class SystemLog;

// The freedesktop sound theme through libcanberra. Without a sound device (or a theme) nothing plays, and
// the first failure is said once in the log.
class CanberraSound final : public Sound {
public:
    explicit CanberraSound(SystemLog& log);
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    void playEvent(std::string_view eventId) override;

    // Whether a sound failed to play, or the context could not be opened (sounds are then off).
    bool failed() const { return failed_; }

private:
    void fail(const std::string& what, int code);

    SystemLog& log_;
    ca_context* context_ = nullptr;
    bool failed_ = false;
};

} // namespace wrenfold::platform
