#include "platform/host/sound/CanberraSound.h"

#include "platform/SystemLog.h"

#include <canberra.h>

namespace wrenfold::platform {

CanberraSound::CanberraSound(SystemLog& log) : log_(log) {
    if (const int created = ca_context_create(&context_); created != CA_SUCCESS) {
        context_ = nullptr;
        fail("cannot create a sound context", created);
        return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Wrenfold", CA_PROP_APPLICATION_ID,
                            "com.ostrel.wrenfold", nullptr);
}

CanberraSound::~CanberraSound() {
    if (context_)
        ca_context_destroy(context_);
}

void CanberraSound::fail(const std::string& what, int code) {
    if (!failed_)
        Logger(log_, "Sound").notice("[sound] {}, sounds are off: {}", {pub(what), pub(ca_strerror(code))});
    failed_ = true;
}

void CanberraSound::playEvent(std::string_view eventId) {
    if (!context_ || failed_)
        return;
    // Opened on first use, so a session that never plays a sound never reaches the sound server.
    const std::string id(eventId);
    if (const int played = ca_context_play(context_, 0, CA_PROP_EVENT_ID, id.c_str(), nullptr);
        played != CA_SUCCESS) {
        fail("cannot play \"" + id + "\"", played);
        ca_context_destroy(context_);
        context_ = nullptr;
    }
}

} // namespace wrenfold::platform
