#include "appearance/ReportText.h"

#include "platform/ExactJson.h"

#include <cmath>

namespace wrenfold {

std::string reportNumber(double value) {
    std::string text = platform::exactjson::number(value);
    if (std::isfinite(value) && text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace wrenfold
