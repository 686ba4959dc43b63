#pragma once

#include "platform/Geometry.h"
#include "platform/ui/TimingCurve.h"

#include <optional>

namespace wrenfold {

// The frame of a grid pop-up's panel while it grows, shrinks and slides to a new size: a tween along a
// timing curve that keeps the plate over its chip and within the screen's margins at every step. Frames
// are in screen points (y up); a panel frame is its plate grown by 40 points of transparent margin.
class PopupFrameTween {
public:
    // New content, or a size change while a tween runs.
    static constexpr platform::ui::TimingCurve kContentCurve{0.2, 0.9, 0.3, 1.0};
    static constexpr double kContentDuration = 0.18;
    // A late size change that asks for easing.
    static constexpr double kLateDuration = 0.22;
    static constexpr double kPanelMargin = 40;

    struct Request {
        platform::Rect start;  // the panel's current frame
        platform::Rect target; // the frame the tween ends on
        platform::Rect anchor; // the chip's frame
        platform::Rect screen; // the full frame of the strip's screen
        platform::ui::TimingCurve curve;
        double duration = 0;
        double startTime = 0;
    };

    // None when the frame should be set at once: no change, or no duration.
    static std::optional<PopupFrameTween> begin(const Request& request);

    const platform::Rect& target() const { return request_.target; }
    bool finished(double now) const { return progress(now) >= 1; }
    // The frame at `now`; exactly the target once the duration has passed.
    platform::Rect frameAt(double now) const;
    // Where the plate's arrow sits relative to the plate's centre so that it points at the chip.
    static double arrowOffset(const platform::Rect& anchor, const platform::Rect& frame) {
        return anchor.midX() - frame.midX();
    }

private:
    explicit PopupFrameTween(const Request& request);
    double progress(double now) const;

    Request request_;
    double startLeft_ = 0;
    double startRight_ = 0;
    double targetLeft_ = 0;
    double targetRight_ = 0;
};

} // namespace wrenfold
