#include "feedback/WebsiteFeedbackSubmitter.h"

#include "diagnostics/RandomUuid.h"
#include "feedback/FeedbackMultipartBody.h"
#include "model/UnicodeText.h"
#include "platform/DispatchQueue.h"
#include "platform/ExactJson.h"
#include "platform/Scheduler.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wrenfold {

namespace {

// The whole file, refused when it cannot be read, is empty or holds more than `limit` bytes. The limit is
// applied to what is read, so a file that grows while it is read is refused too.
enum class FileReadFailure { unreadable, tooLarge };
std::expected<std::string, FileReadFailure> readAttachment(const std::filesystem::path& path,
                                                           std::int64_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::unexpected(FileReadFailure::unreadable);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::unexpected(FileReadFailure::unreadable);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            return std::unexpected(FileReadFailure::unreadable);
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (static_cast<std::int64_t>(bytes.size()) > limit) {
            ::close(fd);
            return std::unexpected(FileReadFailure::tooLarge);
        }
    }
    ::close(fd);
    if (bytes.empty()) {
        return std::unexpected(FileReadFailure::unreadable);
    }
    return bytes;
}

} // namespace

WebsiteFeedbackSubmitter::WebsiteFeedbackSubmitter(Services services, std::string endpoint)
    : services_(services), endpoint_(std::move(endpoint)) {}

WebsiteFeedbackSubmitter::~WebsiteFeedbackSubmitter() = default;

std::string WebsiteFeedbackSubmitter::makeBoundary() {
    return "Corvelle-" + randomUuidString();
}

std::expected<std::string, FeedbackEncodingError>
WebsiteFeedbackSubmitter::encodeBody(const FeedbackDraft& draft) {
    for (const auto* text : {&draft.message, &draft.lang}) {
        if (!unicodetext::isValidUtf8(*text)) {
            return std::unexpected(FeedbackEncodingError{"a text field is not valid UTF-8"});
        }
    }
    for (const auto* text : {&draft.appVersion, &draft.contact, &draft.diagnostics, &draft.macosVersion}) {
        if (*text && !unicodetext::isValidUtf8(**text)) {
            return std::unexpected(FeedbackEncodingError{"a text field is not valid UTF-8"});
        }
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    platform::exactjson::setIfPresent(body, "appVersion", draft.appVersion);
    platform::exactjson::setIfPresent(body, "contact", draft.contact);
    platform::exactjson::setIfPresent(body, "diagnostics", draft.diagnostics);
    body["lang"] = draft.lang;
    platform::exactjson::setIfPresent(body, "macosVersion", draft.macosVersion);
    body["message"] = draft.message;
    return platform::exactjson::write(body);
}

platform::HttpRequest WebsiteFeedbackSubmitter::makeJSONRequest(std::string body) const {
    return platform::HttpRequest{.url = endpoint_,
                                 .method = "POST",
                                 .headers = {{"Content-Type", "application/json"},
                                             {std::string(kClientHeader), std::string(kClientValue)}},
                                 .body = std::move(body),
                                 .timeout = kJSONTimeout};
}

std::expected<platform::HttpRequest, FeedbackError>
WebsiteFeedbackSubmitter::makeMultipartRequest(std::string_view body,
                                               const std::vector<FeedbackAttachment>& attachments,
                                               const std::string& boundary) const {
    FeedbackMultipartBody multipart(boundary);
    multipart.appendTextField("payload", body);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const auto& attachment = attachments[i];
        const auto classification = FeedbackAttachmentCheck::classify(attachment.name);
        const std::int64_t ownLimit =
            classification && classification->kind == FeedbackAttachmentCheck::Kind::video
                ? FeedbackAttachmentCheck::kMaxVideoBytes
                : FeedbackAttachmentCheck::kMaxImageBytes;
        const auto bytes = readAttachment(attachment.url, ownLimit);
        if (!bytes) {
            if (bytes.error() == FileReadFailure::unreadable) {
                return std::unexpected(FeedbackError::attachmentUnreadable());
            }
            return std::unexpected(
                FeedbackError::attachmentRejected(ownLimit == FeedbackAttachmentCheck::kMaxVideoBytes
                                                      ? FeedbackAttachmentCheck::Rejection::videoTooLarge
                                                      : FeedbackAttachmentCheck::Rejection::imageTooLarge));
        }
        total += static_cast<std::int64_t>(bytes->size());
        if (total > FeedbackAttachmentCheck::kMaxTotalBytes) {
            return std::unexpected(
                FeedbackError::attachmentRejected(FeedbackAttachmentCheck::Rejection::totalTooLarge));
        }
        multipart.appendFile("file" + std::to_string(i), attachment.name, attachment.mimeType, *bytes);
    }
    return platform::HttpRequest{.url = endpoint_,
                                 .method = "POST",
                                 .headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary},
                                             {std::string(kClientHeader), std::string(kClientValue)}},
                                 .body = std::move(multipart).finish(),
                                 .timeout = kMultipartTimeout};
}

std::optional<std::string> WebsiteFeedbackSubmitter::decodeErrorCode(std::string_view body) {
    if (body.empty()) {
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto code = json.find("code");
    if (code == json.end() || code->is_null()) {
        return std::nullopt;
    }
    if (!code->is_string() || code->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return code->get<std::string>();
}

FeedbackSubmitResult WebsiteFeedbackSubmitter::judge(const platform::HttpResult& result) {
    if (!result) {
        return std::unexpected(FeedbackSubmitFailure(result.error()));
    }
    if (!result->status) {
        return std::unexpected(FeedbackSubmitFailure(FeedbackError::invalidResponse()));
    }
    if (*result->status >= 200 && *result->status <= 299) {
        return {};
    }
    return std::unexpected(
        FeedbackSubmitFailure(FeedbackError::httpStatus(*result->status, decodeErrorCode(result->body))));
}

std::expected<platform::HttpRequest, FeedbackSubmitFailure>
WebsiteFeedbackSubmitter::buildRequest(const FeedbackDraft& draft) const {
    auto body = encodeBody(draft);
    if (!body) {
        return std::unexpected(FeedbackSubmitFailure(body.error()));
    }
    if (draft.attachments.empty()) {
        return makeJSONRequest(std::move(*body));
    }
    auto request = makeMultipartRequest(*body, draft.attachments, makeBoundary());
    if (!request) {
        return std::unexpected(FeedbackSubmitFailure(request.error()));
    }
    return std::move(*request);
}

void WebsiteFeedbackSubmitter::submit(FeedbackDraft draft,
                                      std::function<void(FeedbackSubmitResult)> completion) {
    auto finish = [alive = lifetime_.token(), completion = std::move(completion),
                   this](std::expected<platform::HttpRequest, FeedbackSubmitFailure> request) mutable {
        if (!alive.isAlive()) {
            return;
        }
        if (!request) {
            completion(std::unexpected(request.error()));
            return;
        }
        services_.http.send(
            std::move(*request),
            [completion = std::move(completion)](platform::HttpResult result) { completion(judge(result)); });
    };
    platform::asyncThenMain(
        services_.pool, services_.scheduler,
        [draft = std::move(draft), endpoint = endpoint_, services = services_] {
            // A copy of the submitter's constant state: the pool block must not depend on the submitter
            // living.
            const WebsiteFeedbackSubmitter builder(services, endpoint);
            return builder.buildRequest(draft);
        },
        std::move(finish));
}

} // namespace wrenfold
