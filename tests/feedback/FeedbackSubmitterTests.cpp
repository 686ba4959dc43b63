#include "LocalHttpServer.h"

#include "feedback/FeedbackEndpoint.h"
#include "feedback/WebsiteFeedbackSubmitter.h"
#include "platform/host/http/QtHttpClient.h"
#include "support/TestPlatform.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

using testing::LocalHttpServer;

// A submitter over the real HTTP client, posting to a one-request server on the loopback address. The body is
// built on a manual pool queue, so the test decides when it runs.
struct FeedbackSubmitterTest : ::testing::Test {
    wrenfold::testing::TestPlatform platform;
    platform::QtHttpClient http;
    std::shared_ptr<platform::DispatchQueue> pool =
        platform.queues.make("com.ostrel.wrenfold.v2.pool", platform::QueueKind::concurrent, {});
    std::optional<FeedbackSubmitResult> result;

    FeedbackSubmitResult send(LocalHttpServer& server, FeedbackDraft draft) {
        WebsiteFeedbackSubmitter submitter({http, *pool, platform.scheduler}, server.endpoint());
        result.reset();
        submitter.submit(std::move(draft), [this](FeedbackSubmitResult r) { result = std::move(r); });
        // Nothing happens on the caller's thread: the body is built on the pool.
        EXPECT_EQ(platform.queues.queue("com.ostrel.wrenfold.v2.pool")->pendingCount(), 1u);
        platform.settle();
        EXPECT_TRUE(wrenfold::testing::processEventsUntil([this] { return result.has_value(); }));
        return *result;
    }

    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
        const auto path = platform.home.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    FeedbackAttachment attach(const std::string& name, const std::string& bytes) {
        return FeedbackAttachmentCheck::make(writeFile(name, bytes), "id-" + name);
    }

    static FeedbackDraft draft() {
        return FeedbackDraft{.message = "\u3010Bug Report\u3011\nIt broke",
                             .contact = std::nullopt,
                             .appVersion = std::nullopt,
                             .macosVersion = std::nullopt,
                             .lang = "en",
                             .diagnostics = std::nullopt,
                             .attachments = {}};
    }
};

TEST_F(FeedbackSubmitterTest, DraftWithoutAttachmentsIsPostedAsJSONByteForByte) {
    LocalHttpServer server(LocalHttpServer::answer(204));
    auto full = draft();
    full.message = "a/b \u00e9t\u00e9 \"q\"";
    full.contact = "me@example.com";
    full.appVersion = "1.2 (34)";
    full.macosVersion = "Version 15.1";
    full.diagnostics = "## A. Basic\n";
    ASSERT_TRUE(send(server, full).has_value());

    const std::string expectedBody =
        R"j({"appVersion":"1.2 (34)","contact":"me@example.com",)j"
        R"j("diagnostics":"## A. Basic\n","lang":"en","macosVersion":"Version 15.1",)j"
        "\"message\":\"a\\/b \u00e9t\u00e9 \\\"q\\\"\"}";
    EXPECT_EQ(server.body(), expectedBody);
    const std::string head = server.head();
    EXPECT_TRUE(head.starts_with("POST /api/feedback HTTP/1.1\r\n")) << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nX-Corvelle-Client: app\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(expectedBody.size()) + "\r\n"),
              std::string::npos);
}

TEST_F(FeedbackSubmitterTest, AbsentOptionalFieldsAreLeftOutNotNull) {
    const auto body = WebsiteFeedbackSubmitter::encodeBody(draft());
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, "{\"lang\":\"en\",\"message\":\"\u3010Bug Report\u3011\\nIt broke\"}");

    auto broken = draft();
    broken.message = std::string("bad \xff byte");
    EXPECT_FALSE(WebsiteFeedbackSubmitter::encodeBody(broken).has_value());
    // An encoding failure is "unavailable", never a crash or a silent success.
    EXPECT_EQ(FeedbackFailureKinds::classify(FeedbackEncodingError{"x"}), FeedbackFailureKind::unavailable);
}

