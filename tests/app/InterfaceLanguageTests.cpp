#include "AppDelegateTest.h"

#include "app/AppDelegate.h"
#include "chips/ClosureMenuItem.h"
#include "feedback/FeedbackAttachment.h"
#include "feedback/FeedbackDraft.h"
#include "folders/FolderGridContent.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/ui/UiFont.h"
#include "settings/AppLanguageOption.h"
#include "settings/InterfaceLanguage.h"
#include "settings/InterfaceTranslation.h"
#include "settings/SettingsAlert.h"
#include "settings/SettingsAssembly.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindowController.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "statusmenu/StatusMenuView.h"
#include "strip/StripAssembly.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"
#include "trash/GridPopupContent.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <utility>

namespace wrenfold {
namespace {

std::vector<std::string> actionTexts(const QMenu& menu) {
    std::vector<std::string> texts;
    for (const auto* action : menu.actions()) {
        if (!action->isSeparator() && !action->text().isEmpty())
            texts.push_back(action->text().toStdString());
    }
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::ranges::find(texts, text) != texts.end();
}

// Installed below the program's table, it hears every text the interface asks for that no table knew.
class UnknownTexts final : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        asked.emplace(context, source);
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable std::set<std::pair<std::string, std::string>> asked;
};

void collectMenu(QMenu& menu, std::vector<std::string>& texts) {
    Q_EMIT menu.aboutToShow();
    for (auto* action : menu.actions()) {
        if (!action->isSeparator() && !action->text().isEmpty())
            texts.push_back(action->text().toStdString());
        if (action->menu())
            collectMenu(*action->menu(), texts);
    }
    Q_EMIT menu.aboutToHide();
}

void collectWidgets(const QWidget& root, std::vector<std::string>& texts) {
    for (const auto* label : root.findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    for (const auto* button : root.findChildren<QAbstractButton*>())
        texts.push_back(button->text().toStdString());
    for (const auto* field : root.findChildren<QLineEdit*>())
        texts.push_back(field->placeholderText().toStdString());
}

void collectPopup(const auto& content, std::vector<std::string>& texts) {
    texts.push_back(content.title);
    if (content.note)
        texts.push_back(*content.note);
    for (const auto& cell : content.cells)
        texts.push_back(cell.label);
}

// What a user reads on the way through: the status menu with its submenus, every chip's menu, each settings
// tab and the pop-ups' own texts.
std::vector<std::string> walkTheInterface(AppDelegateTest& test, AppDelegate& app) {
    std::vector<std::string> texts;
    collectMenu(app.statusMenu().statusMenuView()->menu(), texts);
    auto* strip = dynamic_cast<VuzeStripView*>(
        app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    for (const auto& chip : strip->chips()) {
        if (const auto menu = app.strips().chipMenu(chip)) {
            const std::unique_ptr<QMenu> shown(makeQMenu(*menu, nullptr));
            collectMenu(*shown, texts);
        }
    }
    app.settings().showSettings();
    auto* settings = app.settings().settingsWindow();
    for (const auto tab : kSettingsTabs) {
        settings->selectTab(tab);
        test.run(0.2);
        collectWidgets(*settings->window(), texts);
    }
    const StackGridLayout::Limits limits{4, 3, 3, 3};
    for (const auto& listing : {TrashListing::loading(), TrashListing::loaded({}, 0)})
        collectPopup(GridPopupContent::trash(listing, FinderAutomationStatus::granted, limits), texts);
    collectPopup(GridPopupContent::shelf({}, limits), texts);
    // The feedback form's alerts.
    std::vector<FeedbackNotice> notices{FeedbackNotice::sent()};
    using Kind = FeedbackFailureKind;
    for (const auto kind : {Kind::network, Kind::rateLimited, Kind::attachmentQuotaExhausted, Kind::rejected,
                            Kind::unavailable, Kind::attachmentUnreadable})
        notices.push_back(FeedbackFailureKinds::notice(kind));
    using Rejection = FeedbackAttachmentCheck::Rejection;
    for (const auto rejection :
         {Rejection::imageTooLarge, Rejection::videoTooLarge, Rejection::tooManyAttachments,
          Rejection::unsupportedType, Rejection::totalTooLarge, Rejection::unreadable})
        notices.push_back(FeedbackAttachmentCheck::notice(rejection));
    for (const auto validation : {FeedbackValidation::messageEmpty, FeedbackValidation::messageTooLong,
                                  FeedbackValidation::contactTooLong})
        notices.push_back(FeedbackValidations::notice(validation));
    for (const auto& notice : notices) {
        const auto alert = SettingsAlert::notice(notice);
        texts.insert(texts.end(), {alert.title, alert.message});
    }
    collectPopup(FolderGridContent::make("/tmp/x", {}, true, false,
                                         [](int, bool) { return FolderGridContent::Shape{}; }),
                 texts);
    return texts;
}

// Every text the interface translates on the way through is in each language's table.
TEST_F(AppDelegateTest, EveryLanguageTableHasEveryTextTheInterfaceTranslates) {
    // As on an X11 session: no native Vuze, whose rows would name the other system's keys.
    hasNativeVuze = false;
    InterfaceLanguage::store(platform.defaults, AppLanguageOption::english);
    UnknownTexts unknown;
    QCoreApplication::installTranslator(&unknown);
    openDesktop();
    walkTheInterface(*this, launched());
    QCoreApplication::removeTranslator(&unknown);
    ASSERT_FALSE(unknown.asked.empty());
    for (const auto option : AppLanguageOptions::all()) {
        if (option == AppLanguageOption::english)
            continue;
        QTranslator table;
        ASSERT_TRUE(table.load(QString::fromStdString(InterfaceTranslation::tableFile(option))));
        for (const auto& [context, source] : unknown.asked) {
            // Qt's own texts ("QShortcut", …) are not the program's.
            if (context.size() > 1 && context[0] == 'Q' &&
                std::isupper(static_cast<unsigned char>(context[1])))
                continue;
            EXPECT_FALSE(table.translate(context.c_str(), source.c_str()).isEmpty())
                << InterfaceTranslation::tableFile(option) << " lacks " << context << ": " << source;
        }
    }
}

// Walked in German, nothing a user reads is left as it reads in English, but for names and the words German
// shares with English.
TEST_F(AppDelegateTest, InGermanNoEnglishTextIsLeft) {
    hasNativeVuze = false;
    InterfaceLanguage::store(platform.defaults, AppLanguageOption::english);
    openDesktop();
    const auto english = walkTheInterface(*this, launched());
    delegate.reset();
    InterfaceLanguage::store(platform.defaults, AppLanguageOption::german);
    const auto german = walkTheInterface(*this, launched());
    // Besides those words, the version line and the name of a folder.
    const std::set<std::string> shared{"", "OK", "Feedback", "Name", "Corvelle", "Version 1.0 (7)", "x"};
    std::set<std::string> left;
    for (const auto& text : german) {
        if (!shared.contains(text) && std::ranges::find(english, text) != english.end())
            left.insert(text);
    }
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

// Every language the menu offers has its table built into the program.
TEST(InterfaceTranslationTable, EveryOfferedLanguageHasATable) {
    for (const auto option : AppLanguageOptions::all()) {
        if (option == AppLanguageOption::english)
            continue;
        EXPECT_TRUE(QFile::exists(QString::fromStdString(InterfaceTranslation::tableFile(option))))
            << InterfaceTranslation::tableFile(option);
    }
}

// German chosen in Settings and the program started again: the status menu and the chip menus speak German.
TEST_F(AppDelegateTest, AfterChoosingGermanTheMenusAreGerman) {
    InterfaceLanguage::store(platform.defaults, AppLanguageOption::german);
    openDesktop();
    auto& app = launched();

    ASSERT_NE(app.statusMenu().statusMenuView(), nullptr);
    auto& status = app.statusMenu().statusMenuView()->menu();
    Q_EMIT status.aboutToShow();
    const auto statusTexts = actionTexts(status);
    EXPECT_TRUE(contains(statusTexts, "Einstellungen …")) << ::testing::PrintToString(statusTexts);
    EXPECT_TRUE(contains(statusTexts, "Corvelle beenden")) << ::testing::PrintToString(statusTexts);
    EXPECT_TRUE(contains(statusTexts, "Papierkorb zeigen")) << ::testing::PrintToString(statusTexts);
    Q_EMIT status.aboutToHide();

    auto* strip = dynamic_cast<VuzeStripView*>(
        app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    ASSERT_NE(strip, nullptr);
    const auto trash = std::ranges::find(strip->chips(), StripChip::Kind::trash, &StripChip::kind);
    ASSERT_NE(trash, strip->chips().end());
    const auto menu = app.strips().chipMenu(*trash);
    ASSERT_TRUE(menu);
    const std::unique_ptr<QMenu> shown(makeQMenu(*menu, nullptr));
    EXPECT_TRUE(contains(actionTexts(*shown), "Papierkorb öffnen"))
        << ::testing::PrintToString(actionTexts(*shown));

    // A file or document named like a menu text is shown by its own name.
    MenuModel named;
    named.add(ClosureMenuItem::action("Open Trash", {}));
    named.add(ClosureMenuItem::action("Open Trash", {})).isVerbatim = true;
    const std::unique_ptr<QMenu> namedShown(makeQMenu(named, nullptr));
    EXPECT_EQ(actionTexts(*namedShown), (std::vector<std::string>{"Papierkorb öffnen", "Open Trash"}));
}

// Without a choice the interface stays English and no table is installed.
TEST_F(AppDelegateTest, EnglishNeedsNoTable) {
    InterfaceLanguage::store(platform.defaults, AppLanguageOption::english);
    auto& app = launched();
    ASSERT_NE(app.statusMenu().statusMenuView(), nullptr);
    EXPECT_TRUE(contains(actionTexts(app.statusMenu().statusMenuView()->menu()), "Quit Corvelle"));
}

// Each language's name is drawn in a font that has its script: "हिन्दी" in real glyphs, not the empty boxes
// of characters no font has.
TEST(InterfaceLanguageNames, EveryNameIsDrawnWithRealGlyphs) {
    const QFont font = platform::ui::UiFont::font(13);
    const auto glyphsFound = [&](const QString& text) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const auto& run : layout.glyphRuns()) {
            for (const auto index : run.glyphIndexes()) {
                if (index == 0)
                    return false;
            }
        }
        return !layout.glyphRuns().isEmpty();
    };
    for (const auto option : AppLanguageOptions::all()) {
        const auto name = QString::fromStdString(std::string(AppLanguageOptions::nativeName(option)));
        EXPECT_TRUE(glyphsFound(name)) << name.toStdString();
    }
    // The pixels agree: Hindi's name does not draw as the boxes of a character no font has.
    const auto draw = [&](const QString& text) {
        QImage image(120, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
        return image;
    };
    const QImage hindi = draw(QStringLiteral("हिन्दी"));
    const QImage boxes = draw(QString(4, QChar(0xE000)));
    EXPECT_NE(hindi, boxes);
    int inked = 0;
    for (int y = 0; y < hindi.height(); ++y)
        for (int x = 0; x < hindi.width(); ++x)
            inked += qGray(hindi.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(inked, 20);
}

} // namespace
} // namespace wrenfold
