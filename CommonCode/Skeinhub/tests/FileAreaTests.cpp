// The file area calls against scripted answers that echo the request's sequence number.
#include "Skeinhub/FileArea.h"

#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <thread>
#include <unordered_set>

using namespace QorSoftware::Skeinhub;
using F = EFileAreaCallStatus;
using FileArea = QorTest::IdentityServer;

// Draws 2000 numbers from four threads at once; a repeated number makes the set's insert report
// false.
TEST(FileAreaNumbers, SequenceNumbersAreFreshAndInRange)
{
    std::unordered_set<std::uint32_t> seen;
    std::mutex lock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // The number is drawn before the lock is taken so that the generator calls can
                // overlap. The lock covers just the shared set and the checks.
                const std::uint32_t n = GenerateUniqueSequenceNumber();
                std::lock_guard guard(lock);
                // The upper bound, 1073741824, is itself allowed.
                EXPECT_LE(n, 1u << 30);
                EXPECT_TRUE(seen.insert(n).second);
            }
        });
    // The threads hold references to the locals above, and destroying a std::thread that is still
    // joinable ends the program, so they are joined before the set goes out of scope.
    for (auto& t : threads)
        t.join();
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so "  -7x" gives -7.
    EXPECT_EQ(LeadingInteger("0042"), std::optional<std::int64_t>(42));
    EXPECT_EQ(LeadingInteger("  -7x"), std::optional<std::int64_t>(-7));
    EXPECT_FALSE(LeadingInteger("x1"));
    // This number would fit the 64-bit result but is refused all the same, so the accepted range
    // is narrower than the return type.
    EXPECT_FALSE(LeadingInteger("99999999999"));
    EXPECT_FALSE(LeadingInteger(""));
}

TEST_F(FileArea, AddAndModifyNeedASuccessfulAnswerAndTheirSequenceNumber)
{
    const std::string ok = R"({"result": {"sequence-number": "{{seq}}", "operation-status": "0"}})";
    struct Case {
        int http;
        std::string body;
        F status;
        std::optional<EFileAreaStatusCode> op;
    };
    // The HTTP status is looked at first: 401, 500 and 201 yield no operation status even with a
    // good body. For 200 and 400 the body counts, so a 400 with code "9" is OperationFailed, while
    // a 400 with code "0" stays BadRequest. The number 1073741825 is one above the generator's
    // range, so it cannot match a number that was sent.
    const Case cases[] = {
        {200, ok, F::Ok, EFileAreaStatusCode::Success},
        {200, R"({"result": {"sequence-number": "{{seq}}", "operation-status": "7"}})", F::OperationFailed,
         EFileAreaStatusCode::FileExists},
        {200, R"({"result": {"sequence-number": "{{seq}}"}})", F::OperationFailed, std::nullopt},
        // A rejected request is no success, whatever its body says.
        {400, ok, F::BadRequest, EFileAreaStatusCode::Success},
        {400, R"({"result": {"sequence-number": "{{seq}}", "operation-status": "9"}})", F::OperationFailed,
         EFileAreaStatusCode::QuotaExceeded},
        {400, "<html/>", F::BadRequest, std::nullopt},
        {200, "<html/>", F::UnexpectedAnswer, std::nullopt},
        {200, R"({"result": {"sequence-number": "1073741825", "operation-status": "0"}})", F::SequenceMismatch,
         std::nullopt},
        {200, R"({"result": {"operation-status": "0"}})", F::SequenceMismatch, std::nullopt},
        {401, ok, F::Unauthorized, std::nullopt},
        {500, ok, F::UnexpectedAnswer, std::nullopt},
        {201, ok, F::UnexpectedAnswer, std::nullopt},
    };
    // Both calls share the status rules, so one table serves them. In each round the add is sent
    // before the modify, which the request checks after the loop rely on.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.http) + " " + c.body);
        server->SetRoutes(QorTest::OneRoute("*", c.http, c.body));
        const auto added = FileArea_AddFileInRoot({"TOKEN-SECRET"}, "rose.vp3", {1, 2, 3});
        EXPECT_EQ(added.status, c.status);
        EXPECT_EQ(added.operationStatus, c.op);
        const auto modified = FileArea_ModifyFileInRoot({"TOKEN-SECRET"}, "f-1", "rose.vp3", {});
        EXPECT_EQ(modified.status, c.status);
        EXPECT_EQ(modified.operationStatus, c.op);
    }
    // The server's record runs across route changes, so entries 0 and 1 are the add and the modify
    // of the first case.
    const auto requests = server->Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_NE(requests[0].find(R"("target": "/server/rest/filearea/addFile")"), std::string::npos);
    // The size travels as decimal text and the content as base64: the bytes 1, 2, 3 become size
    // "3" and value "AQID". The root folder is named by an empty parent id. The backslashes are
    // there because the server records the body as a quoted JSON string.
    EXPECT_NE(requests[0].find(R"(\"file\":{\"name\":\"rose.vp3\",\"size\":\"3\",\"file-content\":{\"encoding\":\"base64\",\"value\":\"AQID\"},\"parent-folder\":{\"id\":\"\"}}})"),
              std::string::npos)
        << requests[0];
    // A modify names the file by its id and sends no parent folder. Empty content is still sent,
    // as size "0" with an empty value.
    EXPECT_NE(requests[1].find(R"(\"file\":{\"id\":\"f-1\",\"name\":\"rose.vp3\",\"size\":\"0\",\"file-content\":{\"encoding\":\"base64\",\"value\":\"\"}}})"),
              std::string::npos)
        << requests[1];
    EXPECT_NE(requests[0].find(R"(["Session-Token", "TOKEN-SECRET"])"), std::string::npos);
    // The fixture turns verbose logging on, so this holds for the detailed log lines too.
    EXPECT_EQ(allLines().find("TOKEN-SECRET"), std::string::npos);
}

