#include "stores/AppSettingsStore.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wrenfold {

namespace {

using platform::PropertyDictionary;
using platform::PropertyValue;

constexpr std::string_view kLaunchAtLogin = "com.corvelle.launchAtLogin";
constexpr std::string_view kShowShelf = "com.corvelle.showShelf";
constexpr std::string_view kShowTrash = "com.corvelle.showTrash";
constexpr std::string_view kFrontWindowBar = "com.corvelle.frontWindowBar";
constexpr std::string_view kFullscreenIntentEnabled = "com.corvelle.fullscreenIntentEnabled";
constexpr std::string_view kWindowLiftEnabled = "com.corvelle.windowLiftEnabled";
constexpr std::string_view kScrollReverserEnabled = "com.corvelle.scrollReverserEnabled";
constexpr std::string_view kHasSeenWelcome = "com.corvelle.hasSeenWelcome";
constexpr std::string_view kEdgeToggleShortcut = "com.corvelle.hotKey.edgeAutoHideMode";
constexpr std::string_view kAppearance = "com.corvelle.appearance";
constexpr std::string_view kScreenMode = "com.corvelle.taskbarScreen.mode";
constexpr std::string_view kScreenPinned = "com.corvelle.taskbarScreen.pinned";
constexpr std::string_view kPerDisplaySeedPending = "com.corvelle.taskbarScreen.perDisplaySeedPending";
constexpr std::string_view kPanelHeight = "com.corvelle.vuzePanelHeight";
constexpr std::string_view kLegacySize = "com.corvelle.vuzeSize";
constexpr std::string_view kHoverStyle = "com.corvelle.hoverStyle";
constexpr std::string_view kNativeDelay = "com.corvelle.autoHide.nativeVuze.delay";
constexpr std::string_view kNativeLastEnabled = "com.corvelle.autoHide.nativeVuze.lastEnabledDelay";
constexpr std::string_view kEdgeDelay = "com.corvelle.autoHide.edge.delay";
constexpr std::string_view kEdgeLastEnabled = "com.corvelle.autoHide.edge.lastEnabledDelay";
constexpr std::string_view kNativeEnabledFlag = "com.corvelle.autoHide.nativeVuze.enabled";
constexpr std::string_view kEdgeEnabledFlag = "com.corvelle.autoHide.edge.enabled";

constexpr double kNativeFallback = 1.0;
constexpr double kEdgeFallback = 0.1;
constexpr double kDefaultPanelHeight = 54;
constexpr double kMinPanelHeight = 32;
constexpr double kMaxPanelHeight = 120;

// A number that is not a Boolean and is finite; a Boolean under a number key counts as no value.
std::optional<double> usableNumber(const std::optional<PropertyValue>& value) {
    if (!value)
        return std::nullopt;
    if (const auto* integer = value->getIf<std::int64_t>())
        return static_cast<double>(*integer);
    if (const auto* real = value->getIf<double>(); real && std::isfinite(*real))
        return *real;
    return std::nullopt;
}

std::optional<std::int64_t> integerEntry(const PropertyDictionary& dictionary, std::string_view key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end())
        return std::nullopt;
    const auto* integer = it->second.getIf<std::int64_t>();
    return integer ? std::optional(*integer) : std::nullopt;
}

const std::string* stringEntry(const PropertyDictionary& dictionary, std::string_view key) {
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : it->second.getIf<std::string>();
}

std::optional<StoredHotKeyShortcut> loadShortcut(const platform::UserDefaults& defaults) {
    const auto dictionary = defaults.dictionaryForKey(kEdgeToggleShortcut);
    if (!dictionary || dictionary->empty())
        return std::nullopt;
    const auto keyCode = integerEntry(*dictionary, "keyCode");
    const auto modifiers = integerEntry(*dictionary, "modifiers");
    const auto* glyphs = stringEntry(*dictionary, "glyphs");
    // A mask that does not fit the 32-bit field is as unusable as a negative one.
    if (!keyCode || *keyCode < 0 || *keyCode > 65535 || !modifiers || *modifiers < 0 ||
        *modifiers > std::numeric_limits<std::uint32_t>::max() || !glyphs || glyphs->empty()) {
        return std::nullopt;
    }
    return StoredHotKeyShortcut{static_cast<std::uint32_t>(*keyCode), static_cast<std::uint32_t>(*modifiers),
                                *glyphs};
}

std::optional<PinnedScreenSelection> loadPinnedSelection(const platform::UserDefaults& defaults) {
    const auto dictionary = defaults.dictionaryForKey(kScreenPinned);
    if (!dictionary || dictionary->empty())
        return std::nullopt;
    const auto* uuid = stringEntry(*dictionary, "uuid");
    const auto* name = stringEntry(*dictionary, "name");
    if (!uuid || uuid->empty() || !name)
        return std::nullopt;
    return PinnedScreenSelection{*uuid, *name};
}

