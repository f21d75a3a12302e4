// The cloud client's request object against a loopback HTTPS server: the exchange it
// sends, its results and its verbose log.
#include "Skeinhub/CloudRequest.h"

#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <regex>

using namespace QorSoftware::Skeinhub;
using QorTest::CloudServer;


TEST_F(CloudServer, PostSendsAcceptFirstAndTheBodyAndLogsInFull)
{
    server->SetRoutes(R"({"POST /rest/x": {"status": 500, "body": "<html>err</html>"}})");
    const auto r = MakeSkeinhubUrlRequest()->Post(url("/rest/x?a=1"), {{"Accept", "text/plain"}, {"X-Y", "z"}}, "{\"k\":1}",
                                                  EUrlContentType::FormUrlEncoded, EUrlContentType::Json,
                                                  ERequestLogging::Full);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r.httpStatus, 500);
    EXPECT_EQ(r.value, "<html>err</html>");
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find(R"(["Accept", "application/json"], ["Accept", "text/plain"])"), std::string::npos)
        << requests[0];
    EXPECT_NE(requests[0].find(R"(["Content-Type", "application/x-www-form-urlencoded"])"), std::string::npos);
    EXPECT_NE(requests[0].find(R"("version": "HTTP/1.0")"), std::string::npos);
    const std::string all = allLines();
    EXPECT_NE(all.find("): URL: " + url("/rest/x?a=1") + "\n"), std::string::npos) << all;
    EXPECT_NE(all.find("): Request-Header: X-Y z\n"), std::string::npos) << all;
    EXPECT_NE(all.find("): Request-Content: {\"k\":1}\n"), std::string::npos) << all;
    EXPECT_NE(all.find("): Received-HttpStatus: 500\n"), std::string::npos) << all;
    // Every line of one request carries its number, right-aligned in six places.
    const std::regex prefix("^PocoPOST\\( {0,5}[0-9]{1,6}\\): (URL|Request-Header|Request-Content|Received-HttpStatus|Received-Body): ");
    std::lock_guard lock(linesLock);
    ASSERT_FALSE(lines.empty());
    const std::string number = lines.front().substr(0, lines.front().find(')'));
    EXPECT_EQ(number.size(), std::string("PocoPOST(     1").size()) << lines.front();
    for (const auto& line : lines) {
        EXPECT_TRUE(std::regex_search(line, prefix)) << line;
        EXPECT_EQ(line.substr(0, number.size()), number) << line;
    }
}

TEST_F(CloudServer, SecretRequestsLogOnlyUrlAndStatusAndNeverGoInTheClear)
{
    server->SetRoutes(R"({"*": {"body": "{\"session_token\":\"TOKEN-SECRET\"}"}})");
    const auto r = MakeSkeinhubUrlRequest()->Get(url("/Api/User"), {{"Authorization", "Bearer TOKEN-SECRET"}},
                                                 ERequestLogging::UrlAndStatus);
    ASSERT_TRUE(r);
    const auto p = MakeSkeinhubUrlRequest()->Post(url("/Api/Account/Login"), "{\"Password\":\"PASS-SECRET\"}",
                                                  EUrlContentType::Json, EUrlContentType::Json,
                                                  ERequestLogging::UrlAndStatus);
    ASSERT_TRUE(p);
    QorTest::LoopbackHttpServer plain;
    ASSERT_TRUE(plain.running());
    for (const std::string scheme : {"http", "HTTP"}) {
        const auto clear = MakeSkeinhubUrlRequest()->Get(plain.base(scheme) + "/x", {{"Session-Token", "TOKEN-SECRET"}},
                                                         ERequestLogging::None);
        EXPECT_FALSE(clear);
        EXPECT_TRUE(clear.error);
        EXPECT_FALSE(clear.httpStatus);
    }
    EXPECT_TRUE(plain.Requests().empty());
    const std::string all = allLines();
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
    EXPECT_NE(all.find("PocoGet("), std::string::npos) << all;
    EXPECT_NE(all.find("Received-HttpStatus: 200"), std::string::npos) << all;
}

TEST_F(CloudServer, GetExReadsTheServerDateAndFailsWithoutIt)
{
    server->SetRoutes(R"({"GET /dated": {"body": "b"}, "GET /undated": {"body": "b", "date": false}})");
    const auto dated = MakeSkeinhubUrlRequest()->GetEx(url("/dated"), {}, ERequestLogging::None);
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated.value.body, "b");
    ASSERT_TRUE(dated.value.serverDate);
    EXPECT_GT(*dated.value.serverDate, 1700000000LL * 1000000);
    const auto undated = MakeSkeinhubUrlRequest()->GetEx(url("/undated"), {}, ERequestLogging::None);
    EXPECT_FALSE(undated);
    EXPECT_TRUE(undated.error);
    EXPECT_TRUE(undated.value.body.empty());
    EXPECT_NE(allLines().find("Poco > request > std::exception - what() = "), std::string::npos);
}

TEST_F(CloudServer, FailuresAreResultsWithTheirLine)
{
    // An oversized answer, a certificate from another authority and a closed port.
    server->SetRoutes(R"({"*": {"body": "0123456789abcdef", "repeat": 1100000}})");
    const auto big = MakeSkeinhubUrlRequest()->Get(url("/big"), {}, ERequestLogging::None);
    EXPECT_FALSE(big);
    EXPECT_TRUE(big.value.empty());

    QorTest::LoopbackHttpServer foreign(certificates->pair("otherca"));
    ASSERT_TRUE(foreign.running());
    const auto tls = MakeSkeinhubUrlRequest()->Get(foreign.base("https") + "/", {}, ERequestLogging::None);
    EXPECT_FALSE(tls);
    EXPECT_TRUE(tls.error);
    EXPECT_NE(allLines().find("Poco > request > Poco::Net::SSLException - "), std::string::npos) << allLines();

    const auto refused = MakeSkeinhubUrlRequest()->Get("https://127.0.0.1:1/", {}, ERequestLogging::None);
    EXPECT_FALSE(refused);
    EXPECT_NE(allLines().find("Poco > request > Poco::Net::NetException - "), std::string::npos) << allLines();
}

TEST(CloudRequest, ContentTypesAndInstalledFactory)
{
    EXPECT_EQ(IUrlRequest::ToContentType(EUrlContentType::Json), "application/json");
    EXPECT_EQ(IUrlRequest::ToContentType(EUrlContentType::FormUrlEncoded), "application/x-www-form-urlencoded");
    EXPECT_EQ(IUrlRequest::ToContentType(static_cast<EUrlContentType>(7)), "application/json");
    InstallSkeinhubUrlRequest();
    const auto installed = MakeUrlRequest();
    InstallUrlRequestFactory(nullptr);
    // The cloud object makes DELETE; the platform default refuses it.
    EXPECT_FALSE(MakeUrlRequest()->Delete("https://127.0.0.1:1/", {}, "", EUrlContentType::Json,
                                          EUrlContentType::Json, ERequestLogging::None));
    ASSERT_TRUE(installed);
}
