#pragma once

#include "platform/PanelWindowRoles.h"

#include <functional>
#include <map>
#include <vector>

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

    bool showsTranslucency() const override { return showsTranslucency_; }
    void onTranslucencyChange(std::function<void()> changed) override { changed_ = std::move(changed); }
    void cutWindow(WindowNumber window, const std::optional<std::vector<Rect>>& shown) override {
        if (shown)
            cuts_[window] = *shown;
        else
            cuts_.erase(window);
    }
    void limitInput(WindowNumber window, const std::optional<std::vector<Rect>>& area) override {
        if (area)
            inputAreas_[window] = *area;
        else
            inputAreas_.erase(window);
    }
    // Where `window` takes clicks, if that is limited.
    std::optional<std::vector<Rect>> inputArea(WindowNumber window) const {
        const auto found = inputAreas_.find(window);
        return found == inputAreas_.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<Rect> otherBottomBands() const override { return otherBands_; }
    void onOtherBottomBandsChange(std::function<void()> changed) override {
        bandsChanged_ = std::move(changed);
    }
    // As another program's dock reserving these bands would.
    void setOtherBottomBands(std::vector<Rect> bands) {
        otherBands_ = std::move(bands);
        if (bandsChanged_)
            bandsChanged_();
    }
    // What of `window` is shown, if it is cut.
    std::optional<std::vector<Rect>> cut(WindowNumber window) const {
        const auto found = cuts_.find(window);
        return found == cuts_.end() ? std::nullopt : std::optional(found->second);
    }
    bool blurBehind(WindowNumber window, std::optional<Rect> area) override {
        if (!blurs_)
            return false;
        if (area)
            blurAreas_[window] = *area;
        else
            blurAreas_.erase(window);
        return true;
    }
    // A compositor that blurs behind windows when asked.
    void setBlurs(bool blurs) { blurs_ = blurs; }
    std::optional<Rect> blurArea(WindowNumber window) const {
        const auto found = blurAreas_.find(window);
        return found == blurAreas_.end() ? std::nullopt : std::optional(found->second);
    }
    // As a compositing manager starting or stopping would.
    void setShowsTranslucency(bool shows) {
        if (shows == showsTranslucency_)
            return;
        showsTranslucency_ = shows;
        if (changed_)
            changed_();
    }

    // As a platform that maps and withdraws windows itself, once `mapsWindows` is set.
    bool orderWindow(WindowNumber window, bool shown) override {
        if (!mapsWindows_)
            return false;
        mapped_[window] = shown;
        return true;
    }
    void setMapsWindows(bool maps) { mapsWindows_ = maps; }
    // Whether `window` was last mapped or withdrawn that way; none when never.
    std::optional<bool> mapped(WindowNumber window) const {
        const auto found = mapped_.find(window);
        return found == mapped_.end() ? std::nullopt : std::optional(found->second);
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
    std::map<WindowNumber, std::vector<Rect>> cuts_;
    std::map<WindowNumber, std::vector<Rect>> inputAreas_;
    std::vector<Rect> otherBands_;
    std::function<void()> bandsChanged_;
    std::map<WindowNumber, Rect> blurAreas_;
    bool showsTranslucency_ = true;
    bool blurs_ = false;
    bool mapsWindows_ = false;
    std::map<WindowNumber, bool> mapped_;
    std::function<void()> changed_;
};

} // namespace wrenfold::platform
