#pragma once

class QColor;
class QPalette;
class QWidget;

namespace wrenfold::platform::ui {

// The secondary label colour of a palette: its text colour at 55 %.
QColor secondaryTextColor(const QPalette& palette);
// Draws the widget's text (a label's) in the secondary colour of the palette it sits in, following that
// palette as the look changes.
void useSecondaryTextColor(QWidget& widget);

} // namespace wrenfold::platform::ui
