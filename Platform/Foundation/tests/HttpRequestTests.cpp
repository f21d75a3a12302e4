// The HTTP client against a loopback server started by the test, over plain HTTP and
// over TLS with throw-away certificates.
#include "Platform/Foundation/HttpGet.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

namespace {

// Gives each HTTPS test the shared certificates and a ready set of request options. A test starts
// its own server with one named certificate pair, sets the routes as JSON, sends requests built by
// Options, and can then read back what the server recorded.
struct HttpsServer : ::testing::Test {
    const QorTest::TestCertificates* certificates = &QorTest::SharedTestCertificates();
    void SetUp() override
    {
        // Skipping here keeps the test body from running at all, so a machine without a working
        // openssl reports a skip and not a failure.
        if (!certificates->ok())
            GTEST_SKIP() << "openssl could not make the test certificates";
    }
    HttpRequestOptions Options(const std::string& url) const
    {
        HttpRequestOptions o;
        o.url = url;
        // The client accepts the test server only because this bundle vouches for its certificate.
        o.certificateBundle = certificates->bundle();
        // A server that never answers ends the request after ten seconds, so a hang shows up as a
        // failed test.
        o.timeout = std::chrono::seconds(10);
        return o;
    }
};

} // namespace

TEST_F(HttpsServer, PostSendsHeadersInOrderAndReadsTheAnswer)
{
    QorTest::LoopbackHttpServer server(certificates->pair("server"));
    ASSERT_TRUE(server.running());
    server.SetRoutes(R"({"POST /server/rest/clients": {"status": 201, "body": "made", "headers": [["X-A", "1"]]}})");
    // The fragment belongs to the client alone: the target recorded by the server must end at
    // "online=true", with "#part" gone and the query kept.
    auto o = Options(server.base("https") + "/server/rest/clients?online=true#part");
    o.method = "POST";
    // Accept is given twice with another header between, to show that both values survive and keep
    // their order.
    o.headers = {{"Accept", "application/json"}, {"Session-Token", "t"}, {"Accept", "text/plain"}};
    o.body = "{}";
    o.contentType = "application/json";
    o.http10 = true;
    const auto r = HttpRequest(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, "made");
    // The server sent "X-A", so finding it as "x-a" shows that header names are looked up without
    // regard to letter case.
    EXPECT_EQ(r.Header("x-a").value_or(""), "1");
    EXPECT_TRUE(r.Header("Date").has_value());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests[0];
    EXPECT_NE(head.find(R"("target": "/server/rest/clients?online=true")"), std::string::npos) << head;
    EXPECT_NE(head.find(R"("version": "HTTP/1.0")"), std::string::npos) << head;
    // The two Accept headers are expected side by side, although Session-Token stood between them
    // in the options.
    EXPECT_NE(head.find(R"(["Accept", "application/json"], ["Accept", "text/plain"])"),
              std::string::npos)
        << head;
    EXPECT_NE(head.find(R"(["Session-Token", "t"])"), std::string::npos) << head;
    // The length is worked out from the body: "{}" is two bytes.
    EXPECT_NE(head.find(R"(["Content-Length", "2"])"), std::string::npos) << head;
    EXPECT_NE(head.find(R"("body": "{}")"), std::string::npos) << head;
}

TEST_F(HttpsServer, SchemeIsReadWithoutLetterCaseAndSecretsNeverGoInTheClear)
{
    QorTest::LoopbackHttpServer tls(certificates->pair("server"));
    QorTest::LoopbackHttpServer plain;
    ASSERT_TRUE(tls.running() && plain.running());
    tls.SetRoutes(R"({"*": {"body": "secure"}})");
    plain.SetRoutes(R"({"*": {"body": "clear"}})");

    const auto upper = HttpRequest(Options(tls.base("HTTPS") + "/x"));
    EXPECT_EQ(upper.body, "secure") << upper.error;

    auto secret = Options(plain.base("http") + "/login");
    secret.method = "POST";
    secret.body = "{\"Password\":\"p\"}";
    // This mark makes the client refuse any plain HTTP address before it connects, whatever the
    // letter case of the scheme.
    secret.carriesSecret = true;
    const auto refused = HttpRequest(secret);
    EXPECT_FALSE(refused.responded);
    EXPECT_FALSE(refused.error.empty());
    // A request that got no answer sets the exception mark along with the error text, which a
    // status such as 500 does not need.
    EXPECT_TRUE(refused.exception);
    secret.url = plain.base("HTTP") + "/login";
    EXPECT_FALSE(HttpRequest(secret).responded);
    // An empty record proves that the password never left the client. This must be checked before
    // the open request below, which the same server does record.
    EXPECT_TRUE(plain.Requests().empty());

    // The same server answers an unmarked request, so the refusals above came from the mark and
    // not from a dead server.
    const auto open = HttpRequest(Options(plain.base("http") + "/open"));
    EXPECT_EQ(open.body, "clear");
}

TEST_F(HttpsServer, EveryFailingCertificateIsRejected)
{
    // One certificate pair for each way to fail: a name that does not match the host, an issuer
    // outside the bundle, and a validity period that has passed.
    for (const char* name : {"wronghost", "otherca", "expired"}) {
        SCOPED_TRACE(name);
        QorTest::LoopbackHttpServer server(certificates->pair(name));
        ASSERT_TRUE(server.running());
        server.SetRoutes(R"({"*": {"body": "must not be read"}})");
        const auto r = HttpRequest(Options(server.base("https") + "/x"));
        EXPECT_FALSE(r.responded);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.exception);
        EXPECT_TRUE(r.body.empty());
        // The handshake fails before any request is written, so the server has nothing to record.
        EXPECT_TRUE(server.Requests().empty());
    }
}

