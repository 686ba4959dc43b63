#pragma once

#include "model/StripItem.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace wrenfold {

// The form of a strip slot that drives the row's layout animation: the row animates when a form changes or
// when entries come, go or move.
struct StripLayoutKey {
    enum class Form { zero, single, multi, launcher };

    platform::SharedText id;
    Form form = Form::launcher;
    bool operator==(const StripLayoutKey&) const = default;
};

// One slot of a strip. Its id is the identity every consumer (lists, animations, frames, persisted order)
// names the chip by; the kind prefixes keep the cases apart.
struct StripEntry {
    struct Window {
        // Never changed once made, so the copies of an entry a projection makes share it.
        std::shared_ptr<const StripItem> item = std::make_shared<const StripItem>();
        friend bool operator==(const Window& a, const Window& b) {
            return a.item == b.item || *a.item == *b.item;
        }
    };
    // The cases whose id is made of a prefix and a field keep it, made once by their factory: every table
    // of a strip names its chips by id, so it is read far more often than entries are made.
    struct MessagingApp {
        std::string bundleID;
        // The window the chip acts on; null when none was chosen. Held apart, as a window's item is, so an
        // entry stays small whatever its case: a strip copies and moves thousands of them.
        std::shared_ptr<const StripItem> mainWindow;
        platform::SharedText id;
        friend bool operator==(const MessagingApp& a, const MessagingApp& b) {
            return a.bundleID == b.bundleID && a.id == b.id &&
                   (a.mainWindow == b.mainWindow ||
                    (a.mainWindow && b.mainWindow && *a.mainWindow == *b.mainWindow));
        }
    };
    struct KeptApp {
        std::string bundleID;
        platform::SharedText id;
        bool operator==(const KeptApp&) const = default;
    };
    struct PinnedFolder {
        std::string path;
        platform::SharedText id;
        bool operator==(const PinnedFolder&) const = default;
    };
    struct Shelf {
        bool operator==(const Shelf&) const = default;
    };
    struct Trash {
        bool operator==(const Trash&) const = default;
    };
    struct Divider {
        platform::SharedText id;
        bool operator==(const Divider&) const = default;
    };
    struct ExternalDropGhost {
        std::string key;
        platform::SharedText id;
        bool operator==(const ExternalDropGhost&) const = default;
    };
    // In this order: the index is the case number that hashing starts with.
    using Value =
        std::variant<Window, MessagingApp, KeptApp, PinnedFolder, Shelf, Trash, Divider, ExternalDropGhost>;

    Value value;

    static StripEntry window(StripItem item) {
        return {Window{std::make_shared<const StripItem>(std::move(item))}};
    }
    static StripEntry window(const SharedStripItem& item) { return {Window{item.shared()}}; }
    static StripEntry messagingApp(std::string bundleID, std::optional<StripItem> mainWindow) {
        platform::SharedText id = "msg-app-" + bundleID;
        auto main = mainWindow ? std::make_shared<const StripItem>(std::move(*mainWindow)) : nullptr;
        return {MessagingApp{std::move(bundleID), std::move(main), std::move(id)}};
    }
    static StripEntry keptApp(std::string bundleID) {
        platform::SharedText id = "app-" + bundleID;
        return {KeptApp{std::move(bundleID), std::move(id)}};
    }
    static StripEntry pinnedFolder(std::string path) {
        platform::SharedText id = "folder-" + path;
        return {PinnedFolder{std::move(path), std::move(id)}};
    }
    static StripEntry shelf() { return {Shelf{}}; }
    static StripEntry trash() { return {Trash{}}; }
    static StripEntry divider(platform::SharedText id) { return {Divider{std::move(id)}}; }
    static StripEntry externalDropGhost(std::string key) {
        platform::SharedText id = "extghost-" + key;
        return {ExternalDropGhost{std::move(key), std::move(id)}};
    }

    const platform::SharedText& id() const;
    StripLayoutKey layoutKey() const;
    // The item of a `window` entry, else null.
    const StripItem* windowItem() const;
    template <class Case> const Case* as() const { return std::get_if<Case>(&value); }
    template <class Case> bool is() const { return std::holds_alternative<Case>(value); }

    bool operator==(const StripEntry&) const = default;
    std::size_t hashValue() const;
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::StripEntry> {
    std::size_t operator()(const wrenfold::StripEntry& entry) const { return entry.hashValue(); }
};
