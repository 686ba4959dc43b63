#pragma once

#include "platform/PanelWindowRoles.h"

#include <map>

namespace wrenfold::platform {

// Keeps what each panel window asked for, for the tests and for runs without an X display.
class RecordingPanelWindowRoles final : public PanelWindowRoles {
public:
    void assign(WindowNumber window, PanelWindowRole role) override { roles_[window] = role; }
    void reserveBottomBand(WindowNumber window, std::optional<Rect> band) override {
        if (band)
            bands_[window] = *band;
        else
            bands_.erase(window);
    }

    std::optional<PanelWindowRole> role(WindowNumber window) const {
        const auto found = roles_.find(window);
        return found == roles_.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<Rect> reservedBand(WindowNumber window) const {
        const auto found = bands_.find(window);
        return found == bands_.end() ? std::nullopt : std::optional(found->second);
    }
    const std::map<WindowNumber, Rect>& reservedBands() const { return bands_; }

private:
    std::map<WindowNumber, PanelWindowRole> roles_;
    std::map<WindowNumber, Rect> bands_;
};

} // namespace wrenfold::platform
