#include "platform/x11/X11EventTaps.h"

#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/x11/X11RawInput.h"
#include "platform/x11/X11ScrollReversal.h"
#include "platform/x11/X11SwipeSamples.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace wrenfold::platform {

using x11::X11RawInput;

namespace {
constexpr std::uint16_t kKeyF11 = 103;
} // namespace

class X11EventTaps::Input final : public InputTap, public TapHandOff {
public:
    Input(Scheduler& scheduler, std::function<void(const InputEvent&, TapHandOff&)> onEvent)
        : scheduler_(scheduler), onEvent_(std::move(onEvent)) {}
    // The reading thread ends before what it uses goes.
    ~Input() override { raw.reset(); }

    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }

    // Reading thread: the main thread runs the work while this thread waits, for `timeout` at most.
    bool runOnMain(std::function<void()> work, TimeInterval timeout) override {
        struct Done {
            std::mutex mutex;
            std::condition_variable changed;
            bool done = false;
        };
        auto done = std::make_shared<Done>();
        scheduler_.post([done, work = std::move(work)] {
            work();
            const std::lock_guard lock(done->mutex);
            done->done = true;
            done->changed.notify_all();
        });
        std::unique_lock lock(done->mutex);
        return done->changed.wait_for(lock, std::chrono::duration<double>(timeout),
                                      [&] { return done->done; });
    }

    // Reading thread: keeps which keys are down, so that modifiers and repeats are known.
    void handle(const X11RawInput::Event& event, const x11::X11Keyboard& keyboard) {
        using Kind = X11RawInput::Event::Kind;
        if (auto gesture = swipes_.sample(event)) {
            if (enabled_)
                onEvent_(*gesture, *this);
            return;
        }
        if (event.kind == Kind::keyRelease) {
            down_.erase(event.detail);
            return;
        }
        if (event.kind != Kind::keyPress)
            return;
        const auto keycode = static_cast<xcb_keycode_t>(event.detail);
        const bool repeat = !down_.insert(event.detail).second;
        const auto code = keyboard.virtualKeyCode(keycode);
        if (!code || !enabled_)
            return;
        InputEvent key;
        key.type = InputEventType::keyDown;
        key.keyCode = static_cast<std::uint16_t>(*code);
        key.isAutorepeat = repeat;
        for (const auto held : down_)
            key.flags |= keyboard.modifierFlag(static_cast<xcb_keycode_t>(held));
        onEvent_(key, *this);
    }

    // Set once the raw input runs; it is destroyed first, so no event arrives after the tap is gone.
    std::unique_ptr<X11RawInput> raw;

private:
    Scheduler& scheduler_;
    std::function<void(const InputEvent&, TapHandOff&)> onEvent_;
    std::atomic<bool> enabled_ = true;
    std::set<std::uint32_t> down_;
    x11::X11SwipeSamples swipes_;
};

X11EventTaps::X11EventTaps(std::string display, Scheduler& scheduler, SystemLog& log,
                           std::filesystem::path reversalRecord)
    : display_(std::move(display)), scheduler_(scheduler), log_(log),
      reversalRecord_(std::move(reversalRecord)) {
    // Whatever the setting says now: the devices are the user's own until a reversal starts again.
    if (!reversalRecord_.empty())
        x11::X11ScrollReversal::putBackLeftOver(displayName(), reversalRecord_, log_);
}

const char* X11EventTaps::displayName() const {
    return display_.empty() ? nullptr : display_.c_str();
}

std::unique_ptr<InputTap> X11EventTaps::tapInput(std::function<void(const InputEvent&, TapHandOff&)> onEvent,
                                                 std::function<void(TapDisableReason)>) {
    auto tap = std::make_unique<Input>(scheduler_, std::move(onEvent));
    auto raw = X11RawInput::open(
        displayName(),
        [input = tap.get()](const X11RawInput::Event& event, const x11::X11Keyboard& keyboard) {
            input->handle(event, keyboard);
        },
        X11RawInput::Swipes::read);
    if (!raw) {
        Logger(log_, "x11").error("[input] no input tap: {}", {pub(raw.error())});
        return nullptr;
    }
    tap->raw = std::move(*raw);
    return tap;
}

std::unique_ptr<ScrollTap> X11EventTaps::tapScrollWheel(std::function<void(ScrollWheelEvent&)>,
                                                        std::function<void(TapDisableReason)>) {
    auto reversal = x11::X11ScrollReversal::open(displayName(), reversalRecord_, log_);
    if (!reversal) {
        Logger(log_, "x11").error("[input] the wheel cannot be reversed: {}", {pub(reversal.error())});
        return nullptr;
    }
    return std::move(*reversal);
}

std::vector<KeyCombination> X11EventTaps::fullScreenKeys() const {
    auto keys = EventTaps::fullScreenKeys();
    keys.push_back({kKeyF11, 0});
    return keys;
}

} // namespace wrenfold::platform
