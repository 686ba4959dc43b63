#pragma once

#include <optional>
#include <string_view>

class QColor;
class QFont;
class QPainter;
class QRectF;

namespace wrenfold::platform {

class SystemLog;

// The system's named symbols ("lock.shield", "folder.badge.plus", …) drawn from the bundled symbol font, the
// Material Icons of the Debian package fonts-material-design-icons-iconfont, through one table from the
// symbol's name to its glyph. A symbol is drawn like text, in the colour it is given; its name is never
// drawn. Main thread only (`loadSymbolFont` aside), once a Qt GUI application exists.

// The glyph that stands for the named symbol; none when the table has no glyph for the name.
std::optional<char32_t> symbolGlyph(std::string_view name);

// The symbol font at a pixel size, loaded from the executable's resources the first time; none when it
// cannot be loaded.
std::optional<QFont> symbolFont(int pixelSize);

// Draws the symbol as large as fits, centred in `rect`, in `color`. A name without a glyph, or without the
// font, draws nothing and is logged once per name.
void drawSymbol(QPainter& painter, std::string_view name, const QRectF& rect, const QColor& color);

// Loads the symbol font now rather than with the first symbol drawn; from any thread.
void loadSymbolFont();

// Where drawSymbol() reports what it cannot draw; none: nowhere. The composition root sets it for the life
// of its log.
void setSymbolLog(SystemLog* log);

} // namespace wrenfold::platform
