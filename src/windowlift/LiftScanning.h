#pragma once

#include "accessibility/AXWindowHandle.h"
#include "platform/WindowListMemo.h"
#include "platform/WindowServer.h"
#include "windowlift/LiftFrameWrites.h"
#include "windowlift/WindowLiftAvoidanceContext.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace wrenfold {

class LiftTask;

// Finding the window worth lifting on each strip's screen, in the window server's list, and proving through
// Accessibility that it can be resized before anything is written. Touches no controller state; may run on
// any thread. Window-list frames are Quartz rectangles.
struct WindowLiftCGCandidate {
    WindowLiftAvoidance::WindowKey key;
    platform::Rect quartzFrame;
    // The window list's word on the window's frame and the heights it takes (WindowListEntry).
    bool framed = false;
    double heightIncrement = 0;
    bool operator==(const WindowLiftCGCandidate&) const = default;
};

namespace LiftScanning {
using WindowKeySet = std::set<WindowLiftAvoidance::WindowKey>;
using WindowFrames = std::map<WindowLiftAvoidance::WindowKey, platform::Rect>;
using Candidates = std::map<std::size_t, WindowLiftCGCandidate>;
} // namespace LiftScanning

// What a scan saw. The lists' parts are shared from scan to scan while the window server says nothing
// changed: the same objects then stand for the same lists.
struct WindowLiftScanSnapshot {
    // At most one per context, keyed by the context's index.
    LiftScanning::Candidates candidates;
    // Every listed on-screen window with an owner and a number (our own included).
    std::shared_ptr<const LiftScanning::WindowFrames> windowFrames;
    // Every window of the full list; null when not asked for or when the list is unavailable.
    std::shared_ptr<const LiftScanning::WindowKeySet> liveWindowKeys;
};

struct ValidationOutcome {
    enum class Kind { ready, transient, unsupported };
    Kind kind = Kind::transient;
    std::optional<AXWindowHandle> handle; // ready
    ValidationStage stage = ValidationStage::handleUnavailable;
};

namespace LiftScanning {

// The scan's window lists and what it makes of them, kept while the window server says nothing changed since
// they were listed: the once-a-second scan of a desktop at rest lists no window and reads none of their
// records. Shared by one controller's scans, on whichever thread they run.
class ScanLists {
public:
    // The on-screen windows (desktop elements left out) and their frames, made together.
    struct OnScreen {
        std::vector<platform::WindowListEntry> windows;
        WindowFrames frames;
    };
    // Empty when the server gives no list.
    std::shared_ptr<const OnScreen> onScreen(platform::WindowServer& server);
    // Every window's key, as allWindowKeys() has them; null when the server gives no list.
    std::shared_ptr<const WindowKeySet> allWindowKeys(platform::WindowServer& server);
    // Each context's candidate in `listed`, as liftCandidate() finds it; kept for the same list and inputs.
    Candidates candidates(const std::shared_ptr<const OnScreen>& listed,
                          const std::vector<WindowLiftAvoidanceContext>& contexts, platform::Pid ownPID,
                          bool includesTiles, const WindowKeySet& sessionKeys);

private:
    struct CandidateInputs {
        std::vector<WindowLiftAvoidanceContext> contexts;
        platform::Pid ownPID = 0;
        bool includesTiles = false;
        WindowKeySet sessionKeys;
    };
    struct KeptCandidates {
        // Held, so that a list at this address is this list.
        std::shared_ptr<const OnScreen> listed;
        CandidateInputs inputs;
        Candidates candidates;
    };
    platform::WindowListMemo<std::optional<OnScreen>> onScreen_;
    platform::WindowListMemo<std::optional<WindowKeySet>> allWindowKeys_;
    std::mutex candidatesMutex_;
    std::optional<KeptCandidates> candidates_;
};

WindowLiftScanSnapshot collectScanSnapshot(platform::WindowServer& server, ScanLists& lists,
                                           const std::vector<WindowLiftAvoidanceContext>& contexts,
                                           platform::Pid ownPID, bool wantsLiveWindowKeys, bool includesTiles,
                                           const WindowKeySet& sessionKeys);
std::optional<WindowLiftCGCandidate> liftCandidate(const std::vector<platform::WindowListEntry>& list,
                                                   const WindowLiftAvoidanceContext& context,
                                                   platform::Pid ownPID, bool includesTiles,
                                                   const WindowKeySet& sessionKeys);
// The first lift-sized window over `rect` (Quartz), without the tile alternative.
std::optional<WindowLiftCGCandidate> frontmostLargeWindow(const std::vector<platform::WindowListEntry>& list,
                                                          const platform::Rect& rect,
                                                          platform::Pid excludedPID);
std::optional<WindowKeySet> allWindowKeys(platform::WindowServer& server);
std::map<WindowLiftAvoidance::WindowKey, platform::Rect> currentQuartzFrames(platform::WindowServer& server,
                                                                             const WindowKeySet& keys);

// At most three attempts, 0, 0.1 and 0.25 s after `startedAt`; a first full match is never accepted, so a
// ready window has held still for at least 0.1 s.
ValidationOutcome validateCandidate(const LiftAccess& access, platform::WindowServer& server,
                                    const LiftTask& task, const WindowLiftCGCandidate& candidate,
                                    double startedAt);

} // namespace LiftScanning

} // namespace wrenfold
