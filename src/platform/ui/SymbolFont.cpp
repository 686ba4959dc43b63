#include "platform/ui/SymbolFont.h"

#include "platform/SystemLog.h"
#include "platform/ui/ResourceFont.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace wrenfold::platform {

namespace {

// Every symbol the views name, with the Material Icons code point of the glyph drawn for it (the glyph's
// own name in the font follows).
constexpr std::array<std::pair<std::string_view, char32_t>, 29> kGlyphs{{
    {"app.fill", 0xE5C3},                      // apps
    {"arrow.clockwise", 0xE5D5},               // refresh
    {"arrow.up.forward.app", 0xE89E},          // open_in_new
    {"checkmark", 0xE5CA},                     // check
    {"chevron.left", 0xE5CB},                  // chevron_left
    {"circle.lefthalf.filled", 0xEB37},        // contrast
    {"diamond", 0xEAD5},                       // diamond
    {"doc.fill", 0xE24D},                      // insert_drive_file
    {"eject.fill", 0xE8FB},                    // eject
    {"exclamationmark.shield", 0xF014},        // gpp_maybe
    {"exclamationmark.triangle.fill", 0xE002}, // warning
    {"folder.badge.plus", 0xE2CC},             // create_new_folder
    {"folder.fill", 0xE2C7},                   // folder
    {"gearshape", 0xE8B8},                     // settings
    {"info.circle", 0xE88F},                   // info_outline
    {"lock.shield", 0xE32A},                   // security
    {"moon", 0xE51C},                          // dark_mode
    {"paperplane", 0xE163},                    // send
    {"questionmark.circle", 0xE8FD},           // help_outline
    {"rectangle.3.offgrid.fill", 0xE871},      // dashboard
    {"square.grid.2x2", 0xE9B0},               // grid_view
    {"stethoscope", 0xEAA2},                   // monitor_heart
    {"sun.max", 0xE518},                       // light_mode
    {"trash", 0xE92E},                         // delete_outline
    {"trash.fill", 0xE872},                    // delete
    {"tray.fill", 0xE156},                     // inbox
    {"wrench.and.screwdriver", 0xE869},        // build
    {"xmark.circle.fill", 0xE5C9},             // cancel
    {"xmark.octagon", 0xE99A},                 // dangerous
}};

constexpr std::string_view kFontResource = ":/symbols/MaterialIcons-Regular.ttf";

struct Reporting {
    std::mutex mutex;
    SystemLog* log = nullptr;
    std::set<std::string, std::less<>> reported;
};

Reporting& reporting() {
    static Reporting instance;
    return instance;
}

// Once per name for the life of the process, so a view redrawn sixty times a second logs one line.
void reportOnce(std::string_view name, std::string_view why) {
    auto& state = reporting();
    const std::lock_guard lock(state.mutex);
    if (!state.log || state.reported.contains(name))
        return;
    state.reported.emplace(name);
    Logger(*state.log, "symbols")
        .error("cannot draw the symbol {}: {}", {pub(std::string(name)), pub(std::string(why))});
}

const QString& loadedFamily() {
    static const QString family = [] {
        const int id = ui::addResourceFont(
            QString::fromUtf8(kFontResource.data(), static_cast<qsizetype>(kFontResource.size())));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
}

} // namespace

void loadSymbolFont() {
    loadedFamily();
}

std::optional<char32_t> symbolGlyph(std::string_view name) {
    const auto it = std::ranges::find(kGlyphs, name, &std::pair<std::string_view, char32_t>::first);
    if (it == kGlyphs.end())
        return std::nullopt;
    return it->second;
}

std::optional<QFont> symbolFont(int pixelSize) {
    const QString& family = loadedFamily();
    if (family.isEmpty())
        return std::nullopt;
    QFont font(family);
    font.setPixelSize(std::max(pixelSize, 1));
    // A glyph the font lacks must not be borrowed from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void drawSymbol(QPainter& painter, std::string_view name, const QRectF& rect, const QColor& color) {
    const auto glyph = symbolGlyph(name);
    if (!glyph) {
        reportOnce(name, "no glyph for this name");
        return;
    }
    const auto font = symbolFont(static_cast<int>(std::floor(std::min(rect.width(), rect.height()))));
    if (!font) {
        reportOnce(name, "the symbol font did not load");
        return;
    }
    // The glyph is drawn by its index, placed as centred text would be (its advance across, its line of
    // ascent and descent down): laid out as text, the symbol font's ligature tables would be read and kept
    // by the shaper for glyphs that never join.
    const char32_t codePoint = *glyph;
    const QRawFont raw = QRawFont::fromFont(*font);
    const QList<quint32> indexes = raw.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    if (indexes.size() != 1) {
        reportOnce(name, "the symbol font has no single glyph for it");
        return;
    }
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    const double width = advances.front().x();
    const double height = raw.ascent() + raw.descent();
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions({QPointF(0, 0)});
    painter.save();
    painter.setPen(color);
    painter.drawGlyphRun(QPointF(rect.left() + (rect.width() - width) / 2,
                                 rect.top() + (rect.height() - height) / 2 + raw.ascent()),
                         run);
    painter.restore();
}

void setSymbolLog(SystemLog* log) {
    auto& state = reporting();
    const std::lock_guard lock(state.mutex);
    state.log = log;
}

} // namespace wrenfold::platform
