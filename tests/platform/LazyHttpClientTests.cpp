#include "platform/host/HttpClientModule.h"
#include "platform/host/LazyHttpClient.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace wrenfold {
namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;
using platform::HttpTransportError;
using platform::LazyHttpClient;

// A client that answers every request with its URL as the body, at once.
struct EchoClient final : HttpClient {
    void send(HttpRequest request, std::function<void(HttpResult)> completion) override {
        completion(platform::HttpResponse{200, request.url});
    }
};

struct LazyHttpClientTest : ::testing::Test {
    testing::TestPlatform platform;
    int loads = 0;
    std::vector<HttpResult> results;

    LazyHttpClient::Loader loader(bool available) {
        return [this, available]() -> std::expected<std::unique_ptr<HttpClient>, std::string> {
            ++loads;
            if (!available)
                return std::unexpected(std::string("cannot load libwrenfold_http.so"));
            return std::make_unique<EchoClient>();
        };
    }
    void send(HttpClient& client, std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        client.send(std::move(request), [this](HttpResult result) { results.push_back(std::move(result)); });
    }
};

TEST_F(LazyHttpClientTest, TheClientIsMadeWithTheFirstRequestAndServesEveryLaterOne) {
    LazyHttpClient client(loader(true), platform.scheduler, platform.log);
    EXPECT_EQ(loads, 0);
    send(client, "http://a.example/");
    send(client, "http://b.example/");
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1]->body, "http://b.example/");
}

TEST_F(LazyHttpClientTest, WithoutAClientRequestsFailLaterAsNetworkErrorsAndTheReasonIsLoggedOnce) {
    LazyHttpClient client(loader(false), platform.scheduler, platform.log);
    send(client, "http://a.example/");
    send(client, "http://b.example/");
    // Never inside the caller's own call.
    EXPECT_TRUE(results.empty());
    platform.settle();
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), HttpTransportError::network);
    }
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(platform.log.count("cannot load libwrenfold_http.so"), 1u);
}

bool networkLibraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6Network") != std::string::npos;
}

// The module built beside the executable: Qt Network comes with it and not before.
TEST(HttpClientModule, LoadsAWorkingClientAndQtNetworkOnlyWithIt) {
    EXPECT_FALSE(networkLibraryMapped());
    auto client = platform::loadHttpClientModule(QStringLiteral(WRENFOLD_MODULE_DIR));
    ASSERT_TRUE(client.has_value()) << client.error();
    EXPECT_TRUE(networkLibraryMapped());
    std::optional<HttpResult> result;
    HttpRequest request;
    request.url = "not a url";
    (*client)->send(std::move(request), [&result](HttpResult r) { result = std::move(r); });
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), HttpTransportError::badURL);

    const auto missing = platform::loadHttpClientModule(QStringLiteral("/nonexistent"));
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().find("libwrenfold_http.so"), std::string::npos) << missing.error();
}

} // namespace
} // namespace wrenfold
