#pragma once

#include "model/RawValueTable.h"
#include "stores/InstallLineage.h"
#include "stores/TaskbarScreenPlacement.h"
#include "stores/VuzePanelHeight.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

namespace platform {
class UserDefaults;
}

enum class AppearanceMode { system, light, dark };
inline constexpr RawValueTable<AppearanceMode, 3> kAppearanceModeRawValues{{"system", "light", "dark"}};
// The text of the settings window's appearance cards.
std::string_view appearanceModeTitle(AppearanceMode mode);

enum class HoverStyle { standard, quiet };
inline constexpr RawValueTable<HoverStyle, 2> kHoverStyleRawValues{{"standard", "quiet"}};

// The user's show/hide hot key as stored: the platform's virtual key code, the Carbon modifier mask and
// the shortcut as the user sees it.
struct StoredHotKeyShortcut {
    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;
    std::string glyphs;
    bool operator==(const StoredHotKeyShortcut&) const = default;
};

// Every user setting, persisted under its "com.corvelle." key. Setters publish (emit) only a changed value
// and then store it; values that need normalising are normalised and written back at every start.
class AppSettingsStore final : public QObject {
    Q_OBJECT

public:
    // Auto-hide delays: -1 is off, 999 the top step, otherwise 0.1 ... 3.0 s in 0.1 s steps.
    static constexpr double kAutoHideOff = -1;
    static constexpr double kAutoHideNever = 999;

    // Migrates older keys, registers the defaults, loads every setting and writes normalised values back.
    explicit AppSettingsStore(platform::UserDefaults& defaults, QObject* parent = nullptr);

    bool launchAtLogin() const { return launchAtLogin_; }
    bool showShelf() const { return showShelf_; }
    bool showTrash() const { return showTrash_; }
    bool frontWindowBar() const { return frontWindowBar_; }
    VuzePanelHeight vuzePanelHeight() const { return vuzePanelHeight_; }
    HoverStyle hoverStyle() const { return hoverStyle_; }
    bool windowLiftEnabled() const { return windowLiftEnabled_; }
    bool fullscreenIntentEnabled() const { return fullscreenIntentEnabled_; }
    const std::optional<StoredHotKeyShortcut>& edgeToggleShortcut() const { return edgeToggleShortcut_; }
    AppearanceMode appearanceMode() const { return appearanceMode_; }
    bool scrollReverserEnabled() const { return scrollReverserEnabled_; }
    const TaskbarScreenPlacement& taskbarScreenPlacement() const { return taskbarScreenPlacement_; }
    bool hasSeenWelcome() const { return hasSeenWelcome_; }
    double nativeVuzeAutoHideDelay() const { return nativeVuzeAutoHideDelay_; }
    double edgeAutoHideDelay() const { return edgeAutoHideDelay_; }
    // The delays to restore when auto-hide is turned back on; never -1.
    double lastEnabledNativeVuzeAutoHideDelay() const { return lastEnabledNativeVuzeAutoHideDelay_; }
    double lastEnabledEdgeAutoHideDelay() const { return lastEnabledEdgeAutoHideDelay_; }

    void setLaunchAtLogin(bool value);
    void setShowShelf(bool value);
    void setShowTrash(bool value);
    void setFrontWindowBar(bool value);
    // Stored as given; rounding and clamping happen at the next start.
    void setVuzePanelHeight(VuzePanelHeight value);
    void setHoverStyle(HoverStyle value);
    void setWindowLiftEnabled(bool value);
    void setFullscreenIntentEnabled(bool value);
    // None removes the stored shortcut.
    void setEdgeToggleShortcut(const std::optional<StoredHotKeyShortcut>& value);
    void setAppearanceMode(AppearanceMode value);
    // The desktop's theme turned light or dark: while the appearance follows the system, the views draw in
    // the new scheme.
    void noteSystemAppearanceChanged();
    void setScrollReverserEnabled(bool value);
    // Always clears a pending per-display seed first, even when the placement does not change.
    void setTaskbarScreenPlacement(const TaskbarScreenPlacement& value);
    // Marks the welcome guide as shown or closed.
    void setHasSeenWelcome(bool value);
    // Non-finite values are ignored; others are normalised. Turning auto-hide off keeps the last enabled
    // delay.
    void setNativeVuzeAutoHideDelay(double value);
    void setEdgeAutoHideDelay(double value);

    // On a pristine install: window lift on, unless the user has ever chosen.
    void applyFirstRunWindowLiftDefault(InstallLineage lineage);
    // On a pristine install: asks for the one-time per-display placement seed, unless already decided.
    void markPerDisplaySeedPendingIfPristine(InstallLineage lineage);
    void consumePerDisplaySeedPending();
    // What the per-display seed asks: whether the seed is still pending, and whether any placement is stored.
    bool isPerDisplaySeedPending() const;
    bool hasStoredPlacementChoice() const;

    static double normalizedAutoHideDelay(double delay, double fallback);
    // The 32 slider positions: 0 is off, 1 ... 30 are 0.1 ... 3.0 s, 31 is the top step.
    static int sliderStep(double delay);
    static double autoHideDelay(int sliderStep);

Q_SIGNALS:
    void launchAtLoginChanged();
    void showShelfChanged();
    void showTrashChanged();
    void frontWindowBarChanged();
    void vuzePanelHeightChanged();
    void hoverStyleChanged();
    void windowLiftEnabledChanged();
    void fullscreenIntentEnabledChanged();
    void edgeToggleShortcutChanged();
    void appearanceModeChanged();
    // The scheme the views draw in may have changed: after `appearanceModeChanged`, and when the desktop's
    // theme turns while the appearance follows the system.
    void effectiveAppearanceChanged();
    void scrollReverserEnabledChanged();
    void taskbarScreenPlacementChanged();
    void hasSeenWelcomeChanged();
    void nativeVuzeAutoHideDelayChanged();
    void edgeAutoHideDelayChanged();

private:
    struct DelayPair {
        double delay;
        double lastEnabled;
    };
    void migrateOlderAutoHideFlag(std::string_view flagKey, std::string_view delayKey);
    void load();
    void loadPlacement();
    DelayPair loadDelay(std::string_view delayKey, std::string_view lastEnabledKey, double fallback) const;
    void writeBackNormalised();
    void setBool(bool& field, bool value, std::string_view key, void (AppSettingsStore::*changed)());
    void setDelay(double& delay, double& lastEnabled, std::string_view delayKey,
                  std::string_view lastEnabledKey, double fallback, void (AppSettingsStore::*changed)(),
                  double value);

    platform::UserDefaults& defaults_;
    bool launchAtLogin_ = false;
    bool showShelf_ = true;
    bool showTrash_ = true;
    bool frontWindowBar_ = false;
    VuzePanelHeight vuzePanelHeight_;
    HoverStyle hoverStyle_ = HoverStyle::quiet;
    bool windowLiftEnabled_ = false;
    bool fullscreenIntentEnabled_ = true;
    std::optional<StoredHotKeyShortcut> edgeToggleShortcut_;
    AppearanceMode appearanceMode_ = AppearanceMode::system;
    bool scrollReverserEnabled_ = false;
    TaskbarScreenPlacement taskbarScreenPlacement_;
    bool hasSeenWelcome_ = false;
    double nativeVuzeAutoHideDelay_ = 1.0;
    double edgeAutoHideDelay_ = kAutoHideOff;
    double lastEnabledEdgeAutoHideDelay_ = 0.1;
    double lastEnabledNativeVuzeAutoHideDelay_ = 1.0;
};

} // namespace wrenfold
