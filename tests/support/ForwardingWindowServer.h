#pragma once

#include "platform/WindowServer.h"

namespace wrenfold::testing {

// Another window server's lists and events, with the interface's defaults for the rest: its lists may keep
// the caller waiting, and it cannot tell whether anything changed since the last one.
struct ForwardingWindowServer final : platform::WindowServer {
    explicit ForwardingWindowServer(platform::WindowServer& server) : inner(server) {}
    std::optional<std::vector<platform::WindowListEntry>>
    copyWindowList(std::uint32_t options, platform::WindowNumber relativeTo) override {
        return inner.copyWindowList(options, relativeTo);
    }
    std::optional<std::vector<platform::WindowListEntry>>
    copyWindowListOfProcess(platform::Pid owner) override {
        return inner.copyWindowListOfProcess(owner);
    }
    std::optional<std::vector<platform::WindowListNumber>>
    copyWindowNumbers(std::uint32_t options, platform::WindowNumber relativeTo) override {
        return inner.copyWindowNumbers(options, relativeTo);
    }
    std::optional<platform::KeyboardEvent> createKeyboardEvent(std::uint16_t key, bool down) override {
        return inner.createKeyboardEvent(key, down);
    }
    void postKeyboardEvent(platform::Pid pid, const platform::KeyboardEvent& event) override {
        inner.postKeyboardEvent(pid, event);
    }
    bool hasFocusFunction(platform::FocusFunction function) const override {
        return inner.hasFocusFunction(function);
    }
    std::expected<platform::ProcessSerialNumber, std::int32_t> processForPID(platform::Pid pid) override {
        return inner.processForPID(pid);
    }
    void setFrontProcessWithOptions(const platform::ProcessSerialNumber& process,
                                    platform::WindowNumber window, std::uint32_t mode) override {
        inner.setFrontProcessWithOptions(process, window, mode);
    }
    void postEventRecordTo(const platform::ProcessSerialNumber& process,
                           const platform::EventRecord& record) override {
        inner.postEventRecordTo(process, record);
    }
    platform::WindowServer& inner;
};

} // namespace wrenfold::testing
