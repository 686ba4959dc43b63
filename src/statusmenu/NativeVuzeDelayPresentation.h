#pragma once

#include <string>

namespace wrenfold {

struct NativeVuzeAutohideState;

// Texts and conversions of the wake-delay sliders (steps 0 … 31: off, 0.1 … 3.0 s, never).
namespace NativeVuzeDelayPresentation {

std::string sectionTitle();
std::string edgeSectionTitle(bool hasShortcut, const std::string& glyphs);
std::string label(int sliderStep);
// The delay the Vuze's own values mean, snapped to the 0.1 s grid.
double delay(const NativeVuzeAutohideState& state);
// Only a different slider step needs an Apply.
bool needsApply(double current, double pending);
std::string applyTitle(double delay);

} // namespace NativeVuzeDelayPresentation

} // namespace wrenfold
