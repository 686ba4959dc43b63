#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "platform/Geometry.h"
#include "platform/Scheduler.h"
#include "stacks/StackFanLayout.h"
#include "stacks/StackGridLayout.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace wrenfold {
namespace platform {
class Completions;
class DispatchQueue;
class DispatchQueues;
class Environment;
class FileIcons;
class Paths;
class Screens;
} // namespace platform

class FolderIconResolver;
class StackPopupBackdrop;
class StackPopupFanView;
struct StackPopupGridRequest;

// A developer switch that renders one stack pop-up off screen (a folder's, the shelf's or the Trash's grid,
// or a folder's fan) and writes a picture of it with a text of its geometry ("corvelle-stack-popup.png" and
// ".txt") into the per-user private temporary folder. The program starts normally meanwhile; the files are
// written after the icons and thumbnails had time to arrive.
class StackPopupSnapshot {
public:
    static constexpr const char* kPictureName = "corvelle-stack-popup.png";
    static constexpr const char* kTextName = "corvelle-stack-popup.txt";
    static constexpr double kFanDelay = 6;
    static constexpr double kGridDelay = 8;
    // How long the grid snapshot waits for its entries' icons before it builds the pop-up.
    static constexpr double kIconWait = 2;
    // The screen the grid's limits come from when there is no main screen.
    static constexpr platform::Size kFallbackScreen{1352, 878};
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
        // The program's own grid pop-ups, as the stack pop-ups make them; none: no grid snapshot.
        std::function<QWidget*(const StackPopupGridRequest&)> makeGrid = {};
        // The screens the grid's limits come from; none: the fallback screen.
        const platform::Screens* screens = nullptr;
        ColorScheme scheme = ColorScheme::light;
        // The resolver the folder grid draws with, given when a grid snapshot starts: its icons are preloaded
        // and its failed thumbnails reported; none: neither.
        std::function<std::shared_ptr<FolderIconResolver>()> gridIcons = {};
        // How the preloading waits; none: no preloading.
        platform::Completions* completions = nullptr;
    };

    explicit StackPopupSnapshot(Services services);
    ~StackPopupSnapshot();

    // Reads "VUZE_STACK_POPUP_SNAPSHOT": "fan:" and a folder path start a fan snapshot; "shelf" and "trash"
    // (exactly) a grid snapshot of the shelf or the Trash, and any other text one of the folder at that path.
    // Answers whether a snapshot started.
    bool runIfRequested();
    void startFanSnapshot(const std::filesystem::path& folder);
    void startGridSnapshot(const std::string& what);

    // The grid's limits for a screen of `screen` points: its height less 110 is available.
    static StackGridLayout::Limits gridLimits(platform::Size screen);
    // The text written beside the grid's picture: the first line, then each thumbnail failure.
    static std::string gridText(std::size_t entries, platform::Size window, double scale,
                                const std::vector<std::string>& failures);

    // The text written beside the fan's picture.
    static std::string fanText(const StackFanLayout& layout, const platform::Rect& box);
    // What holds the fan and the chip's centre, with 4 points to spare, in whole points.
    static platform::Rect fanBox(const StackFanLayout& layout);
    // A measure as the shortest decimal that reads back the same, whole values with ".0".
    static std::string measure(double value);

private:
    struct FailureLines;

    void writeFanSnapshot();
    void writeGridSnapshot();
    // Both files: the picture of `view` at `scale` (none when it cannot be made) and the text.
    void writeFiles(QWidget* view, double scale, const std::string& text) const;
    std::shared_ptr<platform::DispatchQueue> makeQueue() const;

    Services services_;
    std::shared_ptr<FolderIconResolver> icons_;
    std::unique_ptr<StackPopupFanView> fanView_;
    platform::Rect box_;
    std::unique_ptr<StackPopupBackdrop> gridWindow_;
    std::size_t gridEntries_ = 0;
    std::shared_ptr<FailureLines> failures_;
    platform::TimerHandle timer_;
};

} // namespace wrenfold