TEST_F(FileArea, HasFileAreaAndMetadata)
{
    server->SetRoutes(QorTest::OneRoute("POST /server/rest/filearea/hasFileArea", 200,
                                        R"({"result": {"sequence-number": "{{seq}}", "has-file-area": "true"}})"));
    const auto has = FileArea_HasFileArea({"t"});
    EXPECT_EQ(has.status, F::Ok);
    EXPECT_TRUE(has.hasFileArea);
    server->SetRoutes(QorTest::OneRoute("POST /server/rest/filearea/hasFileArea", 200,
                                        R"({"result": {"sequence-number": "{{seq}}", "has-file-area": "TRUE"}})"));
    // The flag is compared exactly, so "TRUE" does not count as true.
    EXPECT_FALSE(FileArea_HasFileArea({"t"}).hasFileArea);
    server->SetRoutes(QorTest::OneRoute("POST /server/rest/filearea/hasFileArea", 401, "{}"));
    // This call reports a 401 as UnexpectedAnswer, unlike FileArea_GetMetaData below, which
    // reports Unauthorized. An answer without a sequence number is UnexpectedAnswer here as well,
    // not SequenceMismatch.
    EXPECT_EQ(FileArea_HasFileArea({"t"}).status, F::UnexpectedAnswer);
    server->SetRoutes(QorTest::OneRoute("POST /server/rest/filearea/hasFileArea", 200, R"({"result": {}})"));
    EXPECT_EQ(FileArea_HasFileArea({"t"}).status, F::UnexpectedAnswer);

    server->SetRoutes(QorTest::OneRoute(
        "POST /server/rest/filearea/getMetaData", 200,
        R"({"result": {"sequence-number": "{{seq}}", "operation-status": "0"},
            "file-area": {"content": {"files": {"file": [{"name": "a.vp3", "id": "1", "size": "10"},
                                                          {"name": "b.vp3", "size": "20"},
                                                          {"name": "c.vp3", "id": "3", "size": "30"}]}}}})"));
    const auto meta = FileArea_GetMetaData({"t"});
    ASSERT_EQ(meta.status, F::Ok);
    // Entries lacking an id or a name are dropped without failing the call: of the three files
    // just a.vp3 remains, and its size text "10" becomes the number 10.
    const auto files = FileArea_FilesInRoot(meta.info);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "a.vp3");
    EXPECT_EQ(files[0].id, "1");
    EXPECT_EQ(files[0].size, 10);
    EXPECT_TRUE(FileArea_FilesInRoot({}).empty());
    server->SetRoutes(QorTest::OneRoute("POST /server/rest/filearea/getMetaData", 200,
                                        R"({"result": {"sequence-number": "{{seq}}", "operation-status": "2"},
                                            "file-area": {"content": {}}})"));
    const auto none = FileArea_GetMetaData({"t"});
    // A failed operation still fills in the info, so the caller can tell the reason from its
    // operation status.
    EXPECT_EQ(none.status, F::OperationFailed);
    EXPECT_EQ(none.info.operationStatus, EFileAreaStatusCode::NoFileArea);
    server->SetRoutes(QorTest::OneRoute("POST /server/rest/filearea/getMetaData", 401, ""));
    EXPECT_EQ(FileArea_GetMetaData({"t"}).status, F::Unauthorized);
    // This comes last because the calls no longer reach the scripted server from here on; TearDown
    // resets the host. The address stands for a service that cannot be connected to.
    SetCloudServiceHost("https://127.0.0.1:1");
    EXPECT_EQ(FileArea_GetMetaData({"t"}).status, F::NoDivivirion);
}
