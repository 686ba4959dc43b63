#pragma once

#include "model/RawValueTable.h"

#include <QObject>

#include <array>
#include <string>
#include <string_view>

namespace wrenfold {

// The settings window's tabs, in toolbar order; the raw value is the toolbar item's identifier.
enum class SettingsTab { general, advanced, feedback, diagnostics, about };
inline constexpr std::array kSettingsTabs{SettingsTab::general, SettingsTab::advanced, SettingsTab::feedback,
                                          SettingsTab::diagnostics, SettingsTab::about};
inline constexpr RawValueTable<SettingsTab, 5> kSettingsTabRawValues{
    {"general", "advanced", "feedback", "diagnostics", "about"}};

struct SettingsTabs {
    // Localized.
    static std::string title(SettingsTab tab);
    // The system symbol of its toolbar item.
    static std::string_view symbolName(SettingsTab tab);
};

// The selected tab; it outlives the window's content, so a reopened window shows the same tab.
class SettingsTabState final : public QObject {
    Q_OBJECT

public:
    SettingsTab selected() const { return selected_; }
    void setSelected(SettingsTab tab) {
        if (tab == selected_)
            return;
        selected_ = tab;
        Q_EMIT selectedChanged();
    }

Q_SIGNALS:
    void selectedChanged();

private:
    SettingsTab selected_ = SettingsTab::general;
};

} // namespace wrenfold
