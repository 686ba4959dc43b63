#pragma once

#include <QString>

namespace wrenfold::platform::ui {

// Registers a font the executable carries as a resource, read in place: registered by its resource path, Qt
// copies the whole file once to register it and again for its first glyphs (1.5 MB for the interface
// font, on the way to the first strip). The font database's id, negative when the font is not usable.
int addResourceFont(const QString& resourcePath);

} // namespace wrenfold::platform::ui
