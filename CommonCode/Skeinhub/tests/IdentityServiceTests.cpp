// The identity service calls against scripted answers of a loopback HTTPS server.
#include "Skeinhub/IdentityService.h"

#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::Skeinhub;

namespace {

struct Identity : QorTest::IdentityServer {
    // The table holds a single route, so a call with another method or path does not get the
    // scripted answer. A later call replaces the answer for the next request.
    void Answer(const std::string& route, int status, const std::string& body)
    {
        server->SetRoutes(QorTest::OneRoute(route, status, body));
    }
};

using S = ECloudCallStatus;

} // namespace

TEST_F(Identity, SignInStatuses)
{
    struct Case {
        int http;
        std::string body;
        S status;
        std::string token;
    };
    // With several error codes the position in the list does not decide: EmailMissing is reported
    // although the credentials code stands before it. Entries that are not text are passed over,
    // and a 400 without a known code is a plain BadRequest. A 200 whose body is not JSON, or is
    // nested 100 levels deep, counts as NoDivivirion.
    const Case cases[] = {
        {200, R"({"session_token": "abc"})", S::Ok, "abc"},
        // Only a 200 with a token to keep signs in.
        {500, R"({"session_token": "abc"})", S::UnexpectedAnswer, ""},
        {200, R"({"session_token": ""})", S::UnexpectedAnswer, ""},
        {400, R"({"session_token": "abc", "errors": ["IAM.Error.Credentials.Invalid"]})", S::CredentialsInvalid, ""},
        {400, R"({"errors": ["IAM.Error.Credentials.Invalid", "IAM.Error.Email.Missing"]})", S::EmailMissing, ""},
        {400, R"({"errors": ["IAM.Error.Password.NotSet"]})", S::PasswordNotSet, ""},
        {400, R"({"errors": ["IAM.Error.Password.Missing", {"x": 1}]})", S::PasswordMissing, ""},
        {400, R"({"errors": ["IAM.Error.Email.InvalidEmail"]})", S::EmailInvalid, ""},
        {400, R"({"errors": ["Other"]})", S::BadRequest, ""},
        {409, R"({"errors": ["Other"]})", S::UnexpectedAnswer, ""},
        {400, R"({})", S::BadRequest, ""},
        {400, R"({"errors": "not a list"})", S::BadRequest, ""},
        {200, "<html>sign in</html>", S::NoDivivirion, ""},
        {200, std::string(100, '[') + std::string(100, ']'), S::NoDivivirion, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.http) + " " + c.body);
        Answer("POST /Api/Account/Login", c.http, c.body);
        const auto r = IMS_Login("me@example.org", "pw");
        EXPECT_EQ(r.status, c.status);
        // The token must stay empty for each failing case, even when the 400 or 500 body contains
        // one.
        EXPECT_EQ(r.value.token, c.token);
    }
    const auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    // The request body ends with a newline after the JSON object. The quotes appear escaped
    // because the record holds the body as a JSON string.
    EXPECT_NE(requests[0].find(R"("body": "{\"Email\":\"me@example.org\",\"Password\":\"pw\"}\n")"), std::string::npos)
        << requests[0];
    EXPECT_NE(requests[0].find(R"(["Content-Type", "application/json"])"), std::string::npos);
}

TEST_F(Identity, SignedInCheckRenewalAndCurrentUser)
{
    struct Check {
        int http;
        std::string body;
        S status;
        bool in;
    };
    // The body is compared byte for byte: a trailing blank or newline, capitals or quotes all mean
    // not signed in, yet the status stays Ok because the service did answer. The status code
    // outranks the body, so "true" with a 401 is not signed in.
    const Check checks[] = {
        {200, "true", S::Ok, true},      {200, "false", S::Ok, false},   {200, "true ", S::Ok, false},
        {200, "true\n", S::Ok, false},   {200, "TRUE", S::Ok, false},    {200, "\"true\"", S::Ok, false},
        {401, "true", S::Unauthorized, false}, {400, "true", S::UnexpectedAnswer, false},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.body);
        Answer("GET /Api/User/LoggedIn", c.http, c.body);
        const auto r = IMS_LoggedIn({"tok"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.value, c.in);
    }
    // The identity service takes the token as a bearer header, whereas the REST calls send it as
    // Session-Token.
    EXPECT_NE(server->Requests().back().find(R"(["Authorization", "Bearer tok"])"), std::string::npos);

    struct Renewal {
        int http;
        std::string body;
        S status;
        std::string token;
    };
    // Two results differ from the other calls: HTML with a 200 is UnexpectedAnswer here but
    // NoDivivirion for a sign-in, and a 400 is BadRequest here but UnexpectedAnswer for the
    // signed-in check.
    const Renewal renewals[] = {
        {200, R"({"session_token": "new"})", S::Ok, "new"}, {200, "{}", S::UnexpectedAnswer, ""},
        {200, "<html/>", S::UnexpectedAnswer, ""},          {401, "", S::Unauthorized, ""},
        {400, "", S::BadRequest, ""},                        {503, "", S::UnexpectedAnswer, ""},
    };
    for (const auto& c : renewals) {
        SCOPED_TRACE(c.body);
        Answer("GET /Api/Account/RenewToken", c.http, c.body);
        const auto r = IMS_RenewToken({"tok"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.value.token, c.token);
    }

    Answer("GET /Api/User/Current", 200, R"({"Email": "me@example.org", "SkeinhubId": "u-1"})");
    const auto me = IMS_CurrentUser({"tok"});
    EXPECT_EQ(me.status, S::Ok);
    EXPECT_EQ(me.value.email, "me@example.org");
    EXPECT_EQ(me.value.skeinhubId, "u-1");
    Answer("GET /Api/User/Current", 200, R"({"Email": "me@example.org"})");
    const auto partial = IMS_CurrentUser({"tok"});
    // One missing member makes the whole answer unexpected, and the email that did arrive is not
    // passed on. Callers never see a half-filled user.
    EXPECT_EQ(partial.status, S::UnexpectedAnswer);
    EXPECT_TRUE(partial.value.email.empty());
    Answer("GET /Api/User/Current", 400, "{}");
    EXPECT_EQ(IMS_CurrentUser({"tok"}).status, S::UnexpectedAnswer);
    Answer("GET /Api/User/Current", 401, "{}");
    EXPECT_EQ(IMS_CurrentUser({"tok"}).status, S::Unauthorized);
}

TEST_F(Identity, NoServiceIsNoDivivirionAndNothingSecretIsLogged)
{
    // The password and the token both contain the word SECRET, so the single log search at the end
    // covers both.
    Answer("POST /Api/Account/Login", 200, R"({"session_token": "TOKEN-SECRET"})");
    EXPECT_EQ(IMS_Login("me@example.org", "PASS-SECRET").value.token, "TOKEN-SECRET");
    EXPECT_EQ(IMS_LoggedIn({"TOKEN-SECRET"}).status, S::UnexpectedAnswer); // the route answers only POST
    // From here no service can be connected to. The result must be a status with an empty token,
    // not one left over from the successful sign-in above.
    SetIdentityServiceHosts("https://127.0.0.1:1", "https://127.0.0.1:1");
    const auto offline = IMS_Login("me@example.org", "PASS-SECRET");
    EXPECT_EQ(offline.status, S::NoDivivirion);
    EXPECT_TRUE(offline.value.token.empty());
    EXPECT_EQ(IMS_RenewToken({"TOKEN-SECRET"}).status, S::NoDivivirion);
    SetIdentityServiceHosts("", "");
    EXPECT_EQ(IMS_CurrentUser({"TOKEN-SECRET"}).status, S::NoDivivirion);
    // Plain HTTP is refused for a call that carries the password.
    QorTest::LoopbackHttpServer plain;
    ASSERT_TRUE(plain.running());
    SetIdentityServiceHosts(plain.base("http"), plain.base("http"));
    EXPECT_EQ(IMS_Login("me@example.org", "PASS-SECRET").status, S::NoDivivirion);
    // The refusal has to happen before anything is sent. A status check alone would not show that,
    // so the server's record must be empty too.
    EXPECT_TRUE(plain.Requests().empty());
    const std::string all = allLines();
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
    // Shows that log lines were really collected; with an empty log the search for the secret
    // would pass without proving anything.
    EXPECT_NE(all.find("Received-HttpStatus: 200"), std::string::npos);
}

TEST(IdentityAddresses, ShuffleRestoresAndUnscramblerDecodes)
{
    // The restoring call receives the shuffled text and the flag but no key, so the order must be
    // reproducible from those alone. Lengths 0 to 3 cover the cases where there is little or
    // nothing to swap.
    for (const std::string text : {"", "a", "ab", "abc", "https://id.example.org/Api/User/Current"}) {
        const std::string shuffled = reversible_random_shuffle(text, false);
        EXPECT_EQ(reversible_random_shuffle(shuffled, true), text);
        // The shuffle may move characters but not change, add or drop them.
        EXPECT_EQ(std::is_permutation(shuffled.begin(), shuffled.end(), text.begin(), text.end()), true);
    }
    // Checked on ten different letters, since a very short text can come out of a shuffle
    // unchanged.
    EXPECT_NE(reversible_random_shuffle(std::string("abcdefghij"), false), "abcdefghij");
    const std::string address = "https://id.example.org/Api/User/Current";
    const Unscrambler u(Unscrambler::Scramble(address));
    EXPECT_EQ(u(), address);
    ProdStagingUnscamblerPair pair{std::make_shared<Unscrambler>(Unscrambler::Scramble("https://p")),
                                   std::make_shared<Unscrambler>(Unscrambler::Scramble("https://s")), "", ""};
    // The expected address follows the switch, because the environment of the test run may select
    // staging. The switch is read once per process, so both sides of the comparison see the same
    // value.
    EXPECT_EQ(pair.Address(), UseStagingAPIs() ? "https://s" : "https://p");
    EXPECT_EQ(UseStagingAPIs(), UseStagingAPIs());
}
