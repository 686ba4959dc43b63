#include "platform/sim/SimDesktopWorld.h"

namespace wrenfold::platform {

// An application that keeps its window where it put it: a frame written through Accessibility is undone after
// the application's delay, back to the frame the application gave the window itself.
void SimDesktop::World::respondToFrameWrite(WindowRecord& window, Rect before) {
    if (!window.desc.snapsBackAfter)
        return;
    if (!window.hasOwnFrame) {
        window.ownFrame = before;
        window.hasOwnFrame = true;
    }
    const std::uint64_t serial = window.serial;
    later(*window.desc.snapsBackAfter, [serial](World& world) {
        ChangeLock lock(world);
        auto* record = world.windowBySerial(serial);
        if (record && record->hasOwnFrame && record->desc.frame != record->ownFrame)
            world.setFrame(*record, record->ownFrame);
    });
}

} // namespace wrenfold::platform
