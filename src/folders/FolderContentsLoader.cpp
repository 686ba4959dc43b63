#include "folders/FolderContentsLoader.h"

#include "platform/Completion.h"
#include "platform/DispatchQueue.h"
#include "platform/FileListing.h"

#include <QCollator>
#include <QLocale>
#include <QMimeDatabase>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>

namespace wrenfold::FolderContentsLoader {

namespace {

using platform::FileItemStatus;

Entry makeEntry(const FileItemStatus& status) {
    const bool isDirectory = status.type == FileItemStatus::Type::directory;
    return Entry{.url = status.path,
                 .name = status.path.filename().string(),
                 .isDirectory = isDirectory,
                 .dateAdded = status.statusChanged,
                 .dateModified = status.modified,
                 .isAccessible = true,
                 .dateCreated = status.created,
                 .isPackage = isDirectory && isPackagePath(status.path),
                 .isAlias = status.type == FileItemStatus::Type::symbolicLink};
}

// Finder-like name order: case-insensitive, digit runs by value, in the user's locale. A collator is not
// safe to share between threads, so every sort makes its own.
class NameOrder {
public:
    // The C locale's collator compares code points only; such a process gets English ordering instead.
    NameOrder() : collator_(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale()) {
        collator_.setNumericMode(true);
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
    }
    int compare(const std::string& a, const std::string& b) const {
        return collator_.compare(QString::fromStdString(a), QString::fromStdString(b));
    }

private:
    QCollator collator_;
};

platform::Date dateKey(const std::optional<platform::Date>& first,
                       const std::optional<platform::Date>& second) {
    // Undated items go after every dated one.
    return first.value_or(second.value_or(platform::Date{-1e300}));
}

} // namespace

int compareNames(const std::string& a, const std::string& b) {
    return NameOrder().compare(a, b);
}

std::expected<std::vector<Entry>, std::error_code> listEntries(const std::filesystem::path& folder) {
    auto listed = platform::listVisibleEntries(folder);
    if (!listed)
        return std::unexpected(listed.error());
    std::vector<Entry> entries;
    entries.reserve(listed->size());
    for (const auto& status : *listed)
        entries.push_back(makeEntry(status));
    return entries;
}

std::string kindKey(const Entry& entry) {
    auto extension = entry.url.extension().string();
    if (entry.isDirectory || extension.size() <= 1)
        return {};
    const auto lower = QString::fromStdString(extension.substr(1)).toLower();
    static const QMimeDatabase database;
    const auto type = database.mimeTypeForFile(QStringLiteral("x.") + lower, QMimeDatabase::MatchExtension);
    if (type.isDefault() || type.comment().isEmpty())
        return lower.toStdString();
    return type.comment().toStdString();
}

std::vector<Entry> sorted(std::vector<Entry> entries, FolderSortOrder order) {
    const NameOrder names;
    auto byName = [&](const Entry& a, const Entry& b) { return names.compare(a.name, b.name) < 0; };
    auto newestFirst = [&](auto key) {
        return [&, key](const Entry& a, const Entry& b) {
            const auto ka = key(a);
            const auto kb = key(b);
            if (ka != kb)
                return ka > kb;
            return byName(a, b);
        };
    };
    switch (order) {
    case FolderSortOrder::name:
        std::ranges::stable_sort(entries, byName);
        break;
    case FolderSortOrder::dateAdded:
        std::ranges::stable_sort(
            entries, newestFirst([](const Entry& e) { return dateKey(e.dateAdded, e.dateModified); }));
        break;
    case FolderSortOrder::dateModified:
        std::ranges::stable_sort(
            entries, newestFirst([](const Entry& e) { return dateKey(e.dateModified, e.dateAdded); }));
        break;
    case FolderSortOrder::dateCreated:
        std::ranges::stable_sort(
            entries, newestFirst([](const Entry& e) { return dateKey(e.dateCreated, e.dateModified); }));
        break;
    case FolderSortOrder::kind: {
        struct Keyed {
            int rank;
            std::string kind;
            Entry entry;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(entries.size());
        // One type lookup per extension, not per item: a folder holds few kinds of many files.
        std::map<std::string, std::string, std::less<>> kindsByExtension;
        for (auto& entry : entries) {
            const auto extension = entry.url.extension().string();
            const int rank = entry.isDirectory ? 0 : extension.size() > 1 ? 1 : 2;
            auto [kind, isNew] = kindsByExtension.try_emplace(entry.isDirectory ? std::string() : extension);
            if (isNew)
                kind->second = kindKey(entry);
            keyed.push_back({rank, kind->second, std::move(entry)});
        }
        std::ranges::stable_sort(keyed, [&](const Keyed& a, const Keyed& b) {
            if (a.rank != b.rank)
                return a.rank < b.rank;
            if (const int byKind = names.compare(a.kind, b.kind); byKind != 0)
                return byKind < 0;
            return byName(a.entry, b.entry);
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            entries[i] = std::move(keyed[i].entry);
        break;
    }
    }
    return entries;
}

void sortEntriesByName(std::vector<Entry>& entries) {
    entries = sorted(std::move(entries), FolderSortOrder::name);
}

// Folders with these extensions are bundles: one item that opens as a whole, never drilled into.
namespace {
constexpr std::array<std::string_view, 6> kPackageExtensions{".app",    ".bundle", ".framework",
                                                             ".plugin", ".pkg",    ".kext"};
} // namespace

bool isPackagePath(const std::filesystem::path& path) {
    const auto extension = path.extension().string();
    return std::ranges::any_of(kPackageExtensions, [&](std::string_view known) {
        return QString::fromStdString(extension).compare(
                   QString::fromUtf8(known.data(), qsizetype(known.size())), Qt::CaseInsensitive) == 0;
    });
}

std::vector<Entry> entriesAtPaths(const std::vector<std::string>& paths) {
    std::vector<Entry> entries;
    for (const auto& path : paths) {
        const auto status = platform::fileItemStatus(path);
        if (status) {
            auto entry = makeEntry(*status);
            entry.isPackage = false;
            entry.isAlias = false;
            entries.push_back(std::move(entry));
            continue;
        }
        const int error = status.error().value();
        if (error == ENOENT || error == ENOTDIR)
            continue;
        Entry unreadable;
        unreadable.url = path;
        unreadable.name = std::filesystem::path(path).filename().string();
        unreadable.isAccessible = false;
        entries.push_back(std::move(unreadable));
    }
    return entries;
}

std::optional<std::vector<Entry>> loadWithTimeout(const std::filesystem::path& folder, FolderSortOrder order,
                                                  platform::TimeInterval timeout,
                                                  platform::DispatchQueue& queue,
                                                  platform::Completions& completions) {
    struct Box {
        std::optional<std::vector<Entry>> entries;
    };
    auto box = std::make_shared<Box>();
    auto done = completions.make();
    queue.async([folder, order, box, done] {
        if (auto listed = listEntries(folder))
            box->entries = sorted(std::move(*listed), order);
        done->signal();
    });
    if (!done->wait(timeout))
        return std::nullopt;
    return std::move(box->entries);
}

} // namespace wrenfold::FolderContentsLoader
