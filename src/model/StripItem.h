#pragma once

#include "model/VuzeSnapshot.h"
#include "platform/Geometry.h"
#include "platform/InternedText.h"
#include "platform/SharedText.h"
#include "platform/WindowNumber.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenfold {

class SharedStripItem;

// One window chip: a window, the windows of one tab group, or the fallback chip of an application without a
// window. Every per-window field comes from the group's action window, the one a click acts on.
struct StripItem {
    // The group identifier of the group's first window ("tabgrp-…" for a tab group, "app-…" for a fallback).
    platform::SharedText id;
    std::string title;
    // The action window's status as its raw value.
    std::string status;
    // Held once per process, as each of the application's chips repeats them.
    platform::InternedText appID;
    std::optional<platform::InternedText> bundleIdentifier;
    // Chips of the same application in the same projection; at least 1.
    std::int64_t sameAppCardCount = 1;
    // The chip shows its window title because its application has several chips.
    bool showsTitle = false;
    bool isAppLevelFallback = false;
    bool canMinimize = true;
    bool canHide = true;
    bool canClose = true;
    bool isOnDesktop = false;
    std::optional<platform::WindowNumber> windowNumber;
    std::optional<platform::Rect> bounds;
    std::int32_t pid = 0;
    std::optional<platform::InternedText> displayUUID;
    std::string actionWindowID;
    // Every window of the group, in group order.
    std::vector<std::string> memberWindowIDs;

    // All eighteen fields; strings as text, bounds in standardized form.
    friend bool operator==(const StripItem& a, const StripItem& b);
    std::size_t hashValue() const;

    // The one projection of a snapshot's two fields to the ordered chips: one item per group, in the order in
    // which the groups first appear in `orderedWindowIDs` (ids without a record are skipped). A record
    // without a window number is a group of its own that no other record joins.
    static std::vector<StripItem> makeItems(const VuzeSnapshot::Windows& windows,
                                            const std::vector<WindowID>& orderedWindowIDs);
    // The same items, each shared: one equal to an item of `previous` (a projection of an earlier snapshot)
    // is that item rather than a new one, so a snapshot that changed a few windows builds only their items.
    static std::vector<SharedStripItem> makeSharedItems(const VuzeSnapshot::Windows& windows,
                                                        const std::vector<WindowID>& orderedWindowIDs,
                                                        std::span<const SharedStripItem> previous);
    // `items` (made from an earlier snapshot) after only the records `changed` were rewritten in place, each
    // window keeping its place, its group and its application: the chips that hold a changed window are made
    // again (or kept, where equal) and the others are shared as they were. None when a changed record is
    // not in `windows` or in no chip: then only makeSharedItems can follow the change.
    static std::optional<std::vector<SharedStripItem>>
    updatedSharedItems(std::span<const SharedStripItem> items, const VuzeSnapshot::Windows& windows,
                       std::span<const WindowID> changed);
    // The id and title of every window chip of `items`, fallback chips left out: what label settling follows
    // on every snapshot. In id order, each id once (a later item of a repeated id wins); the ids shared with
    // the items, the titles views into them.
    static std::vector<std::pair<platform::SharedText, std::string_view>>
    windowChipTitles(std::span<const SharedStripItem> items);
};

// An item that never changes once made, shared by the projections and entries that show it; read as the item.
class SharedStripItem {
public:
    SharedStripItem(StripItem item) : item_(std::make_shared<const StripItem>(std::move(item))) {}
    explicit SharedStripItem(std::shared_ptr<const StripItem> item) : item_(std::move(item)) {}

    operator const StripItem&() const { return *item_; }
    const StripItem& operator*() const { return *item_; }
    const StripItem* operator->() const { return item_.get(); }
    const std::shared_ptr<const StripItem>& shared() const { return item_; }

    friend bool operator==(const SharedStripItem& a, const SharedStripItem& b) {
        return a.item_ == b.item_ || *a.item_ == *b.item_;
    }

private:
    std::shared_ptr<const StripItem> item_;
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::StripItem> {
    std::size_t operator()(const wrenfold::StripItem& item) const { return item.hashValue(); }
};
