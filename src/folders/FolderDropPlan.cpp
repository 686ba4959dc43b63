#include "folders/FolderDropPlan.h"

#include "platform/FileMovingFileSystem.h"

#include <QString>

#include <algorithm>
#include <ranges>

namespace wrenfold {
namespace fs = std::filesystem;
namespace {

fs::path standardized(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    if (normal.has_relative_path() && !normal.has_filename())
        normal = normal.parent_path();
    return normal;
}

struct Candidate {
    fs::path original;
    // The parent resolved through links plus the item's own name: a dropped link keeps its own place.
    fs::path canonical;
    bool isDirectory = false;
    bool isSymbolicLink = false;
    bool caseSensitive = false;

    bool absorbs(const Candidate& other) const;
};

std::vector<std::string> components(const fs::path& path) {
    std::vector<std::string> result;
    for (const auto& part : path)
        result.push_back(part.string());
    return result;
}

bool componentEqual(const std::string& a, const std::string& b, bool caseSensitive) {
    if (caseSensitive)
        return a == b;
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

bool samePath(const fs::path& a, const fs::path& b, bool caseSensitive) {
    const auto ac = components(a);
    const auto bc = components(b);
    return ac.size() == bc.size() && std::ranges::equal(ac, bc, [&](const auto& x, const auto& y) {
               return componentEqual(x, y, caseSensitive);
           });
}

// Whether `inner` lies strictly below `outer`.
bool isInside(const fs::path& inner, const fs::path& outer, bool caseSensitive) {
    const auto ic = components(inner);
    const auto oc = components(outer);
    return oc.size() < ic.size() &&
           std::ranges::equal(oc, ic | std::views::take(oc.size()), [&](const auto& x, const auto& y) {
               return componentEqual(x, y, caseSensitive);
           });
}

bool Candidate::absorbs(const Candidate& other) const {
    // A link to a folder never carries other items with it.
    return isDirectory && !isSymbolicLink && canonical != other.canonical &&
           isInside(other.canonical, canonical, caseSensitive && other.caseSensitive);
}

Candidate candidate(const fs::path& url, const platform::FileMovingFileSystem& fileSystem) {
    const fs::path s = standardized(url);
    const fs::path parent =
        standardized(fileSystem.resolvingLinks(s.parent_path()).value_or(s.parent_path()));
    return {
        .original = s,
        .canonical = standardized(parent / s.filename()),
        .isDirectory = fileSystem.isDirectory(s),
        .isSymbolicLink = fileSystem.isSymbolicLink(s),
        .caseSensitive = fileSystem.volumeIsCaseSensitive(parent),
    };
}

} // namespace

std::vector<fs::path> FolderDropPlan::evaluate(const std::vector<fs::path>& dropped, const fs::path& folder,
                                               const platform::FileMovingFileSystem& fileSystem) {
    const fs::path target =
        standardized(fileSystem.resolvingLinks(standardized(folder)).value_or(standardized(folder)));
    const bool targetCaseSensitive = fileSystem.volumeIsCaseSensitive(target);

    std::vector<Candidate> kept;
    for (const auto& url : dropped) {
        Candidate c = candidate(url, fileSystem);
        const bool sensitive = c.caseSensitive && targetCaseSensitive;
        const bool isTheFolder = samePath(c.canonical, target, sensitive);
        const bool alreadyThere = samePath(c.canonical.parent_path(), target, sensitive);
        const bool holdsTheFolder =
            c.isDirectory && !c.isSymbolicLink && isInside(target, c.canonical, sensitive);
        const bool duplicate = std::ranges::any_of(kept, [&](const Candidate& k) {
            return samePath(k.canonical, c.canonical, k.caseSensitive && c.caseSensitive);
        });
        if (!isTheFolder && !alreadyThere && !holdsTheFolder && !duplicate)
            kept.push_back(std::move(c));
    }

    std::vector<fs::path> result;
    for (const Candidate& c : kept) {
        // An item inside another dropped folder travels with that folder.
        if (std::ranges::none_of(kept, [&](const Candidate& m) { return m.absorbs(c); }))
            result.push_back(c.original);
    }
    return result;
}

} // namespace wrenfold
