#include "platform/DesktopApplicationMatching.h"

#include "platform/FileNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ranges>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

namespace {

enum class Likeness { none, caseInsensitive, exact };

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

Likeness likeness(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty())
        return Likeness::none;
    if (a == b)
        return Likeness::exact;
    return equalIgnoringCase(a, b) ? Likeness::caseInsensitive : Likeness::none;
}

std::string lowercased(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view withoutSuffix(std::string_view text, std::string_view suffix) {
    if (text.size() > suffix.size() && text.ends_with(suffix))
        text.remove_suffix(suffix.size());
    return text;
}

// Programs that run another program: their name says nothing about the application.
bool isLauncherOrInterpreter(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kNames{"env",  "sh",   "bash", "dash",  "flatpak",
                                                             "snap", "perl", "ruby", "node",  "nodejs",
                                                             "gjs",  "java", "wine", "wine64"};
    if (std::ranges::find(kNames, name) != kNames.end())
        return true;
    return name.starts_with("python") || name.starts_with("wine64-") || name.starts_with("wine-");
}

// The names under which a window's process may be found in an Exec line: its executable, its argv[0], and
// for an interpreter the script it runs (with and without its extension).
std::vector<std::string> processNames(const WindowIdentityHints& hints) {
    std::vector<std::string> names;
    const auto add = [&](std::string name) {
        if (!name.empty() && std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    };
    std::string executableName = hints.executable ? hints.executable->filename().string() : std::string();
    if (!hints.commandLine.empty())
        add(std::string(lastPathComponent(hints.commandLine.front())));
    add(executableName);
    const bool interpreted =
        (!executableName.empty() && isLauncherOrInterpreter(executableName)) ||
        (!hints.commandLine.empty() && isLauncherOrInterpreter(lastPathComponent(hints.commandLine.front())));
    if (interpreted) {
        const auto script =
            std::ranges::find_if(hints.commandLine | std::views::drop(1),
                                 [](const std::string& argument) { return !argument.starts_with('-'); });
        if (script != (hints.commandLine | std::views::drop(1)).end()) {
            const std::filesystem::path path(*script);
            add(path.filename().string());
            add(path.stem().string());
        }
    }
    std::erase_if(names, [](const std::string& name) { return isLauncherOrInterpreter(name); });
    return names;
}

Likeness executableLikeness(const DesktopApplication& entry, const WindowIdentityHints& hints,
                            const std::vector<std::string>& names, const ProgramLocator& locate) {
    if (entry.executable.empty())
        return Likeness::none;
    const std::string_view program = lastPathComponent(entry.executable);
    if (isLauncherOrInterpreter(program))
        return Likeness::none;
    std::optional<std::filesystem::path> located = locate ? locate(entry.executable) : std::nullopt;
    if (located && hints.executable && *located == *hints.executable)
        return Likeness::exact;
    const std::string locatedName = located ? located->filename().string() : std::string();
    for (const std::string& name : names) {
        if (name == program || (located && name == locatedName))
            return Likeness::exact;
    }
    return Likeness::none;
}

// One way of recognising an entry: how alike the entry and the window are in that respect.
using Test = std::function<Likeness(const DesktopApplication&)>;

const DesktopApplication* bestMatch(std::span<const DesktopApplication> catalog, const Test& test) {
    const DesktopApplication* best = nullptr;
    int bestRank = 0;
    for (const DesktopApplication& entry : catalog) {
        const Likeness found = test(entry);
        if (found == Likeness::none)
            continue;
        const int rank = (entry.hidden ? 0 : 2) + (found == Likeness::exact ? 1 : 0);
        if (!best || rank > bestRank) {
            best = &entry;
            bestRank = rank;
        }
    }
    return best;
}

Likeness idLikeness(const DesktopApplication& entry, std::string_view id) {
    return likeness(entry.id, withoutSuffix(id, ".desktop"));
}

Likeness desktopFileLikeness(const DesktopApplication& entry, std::string_view desktopFile) {
    if (desktopFile.starts_with('/'))
        return std::filesystem::path(desktopFile).lexically_normal() == entry.path.lexically_normal()
                   ? Likeness::exact
                   : Likeness::none;
    return idLikeness(entry, desktopFile);
}

// The entry's id against a WM_CLASS name: whole, or its last dotted component ("org.gnome.Nautilus" is
// "Nautilus"), which counts as a case-insensitive match.
Likeness idClassLikeness(const DesktopApplication& entry, std::string_view name) {
    if (const Likeness whole = likeness(entry.id, name); whole != Likeness::none)
        return whole;
    const auto dot = entry.id.rfind('.');
    if (dot == std::string::npos)
        return Likeness::none;
    return likeness(std::string_view(entry.id).substr(dot + 1), name) == Likeness::none
               ? Likeness::none
               : Likeness::caseInsensitive;
}

} // namespace

const DesktopApplication* matchDesktopApplication(std::span<const DesktopApplication> catalog,
                                                  const WindowIdentityHints& hints,
                                                  const ProgramLocator& locate) {
    const std::vector<std::string> names = processNames(hints);
    std::vector<Test> tests;
    if (hints.applicationId)
        tests.emplace_back([&](const DesktopApplication& e) { return idLikeness(e, *hints.applicationId); });
    if (hints.desktopFile)
        tests.emplace_back(
            [&](const DesktopApplication& e) { return desktopFileLikeness(e, *hints.desktopFile); });
    if (hints.sandboxApplicationId)
        tests.emplace_back(
            [&](const DesktopApplication& e) { return idLikeness(e, *hints.sandboxApplicationId); });
    // An instance that an entry's StartupWMClass names exactly is that entry's own (a web application's
    // "crx_…" window), even though its class is the browser's, which the browser's entry claims.
    if (hints.classInstance != hints.className)
        tests.emplace_back([&](const DesktopApplication& e) {
            return e.startupWMClass && *e.startupWMClass == hints.classInstance &&
                           !hints.classInstance.empty()
                       ? Likeness::exact
                       : Likeness::none;
        });
    for (const std::string* name : {&hints.className, &hints.classInstance}) {
        tests.emplace_back([name](const DesktopApplication& e) {
            return e.startupWMClass ? likeness(*e.startupWMClass, *name) : Likeness::none;
        });
    }
    for (const std::string* name : {&hints.className, &hints.classInstance})
        tests.emplace_back([name](const DesktopApplication& e) { return idClassLikeness(e, *name); });
    if (!names.empty() || hints.executable)
        tests.emplace_back(
            [&](const DesktopApplication& e) { return executableLikeness(e, hints, names, locate); });

    for (const Test& test : tests) {
        if (const DesktopApplication* found = bestMatch(catalog, test))
            return found;
    }
    return nullptr;
}

std::optional<std::string> fallbackApplicationIdentifier(const WindowIdentityHints& hints) {
    const auto identifier = [](std::string_view name) {
        return std::string(kFallbackIdentifierPrefix) + lowercased(name);
    };
    for (const std::string* name : {&hints.className, &hints.classInstance}) {
        if (!name->empty())
            return identifier(*name);
    }
    if (hints.executable && !hints.executable->filename().empty())
        return identifier(hints.executable->filename().string());
    if (!hints.commandLine.empty() && !lastPathComponent(hints.commandLine.front()).empty())
        return identifier(lastPathComponent(hints.commandLine.front()));
    return std::nullopt;
}

} // namespace wrenfold::platform