VuzePanelHeight loadPanelHeight(const platform::UserDefaults& defaults) {
    if (const auto stored = usableNumber(defaults.object(kPanelHeight))) {
        return {std::clamp(std::round(*stored), kMinPanelHeight, kMaxPanelHeight)};
    }
    if (const auto legacy = defaults.stringForKey(kLegacySize)) {
        if (const auto height = VuzePanelHeight::fromLegacySizeName(*legacy))
            return *height;
    }
    return {kDefaultPanelHeight};
}

} // namespace

std::string_view appearanceModeTitle(AppearanceMode mode) {
    switch (mode) {
    case AppearanceMode::light:
        return "Light";
    case AppearanceMode::dark:
        return "Dark";
    case AppearanceMode::system:
        break;
    }
    return "System";
}

AppSettingsStore::AppSettingsStore(platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults) {
    migrateOlderAutoHideFlag(kNativeEnabledFlag, kNativeDelay);
    migrateOlderAutoHideFlag(kEdgeEnabledFlag, kEdgeDelay);
    defaults_.registerDefaults(PropertyDictionary{
        {std::string(kLaunchAtLogin), false},
        {std::string(kShowShelf), true},
        {std::string(kShowTrash), true},
        {std::string(kFrontWindowBar), false},
        {std::string(kFullscreenIntentEnabled), true},
        {std::string(kNativeDelay), kNativeFallback},
        {std::string(kEdgeDelay), kAutoHideOff},
    });
    load();
    writeBackNormalised();
}

// A stored false flag means auto-hide was off; a true one leaves the delay as it is. The flag goes either
// way.
void AppSettingsStore::migrateOlderAutoHideFlag(std::string_view flagKey, std::string_view delayKey) {
    if (const auto flag = defaults_.object(flagKey)) {
        const auto* boolean = flag->getIf<bool>();
        const auto number = usableNumber(flag);
        if ((boolean && !*boolean) || (!boolean && number && *number == 0)) {
            defaults_.set(delayKey, kAutoHideOff);
        }
    }
    defaults_.remove(flagKey);
}

AppSettingsStore::DelayPair AppSettingsStore::loadDelay(std::string_view delayKey,
                                                        std::string_view lastEnabledKey,
                                                        double fallback) const {
    const auto stored = usableNumber(defaults_.object(delayKey));
    const double delay = stored ? normalizedAutoHideDelay(*stored, fallback) : fallback;
    if (delay != kAutoHideOff)
        return {delay, delay};
    double lastEnabled = fallback;
    if (const auto storedLast = usableNumber(defaults_.object(lastEnabledKey))) {
        const double normalised = normalizedAutoHideDelay(*storedLast, fallback);
        lastEnabled = normalised == kAutoHideOff ? fallback : normalised;
    }
    return {delay, lastEnabled};
}

void AppSettingsStore::load() {
    launchAtLogin_ = defaults_.boolForKey(kLaunchAtLogin);
    showShelf_ = defaults_.boolForKey(kShowShelf);
    showTrash_ = defaults_.boolForKey(kShowTrash);
    frontWindowBar_ = defaults_.boolForKey(kFrontWindowBar);
    windowLiftEnabled_ = defaults_.boolForKey(kWindowLiftEnabled);
    hasSeenWelcome_ = defaults_.boolForKey(kHasSeenWelcome);
    fullscreenIntentEnabled_ = defaults_.boolForKey(kFullscreenIntentEnabled);
    edgeToggleShortcut_ = loadShortcut(defaults_);
    scrollReverserEnabled_ = defaults_.boolForKey(kScrollReverserEnabled);
    appearanceMode_ = AppearanceMode::system;
    if (const auto raw = defaults_.stringForKey(kAppearance)) {
        appearanceMode_ = kAppearanceModeRawValues.fromRawValue(*raw).value_or(AppearanceMode::system);
    }
    loadPlacement();
    vuzePanelHeight_ = loadPanelHeight(defaults_);
    hoverStyle_ =
        defaults_.stringForKey(kHoverStyle) == "standard" ? HoverStyle::standard : HoverStyle::quiet;
    const auto native = loadDelay(kNativeDelay, kNativeLastEnabled, kNativeFallback);
    nativeVuzeAutoHideDelay_ = native.delay;
    lastEnabledNativeVuzeAutoHideDelay_ = native.lastEnabled;
    const auto edge = loadDelay(kEdgeDelay, kEdgeLastEnabled, kEdgeFallback);
    edgeAutoHideDelay_ = edge.delay;
    lastEnabledEdgeAutoHideDelay_ = edge.lastEnabled;
}

