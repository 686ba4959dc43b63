#pragma once

#include "platform/Sound.h"

namespace wrenfold::platform {

class DesktopSettings;
class DisplayPreferences;

// The desktop's switch for event sounds in front of the sound theme: a sound plays only while the desktop
// has them on. XSETTINGS' "Net/EnableEventSounds" decides where the settings manager publishes it, else
// GSettings' "event-sounds" where its schema is installed; with neither, sounds play. Read at each sound, so
// a switch turned while the taskbar runs counts at once. Main thread.
class DesktopEventSounds final : public Sound {
public:
    static constexpr const char* kEnableEventSoundsSetting = "Net/EnableEventSounds";

    // `settings` and `preferences` may be null: that source is left out.
    DesktopEventSounds(Sound& sound, const DesktopSettings* settings, const DisplayPreferences* preferences)
        : sound_(sound), settings_(settings), preferences_(preferences) {}

    bool soundsOn() const;
    void playEvent(std::string_view eventId) override;

private:
    Sound& sound_;
    const DesktopSettings* settings_;
    const DisplayPreferences* preferences_;
};

} // namespace wrenfold::platform
