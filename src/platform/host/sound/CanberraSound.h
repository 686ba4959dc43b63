#pragma once

#include "platform/Sound.h"

#include <memory>
#include <string>

struct ca_context;

namespace wrenfold::platform {

class SystemLog;

// The freedesktop sound theme through libcanberra. The library (with its Vorbis, ltdl and tdb) is loaded when
// the first sound plays, not with the program: most sessions play none, and each library loaded at start
// holds up the first panel. Without the library, a sound device or a theme nothing plays, and the first
// failure is said once in the log.
class CanberraSound final : public Sound {
public:
    static constexpr const char* kLibrary = "libcanberra.so.0";

    explicit CanberraSound(SystemLog& log, std::string library = kLibrary);
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    void playEvent(std::string_view eventId) override;

    // Whether a sound failed to play, or the library or its context could not be opened (sounds are then
    // off).
    bool failed() const { return failed_; }

private:
    struct Library;
    bool open();
    void fail(const std::string& what, const std::string& why);
    void fail(const std::string& what, int code);

    SystemLog& log_;
    std::string libraryName_;
    std::unique_ptr<Library> library_;
    ca_context* context_ = nullptr;
    bool failed_ = false;
};

} // namespace wrenfold::platform
