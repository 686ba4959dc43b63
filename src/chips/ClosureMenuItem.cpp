#include "chips/ClosureMenuItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>

namespace wrenfold {

ClosureMenuItem ClosureMenuItem::action(std::string title, std::function<void()> handler) {
    ClosureMenuItem item;
    item.title = std::move(title);
    item.handler = std::move(handler);
    return item;
}

ClosureMenuItem ClosureMenuItem::heading(std::string title) {
    ClosureMenuItem item;
    item.kind = Kind::heading;
    item.title = std::move(title);
    item.isEnabled = false;
    return item;
}

ClosureMenuItem ClosureMenuItem::separator() {
    ClosureMenuItem item;
    item.kind = Kind::separator;
    item.isEnabled = false;
    return item;
}

void ClosureMenuItem::invoke() const {
    if (handler) {
        const auto keep = handler;
        keep();
    }
}

ClosureMenuItem& MenuModel::add(ClosureMenuItem item) {
    items.push_back(std::move(item));
    return items.back();
}

void MenuModel::addSeparatorIfNeeded() {
    if (!items.empty() && items.back().kind != ClosureMenuItem::Kind::separator) {
        addSeparator();
    }
}

std::vector<std::string> MenuModel::titles() const {
    std::vector<std::string> result;
    result.reserve(items.size());
    for (const auto& item : items) {
        result.push_back(item.kind == ClosureMenuItem::Kind::separator ? "---" : item.title);
    }
    return result;
}

const ClosureMenuItem* MenuModel::item(const std::string& title) const {
    for (const auto& item : items) {
        if (item.kind != ClosureMenuItem::Kind::separator && item.title == title) {
            return &item;
        }
    }
    return nullptr;
}

namespace {

// Swaps each alternate with the item before it while Option (Qt's Alt) is held.
class AlternateSwitcher final : public QObject {
public:
    AlternateSwitcher(QMenu* menu, std::vector<std::pair<QAction*, QAction*>> pairs)
        : QObject(menu), pairs_(std::move(pairs)) {
        apply(QApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
        menu->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt) {
                apply(event->type() == QEvent::KeyPress);
                // Taken here: the menu's own handling of Alt would close it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply(bool optionHeld) {
        for (const auto& [primary, alternate] : pairs_) {
            primary->setVisible(!optionHeld);
            alternate->setVisible(optionHeld);
        }
    }
    std::vector<std::pair<QAction*, QAction*>> pairs_;
};

} // namespace

QMenu* makeQMenu(const MenuModel& model, QWidget* parent) {
    auto* menu = new QMenu(parent);
    std::vector<std::pair<QAction*, QAction*>> alternates;
    QAction* previous = nullptr;
    for (const auto& item : model.items) {
        if (item.kind == ClosureMenuItem::Kind::separator) {
            previous = menu->addSeparator();
            continue;
        }
        // The English titles are the keys of their translations.
        auto* action =
            menu->addAction(item.isVerbatim ? QString::fromStdString(item.title)
                                            : QCoreApplication::translate("Menu", item.title.c_str()));
        action->setEnabled(item.isEnabled);
        if (item.isOn) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.iconImage && !item.iconImage->isNull()) {
            action->setIcon(QIcon(QPixmap::fromImage(*item.iconImage)));
        } else if (item.iconFile) {
            const QIcon icon = QFileIconProvider().icon(QFileInfo(QString::fromStdString(*item.iconFile)));
            if (!icon.isNull()) {
                action->setIcon(icon);
            }
        }
        if (!item.submenu.empty()) {
            action->setMenu(makeQMenu(MenuModel{item.submenu}, menu));
        }
        if (item.kind == ClosureMenuItem::Kind::action && item.handler) {
            QObject::connect(action, &QAction::triggered, menu, [handler = item.handler] { handler(); });
        }
        if (item.isAlternate && previous) {
            alternates.emplace_back(previous, action);
        }
        previous = action;
    }
    if (!alternates.empty()) {
        new AlternateSwitcher(menu, std::move(alternates));
    }
    return menu;
}

} // namespace wrenfold
