#pragma once

#include "platform/Accessibility.h"

namespace wrenfold::testing {

// Another Accessibility's answers, every one of them; a test overrides what it stands in for.
class ForwardingAccessibility : public platform::Accessibility {
public:
    explicit ForwardingAccessibility(platform::Accessibility& inner) : inner_(inner) {}

    bool isProcessTrusted() const override { return inner_.isProcessTrusted(); }
    bool isProcessTrustedWithOptions(bool prompt) override {
        return inner_.isProcessTrustedWithOptions(prompt);
    }
    bool answersTrustWithoutWaiting() const override { return inner_.answersTrustWithoutWaiting(); }
    platform::AXElement createApplication(platform::Pid pid) const override {
        return inner_.createApplication(pid);
    }
    std::expected<platform::AXValue, platform::AXError>
    copyAttributeValue(const platform::AXElement& element, std::string_view attribute) override {
        return inner_.copyAttributeValue(element, attribute);
    }
    std::vector<std::expected<platform::AXValue, platform::AXError>>
    copyMultipleAttributeValues(const platform::AXElement& element,
                                std::span<const std::string_view> attributes) override {
        return inner_.copyMultipleAttributeValues(element, attributes);
    }
    platform::AXError setAttributeValue(const platform::AXElement& element, std::string_view attribute,
                                        const platform::AXValue& value) override {
        return inner_.setAttributeValue(element, attribute, value);
    }
    std::expected<bool, platform::AXError> isAttributeSettable(const platform::AXElement& element,
                                                               std::string_view attribute) override {
        return inner_.isAttributeSettable(element, attribute);
    }
    platform::AXError performAction(const platform::AXElement& element, std::string_view action) override {
        return inner_.performAction(element, action);
    }
    bool hasWindowNumberFunction() const override { return inner_.hasWindowNumberFunction(); }
    std::expected<platform::WindowNumber, platform::AXError>
    windowNumber(const platform::AXElement& element) override {
        return inner_.windowNumber(element);
    }
    std::expected<std::unique_ptr<platform::AXObserver>, platform::AXError>
    createObserver(platform::Pid pid, platform::AXObserverCallback callback) override {
        return inner_.createObserver(pid, std::move(callback));
    }
    bool answersWithoutWaiting(platform::Pid pid) const override { return inner_.answersWithoutWaiting(pid); }
    std::optional<std::uint64_t> windowsGeneration(platform::Pid pid) const override {
        return inner_.windowsGeneration(pid);
    }
    std::optional<std::vector<platform::AXElement>> windowsChangedSince(platform::Pid pid,
                                                                        std::uint64_t since) const override {
        return inner_.windowsChangedSince(pid, since);
    }

protected:
    platform::Accessibility& inner_;
};

} // namespace wrenfold::testing
