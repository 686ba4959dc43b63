#include "trash/TrashModel.h"

#include "folders/FolderContentsLoader.h"
#include "platform/FileListing.h"
#include "platform/FinderScripting.h"

#include <QUrl>

#include <algorithm>

namespace wrenfold {

std::optional<FinderAutomationStatus> FinderTrashOutcome::impliedStatus() const {
    switch (kind) {
    case Kind::count:
    case Kind::succeeded:
        return FinderAutomationStatus::granted;
    case Kind::denied:
        return FinderAutomationStatus::denied;
    case Kind::wouldPrompt:
        return FinderAutomationStatus::notDetermined;
    case Kind::finderUnavailable:
        return FinderAutomationStatus::unavailable;
    case Kind::failed:
    case Kind::cancelled:
    case Kind::needsInteraction:
    case Kind::timedOut:
        break;
    }
    return std::nullopt;
}

std::string FinderTrashOutcome::text() const {
    switch (kind) {
    case Kind::count:
        return "count(" + std::to_string(value) + ")";
    case Kind::failed:
        return "failed(" + std::to_string(value) + ")";
    case Kind::succeeded:
        return "succeeded";
    case Kind::cancelled:
        return "cancelled";
    case Kind::needsInteraction:
        return "needsInteraction";
    case Kind::timedOut:
        return "timedOut";
    case Kind::denied:
        return "denied";
    case Kind::wouldPrompt:
        return "wouldPrompt";
    case Kind::finderUnavailable:
        return "finderUnavailable";
    }
    return "unknown";
}

FinderTrashOutcome finderTrashOutcome(std::int32_t code) {
    using Kind = FinderTrashOutcome::Kind;
    switch (code) {
    case platform::appleevent::kWouldRequireConsent:
        return FinderTrashOutcome::of(Kind::wouldPrompt);
    case platform::appleevent::kNotPermitted:
        return FinderTrashOutcome::of(Kind::denied);
    case platform::appleevent::kNoUserInteraction:
        return FinderTrashOutcome::of(Kind::needsInteraction);
    case platform::appleevent::kTimeout:
        return FinderTrashOutcome::of(Kind::timedOut);
    case platform::appleevent::kProcessNotFound:
        return FinderTrashOutcome::of(Kind::finderUnavailable);
    case platform::appleevent::kUserCanceled:
        return FinderTrashOutcome::of(Kind::cancelled);
    default:
        return FinderTrashOutcome::failed(code);
    }
}

FinderAutomationStatus finderAutomationStatus(std::int32_t osStatus) {
    switch (osStatus) {
    case platform::automation::kGranted:
        return FinderAutomationStatus::granted;
    case platform::automation::kDenied:
        return FinderAutomationStatus::denied;
    case platform::automation::kWouldRequireConsent:
        return FinderAutomationStatus::notDetermined;
    default:
        return FinderAutomationStatus::unavailable;
    }
}

std::vector<TrashMenuPlan::Item> TrashMenuPlan::items(FinderAutomationStatus status, bool isEmptying) {
    if (status == FinderAutomationStatus::denied)
        return {Item{Item::Kind::open, true}};
    return {Item{Item::Kind::open, true}, Item{Item::Kind::empty, !isEmptying}};
}

TrashChangeStamp TrashChangeStamp::capture(const std::vector<std::filesystem::path>& directories) {
    TrashChangeStamp stamp;
    for (const auto& directory : directories) {
        const auto status = platform::fileItemStatus(directory);
        stamp.marks.insert_or_assign(directory.string(),
                                     status ? status->modified : std::optional<platform::Date>{});
    }
    return stamp;
}

TrashListing makeTrashListing(const std::vector<std::string>& urlStrings, std::size_t limit) {
    std::vector<TrashItem> items;
    for (const std::string& text : urlStrings) {
        const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile())
            continue;
        std::string path = url.path().toStdString();
        const bool isDirectory = path.ends_with('/');
        while (path.size() > 1 && path.ends_with('/'))
            path.pop_back();
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.empty() || name == "/")
            continue;
        items.push_back(TrashItem{text, name, isDirectory});
    }
    std::ranges::stable_sort(items, [](const TrashItem& a, const TrashItem& b) {
        return FolderContentsLoader::compareNames(a.name, b.name) < 0;
    });
    const auto total = static_cast<std::int64_t>(items.size());
    const auto hidden = std::max<std::int64_t>(0, total - static_cast<std::int64_t>(limit));
    if (items.size() > limit)
        items.resize(limit);
    return TrashListing::loaded(std::move(items), hidden);
}

std::optional<std::string> preferredTrashWindowID(const std::vector<WindowMenuEntry>& entries,
                                                  const std::set<std::string>& names) {
    const WindowMenuEntry* first = nullptr;
    for (const auto& entry : entries) {
        if (!names.contains(entry.title))
            continue;
        if (entry.marker == WindowMenuEntry::Marker::front)
            return entry.actionWindowID;
        if (!first)
            first = &entry;
    }
    return first ? std::optional(first->actionWindowID) : std::nullopt;
}

} // namespace wrenfold
