#include "AppDelegateTest.h"

#include "app/AppDelegate.h"
#include "chips/ClosureMenuItem.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/ui/UiFont.h"
#include "settings/AppLanguageOption.h"
#include "settings/InterfaceLanguage.h"
#include "settings/InterfaceTranslation.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "statusmenu/StatusMenuView.h"
#include "strip/StripAssembly.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>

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
