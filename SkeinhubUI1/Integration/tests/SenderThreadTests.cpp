// The sender thread stepping the cloud client's send job against a loopback HTTPS
// server playing the file area.
#include "SkeinhubUI1/Integration/SkeinhubUpload/SenderThread.h"

#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <future>

using namespace QorSoftware::Skeinhub::Sender;

namespace {

// The status goes in as a JSON text, so "9" ends up as "operation-status": "9". The braces closing
// both objects come from the last piece.
std::string SenderResult(const std::string& op)
{
    return R"({"result": {"sequence-number": "{{seq}}", "operation-status": ")" + op + "\"}}";
}

// Lists the very name that the tests send, so an agreed overwrite finds the id of the file to
// replace.
const std::string kSenderListing = R"({"result": {"sequence-number": "{{seq}}", "operation-status": "0"},
    "file-area": {"content": {"files": {"file": [{"name": "rose.vp3", "id": "f-7", "size": "3"}]}}}})";

// Only the answer to addFile varies. The listing and modifyFile always succeed, so an overwrite
// can run to its end once it is agreed to. The bodies are JSON inside JSON and must be quoted.
std::string SenderRoutes(int addStatus, const std::string& addBody)
{
    return "{\"POST /server/rest/filearea/addFile\": {\"status\": " + std::to_string(addStatus) +
           ", \"body\": " + QorTest::JsonQuoted(addBody) + "}, \"POST /server/rest/filearea/getMetaData\": {\"body\": " +
           QorTest::JsonQuoted(kSenderListing) + "}, \"POST /server/rest/filearea/modifyFile\": {\"body\": " +
           QorTest::JsonQuoted(SenderResult("0")) + "}}";
}

// The callbacks from Make write into this fixture, so it has to outlive each sender. A test that
// starts another sender first renews the promise and the end count.
struct SenderServer : QorTest::IdentityServer {
    std::size_t Count(const std::string& path)
    {
        // A running total over all requests since the server started, so a test with several
        // rounds has to subtract an earlier count.
        std::size_t n = 0;
        for (const auto& r : server->Requests())
            n += r.find("\"target\": \"/server/rest/filearea/" + path + "\"") != std::string::npos ? 1 : 0;
        return n;
    }
    // The end reasons seen; the jobs handed to the runner wait here for the test to run them.
    std::promise<EEndReasons> ended;
    // Atomic because the callbacks can run on the sender's thread while the test reads the counts.
    std::atomic<int> ends{0}, asked{0};
    QorSoftware::concurrent_queue<std::function<void()>> jobs;
    // Without a runner, runOnMainThread stays empty and the question is asked on the worker
    // itself. With one, the question waits in the queue until the test runs it.
    Callbacks Make(bool answer, bool withRunner)
    {
        Callbacks c;
        c.askOverwrite = [this, answer] {
            ++asked;
            return answer;
        };
        c.onEnd = [this](EEndReasons why) {
            // Only the first end fulfils the promise, since a second set_value would throw. Later
            // ends still raise the count.
            if (ends.fetch_add(1) == 0)
                ended.set_value(why);
        };
        if (withRunner)
            c.runOnMainThread = [this](std::function<void()> job) { jobs.push(std::move(job)); };
        return c;
    }
    EEndReasons Wait()
    {
        // A promise gives out its future once, which is why the tests assign a new one before the
        // next send.
        auto f = ended.get_future();
        EXPECT_EQ(f.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return f.get();
    }
};

} // namespace

