#include "statusmenu/NativeVuzeApplyRowView.h"

#include "platform/ui/SecondaryText.h"
#include "platform/ui/UiFont.h"
#include "statusmenu/MenuActionButton.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

namespace wrenfold {

NativeVuzeApplyRowView::NativeVuzeApplyRowView(QWidget* parent)
    : QWidget(parent),
      hint_(new QLabel(QCoreApplication::translate("StatusMenu", "The Vuze will restart"), this)),
      button_(new MenuActionButton(QCoreApplication::translate("StatusMenu", "Apply"), this)) {
    hint_->setFont(platform::ui::UiFont::font(11));
    platform::ui::useSecondaryTextColor(*hint_);
    button_->onClick = [this] {
        if (onApply)
            onApply();
    };
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    layoutParts();
}

void NativeVuzeApplyRowView::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void NativeVuzeApplyRowView::layoutParts() {
    // From the bottom-left corner, as the menu's rows are laid out.
    const int w = width();
    const int h = height();
    const int buttonWidth = button_->sizeHint().width();
    const int buttonX = w - 14 - buttonWidth;
    button_->setGeometry(buttonX, h - (h - MenuActionButton::kHeight) / 2 - MenuActionButton::kHeight,
                         buttonWidth, MenuActionButton::kHeight);
    hint_->setGeometry(28, h - (h - 14) / 2 - 14, std::max(buttonX - 36, 0), 14);
}

} // namespace wrenfold
