#pragma once

#include "model/StripOrdering.h"

#include <algorithm>
#include <string>
#include <vector>

namespace wrenfold::bench {

// A strip's worth of new chips, spread over chips/5 applications, as when the program starts on a busy
// desktop.
struct StripOrderChips {
    std::vector<std::string> live;
    StripOrdering::AppKeys keys;

    explicit StripOrderChips(int chips) {
        const int applications = std::max(1, chips / 5);
        for (int i = 0; i < chips; ++i) {
            live.push_back("tabgrp-" + std::to_string(i));
            keys.emplace(live.back(), "com.example.app" + std::to_string(i % applications));
        }
    }
};

} // namespace wrenfold::bench
