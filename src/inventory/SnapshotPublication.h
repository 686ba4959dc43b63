#pragma once

#include "model/VuzeSnapshot.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace wrenfold {

// The tracker's inventory as published, and what changed since. The published snapshot is the one copy of
// the records: the runtime and every reader read it by reference, and it changes only when `publish` runs
// (on the runtime's turn), so a reader sees one state for a whole turn. A rebuild compares each record with
// the newest state (the published one with the pending changes over it) and keeps only the records that
// differ, so the tracker holds no second copy of the windows.
class SnapshotPublication {
public:
    struct Outcome {
        // The published snapshot changed.
        bool changed = false;
        // It lists other windows than before (not only another order or other records).
        bool windowSetChanged = false;
        // When the change only rewrote records in place (the same ids in the same order, each window still
        // in its group, with or without a window number as before, under its application), their ids: the
        // chips of the other windows stand as they were. None after any other change.
        std::optional<std::vector<WindowID>> changedInPlace;
    };

    // One rebuild: every record of the newest inventory in order, then `finish`.
    class Rebuild {
    public:
        explicit Rebuild(SnapshotPublication& publication);
        void add(const WindowRecord& record);
        // True when the newest state changed; records no longer listed are dropped.
        bool finish();

    private:
        SnapshotPublication& publication_;
        std::vector<WindowID> order_;
        bool changed_ = false;
    };

    // A rebuild of some records and of parts of the order only: every other record and the rest of the order
    // stand as they are. The caller keeps the newest windows exactly those the order lists.
    class Rewrite {
    public:
        explicit Rewrite(SnapshotPublication& publication) : publication_(publication) {}
        void add(const WindowRecord& record);
        // Drops the newest record of `id`.
        void remove(const WindowID& id);
        // The `count` ids of the newest order from `at` on become `ids`.
        void splice(std::size_t at, std::size_t count, std::span<const WindowID> ids);
        // True when the newest state changed.
        bool finish() const { return changed_; }

    private:
        SnapshotPublication& publication_;
        bool changed_ = false;
    };

    const VuzeSnapshot& published() const { return published_; }
    bool hasPendingChanges() const { return !pendingRecords_.empty() || pendingOrder_.has_value(); }
    // The newest inventory, made on demand (a copy: for tests and reports, not for the running path).
    VuzeSnapshot newest() const;

    Rebuild rebuild() { return Rebuild(*this); }
    // None until a whole rebuild made the newest state, and after `replace` until the next one: a rewrite
    // leaves every other record as the last rebuild made it.
    std::optional<Rewrite> rewrite();
    // Applies the pending changes to the published snapshot in place.
    Outcome publish();
    // Publishes exactly `latest`; pending changes stay pending and are applied by the next `publish`.
    Outcome replace(const VuzeSnapshot& latest);

private:
    // Makes `record` the newest of its id; true when it was not already.
    bool stage(const WindowRecord& record);
    // Leaves `id` without a newest record; true when it had one.
    bool unstage(const WindowID& id);
    // The newest record of `id`, or null when it has none.
    const WindowRecord* newestRecord(const WindowID& id) const;
    const std::vector<WindowID>& newestOrder() const {
        return pendingOrder_ ? *pendingOrder_ : published_.orderedWindowIDs;
    }

    VuzeSnapshot published_;
    // A record changed or added since the last publication, or removed (no value).
    std::map<WindowID, std::optional<WindowRecord>> pendingRecords_;
    std::optional<std::vector<WindowID>> pendingOrder_;
    bool newestIsRebuilt_ = false;
};

} // namespace wrenfold