// A second client checks the certificates and bundle on their own, so when this passes and the
// other HTTPS tests fail, the cause lies in the HTTP client and not in the fixture.
TEST_F(HttpsServer, CurlTrustsTheFixtureThroughTheSameBundle)
{
    if (!QorTest::HaveTool("curl"))
        GTEST_SKIP() << "curl is not installed";
    QorTest::LoopbackHttpServer server(certificates->pair("server"));
    ASSERT_TRUE(server.running());
    server.SetRoutes(R"({"*": {"body": "hello"}})");
    const auto curl = QorTest::RunCommand("curl -s --max-time 10 --cacert '" + certificates->bundle() + "' " +
                                          server.base("https") + "/");
    EXPECT_EQ(curl.output, "hello");
}

TEST_F(HttpsServer, BadAnswersAreErrorsOrPlainStatuses)
{
    QorTest::LoopbackHttpServer server(certificates->pair("server"));
    ASSERT_TRUE(server.running());
    // The truncated route announces 100 bytes but sends 10. The big route repeats 10 bytes 2000
    // times, which makes 20000.
    server.SetRoutes(R"({"GET /error": {"status": 500, "body": "<html>down</html>"},
                         "GET /nodate": {"body": "x", "date": false},
                         "GET /truncated": {"body": "0123456789", "length": 100},
                         "GET /big": {"body": "0123456789", "repeat": 2000}})");
    const auto error = HttpRequest(Options(server.base("https") + "/error"));
    // A status of 500 is still a complete answer: error stays empty and the body is kept for the
    // caller to judge.
    EXPECT_TRUE(error.responded && error.error.empty());
    EXPECT_EQ(error.status, 500);
    EXPECT_EQ(error.body, "<html>down</html>");

    const auto nodate = HttpRequest(Options(server.base("https") + "/nodate"));
    EXPECT_EQ(nodate.body, "x");
    EXPECT_FALSE(nodate.Header("Date").has_value());

    const auto truncated = HttpRequest(Options(server.base("https") + "/truncated"));
    EXPECT_FALSE(truncated.error.empty());
    // The ten bytes that did arrive are dropped, so a caller cannot mistake part of a body for the
    // whole.
    EXPECT_TRUE(truncated.body.empty());

    auto big = Options(server.base("https") + "/big");
    big.maxBodyBytes = 10000;
    const auto oversized = HttpRequest(big);
    EXPECT_FALSE(oversized.error.empty());
    EXPECT_TRUE(oversized.body.empty());
    // The limit is inclusive: 20000 bytes pass a limit of 20000, while 10000 gave an error and no
    // body.
    big.maxBodyBytes = 20000;
    EXPECT_EQ(HttpRequest(big).body.size(), 20000u);
}

// These need no certificates, so they stand outside the fixture and run even where openssl is
// absent.
TEST(HttpRequest, UnreachableHostAndBadAddressAreErrors)
{
    HttpRequestOptions o;
    // Nothing normally listens on port 1 of the loopback address, so the connection is refused at
    // once.
    o.url = "http://127.0.0.1:1/x";
    o.timeout = std::chrono::seconds(2);
    const auto refused = HttpRequest(o);
    EXPECT_FALSE(refused.responded);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_TRUE(refused.exception);
    o.url = "ftp://127.0.0.1/x";
    EXPECT_FALSE(HttpRequest(o).error.empty());
    o.url = "http://[bad";
    EXPECT_FALSE(HttpRequest(o).error.empty());
}

TEST(HttpRequest, DateHeadersReadAsMicroseconds)
{
    // The result counts microseconds since 1970: 784111777 seconds times 1000000.
    EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), std::optional<std::int64_t>(784111777000000));
    EXPECT_EQ(ParseHttpDate("Thu, 01 Jan 1970 00:00:01 GMT"), std::optional<std::int64_t>(1000000));
    // A leap day, one second before midnight: 21244 whole days of 86400 seconds, less one, give
    // 1835481599 seconds.
    EXPECT_EQ(ParseHttpDate("Tue, 29 Feb 2028 23:59:59 GMT"), std::optional<std::int64_t>(1835481599000000));
    // Only GMT is accepted; another zone is refused, not converted.
    EXPECT_FALSE(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 CET").has_value());
    EXPECT_FALSE(ParseHttpDate("Sun, 06 Xyz 1994 08:49:37 GMT").has_value());
    EXPECT_FALSE(ParseHttpDate("yesterday").has_value());
    EXPECT_FALSE(ParseHttpDate("").has_value());
}

TEST(HttpRequest, PathSegmentsAreEncodedWhole)
{
    EXPECT_EQ(PercentEncodePathSegment("abc-1.2_x~"), "abc-1.2_x~");
    // The slash, question mark and hash are encoded so that the text stays one segment. The dots
    // may stay, because without a real slash they no longer form a step to the parent.
    EXPECT_EQ(PercentEncodePathSegment("../x?y#z"), "..%2Fx%3Fy%23z");
    // A segment made only of dots would be read as a step in the path, so here the dots themselves
    // are encoded.
    EXPECT_EQ(PercentEncodePathSegment(".."), "%2E%2E");
    EXPECT_EQ(PercentEncodePathSegment("."), "%2E");
    // Text outside ASCII is encoded byte by byte, and a percent sign becomes %25 so that it cannot
    // be read as the start of an escape.
    EXPECT_EQ(PercentEncodePathSegment("a b%\xC3\xA9"), "a%20b%25%C3%A9");
    EXPECT_EQ(PercentEncodePathSegment(""), "");
}