void AppSettingsStore::loadPlacement() {
    const auto pinned = loadPinnedSelection(defaults_);
    taskbarScreenPlacement_ = TaskbarScreenPlacement::followMouse();
    const auto raw = defaults_.stringForKey(kScreenMode);
    const auto mode = raw ? kTaskbarScreenModeRawValues.fromRawValue(*raw) : std::nullopt;
    if (!mode)
        return;
    if (*mode != TaskbarScreenPlacement::Mode::pinned) {
        taskbarScreenPlacement_.mode = *mode;
    } else if (pinned) {
        taskbarScreenPlacement_ = TaskbarScreenPlacement::pinned(*pinned);
    } else {
        // A pinned mode without a usable display is repaired, so it is not reconsidered at every start.
        defaults_.set(kScreenMode, std::string(kTaskbarScreenModeRawValues.rawValue(
                                       TaskbarScreenPlacement::Mode::followMouse)));
    }
}

void AppSettingsStore::writeBackNormalised() {
    defaults_.set(kPanelHeight, vuzePanelHeight_.points);
    defaults_.set(kHoverStyle, std::string(kHoverStyleRawValues.rawValue(hoverStyle_)));
    defaults_.set(kNativeDelay, nativeVuzeAutoHideDelay_);
    defaults_.set(kNativeLastEnabled, lastEnabledNativeVuzeAutoHideDelay_);
    defaults_.set(kEdgeDelay, edgeAutoHideDelay_);
    defaults_.set(kEdgeLastEnabled, lastEnabledEdgeAutoHideDelay_);
}

void AppSettingsStore::setBool(bool& field, bool value, std::string_view key,
                               void (AppSettingsStore::*changed)()) {
    if (field == value)
        return;
    field = value;
    (this->*changed)();
    defaults_.set(key, value);
}

void AppSettingsStore::setLaunchAtLogin(bool value) {
    setBool(launchAtLogin_, value, kLaunchAtLogin, &AppSettingsStore::launchAtLoginChanged);
}
void AppSettingsStore::setShowShelf(bool value) {
    setBool(showShelf_, value, kShowShelf, &AppSettingsStore::showShelfChanged);
}
void AppSettingsStore::setShowTrash(bool value) {
    setBool(showTrash_, value, kShowTrash, &AppSettingsStore::showTrashChanged);
}
void AppSettingsStore::setFrontWindowBar(bool value) {
    setBool(frontWindowBar_, value, kFrontWindowBar, &AppSettingsStore::frontWindowBarChanged);
}
void AppSettingsStore::setWindowLiftEnabled(bool value) {
    setBool(windowLiftEnabled_, value, kWindowLiftEnabled, &AppSettingsStore::windowLiftEnabledChanged);
}
void AppSettingsStore::setFullscreenIntentEnabled(bool value) {
    setBool(fullscreenIntentEnabled_, value, kFullscreenIntentEnabled,
            &AppSettingsStore::fullscreenIntentEnabledChanged);
}
void AppSettingsStore::setScrollReverserEnabled(bool value) {
    setBool(scrollReverserEnabled_, value, kScrollReverserEnabled,
            &AppSettingsStore::scrollReverserEnabledChanged);
}
void AppSettingsStore::setHasSeenWelcome(bool value) {
    setBool(hasSeenWelcome_, value, kHasSeenWelcome, &AppSettingsStore::hasSeenWelcomeChanged);
}

void AppSettingsStore::setVuzePanelHeight(VuzePanelHeight value) {
    if (vuzePanelHeight_ == value)
        return;
    vuzePanelHeight_ = value;
    Q_EMIT vuzePanelHeightChanged();
    defaults_.set(kPanelHeight, value.points);
}

void AppSettingsStore::setHoverStyle(HoverStyle value) {
    if (hoverStyle_ == value)
        return;
    hoverStyle_ = value;
    Q_EMIT hoverStyleChanged();
    defaults_.set(kHoverStyle, std::string(kHoverStyleRawValues.rawValue(value)));
}

void AppSettingsStore::setAppearanceMode(AppearanceMode value) {
    if (appearanceMode_ == value)
        return;
    appearanceMode_ = value;
    Q_EMIT appearanceModeChanged();
    Q_EMIT effectiveAppearanceChanged();
    defaults_.set(kAppearance, std::string(kAppearanceModeRawValues.rawValue(value)));
}

void AppSettingsStore::noteSystemAppearanceChanged() {
    if (appearanceMode_ == AppearanceMode::system)
        Q_EMIT effectiveAppearanceChanged();
}