TEST_F(SenderServer, EachOutcomeOfTheSendJobGivesItsEndReason)
{
    struct Case {
        int status;
        std::string body;
        EEndReasons why;
    } const cases[] = {
        {200, SenderResult("0"), EEndReasons::Succeeded},
        {400, SenderResult("2"), EEndReasons::NoFileArea},
        {400, SenderResult("9"), EEndReasons::QuotaExceeded},
        {401, "{}", EEndReasons::LoginFailed},
        {500, "{}", EEndReasons::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server->SetRoutes(SenderRoutes(c.status, c.body));
        // Renewed before the sender is built, as construction alone starts the send and its end
        // may come at once.
        ended = {};
        ends = 0;
        SenderThread sender("rose.vp3", "TOKEN", {1, 2, 3}, Make(true, false));
        EXPECT_EQ(Wait(), c.why);
    }
    // None of these answers means that the file exists, so the question was never put.
    EXPECT_EQ(asked.load(), 0);
    // No connection at all.
    QorSoftware::Skeinhub::SetCloudServiceHost("https://127.0.0.1:1");
    ended = {};
    ends = 0;
    SenderThread sender("rose.vp3", "TOKEN", {1}, Make(true, false));
    EXPECT_EQ(Wait(), EEndReasons::Other);
    EXPECT_EQ(EndReasonForFailure(QorSoftware::Skeinhub::SendToSkeinhubCallbackData::FailureReason(5)),
              EEndReasons::OverwriteDeclined);
}

TEST_F(SenderServer, TheQuestionGoesThroughTheRunnerOrTheWorkerAndNoStopsTheSend)
{
    for (const bool withRunner : {true, false})
        for (const bool answer : {true, false}) {
            SCOPED_TRACE(std::to_string(withRunner) + std::to_string(answer));
            // Status "7" to addFile stands for a name already taken, the one answer here that
            // leads to the question.
            server->SetRoutes(SenderRoutes(400, SenderResult("7")));
            const std::size_t modifies = Count("modifyFile");
            ended = {};
            ends = 0;
            asked = 0;
            SenderThread sender("rose.vp3", "TOKEN", {1}, Make(answer, withRunner));
            if (withRunner) {
                // The worker waits for this job, so the test has to run it before it waits for the
                // end.
                auto job = jobs.try_pop_for(std::chrono::seconds(20));
                ASSERT_TRUE(job);
                (*job)();
            }
            EXPECT_EQ(Wait(), answer ? EEndReasons::Succeeded : EEndReasons::OverwriteDeclined);
            EXPECT_EQ(asked.load(), 1);
            // Agreeing leads to exactly one modifyFile in this round, declining to none. The other
            // rounds are subtracted.
            EXPECT_EQ(Count("modifyFile") - modifies, answer ? 1u : 0u);
        }
}

TEST_F(SenderServer, ACancelDuringTheFirstRequestLosesToAStoredFileOnly)
{
    // Stored while the cancel was set: the file is there, so the send succeeded.
    server->SetRoutes(SenderRoutes(200, SenderResult("0")));
    {
        SenderThread sender("rose.vp3", "TOKEN", {1}, Make(true, false));
        // Set straight after construction, without waiting for the first answer. A file that gets
        // stored still counts as success.
        sender.m_cancel.exchange(true);
        EXPECT_EQ(Wait(), EEndReasons::Succeeded);
    }
    // The file exists: the cancel ends the send before the question, nothing replaced.
    server->SetRoutes(SenderRoutes(400, SenderResult("7")));
    ended = {};
    ends = 0;
    SenderThread sender("rose.vp3", "TOKEN", {1}, Make(true, false));
    sender.m_cancel.exchange(true);
    EXPECT_EQ(Wait(), EEndReasons::Cancelled);
    EXPECT_EQ(asked.load(), 0);
    EXPECT_EQ(Count("modifyFile"), 0u);
}

TEST_F(SenderServer, AnOwnerGoneDuringARequestOrAQuestionEndsTheSendSilently)
{
    server->SetRoutes(SenderRoutes(400, SenderResult("7")));
    {
        // Destroyed at once, with an answer on its way that would lead to the question. Neither an
        // end nor a replacement may follow.
        SenderThread sender("rose.vp3", "TOKEN", {1}, Make(true, true));
    } // during the first request
    EXPECT_EQ(ends.load(), 0);
    EXPECT_EQ(Count("modifyFile"), 0u);

    // Waiting for an answer whose job nobody runs: the destructor does not block, and
    // the job run afterwards asks nothing.
    std::function<void()> late;
    {
        SenderThread sender("rose.vp3", "TOKEN", {1}, Make(true, true));
        // Having the job in hand shows that the worker has got as far as the question.
        auto job = jobs.try_pop_for(std::chrono::seconds(20));
        ASSERT_TRUE(job);
        // Moved out of the inner scope, so that the job outlives its sender and can be run after
        // the sender is gone.
        late = std::move(*job);
    }
    late();
    EXPECT_EQ(asked.load(), 0);
    EXPECT_EQ(ends.load(), 0);
    EXPECT_EQ(Count("modifyFile"), 0u);
}
