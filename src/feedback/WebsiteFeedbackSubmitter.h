#pragma once

#include "feedback/FeedbackDraft.h"
#include "platform/HttpClient.h"
#include "platform/Lifetime.h"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class Scheduler;
} // namespace platform

using FeedbackSubmitResult = std::expected<void, FeedbackSubmitFailure>;

// How the settings coordinator sends feedback: one call is one request, no retry, no queue.
class FeedbackSubmitting {
public:
    virtual ~FeedbackSubmitting() = default;
    // `completion` runs once, on the main thread.
    virtual void submit(FeedbackDraft draft, std::function<void(FeedbackSubmitResult)> completion) = 0;
};

// Posts feedback to the feedback service: JSON without attachments, multipart with them.
class WebsiteFeedbackSubmitter final : public FeedbackSubmitting {
public:
    static constexpr std::string_view kClientHeader = "X-Corvelle-Client";
    static constexpr std::string_view kClientValue = "app";
    static constexpr double kJSONTimeout = 15;
    static constexpr double kMultipartTimeout = 300;

    struct Services {
        platform::HttpClient& http;
        // The shared concurrent pool: the body is built and the files are read there, never on the main
        // thread.
        platform::DispatchQueue& pool;
        platform::Scheduler& scheduler;
    };

    WebsiteFeedbackSubmitter(Services services, std::string endpoint);
    ~WebsiteFeedbackSubmitter() override;
    WebsiteFeedbackSubmitter(const WebsiteFeedbackSubmitter&) = delete;
    WebsiteFeedbackSubmitter& operator=(const WebsiteFeedbackSubmitter&) = delete;

    void submit(FeedbackDraft draft, std::function<void(FeedbackSubmitResult)> completion) override;

    const std::string& endpoint() const { return endpoint_; }

    // Compact JSON, keys in the order appVersion, contact, diagnostics, lang, macosVersion, message; absent
    // optional fields left out; "/" escaped. Fails on text that is not UTF-8.
    static std::expected<std::string, FeedbackEncodingError> encodeBody(const FeedbackDraft& draft);
    platform::HttpRequest makeJSONRequest(std::string body) const;
    // Reads each attachment now. A file that is gone, empty, or has grown past the attachment limits since
    // it was attached refuses the whole request.
    std::expected<platform::HttpRequest, FeedbackError>
    makeMultipartRequest(std::string_view body, const std::vector<FeedbackAttachment>& attachments,
                         const std::string& boundary) const;
    // The service's "code" from an error reply; none when empty, not JSON of that shape, null or "".
    static std::optional<std::string> decodeErrorCode(std::string_view body);
    // 2xx is success; any other status is httpStatus with the reply's code; no status is invalidResponse.
    static FeedbackSubmitResult judge(const platform::HttpResult& result);

    // "Corvelle-" and a new upper-case UUID.
    static std::string makeBoundary();

private:
    std::expected<platform::HttpRequest, FeedbackSubmitFailure>
    buildRequest(const FeedbackDraft& draft) const;

    Services services_;
    std::string endpoint_;
    // Work handed back to the main thread checks this, so a submitter destroyed meanwhile is not touched.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
