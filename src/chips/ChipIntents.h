#pragma once

#include "model/StripItem.h"
#include "model/UserIntent.h"
#include "model/WindowID.h"

#include <functional>

namespace wrenfold {

// Where a chip's intents go: the runtime's intent entry, which plans, predicts and performs them.
using IntentSink = std::function<void(UserIntentAction action, const WindowID& windowID)>;

// What a click or a menu command on a window chip sends. The chip does not decide what a toggle means for
// the window; the runtime's planner does, from its current or predicted state.
namespace WindowChipIntents {

// A chip given a drawer action runs it instead of a toggle.
void handleTap(const StripItem& item, const std::function<void()>& drawerTap, const IntentSink& sink);
void perform(const StripItem& item, UserIntentAction action, const IntentSink& sink);
void activateWindow(const WindowID& windowID, const IntentSink& sink);
// One close per member window, in member order.
void closeMemberWindows(const StripItem& item, const IntentSink& sink);

} // namespace WindowChipIntents

// What a click on a launcher chip did.
enum class LauncherClick { ignoredWhileLaunching, handledByOwner, activatedOrLaunched };

// A launcher chip's click: refused while its application launches; the owner's tap action when it gives
// one; otherwise the application's activate-or-launch action.
LauncherClick clickLauncherChip(bool isLaunching, const std::function<void()>& onTap,
                                const std::function<void()>& activateOrLaunch);

// A launcher chip's launch: `onPrimaryAction` runs only when the runtime accepted it.
bool launchFromLauncherChip(const std::function<bool()>& launch,
                            const std::function<void()>& onPrimaryAction);

} // namespace wrenfold
