#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// The colour scheme the desktop's theme asks applications for.
enum class DesktopColorScheme { noPreference, light, dark };

// What the desktop's theme says of light and dark, followed while the program runs.
class DesktopAppearance {
public:
    virtual ~DesktopAppearance() = default;

    virtual DesktopColorScheme colorScheme() const = 0;
    // `changed` runs on the main thread after `colorScheme` turned.
    virtual void onChange(std::function<void()> changed) = 0;
};

// Several readers of the desktop's choice, asked in order: the first with a preference answers. Owns them.
class FirstPreferenceDesktopAppearance final : public DesktopAppearance {
public:
    explicit FirstPreferenceDesktopAppearance(std::vector<std::unique_ptr<DesktopAppearance>> sources);

    DesktopColorScheme colorScheme() const override;
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }

private:
    std::vector<std::unique_ptr<DesktopAppearance>> sources_;
    DesktopColorScheme last_;
    std::function<void()> changed_;
};

// Keeps `now` in `last` and runs `changed` (when set) if the scheme turned; a change that keeps it says
// nothing.
void tellIfTurned(DesktopColorScheme& last, DesktopColorScheme now, const std::function<void()>& changed);

// The scheme a theme's name implies: dark when the name holds "dark" in any letter case ("Adwaita-dark",
// "Arc-Dark"); no preference otherwise, as a name does not say it is light.
DesktopColorScheme colorSchemeOfThemeName(std::string_view name);

} // namespace wrenfold::platform
