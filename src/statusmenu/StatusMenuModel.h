#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// The rows of the status menu that the controller keeps and acts on.
enum class StatusMenuItem {
    none,
    permissionWarning,
    launchAtLogin,
    openLoginItemsSettings,
    edgeSection,
    edgeSlider,
    taskbarSizeSection,
    taskbarSizeSlider,
    nativeVuzeSection,
    nativeVuzeSlider,
    nativeVuzeApply,
    taskbarScreen,
    taskbarScreenOption,
    showShelf,
    showTrash,
    hoverName,
    windowLift,
    settings,
    openNativeVuzeSettings,
    installUpdate,
    quit,
};

// One row of the status menu as data; the view turns it into a QMenu entry (slider rows as widget actions).
struct StatusMenuRow {
    enum class Kind { action, header, separator, delaySlider, sizeSlider, applyRow, submenu };

    Kind kind = Kind::action;
    StatusMenuItem item = StatusMenuItem::none;
    std::string title;
    // The title is already in the interface's language (it was made with names or keys filled in).
    bool isTranslated = false;
    std::string accessibilityLabel;
    bool isVisible = true;
    bool isEnabled = true;
    bool isChecked = false;
    // "q" or "," with Command.
    std::string keyEquivalent;
    std::optional<std::string> symbol;
    // A delay slider's step (0 … 31) and its text; a size slider's height.
    int value = 0;
    std::string valueText;
    // Display options: their identifier ("followMouse", "screen:<uuid>" …), indentation and hint.
    std::string representedObject;
    int indentation = 0;
    std::optional<std::string> hint;
    std::vector<StatusMenuRow> children;
};

struct StatusMenuModel {
    std::vector<StatusMenuRow> rows;
    // The status icon carries a dot while an update waits.
    bool updateAvailable = false;

    // The row of `item` (the first one), searching submenus too.
    const StatusMenuRow* row(StatusMenuItem item) const;
    // Titles of the visible rows, "---" for separators, "[slider]" rows by their value text: how tests read
    // it.
    std::vector<std::string> visibleTitles() const;
};

} // namespace wrenfold
