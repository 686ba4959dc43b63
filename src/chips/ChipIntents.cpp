#include "chips/ChipIntents.h"

namespace wrenfold {

namespace WindowChipIntents {

void handleTap(const StripItem& item, const std::function<void()>& drawerTap, const IntentSink& sink) {
    if (drawerTap) {
        drawerTap();
        return;
    }
    sink(UserIntentAction::toggle, WindowID(item.actionWindowID));
}

void perform(const StripItem& item, UserIntentAction action, const IntentSink& sink) {
    sink(action, WindowID(item.actionWindowID));
}

void activateWindow(const WindowID& windowID, const IntentSink& sink) {
    sink(UserIntentAction::activate, windowID);
}

void closeMemberWindows(const StripItem& item, const IntentSink& sink) {
    for (const std::string& member : item.memberWindowIDs) {
        sink(UserIntentAction::close, WindowID(member));
    }
}

} // namespace WindowChipIntents

LauncherClick clickLauncherChip(bool isLaunching, const std::function<void()>& onTap,
                                const std::function<void()>& activateOrLaunch) {
    if (isLaunching) {
        return LauncherClick::ignoredWhileLaunching;
    }
    if (onTap) {
        onTap();
        return LauncherClick::handledByOwner;
    }
    activateOrLaunch();
    return LauncherClick::activatedOrLaunched;
}

bool launchFromLauncherChip(const std::function<bool()>& launch,
                            const std::function<void()>& onPrimaryAction) {
    if (!launch()) {
        return false;
    }
    if (onPrimaryAction) {
        onPrimaryAction();
    }
    return true;
}

} // namespace wrenfold
