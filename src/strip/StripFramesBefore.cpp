#include "strip/StripFramesBefore.h"

#include <algorithm>

namespace wrenfold {

StripFramesBefore::StripFramesBefore(const std::vector<StripChip>& chips, std::vector<platform::Rect> frames,
                                     bool samePlaces)
    : chips_(chips), frames_(std::move(frames)), samePlaces_(samePlaces) {
    frames_.resize(std::min(frames_.size(), chips_.size()));
}

const platform::Rect* StripFramesBefore::find(std::size_t place, std::string_view id) {
    if (samePlaces_) {
        return place < frames_.size() ? &frames_[place] : nullptr;
    }
    return findGone(id);
}

const platform::Rect* StripFramesBefore::findGone(std::string_view id) {
    if (index_.empty()) {
        index_.reserve(frames_.size());
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            index_.insert_or_assign(chips_[i].entryID, i);
        }
    }
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : &frames_[found->second];
}

} // namespace wrenfold
