#pragma once

#include "settings/SettingsTab.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QScrollArea;
class QToolBar;

namespace wrenfold {

// The settings window itself: titled and closable, not resizable, a toolbar of the five tabs (icon over
// label, one selected) and, below it, the selected tab's content in a vertical scroll view without
// indicators. It reports the toolbar's choices, its closing and its losing the focus; the controller decides.
class SettingsWindow final : public QMainWindow {
public:
    struct Callbacks {
        std::function<void(SettingsTab)> selectTab;
        std::function<void()> willClose;
        std::function<void()> didResignKey;
    };

    explicit SettingsWindow(Callbacks callbacks);

    QToolBar& toolbar() { return *toolbar_; }
    QAction& tabAction(SettingsTab tab) { return *actions_.at(tab); }
    void setSelectedTab(SettingsTab tab);
    // Hosts `content` (the window takes it), or an empty view when none.
    void setContent(QWidget* content);
    QWidget* content() const;
    // The height the toolbar takes above the content.
    int toolbarHeight() const;
    // Makes the native window, or a new one where the one shown is off the screen: another X client may have
    // destroyed it, which the toolkit hears only as an unmapping, so it would never show the window again.
    void ensureNativeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshIcons();

    Callbacks callbacks_;
    QToolBar* toolbar_;
    QScrollArea* scroll_;
    std::map<SettingsTab, QAction*> actions_;
};

} // namespace wrenfold
