#include "engine/web/web_request.hpp"
#include "support/loopback_server.hpp"

#include <gmock/gmock.h>

namespace velmora {
namespace {

using testing::HasSubstr;

// Polls as a frame loop would; the test thread never waits inside the request.
bool Finishes(const WebRequest& request) {
    for (int poll = 0; poll < 2000 && !request.IsDone(); ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return request.IsDone();
}

TEST(WebRequest, PostsTheFormBodyEncodedAndInOrder) {
    LoopbackServer server;
    server.Answer(200, "thanks");
    const auto request = WebRequest::PostForm(server.Url("/form/formResponse"),
                                              {{"entry.1", "1234"}, {"b field", "a&b=c d/é"}, {"empty", ""}});
    ASSERT_TRUE(Finishes(*request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Path, "/form/formResponse");
    EXPECT_EQ(requests[0].Body, "entry.1=1234&b+field=a%26b%3Dc+d%2F%C3%A9&empty=");
    EXPECT_THAT(requests[0].Headers, HasSubstr("Content-Type: application/x-www-form-urlencoded"));
}

TEST(WebRequest, GetsTheWholeBody) {
    LoopbackServer server;
    server.Answer(200, "a,b\n1,2\n");
    const auto request = WebRequest::Get(server.Url("/sheet?output=csv"));
    ASSERT_TRUE(Finishes(*request));
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Body(), "a,b\n1,2\n");
    EXPECT_EQ(server.Requests().at(0).Method, "GET");
}

TEST(WebRequest, EachBrokenExchangeFailsWithItsCause) {
    struct Case {
        std::string_view name;
        std::function<void(LoopbackServer&)> arrange;
        std::string_view error;
    };
    const std::vector<Case> cases{
        {"error status", [](LoopbackServer& s) { s.Answer(405, "no", "Method Not Allowed"); },
         "405 Method Not Allowed"},
        {"cut connection", [](LoopbackServer& s) { s.AnswerBy(LoopbackServer::Behaviour::Cut); }, ""},
        {"oversized body", [](LoopbackServer& s) { s.Answer(200, std::string(1100 * 1024, 'x')); }, "larger than"},
    };
    for (const Case& each : cases) {
        LoopbackServer server;
        each.arrange(server);
        const auto request = WebRequest::Get(server.Url("/"));
        ASSERT_TRUE(Finishes(*request)) << each.name;
        EXPECT_FALSE(request->Succeeded()) << each.name;
        EXPECT_FALSE(request->Error().empty()) << each.name;
        EXPECT_THAT(request->Error(), HasSubstr(std::string(each.error))) << each.name;
        EXPECT_TRUE(request->Body().empty()) << each.name;
    }
}

TEST(WebRequest, OnlyWebAddressesAreFetched) {
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/", "", "javascript:alert(1)"}) {
        const auto request = WebRequest::Get(url);
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_FALSE(request->Succeeded()) << url;
    }
}

TEST(WebRequest, AnAbandonedRequestStopsWithoutAnAnswer) {
    LoopbackServer server;
    server.AnswerBy(LoopbackServer::Behaviour::Hang);
    auto request = WebRequest::Get(server.Url("/"));
    for (int poll = 0; poll < 400 && server.Requests().empty(); ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(request->IsDone());
    // Dropping it returns at once; its thread ends by itself and is joined later.
    request.reset();
    const auto next = WebRequest::Get("gopher://nowhere");
    EXPECT_TRUE(next->IsDone());
}

} // namespace
} // namespace velmora
