#include "model/StripLabelTable.h"

#include "model/StripItem.h"

namespace wrenfold {

std::string_view StripLabelTable::appKey(const StripItem& item) {
    return item.bundleIdentifier ? std::string_view(*item.bundleIdentifier) : std::string_view(item.appID);
}

const StripLabelTable::Labels* StripLabelTable::labels(std::string_view appKey) const {
    const auto app = byApp_.find(appKey);
    return app == byApp_.end() ? nullptr : &*app->second;
}

const std::string* StripLabelTable::find(std::string_view appKey, std::string_view chipID) const {
    const Labels* app = labels(appKey);
    if (!app) {
        return nullptr;
    }
    const auto label = app->find(chipID);
    return label == app->end() ? nullptr : &label->second;
}

StripLabelTable::Labels& StripLabelTable::rewrite(std::string_view appKey) {
    auto app = byApp_.find(appKey);
    if (app == byApp_.end()) {
        app = byApp_.emplace(std::string(appKey), SharedTable<Labels>()).first;
    }
    // A new table rather than an edit of the old one, which a projection before may share: nothing of it
    // is kept, so nothing is copied.
    app->second = SharedTable<Labels>(Labels{});
    return app->second.edit();
}

bool StripLabelTable::sharesWith(const StripLabelTable& other, std::string_view appKey) const {
    const auto mine = byApp_.find(appKey);
    const auto theirs = other.byApp_.find(appKey);
    return mine != byApp_.end() && theirs != other.byApp_.end() && mine->second.sharesWith(theirs->second);
}

} // namespace wrenfold
