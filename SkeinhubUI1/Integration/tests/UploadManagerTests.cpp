// The step-wise uploader and its request manager: answers judged from tables, then
// whole uploads against a loopback HTTPS server playing the two services.
#include "SkeinhubUI1/Integration/SkeinhubUpload/Uploader.h"

#include "Platform/Foundation/Dispatch.h"
#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>

using namespace QorSoftware::SkeinhubUpload;
using QorSoftware::Skeinhub::UrlRequestResult;
using R = EUploadResult;

namespace {

// Leaves error unset, so the answer is judged by its status and body alone.
UrlRequestResult<std::string> HttpAnswer(int status, std::string body = {})
{
    UrlRequestResult<std::string> a;
    a.httpStatus = status;
    a.value = std::move(body);
    return a;
}

// The status is pasted in as it is: "9" becomes a JSON number, and a text needs its own quotes.
// The default 17 is the sequence number that the judging test passes in, and an empty seq leaves
// the member out.
std::string OpResult(const std::string& op, const std::string& seq = "17")
{
    return R"({"result": {"operation-status": )" + op + (seq.empty() ? "" : R"(, "sequence-number": )" + seq) + "}}";
}

struct JudgeCase {
    const char* name;
    UrlRequestResult<std::string> answer;
    ERequestType type;
    R kind;
    UploadResultExtras extras;
};

} // namespace

