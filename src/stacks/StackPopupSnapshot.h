#pragma once

#include "platform/Geometry.h"
#include "platform/Scheduler.h"
#include "stacks/StackFanLayout.h"

#include <filesystem>
#include <memory>
#include <string>

namespace wrenfold {
namespace platform {
class DispatchQueues;
class Environment;
class FileIcons;
class Paths;
} // namespace platform

class FolderIconResolver;
class StackPopupFanView;

// A developer switch that renders a folder's fan pop-up off screen and writes a picture of it with a text of
// its geometry ("corvelle-stack-popup.png" and ".txt") into the per-user private temporary folder. The
// program starts normally meanwhile; the files are written after the icons had time to arrive.
class StackPopupSnapshot {
public:
    static constexpr const char* kPictureName = "corvelle-stack-popup.png";
    static constexpr const char* kTextName = "corvelle-stack-popup.txt";
    static constexpr double kFanDelay = 6;
    // A fan snapshot shows at most this many entries, then its "Open in Finder" item.
    static constexpr std::size_t kFanEntries = 10;
    // The picture is drawn, and its thumbnails made, for a display of this scale.
    static constexpr double kPictureScale = 2;

    struct Services {
        platform::Scheduler& scheduler;
        const platform::Environment& environment;
        const platform::Paths& paths;
        const platform::FileIcons* fileIcons = nullptr;
        // Where thumbnails are made; without it (or the icons) the fan shows icons only.
        platform::DispatchQueues* queues = nullptr;
    };

    explicit StackPopupSnapshot(Services services);
    ~StackPopupSnapshot();

    // Reads "VUZE_STACK_POPUP_SNAPSHOT": "fan:" and a folder path start a fan snapshot; anything else asks
    // for a grid, which this program does not draw yet, and is ignored. Answers whether a snapshot started.
    bool runIfRequested();
    void startFanSnapshot(const std::filesystem::path& folder);

    // The text written beside the fan's picture.
    static std::string fanText(const StackFanLayout& layout, const platform::Rect& box);
    // What holds the fan and the chip's centre, with 4 points to spare, in whole points.
    static platform::Rect fanBox(const StackFanLayout& layout);
    // A measure as the shortest decimal that reads back the same, whole values with ".0".
    static std::string measure(double value);

private:
    void writeFanSnapshot();

    Services services_;
    std::shared_ptr<FolderIconResolver> icons_;
    std::unique_ptr<StackPopupFanView> fanView_;
    platform::Rect box_;
    platform::TimerHandle timer_;
};

} // namespace wrenfold
