#include "strip/StripTitlePaintTrace.h"

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "strip/StripChip.h"

#include <cstdio>

namespace wrenfold {

std::unique_ptr<StripTitlePaintTrace> StripTitlePaintTrace::make(const platform::Environment& environment,
                                                                 const platform::Clock& clock,
                                                                 PrintLine printLine) {
    if (environment.value("WRENFOLD_TITLE_PAINT_TRACE") != "1" || !printLine)
        return nullptr;
    return std::make_unique<StripTitlePaintTrace>(clock, std::move(printLine));
}

StripTitlePaintTrace::StripTitlePaintTrace(const platform::Clock& clock, PrintLine printLine)
    : clock_(clock), printLine_(std::move(printLine)) {}

void StripTitlePaintTrace::chipPainted(const StripChip& chip) {
    if (chip.kind != StripChip::Kind::window || !chip.window || !chip.window->item->windowNumber)
        return;
    const platform::WindowNumber window = *chip.window->item->windowNumber;
    const auto [it, first] = paintedTitles_.try_emplace(window, chip.window->labelTitle);
    if (!first) {
        if (it->second == chip.window->labelTitle)
            return;
        it->second = chip.window->labelTitle;
    }
    char line[96];
    std::snprintf(line, sizeof line, "[titlepaint] window=%u t=%.6f", window, clock_.uptime());
    printLine_(line);
}

} // namespace wrenfold
