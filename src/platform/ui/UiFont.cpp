#include "platform/ui/UiFont.h"

#include "platform/ui/ResourceFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace wrenfold::platform::ui {
namespace {

// Qt sizes fonts in typographic points at the screen's logical DPI (96 on every platform plugin this program
// runs on); the views' points are device-independent pixels.
constexpr double kQtPointsPerPoint = 72.0 / 96.0;

QString loadBundledFamily() {
    QString family;
    for (const char* file : {":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf"}) {
        const int id = addResourceFont(QString::fromLatin1(file));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty())
            family = families.front();
    }
    return family;
}

// The fonts of the scripts the interface font lacks, tried after it for each character.
QStringList scriptFamilies() {
    const int id = addResourceFont(QStringLiteral(":/fonts/Lohit-Devanagari.ttf"));
    return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
}

QStringList familiesWithScripts(const QString& family) {
    static const QStringList scripts = scriptFamilies();
    QStringList families;
    if (!family.isEmpty())
        families.append(family);
    families.append(scripts);
    return families;
}

} // namespace

QString UiFont::family() {
    // Loaded on first use, on the main thread, once per process.
    static const QString loaded = loadBundledFamily();
    return loaded;
}

QFont UiFont::font(double points, QFont::Weight weight) {
    QFont font(family());
    font.setFamilies(familiesWithScripts(family()));
    font.setPointSizeF(points * kQtPointsPerPoint);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void UiFont::load() {
    familiesWithScripts(family());
}

void UiFont::makeApplicationDefault() {
    const QString bundled = family();
    if (bundled.isEmpty())
        return; // the bundled files did not load: the system's default stays
    QFont font = QGuiApplication::font();
    font.setFamilies(familiesWithScripts(bundled));
    QGuiApplication::setFont(font);
}

} // namespace wrenfold::platform::ui
