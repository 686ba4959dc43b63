#include "settings/GeneralTabView.h"

#include "platform/ui/SecondaryText.h"
#include "platform/ui/SymbolFont.h"
#include "settings/AppLanguageOption.h"
#include "settings/AppearanceModeCards.h"
#include "settings/HotKeyRecorderView.h"
#include "settings/SettingsFormCard.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsWindowContent.h"
#include "stores/ShortcutText.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace wrenfold {

namespace {

constexpr int kPopoverWidth = 300;
constexpr int kPopoverMargin = 14;

const char* const kScrollReverserHelp =
    "Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts "
    "the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool "
    "or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.";

// A plain button that draws one system symbol in the secondary colour.
class SymbolButton final : public QToolButton {
public:
    SymbolButton(std::string_view symbol, QWidget* parent) : QToolButton(parent), symbol_(symbol) {
        setFixedSize(16, 16);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        platform::drawSymbol(painter, symbol_, QRectF(rect()), platform::ui::secondaryTextColor(palette()));
    }

private:
    std::string_view symbol_;
};

} // namespace

GeneralTabView::GeneralTabView(SettingsWindowContent& content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(20);
    auto* card = new SettingsFormCard(this);
    layout->addWidget(card);

    language_ = new QComboBox;
    for (const auto option : AppLanguageOptions::all()) {
        const auto name = AppLanguageOptions::nativeName(option);
        language_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                           static_cast<int>(option));
    }
    connect(language_, &QComboBox::activated, this, [this](int index) {
        content_.applyInterfaceLanguage(static_cast<AppLanguageOption>(language_->itemData(index).toInt()));
    });
    card->addRow(settingsText("Language"), language_);

    appearance_ = new AppearanceModeCards;
    appearance_->onSelect = [this](AppearanceMode mode) { content_.setAppearanceMode(mode); };
    card->addRow(settingsText("Appearance"), appearance_);

    frontWindowBar_ = new SettingsSwitch;
    connect(frontWindowBar_, &SettingsSwitch::toggled, this,
            [this](bool on) { content_.setFrontWindowBar(on); });
    card->addRow(settingsText("Mark the active window with a bar"), frontWindowBar_);

    auto* shortcut = new QWidget;
    auto* shortcutLayout = new QHBoxLayout(shortcut);
    shortcutLayout->setContentsMargins(0, 0, 0, 0);
    shortcutLayout->setSpacing(10);
    resetShortcut_ = new QPushButton(settingsText("Reset to Default"), shortcut);
    connect(resetShortcut_, &QPushButton::clicked, this,
            [this] { content_.applyEdgeToggleShortcut(std::nullopt); });
    recorder_ = new HotKeyRecorderView(shortcut);
    recorder_->onRecord = [this](StoredHotKeyShortcut recorded) {
        content_.applyEdgeToggleShortcut(recorded);
    };
    recorder_->onRejectKey = [this] { content_.presentRejectedKeyAlert(); };
    shortcutLayout->addWidget(resetShortcut_);
    shortcutLayout->addWidget(recorder_);
    card->addRow(settingsText("Show/hide taskbar shortcut"), shortcut);

    auto* scrollLeading = new QWidget;
    auto* scrollLeadingLayout = new QVBoxLayout(scrollLeading);
    scrollLeadingLayout->setContentsMargins(0, 0, 0, 0);
    scrollLeadingLayout->setSpacing(2);
    auto* scrollTitle = new QWidget(scrollLeading);
    scrollLeadingLayout->addWidget(scrollTitle);
    auto* scrollTitleLayout = new QHBoxLayout(scrollTitle);
    scrollTitleLayout->setContentsMargins(0, 0, 0, 0);
    scrollTitleLayout->setSpacing(6);
    auto* scrollLabel =
        SettingsFormCard::makeLabel(settingsText("Reverse mouse scroll direction"), 13, false, scrollTitle);
    // The help button sits right after the title, so the title keeps its one line.
    scrollLabel->setWordWrap(false);
    scrollTitleLayout->addWidget(scrollLabel);
    help_ = new SymbolButton("questionmark.circle", scrollTitle);
    help_->setAccessibleName(settingsText(kScrollReverserHelp));
    connect(help_, &QToolButton::clicked, this, [this] { content_.setShowsScrollReverserHelp(true); });
    scrollTitleLayout->addWidget(help_);
    scrollTitleLayout->addStretch(1);
    scrollReverser_ = new SettingsSwitch;
    connect(scrollReverser_, &SettingsSwitch::toggled, this,
            [this](bool on) { content_.setScrollReverserEnabled(on); });
    noScrollDevice_ = SettingsFormCard::makeLabel(settingsText("No connected mouse supports reversing."), 11,
                                                  true, scrollLeading);
    noScrollDevice_->setWordWrap(true);
    scrollLeadingLayout->addWidget(noScrollDevice_);
    card->addRow(scrollLeading, scrollReverser_);

    auto* guideRow = new QHBoxLayout;
    guideRow->addStretch(1);
    setupGuide_ = new QPushButton(settingsText("Show Setup Guide Again"), this);
    connect(setupGuide_, &QPushButton::clicked, this, [this] { content_.showWelcomeGuide(); });
    guideRow->addWidget(setupGuide_);
    layout->addLayout(guideRow);

    connect(&content_, &SettingsWindowContent::changed, this, &GeneralTabView::sync);
    sync();
}

void GeneralTabView::sync() {
    const auto model = content_.generalTab();
    {
        const QSignalBlocker blocker(language_);
        language_->setCurrentIndex(language_->findData(static_cast<int>(model.language)));
    }
    appearance_->setSelection(model.appearance);
    {
        const QSignalBlocker blocker(frontWindowBar_);
        frontWindowBar_->setChecked(model.frontWindowBar);
    }
    resetShortcut_->setVisible(model.showsResetShortcut);
    recorder_->setIdleGlyphs(shortcuttext::fromGlyphs(model.shortcutGlyphs));
    {
        const QSignalBlocker blocker(scrollReverser_);
        scrollReverser_->setChecked(model.scrollReverserEnabled);
    }
    noScrollDevice_->setVisible(model.showsNoScrollDevice);
    setupGuide_->setVisible(model.showsSetupGuide);
    syncPopover(model.showsScrollReverserHelp);
}

void GeneralTabView::syncPopover(bool shows) {
    if (!shows) {
        if (popover_)
            popover_->close();
        return;
    }
    if (popover_)
        return;
    popover_ = new QFrame(this, Qt::Popup);
    popover_->setAttribute(Qt::WA_DeleteOnClose);
    popover_->setFrameShape(QFrame::StyledPanel);
    auto* popoverLayout = new QVBoxLayout(popover_);
    popoverLayout->setContentsMargins(kPopoverMargin, kPopoverMargin, kPopoverMargin, kPopoverMargin);
    auto* text = SettingsFormCard::makeLabel(settingsText(kScrollReverserHelp), 12, false, popover_);
    text->setFixedWidth(kPopoverWidth);
    popoverLayout->addWidget(text);
    popover_->adjustSize();
    // Hangs from the bottom edge of the help button.
    const QPoint anchor = help_->mapToGlobal(QPoint(help_->width() / 2, help_->height()));
    popover_->move(anchor.x() - popover_->width() / 2, anchor.y());
    connect(popover_, &QObject::destroyed, this, [this] {
        popover_ = nullptr;
        content_.setShowsScrollReverserHelp(false);
    });
    popover_->show();
}

} // namespace wrenfold