TEST(UploadManagerJudging, AnswersGetTheirResultKindAndExtras)
{
    const auto signIn = ERequestType::SignIn;
    const auto area = ERequestType::FileArea;
    // Two kinds of exception are told apart: one derived from std::exception alone counts as a
    // network failure, a std::runtime_error as an unexpected refusal.
    UrlRequestResult<std::string> network;
    // The HTTP client's network exceptions derive from std::exception only.
    struct ConnectionRefused : std::exception {};
    network.error = std::make_exception_ptr(ConnectionRefused{});
    UrlRequestResult<std::string> refused;
    refused.error = std::make_exception_ptr(std::runtime_error("answer too large"));
    // The extras for cases without an HTTP answer.
    const UploadResultExtras none;
    // Holds the HTTP status and then the operation status, which is 1 wherever the answer gives no
    // usable one.
    const UploadResultExtras e400{400u, 1u};
    // Valid JSON nested 10000 levels deep. Judging has to survive it and treat it like a body
    // without error codes.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // The order of the checks shows in the cases. A 200 wins over a failing status in its body,
    // but not over a body past the size bound. An email code wins even when a password code comes
    // first. In the file area an operation status counts only as a number and with its sequence
    // number: 9 with 17 is a quota refusal, 9 alone is unexpected.
    const JudgeCase cases[] = {
        {"network failure", network, area, R::NetworkFailure, none},
        {"refused by the request layer", refused, area, R::Unexpected, none},
        {"no answer", {}, signIn, R::NoHttpAnswer, none},
        {"200 empty", HttpAnswer(200), signIn, R::Success, none},
        {"200 with a failing status", HttpAnswer(200, OpResult("9")), area, R::Success, none},
        {"email codes first", HttpAnswer(400, R"({"errors": ["IAM.Error.Password.NotSet", "IAM.Error.Email.Missing"]})"),
         signIn, R::EmailMissingOrInvalid, e400},
        {"invalid email", HttpAnswer(400, R"({"errors": ["IAM.Error.Email.InvalidEmail"]})"), signIn,
         R::EmailMissingOrInvalid, e400},
        {"password", HttpAnswer(400, R"({"errors": ["IAM.Error.Password.Missing"]})"), signIn, R::PasswordMissing, e400},
        {"other code", HttpAnswer(400, R"({"errors": ["X"]})"), signIn, R::CredentialsInvalid, e400},
        {"errors not an array", HttpAnswer(400, R"({"errors": "IAM.Error.Email.Missing"})"), signIn,
         R::CredentialsInvalid, e400},
        {"empty sign-in refusal", HttpAnswer(400), signIn, R::CredentialsInvalid, e400},
        {"not JSON", HttpAnswer(400, "<html>"), signIn, R::CredentialsInvalid, e400},
        {"nested 10000 deep", HttpAnswer(400, deep), signIn, R::CredentialsInvalid, e400},
        {"sign-in 401", HttpAnswer(401), signIn, R::Unexpected, {401u, 1u}},
        {"quota", HttpAnswer(400, OpResult("9")), area, R::QuotaExceeded, {400u, 9u}},
        {"quota without sequence", HttpAnswer(400, OpResult("9", "")), area, R::Unexpected, e400},
        {"status as a word", HttpAnswer(400, OpResult("\"nine\"")), area, R::Unexpected, e400},
        {"result not an object", HttpAnswer(400, R"({"result": 9})"), area, R::Unexpected, e400},
        {"no file area", HttpAnswer(400, OpResult("2")), area, R::NoFileArea, {400u, 2u}},
        {"busy 4", HttpAnswer(400, OpResult("4")), area, R::FileAreaBusy, {400u, 4u}},
        {"busy 7", HttpAnswer(400, OpResult("7")), area, R::FileAreaBusy, {400u, 7u}},
        {"other status", HttpAnswer(400, OpResult("3")), area, R::Unexpected, {400u, 3u}},
        {"token refused", HttpAnswer(401, OpResult("5")), area, R::SessionTokenRefused, {401u, 5u}},
        {"server error", HttpAnswer(500), area, R::Unexpected, {500u, 1u}},
        {"continue", HttpAnswer(100), area, R::Unexpected, {100u, 1u}},
        {"599", HttpAnswer(599), signIn, R::Unexpected, {599u, 1u}},
        {"over the bound", HttpAnswer(200, std::string(kMaxUploadAnswerBytes + 1, ' ')), area, R::Unexpected, {200u, 1u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 17 is the sequence number of the request being judged, the same that OpResult writes by
        // default.
        const auto r = HandleResponse(c.answer, 17u, c.type);
        EXPECT_EQ(r.result, c.kind);
        EXPECT_EQ(r.extras, c.extras);
    }
}

TEST(UploadManagerJudging, SendFileAndSessionTokenAreFoundOnlyWhereTheyBelong)
{
    // Puts the given entries in the nested array where a listing keeps its files, so that each
    // check spells out only what differs.
    const auto listing = [](const std::string& files) {
        return JsonDataToDict(R"({"file-area": {"content": {"files": {"file": [)" + files + "]}}}}");
    };
    // The name matches whatever its case, and an entry that is no object, here the 7, is stepped
    // over instead of ending the search.
    EXPECT_EQ(ExtractSendVp3FromMetaData(listing(R"({"name": "other.vp3", "id": "1"}, 7, {"name": "SEND.VP3", "id": "f-9"})")),
              std::optional<std::string>("f-9"));
    EXPECT_EQ(ExtractSendVp3FromMetaData(listing(R"({"name": "other.vp3", "id": "1"})")), std::nullopt);
    // The name fits but the id is an object, so there is nothing usable to modify and the result
    // is empty. The next check does the same for a name that is an array.
    EXPECT_EQ(ExtractSendVp3FromMetaData(listing(R"({"name": "send.vp3", "id": {"n": 1}})")), std::nullopt);
    EXPECT_EQ(ExtractSendVp3FromMetaData(listing(R"({"name": ["send.vp3"], "id": "1"})")), std::nullopt);
    EXPECT_EQ(ExtractSendVp3FromMetaData(JsonDataToDict(R"({"file-area": "x"})")), std::nullopt);
    EXPECT_EQ(ExtractSendVp3FromMetaData(JsonDataToDict(R"({"file-area": {"content": {"files": {"file": "x"}}}})")),
              std::nullopt);
    // Null has to be accepted, as a caller may have no dictionary to pass.
    EXPECT_EQ(ExtractSendVp3FromMetaData(nullptr), std::nullopt);

    EXPECT_EQ(ExtractSessionToken(JsonDataToDict(R"({"session_token": "abc"})")), std::optional<std::string>("abc"));
    // A token counts only as a non-empty text. An object, an array, an empty text, a missing
    // member and a body that is no JSON all give no token.
    for (const char* wrong : {R"({"session_token": {"a": "b"}})", R"({"session_token": ["a"]})", R"({"session_token": ""})",
                              R"({"other": "abc"})", "not json"})
        EXPECT_EQ(ExtractSessionToken(JsonDataToDict(wrong)), std::nullopt) << wrong;
}

TEST(UploadManagerBodies, FileBodiesCarryNumbersTheNameAndTheBase64Content)
{
    // The zero in the middle shows that the content is not cut off there. The bits of FF 00 41
    // fall into the groups 63, 48, 1 and 1, which base64 writes as "/wBB" without padding.
    const std::vector<std::uint8_t> bytes{0xFF, 0x00, 0x41};
    const auto add = JsonDataToDict(AddFileBody(991, bytes));
    ASSERT_TRUE(add);
    // string() gives numbers as text too, so these checks can't tell 3 from "3". That is why the
    // raw body is searched for the size further down.
    EXPECT_EQ((*add)["sequence-number"]->string(), "991");
    EXPECT_EQ((*add)["file.name"]->string(), "send.vp3");
    EXPECT_EQ((*add)["file.size"]->string(), "3");
    EXPECT_TRUE(add->has("file.parent-folder.id"));
    EXPECT_EQ((*add)["file.file-content.encoding"]->string(), "base64");
    EXPECT_EQ((*add)["file.file-content.value"]->string(), "/wBB");
    EXPECT_NE(AddFileBody(1, bytes).find("\"size\":3"), std::string::npos); // a number, not a text

    // The quote inside the id has to be escaped in the body, or it would not parse back to the
    // same id.
    const auto modify = JsonDataToDict(ModifyFileBody(5, "id\"1", bytes));
    ASSERT_TRUE(modify);
    EXPECT_EQ((*modify)["file.id"]->string(), "id\"1");
    EXPECT_FALSE(modify->has("file.parent-folder"));
    // Compared as raw text, so the compact form without spaces is part of the check.
    EXPECT_EQ(GetMetaDataBody(12), R"({"sequence-number":12})");
}

TEST(UploadManagerBodies, SequenceSeedsAreMultiplesOf991UpTo991000)
{
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 64; ++i) {
        const ProductionUploadManager m;
        // A seed is 991 times a whole number of at most 1000, since 991 * 1000 is 991000.
        EXPECT_EQ(m.sequenceCode() % 991, 0u);
        EXPECT_LE(m.sequenceCode(), 991000u);
        seen.insert(m.sequenceCode());
    }
    // Chance repeats are allowed: 64 draws from about a thousand values rarely meet twice, so more
    // than 32 different ones leaves ample room.
    EXPECT_GT(seen.size(), 32u); // drawn afresh for each manager
}

namespace {

// Joins the loopback server with a fixed sequence seed and a collected log. Routes sets the
// answers, Uploader makes a fresh uploader and Upload drives it to its outcome.
struct UploadServer : QorTest::IdentityServer {
    void Routes(const std::string& json) { server->SetRoutes(json); }
    std::size_t Count(const std::string& path)
    {
        // Counts every request since the server started. The closing quote in the search text
        // makes the path match to its end.
        std::size_t n = 0;
        for (const auto& r : server->Requests())
            n += r.find("\"target\": \"" + path + "\"") != std::string::npos ? 1 : 0;
        return n;
    }
    struct Outcome {
        R kind = R::Stopped;
        UploadResultExtras extras;
        bool onMain = false;
    };
    // Runs the uploader to its one outcome (the main loop turns meanwhile).
    Outcome Upload(const std::shared_ptr<QorSkeinhubUploader>& u, const std::string& user = "ann@example.org",
                   const std::string& password = "pw", const std::function<void()>& afterStart = {})
    {
        // The promise and the counter are shared with the callback, so a late second call would
        // still find them alive after this function has returned.
        auto done = std::make_shared<std::promise<Outcome>>();
        auto calls = std::make_shared<std::atomic<int>>(0);
        u->_startUploadSendFileWithUsername(user, password, {1, 2, 3},
                                            [done, calls](R kind, const std::optional<std::string>&, UploadResultExtras x) {
                                                // Just the first outcome is kept, as setting the
                                                // promise twice would throw. Each call is counted,
                                                // and the thread it came on is noted.
                                                if (calls->fetch_add(1) == 0)
                                                    done->set_value({kind, x, QorPlatform::Foundation::IsMainThread()});
                                            });
        // Runs on the test's thread right after the start. The cancel test uses it to step in
        // while the upload is under way.
        if (afterStart)
            afterStart();
        auto f = done->get_future();
        // The main loop is turned instead of blocking on the future, since an outcome may be
        // delivered on the main thread.
        QorPlatform::Foundation::RunMainLoopUntil(
            [&] { return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            std::chrono::seconds(20));
        EXPECT_EQ(f.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        // Leaves a short time for a wrong second outcome to turn up before the calls are counted.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(calls->load(), 1);
        return f.get();
    }
    std::shared_ptr<QorSkeinhubUploader> Uploader(const std::string& token = {})
    {
        auto u = QorSkeinhubUploader::Make();
        // The fixed seed makes the numbers predictable: the first numbered request carries 991,
        // the next 992.
        u->setNetworkManager(std::make_shared<ProductionUploadManager>(991u));
        // With an empty token the upload starts with the sign-in, otherwise directly with the
        // listing.
        u->setSessionToken(token);
        u->setLogger([this](const std::vector<std::string>& array, const std::string& line) {
            EXPECT_TRUE(array.empty());
            // Log lines may come from different threads, so the list is guarded, and the tests
            // take the same lock to read it.
            std::lock_guard lock(logLock);
            log.push_back(line);
        });
        return u;
    }
    std::mutex logLock;
    std::vector<std::string> log;
};

// Gives one member without the outer braces, so that callers can join several with commas and put
// braces round the whole.
std::string Route(const char* path, int status, const std::string& body)
{
    return "\"POST " + std::string(path) + "\": {\"status\": " + std::to_string(status) +
           ", \"body\": " + QorTest::JsonQuoted(body) + "}";
}

// The mixed case of the name is on purpose: the file still has to be found and modified under
// "f-7".
const std::string kListingWithSendFile =
    R"({"file-area": {"content": {"files": {"file": [{"name": "Send.VP3", "id": "f-7"}]}}}})";

} // namespace

TEST_F(UploadServer, RequestsCarryTheirHeadersBodiesAndSequenceNumbers)
{
    // Leads through the sign-in, the listing and the modify step. The last answer has the failing
    // status 3 in its body, but its HTTP status 200 makes it a success.
    Routes("{" + Route(kSignInPath, 200, R"({"session_token": "NEW-TOKEN"})") + "," +
           Route(kGetMetaDataPath, 200, kListingWithSendFile) + "," + Route(kModifyFilePath, 200, OpResult("3")) + "}");
    auto u = Uploader();
    const auto outcome = Upload(u);
    EXPECT_EQ(outcome.kind, R::Success);
    // After real requests the outcome comes on a thread other than the main one, so a receiver
    // that touches the user interface has to switch over.
    EXPECT_FALSE(outcome.onMain);
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The server records the body as a quoted text, hence the backslashes in the search.
    EXPECT_NE(requests[0].find(R"(\"Email\":\"ann@example.org\")"), std::string::npos);
    EXPECT_EQ(requests[0].find("Session-Token"), std::string::npos);
    // The sign-in is the request without a sequence number and uses none up, so the listing after
    // it still gets 991.
    EXPECT_EQ(requests[0].find("sequence-number"), std::string::npos);
    for (const auto& r : requests) {
        EXPECT_NE(r.find(R"(["Accept", "application/json"])"), std::string::npos);
        EXPECT_NE(r.find(R"(["Content-Type", "application/json"])"), std::string::npos);
    }
    EXPECT_NE(requests[1].find(R"(["Session-Token", "NEW-TOKEN"])"), std::string::npos);
    EXPECT_NE(requests[1].find(R"(\"sequence-number\":991)"), std::string::npos);
    EXPECT_NE(requests[2].find(R"(\"sequence-number\":992)"), std::string::npos);
    EXPECT_NE(requests[2].find(R"(\"id\":\"f-7\")"), std::string::npos);
    // The listing held the send file, so it was modified and not added again.
    EXPECT_EQ(Count(kAddFilePath), 0u);
    EXPECT_EQ(allLines().find("pw"), std::string::npos); // nothing secret in the log
    EXPECT_EQ(allLines().find("NEW-TOKEN"), std::string::npos);
    std::lock_guard lock(logLock);
    // Three requests give six lines. The start of the listing comes third, after the two lines of
    // the sign-in.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_NE(log[2].find(", -[QorSkeinhubUploader getMetaData] - started"), std::string::npos);
    // The colon at index 2 fits a line that opens with a time such as 12:34.
    EXPECT_EQ(log[2][2], ':');
}

TEST_F(UploadServer, AStoredTokenIsUsedAndRetriedOnceWithTheSignIn)
{
    // Accepted: no sign-in; the listing without the send file adds it.
    Routes("{" + Route(kGetMetaDataPath, 200, "{}") + "," + Route(kAddFilePath, 200, "{}") + "}");
    auto accepted = Uploader("STORED");
    EXPECT_EQ(Upload(accepted).kind, R::Success);
    // The stored token was accepted, so no sign-in was tried.
    EXPECT_EQ(accepted->loginAttempts(), 0);
    EXPECT_EQ(Count(kSignInPath), 0u);
    EXPECT_EQ(Count(kAddFilePath), 1u);

    // Refused twice: metadata, sign-in, metadata, then credentials invalid.
    Routes("{" + Route(kSignInPath, 200, R"({"session_token": "T2"})") + "," + Route(kGetMetaDataPath, 401, "{}") + "}");
    // The first half of the test has left its requests on the server, so the second is counted
    // from here.
    const std::size_t before = server->Requests().size();
    auto refused = Uploader("STORED");
    const auto outcome = Upload(refused);
    EXPECT_EQ(outcome.kind, R::CredentialsInvalid);
    // 401 is the HTTP status. The body "{}" has no operation status, so the second value is 1.
    EXPECT_EQ(outcome.extras, (UploadResultExtras{401u, 1u}));
    // The listing with the old token, the sign-in and the listing with "T2". The second refusal
    // ends the upload, so a server that keeps refusing can't cause an endless loop.
    EXPECT_EQ(server->Requests().size() - before, 3u);
    EXPECT_EQ(refused->loginAttempts(), 1);
    std::lock_guard lock(logLock);
    bool retried = false;
    for (const auto& l : log)
        retried = retried || l.find("badSessionToken - trying loginWithUsernamePassword...") != std::string::npos;
    EXPECT_TRUE(retried);
}

TEST_F(UploadServer, ASignInWithoutATokenSendsNoTokenHeader)
{
    // The sign-in succeeds but its body has no token, so the listing goes out without the header
    // and is refused.
    Routes("{" + Route(kSignInPath, 200, "{}") + "," + Route(kGetMetaDataPath, 401, "{}") + "}");
    EXPECT_EQ(Upload(Uploader()).kind, R::CredentialsInvalid);
    const auto requests = server->Requests();
    // Two requests only: a refusal that follows a sign-in leads to no second one.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].find("Session-Token"), std::string::npos);
}

TEST_F(UploadServer, EarlyRefusalsCancelAndFailuresEndWithOneOutcome)
{
    Routes("{" + Route(kSignInPath, 200, R"({"session_token": "T"})") + "}");
    // With both fields empty the email is reported, so it is checked before the password.
    const auto noUser = Upload(Uploader(), "", "");
    EXPECT_EQ(noUser.kind, R::EmailMissingOrInvalid);
    // A refusal of the input comes on the main thread, on which the upload was started, unlike the
    // outcomes that follow a request.
    EXPECT_TRUE(noUser.onMain);
    EXPECT_EQ(Upload(Uploader(), "ann", "").kind, R::PasswordMissing);
    EXPECT_TRUE(server->Requests().empty());

    // A cancel before the sign-in answer: stopped after it, no listing asked.
    auto u = Uploader();
    // The sign-in has already been started when the cancel comes, so it still reaches the server
    // once. The upload then stops before the next step.
    EXPECT_EQ(Upload(u, "ann", "pw", [&] { u->cancelUpload(); }).kind, R::Stopped);
    EXPECT_EQ(Count(kSignInPath), 1u);
    EXPECT_EQ(Count(kGetMetaDataPath), 0u);

    // A quota answer to adding ends the upload with its kind and extras.
    Routes("{" + Route(kGetMetaDataPath, 200, "{}") + "," + Route(kAddFilePath, 400, OpResult("9")) + "}");
    // The token skips the sign-in, which has no route here.
    const auto quota = Upload(Uploader("T"));
    EXPECT_EQ(quota.kind, R::QuotaExceeded);
    EXPECT_EQ(quota.extras, (UploadResultExtras{400u, 9u}));

    // 100 MB answers are refused without being held.
    server->SetRoutes(R"({"*": {"status": 200, "body": "0123456789", "repeat": 10000000}})");
    EXPECT_EQ(Upload(Uploader("T")).kind, R::Unexpected);
}

TEST_F(UploadServer, WithTheNetworkOffARequestIsANetworkFailure)
{
    // Nothing of this test listens on port 1, so the request fails without an HTTP answer.
    QorSoftware::Skeinhub::SetCloudServiceHost("https://127.0.0.1:1");
    EXPECT_EQ(Upload(Uploader("T")).kind, R::NetworkFailure);
}

TEST(OfflineUploadManager, SucceedsThroughTheModifyStepAfterAboutThreeSeconds)
{
    auto u = QorSkeinhubUploader::Make();
    u->setNetworkManager(MakeOfflineUploadManager());
    std::promise<R> done;
    // Taken before the start, so that the whole upload falls inside the measured time.
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> lines;
    std::mutex linesLock;
    u->setLogger([&](const std::vector<std::string>&, const std::string& l) {
        // The logger is called from the upload's thread while the test still owns the list, so
        // both sides take the lock.
        std::lock_guard lock(linesLock);
        lines.push_back(l);
    });
    u->_startUploadSendFileWithUsername("ann", "pw", {1}, [&](R kind, const std::optional<std::string>&, UploadResultExtras) {
        done.set_value(kind);
    });
    auto f = done.get_future();
    // The test thread just blocks here and turns no main loop, so the outcome has to arrive
    // without it.
    ASSERT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(f.get(), R::Success);
    // 2900 ms leaves a margin of 100 below three seconds for timer inaccuracy.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
    std::lock_guard lock(linesLock);
    ASSERT_FALSE(lines.empty());
    // The last step is modify and not add, so the offline listing has to contain a send file.
    EXPECT_NE(lines.back().find("modifySendVp3] - success"), std::string::npos);
}