TEST_F(FeedbackSubmitterTest, AttachmentsArePostedAsMultipartByteForByte) {
    LocalHttpServer server(LocalHttpServer::answer(200));
    auto withFiles = draft();
    withFiles.attachments = {attach("shot.png", std::string("\x89PNG\r\n\0data", 11)),
                             attach("we\"ird\\na\rme\n.MOV", "movie")};
    ASSERT_TRUE(send(server, withFiles).has_value());

    const std::string head = server.head();
    const std::string marker = "Content-Type: multipart/form-data; boundary=";
    const auto at = head.find(marker);
    ASSERT_NE(at, std::string::npos) << head;
    const std::string boundary = head.substr(at + marker.size(), head.find("\r\n", at) - at - marker.size());
    ASSERT_EQ(boundary.size(), 9u + 36u);
    EXPECT_TRUE(boundary.starts_with("Corvelle-"));
    EXPECT_EQ(boundary, QString::fromStdString(boundary)
                            .toUpper()
                            .replace(QStringLiteral("CORVELLE"), QStringLiteral("Corvelle"))
                            .toStdString());
    EXPECT_NE(head.find("\r\nX-Corvelle-Client: app\r\n"), std::string::npos);

    const std::string expected =
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"payload\"\r\n\r\n" +
        "{\"lang\":\"en\",\"message\":\"\u3010Bug Report\u3011\\nIt broke\"}\r\n" + "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"file0\"; filename=\"shot.png\"\r\nContent-Type: "
        "image/png\r\n\r\n" +
        std::string("\x89PNG\r\n\0data", 11) + "\r\n" + "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"file1\"; filename=\"we_ird_name.MOV\"\r\n"
        "Content-Type: video/quicktime\r\n\r\nmovie\r\n" +
        "--" + boundary + "--\r\n";
    EXPECT_EQ(server.body(), expected);

    // Every request gets its own boundary.
    EXPECT_NE(WebsiteFeedbackSubmitter::makeBoundary(), WebsiteFeedbackSubmitter::makeBoundary());
}

TEST_F(FeedbackSubmitterTest, AnAttachmentThatIsGoneEmptyOrGrownIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        FeedbackError error;
    };
    const std::vector<Case> cases = {
        {"deleted.png", [](const auto& path) { std::filesystem::remove(path); },
         FeedbackError::attachmentUnreadable()},
        {"emptied.png", [](const auto& path) { std::ofstream(path, std::ios::trunc); },
         FeedbackError::attachmentUnreadable()},
        {"grown.png",
         [](const auto& path) {
             std::ofstream(path, std::ios::trunc)
                 << std::string(FeedbackAttachmentCheck::kMaxImageBytes + 1, 'x');
         },
         FeedbackError::attachmentRejected(FeedbackAttachmentCheck::Rejection::imageTooLarge)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LocalHttpServer server(LocalHttpServer::answer(200));
        auto withFile = draft();
        withFile.attachments = {attach("first.gif", "gif"), attach(testCase.name, "small")};
        testCase.change(withFile.attachments[1].url);
        const auto outcome = send(server, withFile);
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(std::get<FeedbackError>(outcome.error()), testCase.error);
        EXPECT_TRUE(server.received().empty());
    }
    // Two videos that grew together past 40 MB are refused as a whole, with the attachments' own notice.
    LocalHttpServer server(LocalHttpServer::answer(200));
    auto videos = draft();
    videos.attachments = {attach("a.mp4", "1"), attach("b.mp4", "2")};
    for (const auto& attachment : videos.attachments) {
        std::ofstream(attachment.url, std::ios::trunc)
            << std::string(21 * FeedbackAttachmentCheck::kMiB, 'v');
    }
    const auto outcome = send(server, videos);
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(feedbackFailureNotice(outcome.error()).title, "Attachments Are Too Large");
    EXPECT_TRUE(server.received().empty());
}

