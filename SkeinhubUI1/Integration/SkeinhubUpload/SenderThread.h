#pragma once
// One send of a file to the user's cloud file area on a thread of its own, stepping the
// cloud client's send job: between steps it looks for a cancel, hands the overwrite
// question to the user interface and waits for the answer, and reports one end reason,
// unless its owner has gone.
#include "Fundamentals/ConcurrentQueue.h"
#include "Skeinhub/SendToFileArea.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace QorSoftware::Skeinhub::Sender {

enum class EEndReasons : std::int32_t {
    Cancelled = 0,
    OverwriteDeclined = 1,
    Succeeded = 2,
    LoginFailed = 3,
    Other = 4,
    NoFileArea = 5,
    QuotaExceeded = 6,
};

EEndReasons EndReasonForFailure(SendToSkeinhubCallbackData::FailureReason reason);

struct Callbacks {
    std::function<bool()> askOverwrite;
    std::function<void(EEndReasons)> onEnd;
    // Arranges for the job to run (on the main thread); may be empty.
    std::function<void(std::function<void()>)> runOnMainThread;
};

class SenderThread;

// The overwrite question's hand-over, shared with the job on the main thread, which may
// run after the sender has gone: then it answers "no" without asking.
struct QuestionHandOver {
    concurrent_queue<bool> answers;
    std::atomic<bool> senderGone{false};
};

// What the worker receives by value.
struct Data {
    SendToSkeinhubInputData input;
    SenderThread* sender = nullptr;
    std::atomic<bool>* exit = nullptr;
    const Callbacks* callbacks = nullptr;
    std::shared_ptr<QuestionHandOver> question;
};

class SenderThread {
public:
    SenderThread(const std::string& fileName, const std::string& sessionToken, std::vector<std::uint8_t> fileBytes,
                 Callbacks callbacks);
    // Blocks until the current request has ended; a worker waiting for an answer gets
    // "no" and stops without a callback.
    ~SenderThread();
    SenderThread(const SenderThread&) = delete;
    SenderThread& operator=(const SenderThread&) = delete;

    static void SendFunction(Data data);

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_exit{false};

private:
    std::shared_ptr<QuestionHandOver> m_question = std::make_shared<QuestionHandOver>();
    Callbacks m_callbacks;
    std::thread m_thread;
};

} // namespace QorSoftware::Skeinhub::Sender
