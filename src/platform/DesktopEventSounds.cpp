#include "platform/DesktopEventSounds.h"

#include "platform/DesktopSettings.h"
#include "platform/DisplayPreferences.h"

namespace wrenfold::platform {

bool DesktopEventSounds::soundsOn() const {
    if (settings_)
        if (const auto enabled = settings_->integer(kEnableEventSoundsSetting))
            return *enabled != 0;
    if (preferences_)
        if (const auto enabled = preferences_->eventSounds())
            return *enabled;
    return true;
}

void DesktopEventSounds::playEvent(std::string_view eventId) {
    if (soundsOn())
        sound_.playEvent(eventId);
}

} // namespace wrenfold::platform
