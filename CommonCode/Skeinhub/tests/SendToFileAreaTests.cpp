// The send job to the file area, stepped through against scripted answers.
#include "Skeinhub/SendToFileArea.h"

#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Skeinhub;
using T = SendToSkeinhubCallbackData::Type;
using Why = SendToSkeinhubCallbackData::FailureReason;
using SendJob = QorTest::IdentityServer;

namespace {

// Puts op in as a JSON string, so Result("7") gives "operation-status": "7". The {{seq}} mark is
// passed on to the server as it stands.
std::string Result(const std::string& op) { return R"({"result": {"sequence-number": "{{seq}}", "operation-status": ")" + op + "\"}}"; }

// Scripts all three endpoints in one JSON object. Each body is itself JSON but travels as a string
// value, so it goes through JsonQuoted first. Only addFile takes an HTTP status here. The defaults
// let a test that ends at addFile leave out the later answers.
std::string Routes(int addStatus, const std::string& addBody, const std::string& metaBody = "{}",
                   const std::string& modifyBody = "{}")
{
    const auto quoted = QorTest::JsonQuoted;
    return "{\"POST /server/rest/filearea/addFile\": {\"status\": " + std::to_string(addStatus) +
           ", \"body\": " + quoted(addBody) + "}, \"POST /server/rest/filearea/getMetaData\": {\"body\": " +
           quoted(metaBody) + "}, \"POST /server/rest/filearea/modifyFile\": {\"body\": " + quoted(modifyBody) + "}}";
}

// Two names that differ only in letter case, with the wanted one second. A match that ignored case
// and took the first entry would pick id 9 instead of f-7.
const std::string kListing = R"({"result": {"sequence-number": "{{seq}}", "operation-status": "0"},
    "file-area": {"content": {"files": {"file": [{"name": "Rose.vp3", "id": "9", "size": "1"},
                                                  {"name": "rose.vp3", "id": "f-7", "size": "3"}]}}}})";

// The closing quote is part of the search text, so a longer target that merely starts with path is
// not counted. A request adds at most one.
std::size_t Count(const std::vector<std::string>& requests, const std::string& path)
{
    std::size_t n = 0;
    for (const auto& r : requests)
        n += r.find("\"target\": \"" + path + "\"") != std::string::npos ? 1 : 0;
    return n;
}

// The token has a recognisable text so that a test can search the log lines for it afterwards.
SendToSkeinhubInputData Input(const std::string& name = "rose.vp3")
{
    return {"TOKEN-SECRET", name, {1, 2, 3}};
}

} // namespace

// The first report is ready as soon as the job is constructed, so get() comes before any job()
// call. One job() after the final report leaves the job false.
TEST_F(SendJob, NewFileIsAddedOnce)
{
    server->SetRoutes(Routes(200, Result("0")));
    SendToSkeinhub job(Input());
    ASSERT_TRUE(job);
    EXPECT_EQ(job.get().type, T::Succeeded);
    EXPECT_EQ(job.get().message, "File added ok.");
    job();
    EXPECT_FALSE(job);
    // Stepping past the final report must not send the file a second time.
    EXPECT_EQ(Count(server->Requests(), "/server/rest/filearea/addFile"), 1u);
}

// Status 7 from addFile leads to getMetaData, then to the question, and only a yes leads to
// modifyFile. Each job() call moves on by one report: Progress, AskOverwrite, then the outcome.
TEST_F(SendJob, ExistingFileIsReplacedOnlyWhenTheCallerSaysSo)
{
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        server->SetRoutes(Routes(200, Result("7"), kListing, Result("0")));
        // The server keeps its requests across both rounds. Without this mark the modifyFile of
        // the first round would be counted in the second, where none may be sent.
        const std::size_t before = server->Requests().size();
        SendToSkeinhub job(Input());
        ASSERT_TRUE(job);
        EXPECT_EQ(job.get().type, T::Progress);
        EXPECT_EQ(job.get().message, "GetMetaData step ok.");
        job();
        ASSERT_TRUE(job);
        const auto ask = job.get();
        ASSERT_EQ(ask.type, T::AskOverwrite);
        EXPECT_EQ(ask.message, "Send file exists in target. Should we overwrite?");
        // The answer is written through a pointer that comes with the report. It must be set
        // before the next job(), which resumes the job and acts on it.
        ASSERT_NE(ask.overwriteAnswer, nullptr);
        *ask.overwriteAnswer = overwrite;
        job();
        ASSERT_TRUE(job);
        const auto done = job.get();
        const auto all = server->Requests();
        const std::vector<std::string> requests(all.begin() + long(before), all.end());
        if (overwrite) {
            EXPECT_EQ(done.type, T::Succeeded);
            EXPECT_EQ(done.message, "File overwritten ok.");
            ASSERT_EQ(Count(requests, "/server/rest/filearea/modifyFile"), 1u);
            // The recorded request holds the body as an escaped string, hence the backslashes in
            // the search text. The id proves that the entry with the exact name was replaced, not
            // the one listed first.
            EXPECT_NE(requests.back().find(R"(\"id\":\"f-7\")"), std::string::npos);
        } else {
            EXPECT_EQ(done.type, T::Failed);
            EXPECT_EQ(done.failureReason, Why::OverwriteDeclined);
            EXPECT_EQ(Count(requests, "/server/rest/filearea/modifyFile"), 0u);
        }
        job();
        EXPECT_FALSE(job);
    }
}