TEST_F(FeedbackSubmitterTest, ServerRepliesOverTheWireAreJudged) {
    struct Case {
        LocalHttpServer::Reply reply;
        std::optional<FeedbackError> error;
    };
    const std::vector<Case> cases = {
        {LocalHttpServer::answer(200, "{\"code\":\"ignored\"}"), std::nullopt},
        {LocalHttpServer::answer(204), std::nullopt},
        {LocalHttpServer::answer(413, R"({"code":"feedback_attachment_quota","extra":1})"),
         FeedbackError::httpStatus(413, "feedback_attachment_quota")},
        {LocalHttpServer::answer(500, "<html>"), FeedbackError::httpStatus(500, std::nullopt)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reply.status);
        LocalHttpServer server(testCase.reply);
        const auto outcome = send(server, draft());
        if (!testCase.error) {
            EXPECT_TRUE(outcome.has_value());
        } else {
            ASSERT_FALSE(outcome.has_value());
            EXPECT_EQ(std::get<FeedbackError>(outcome.error()), *testCase.error);
        }
    }
    // A peer that does not speak HTTP is a transport failure, shown as "Can't send right now", and the
    // feedback reached it once: nothing sends it again.
    LocalHttpServer garbage(LocalHttpServer::notHTTP());
    const auto outcome = send(garbage, draft());
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(feedbackFailureNotice(outcome.error()), FeedbackNotice::cannotSend());
    EXPECT_EQ(garbage.requestCount(), 1);
}

// The HTTP client itself against servers that never finish or send too much.
struct HttpClientTest : ::testing::Test {
    platform::QtHttpClient http;
    std::optional<platform::HttpResult> result;

    void send(LocalHttpServer& server, double timeout) {
        http.send(
            {.url = server.endpoint(), .method = "POST", .headers = {}, .body = "{}", .timeout = timeout},
            [this](platform::HttpResult r) { result = std::move(r); });
        ASSERT_TRUE(wrenfold::testing::processEventsUntil([this] { return result.has_value(); },
                                                          [&server] { server.trickleByte(); }));
    }
};

TEST_F(HttpClientTest, TheTimeOutIsADeadlineForTheWholeRequest) {
    // Each byte comes well within the time-out, and the reply would take far longer than it. On a loaded
    // machine the request may not even reach the server before a short deadline, which proves nothing: such a
    // run is repeated with a longer time-out until bytes did flow before the deadline.
    for (const double timeout : {0.5, 1.0, 2.0, 4.0, 8.0}) {
        SCOPED_TRACE(timeout);
        LocalHttpServer server(LocalHttpServer::trickle());
        result.reset();
        QElapsedTimer elapsed;
        elapsed.start();
        send(server, timeout);
        EXPECT_EQ(*result, std::unexpected(platform::HttpTransportError::timedOut));
        // A deadline, never earlier than asked for.
        EXPECT_GE(elapsed.elapsed(), std::llround(timeout * 1000) - 1);
        EXPECT_EQ(server.requestCount(), 1);
        // The last byte may have gone after the deadline, on the pass that saw the answer.
        if (server.bodyBytesSent() > 1)
            return;
    }
    ADD_FAILURE() << "the server never sent a byte before the deadline";
}

TEST_F(HttpClientTest, OnlyTheStartOfALargeReplyIsReadAndTheRestIsNeverFetched) {
    // What the kernel's loopback buffers take (tens of MB once the receive buffer has grown) counts as sent
    // whether the client reads it or not: the reply is far larger than that.
    constexpr std::size_t kReplyBytes = 512 * 1024 * 1024;
    LocalHttpServer server(LocalHttpServer::large(500, kReplyBytes));
    send(server, 15);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->status, 500);
    EXPECT_EQ((*result)->body.size(), platform::QtHttpClient::kMaximumBodyBytes);
    EXPECT_LT(server.bodyBytesSent(), kReplyBytes / 4);
}

