#include "platform/host/DesktopTrashNames.h"

#include "platform/Environment.h"
#include "platform/host/XdgDataDirectories.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace wrenfold::platform {

namespace {

// A catalog holds the magic number, then its revision, its count of strings and the offsets of the tables of
// originals and translations; each table entry is a length and an offset. Either byte order.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

// The message catalogs of the desktop's programs that name the Trash, with the English name each translates:
// what the file system layer calls "trash:///" and what pcmanfm's library calls it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kTrashMessages{{
    {"gvfs", "Trash"},
    {"libfm", "Trash Can"},
}};

} // namespace

std::optional<std::string> catalogTranslation(const std::filesystem::path& catalog,
                                              std::string_view message) {
    std::ifstream file(catalog, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    const auto word = [&bytes](std::size_t at, bool swapped) -> std::optional<std::uint32_t> {
        if (at + 4 > bytes.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
            value |= byte << (8 * (swapped ? 3 - i : i));
        }
        return value;
    };
    const auto magic = word(0, false);
    if (!magic || (*magic != kMagic && *magic != kSwappedMagic))
        return std::nullopt;
    const bool swapped = *magic == kSwappedMagic;
    const auto count = word(8, swapped);
    const auto originals = word(12, swapped);
    const auto translations = word(16, swapped);
    if (!count || !originals || !translations)
        return std::nullopt;
    // The string at entry `index` of a table, when it lies within the file.
    const auto text = [&](std::uint32_t table, std::uint32_t index) -> std::optional<std::string_view> {
        const auto length = word(table + 8 * std::size_t{index}, swapped);
        const auto offset = word(table + 8 * std::size_t{index} + 4, swapped);
        if (!length || !offset || std::size_t{*offset} + *length > bytes.size())
            return std::nullopt;
        return std::string_view(bytes).substr(*offset, *length);
    };
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto original = text(*originals, i);
        if (!original)
            return std::nullopt;
        if (*original != message)
            continue;
        const auto translation = text(*translations, i);
        if (!translation || translation->empty())
            return std::nullopt;
        // Plural forms follow the first after a NUL; the name is the first.
        return std::string(translation->substr(0, translation->find('\0')));
    }
    return std::nullopt;
}

std::set<std::string> desktopTrashNames(const Environment& environment) {
    std::set<std::string> names;
    std::vector<std::string> catalogs;
    for (const auto& language : messageLanguages(environment)) {
        // "de_DE" is looked up as itself, then as "de", as gettext does.
        catalogs.push_back(language);
        if (const auto cut = language.find('_'); cut != std::string::npos)
            catalogs.push_back(language.substr(0, cut));
    }
    const auto folders =
        catalogs.empty() ? std::vector<std::filesystem::path>{} : xdgDataDirectories(environment);
    for (const auto& [domain, message] : kTrashMessages) {
        for (const auto& language : catalogs) {
            std::optional<std::string> found;
            for (const auto& folder : folders) {
                found = catalogTranslation(
                    folder / "locale" / language / "LC_MESSAGES" / (std::string(domain) + ".mo"), message);
                if (found)
                    break;
            }
            if (found) {
                names.insert(*found);
                break;
            }
        }
    }
    return names;
}

} // namespace wrenfold::platform