// In every row of the table the failure is the first report, without a Progress report before it,
// and a single job() then ends the job.
TEST_F(SendJob, FailuresEndTheJobWithTheirReport)
{
    struct Case {
        std::string routes;
        std::string name;
        Why reason;
        std::string message;
        std::string details;
    };
    // Statuses 9 and 2 have reasons of their own, while 4 falls to Internal and shows its number
    // only in the details. The HTTP code outranks the body: 400 fails even with status 0 inside.
    // The last row gets past addFile but finds no file list in the metadata.
    const Case cases[] = {
        {Routes(200, Result("9")), "rose.vp3", Why::QuotaExceeded, "Failed in AddFile - exceeded quota", ""},
        {Routes(200, Result("2")), "rose.vp3", Why::NoFileArea, "Failed in AddFile - noFileArea", ""},
        {Routes(200, Result("4")), "rose.vp3", Why::Internal, "Failed in AddFile - non-zero operation status.",
         "Error in AddFile - operation status 4"},
        {Routes(401, "{}"), "rose.vp3", Why::LoginFailed,
         "Your login credentials failed. Please go to Lumarin+ 2 Configure and login.", ""},
        // A rejected upload is never "File added ok.", whatever its body says.
        {Routes(400, Result("0")), "rose.vp3", Why::Internal, "Failed in AddFile", "Error in AddFile - code 400"},
        {Routes(200, Result("7"), R"({"result": {"sequence-number": "1", "operation-status": "0"}, "file-area": {"content": {}}})"),
         "rose.vp3", Why::Internal, "Could not get metadata.", "Error in GetMetaData - code 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        server->SetRoutes(c.routes);
        SendToSkeinhub job(Input(c.name));
        ASSERT_TRUE(job);
        const auto r = job.get();
        EXPECT_EQ(r.type, T::Failed);
        EXPECT_EQ(r.failureReason, c.reason);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.details, c.details);
        job();
        EXPECT_FALSE(job);
    }
    // Of the six rows only the last answers 7, so getMetaData is reached once. The others must
    // stop after addFile.
    EXPECT_EQ(Count(server->Requests(), "/server/rest/filearea/getMetaData"), 1u);

    // Only another letter case listed: not found.
    server->SetRoutes(Routes(200, Result("7"), kListing));
    // The listing has Rose.vp3 and rose.vp3, and neither equals ROSE.vp3. The first report is the
    // metadata step, so one job() is needed to reach the failure.
    SendToSkeinhub job(Input("ROSE.vp3"));
    job();
    EXPECT_EQ(job.get().message, "Couldn't find send file in getMetaData.");
    EXPECT_EQ(job.get().details, "Error in GetMetaData - missing send file.");

    // Port 1 on the loopback address stands for a host that cannot be reached. This gives a reason
    // of its own, apart from the refusals above.
    SetCloudServiceHost("https://127.0.0.1:1");
    SendToSkeinhub offline(Input());
    EXPECT_EQ(offline.get().failureReason, Why::NoDivivirion);
    EXPECT_EQ(allLines().find("TOKEN-SECRET"), std::string::npos);
}

// The inner scope destroys the job while its question is open. An unanswered question must count
// as no, so modifyFile is never sent.
TEST_F(SendJob, AJobDestroyedWhileAskingSendsNothingMore)
{
    server->SetRoutes(Routes(200, Result("7"), kListing, Result("0")));
    {
        SendToSkeinhub job(Input());
        job();
        ASSERT_EQ(job.get().type, T::AskOverwrite);
    }
    EXPECT_EQ(Count(server->Requests(), "/server/rest/filearea/modifyFile"), 0u);
}