TEST(FeedbackReplyTest, StatusesBodiesAndTransportErrorsMapToTheirNotices) {
    using platform::HttpResponse;
    using platform::HttpTransportError;
    struct Case {
        platform::HttpResult reply;
        std::optional<std::string> title; // none: success
    };
    const std::vector<Case> cases = {
        {HttpResponse{200, ""}, std::nullopt},
        {HttpResponse{299, ""}, std::nullopt},
        {HttpResponse{199, ""}, "Feedback Is Unavailable"},
        {HttpResponse{300, ""}, "Feedback Is Unavailable"},
        {HttpResponse{400, ""}, "The Server Didn\u2019t Accept It"},
        {HttpResponse{413, "{\"code\":null}"}, "The Server Didn\u2019t Accept It"},
        {HttpResponse{413, R"({"code":"feedback_attachment_quota"})"}, "Attachment Limit Reached for Today"},
        {HttpResponse{500, R"({"code":"feedback_attachment_quota"})"}, "Attachment Limit Reached for Today"},
        {HttpResponse{429, R"({"code":"slow_down"})"}, "Sending Too Often"},
        {HttpResponse{429, R"({"code":""})"}, "Sending Too Often"},
        {HttpResponse{503, "not json"}, "Feedback Is Unavailable"},
        {HttpResponse{std::nullopt, "{}"}, "Feedback Is Unavailable"},
        {std::unexpected(HttpTransportError::network), "Can\u2019t Send Right Now"},
        {std::unexpected(HttpTransportError::timedOut), "Can\u2019t Send Right Now"},
        {std::unexpected(HttpTransportError::secureConnectionFailed), "Can\u2019t Send Right Now"},
    };
    for (const auto& testCase : cases) {
        const auto judged = WebsiteFeedbackSubmitter::judge(testCase.reply);
        SCOPED_TRACE(testCase.reply ? testCase.reply->body : "transport");
        if (!testCase.title) {
            EXPECT_TRUE(judged.has_value());
            continue;
        }
        ASSERT_FALSE(judged.has_value());
        const auto notice = feedbackFailureNotice(judged.error());
        EXPECT_EQ(notice.title, *testCase.title);
        EXPECT_TRUE(notice.isError);
        EXPECT_FALSE(notice.clearsDraft);
    }
    EXPECT_EQ(FeedbackError::httpStatus(502, std::nullopt).description(),
              "The feedback server returned status code 502.");
    EXPECT_EQ(FeedbackFailureKinds::notice(FeedbackFailureKind::unavailable).message,
              "The feedback service is temporarily unavailable. Try again later, or email "
              "support@wrenfold.invalid.");
}

TEST(FeedbackEndpointTest, OnlyAnHTTPSFeedbackAddressIsAccepted) {
    EXPECT_TRUE(FeedbackEndpoint::isAcceptable(FeedbackEndpoint::kDefaultAddress));
    EXPECT_TRUE(FeedbackEndpoint::isAcceptable("https://example.org:8443/api/feedback"));
    for (const char* address :
         {"http://127.0.0.1:8080/api/feedback", "http://example.org/api/feedback",
          "https://example.org/api/feedback?x=1", "https://example.org/other",
          "https://user:pw@example.org/api/feedback", "file:///api/feedback", "nonsense"}) {
        EXPECT_FALSE(FeedbackEndpoint::isAcceptable(address)) << address;
    }

    wrenfold::testing::TestPlatform platform;
    const platform::Logger logger(platform.log, "feedback");
    EXPECT_EQ(FeedbackEndpoint::resolve(platform.defaults, logger), FeedbackEndpoint::kDefaultAddress);
    platform.defaults.set(FeedbackEndpoint::kDefaultsKey,
                          platform::PropertyValue(std::string("http://evil/api/feedback")));
    EXPECT_EQ(FeedbackEndpoint::resolve(platform.defaults, logger), FeedbackEndpoint::kDefaultAddress);
    EXPECT_EQ(platform.log.lines("feedback").size(), 1u);
    platform.defaults.set(FeedbackEndpoint::kDefaultsKey,
                          platform::PropertyValue(std::string("https://feedback.example.org/api/feedback")));
    EXPECT_EQ(FeedbackEndpoint::resolve(platform.defaults, logger),
              "https://feedback.example.org/api/feedback");
}

} // namespace
} // namespace wrenfold