void AppSettingsStore::setEdgeToggleShortcut(const std::optional<StoredHotKeyShortcut>& value) {
    if (edgeToggleShortcut_ == value)
        return;
    edgeToggleShortcut_ = value;
    Q_EMIT edgeToggleShortcutChanged();
    if (!value) {
        defaults_.remove(kEdgeToggleShortcut);
        return;
    }
    defaults_.set(kEdgeToggleShortcut, PropertyDictionary{
                                           {"keyCode", static_cast<std::int64_t>(value->keyCode)},
                                           {"modifiers", static_cast<std::int64_t>(value->carbonModifiers)},
                                           {"glyphs", value->glyphs},
                                       });
}

void AppSettingsStore::setTaskbarScreenPlacement(const TaskbarScreenPlacement& value) {
    consumePerDisplaySeedPending();
    if (taskbarScreenPlacement_ == value)
        return;
    taskbarScreenPlacement_ = value;
    Q_EMIT taskbarScreenPlacementChanged();
    defaults_.set(kScreenMode, std::string(kTaskbarScreenModeRawValues.rawValue(value.mode)));
    if (value.mode == TaskbarScreenPlacement::Mode::pinned) {
        defaults_.set(kScreenPinned, PropertyDictionary{
                                         {"uuid", value.pinnedSelection.uuid},
                                         {"name", value.pinnedSelection.name},
                                     });
    }
}

void AppSettingsStore::setDelay(double& delay, double& lastEnabled, std::string_view delayKey,
                                std::string_view lastEnabledKey, double fallback,
                                void (AppSettingsStore::*changed)(), double value) {
    if (!std::isfinite(value))
        return;
    const double normalised = normalizedAutoHideDelay(value, fallback);
    if (normalised != kAutoHideOff && normalised != lastEnabled) {
        lastEnabled = normalised;
        defaults_.set(lastEnabledKey, normalised);
    }
    if (normalised == delay)
        return;
    delay = normalised;
    (this->*changed)();
    defaults_.set(delayKey, normalised);
}

void AppSettingsStore::setNativeVuzeAutoHideDelay(double value) {
    setDelay(nativeVuzeAutoHideDelay_, lastEnabledNativeVuzeAutoHideDelay_, kNativeDelay, kNativeLastEnabled,
             kNativeFallback, &AppSettingsStore::nativeVuzeAutoHideDelayChanged, value);
}

void AppSettingsStore::setEdgeAutoHideDelay(double value) {
    setDelay(edgeAutoHideDelay_, lastEnabledEdgeAutoHideDelay_, kEdgeDelay, kEdgeLastEnabled, kEdgeFallback,
             &AppSettingsStore::edgeAutoHideDelayChanged, value);
}

void AppSettingsStore::applyFirstRunWindowLiftDefault(InstallLineage lineage) {
    // A choice the user made before, in either direction, wins.
    if (lineage != InstallLineage::pristine || defaults_.object(kWindowLiftEnabled))
        return;
    setWindowLiftEnabled(true);
}

void AppSettingsStore::markPerDisplaySeedPendingIfPristine(InstallLineage lineage) {
    if (lineage != InstallLineage::pristine || defaults_.object(kPerDisplaySeedPending))
        return;
    defaults_.set(kPerDisplaySeedPending, true);
}

void AppSettingsStore::consumePerDisplaySeedPending() {
    if (isPerDisplaySeedPending()) {
        defaults_.set(kPerDisplaySeedPending, false);
    }
}

bool AppSettingsStore::isPerDisplaySeedPending() const {
    return defaults_.boolForKey(kPerDisplaySeedPending);
}

bool AppSettingsStore::hasStoredPlacementChoice() const {
    return defaults_.object(kScreenMode).has_value();
}

int AppSettingsStore::sliderStep(double delay) {
    if (!(delay > kAutoHideOff))
        return 0;
    if (delay >= kAutoHideNever)
        return 31;
    if (delay <= 0.1)
        return 1;
    return static_cast<int>(std::round((std::min(delay, 3.0) - 0.1) / 0.1)) + 1;
}

double AppSettingsStore::autoHideDelay(int step) {
    if (step < 1)
        return kAutoHideOff;
    if (step >= 31)
        return kAutoHideNever;
    if (step == 30)
        return 3.0;
    return std::round(((step - 1) * 0.1 + 0.1) * 10) / 10;
}

double AppSettingsStore::normalizedAutoHideDelay(double delay, double fallback) {
    if (!std::isfinite(delay))
        return fallback;
    if (delay <= kAutoHideOff)
        return kAutoHideOff;
    if (delay >= kAutoHideNever)
        return kAutoHideNever;
    return autoHideDelay(sliderStep(delay));
}

} // namespace wrenfold
