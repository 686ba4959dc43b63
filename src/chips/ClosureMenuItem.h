#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;
class QMenu;
class QWidget;

namespace wrenfold {

// Modifier bits of a key-equivalent mask, as the callers define them.
inline constexpr unsigned kMenuModifierOption = 1u << 19;

// One item of a context menu as plain data: a titled item that runs its handler when chosen, a disabled
// heading, or a separator. The item owns its handler and the handler owns what it captured, so a menu stays
// valid after the chip that built it has gone.
struct ClosureMenuItem {
    enum class Kind { action, heading, separator };

    Kind kind = Kind::action;
    std::string title;
    std::string keyEquivalent;
    // Modifiers of the key equivalent; an alternate is shown in place of the item before it while they are
    // held (Option for "Force Quit").
    unsigned keyEquivalentModifierMask = 0;
    bool isAlternate = false;
    bool isEnabled = true;
    // The check mark, or `onStateImage` when one is set.
    bool isOn = false;
    // A named system symbol shown as the on-state image.
    std::optional<std::string> onStateImage;
    std::optional<std::string> accessibilityDescription;
    // A file whose icon is the item's 16 × 16 image.
    std::optional<std::string> iconFile;
    // The item's image where the caller has it already (an application's own icon); before `iconFile`.
    std::shared_ptr<const QImage> iconImage;
    std::function<void()> handler;
    // A title shown as it is (a window's, a document's), never looked up among the translations.
    bool isVerbatim = false;
    // The items of the submenu this item opens; empty for none.
    std::vector<ClosureMenuItem> submenu;

    static ClosureMenuItem action(std::string title, std::function<void()> handler);
    static ClosureMenuItem heading(std::string title);
    static ClosureMenuItem separator();

    // Runs the handler once, on a copy, so it stays alive even when the handler empties the menu.
    void invoke() const;
};

// A context menu as data, built anew each time it opens.
struct MenuModel {
    std::vector<ClosureMenuItem> items;

    bool isEmpty() const { return items.empty(); }
    ClosureMenuItem& add(ClosureMenuItem item);
    void addSeparator() { add(ClosureMenuItem::separator()); }
    // A separator, unless the menu is empty or already ends in one.
    void addSeparatorIfNeeded();
    // The items' titles in order, "---" for a separator: how the tests read a menu.
    std::vector<std::string> titles() const;
    // The first item with this title.
    const ClosureMenuItem* item(const std::string& title) const;
};

// The menu as a QMenu owned by `parent`. Alternates are shown in place of their item while Option is held.
// System symbols this platform cannot draw fall back as their callers decide when building the model.
QMenu* makeQMenu(const MenuModel& model, QWidget* parent);

} // namespace wrenfold
