/*
 * Runs one file send on a worker thread that the constructor starts and the destructor joins.
 * SendFunction takes one report at a time from the send job and resumes the job by calling it,
 * until an outcome, a cancel or a declined overwrite ends the loop. The worker reaches the owner's
 * flags and callbacks through raw pointers, so the join is what keeps them valid; the overwrite
 * hand-over is shared instead, because its queued job can outlive both.
 */
#include "SkeinhubUI1/Integration/SkeinhubUpload/SenderThread.h"

#include <cstdlib>
#include <exception>

namespace QorSoftware::Skeinhub::Sender {

using Kind = SendToSkeinhubCallbackData::Type;
using Why = SendToSkeinhubCallbackData::FailureReason;

EEndReasons EndReasonForFailure(Why reason)
{
    // Maps by number: 0, 2, 5 and 6 have an end reason of their own, while 1, 3, 4 and unknown
    // numbers give Other.
    switch (static_cast<std::int32_t>(reason)) {
    case 0:
        return EEndReasons::NoFileArea;
    case 2:
        return EEndReasons::LoginFailed;
    case 5:
        return EEndReasons::OverwriteDeclined;
    case 6:
        return EEndReasons::QuotaExceeded;
    default:
        return EEndReasons::Other;
    }
}

SenderThread::SenderThread(const std::string& fileName, const std::string& sessionToken,
                           std::vector<std::uint8_t> fileBytes, Callbacks callbacks)
    : m_callbacks(std::move(callbacks))
{
    Data data;
    data.input = {sessionToken, fileName, std::move(fileBytes)};
    data.sender = this;
    data.exit = &m_exit;
    data.callbacks = &m_callbacks;
    data.question = m_question;
    // Started last, since the worker may use the flags, callbacks and question at once.
    m_thread = std::thread(&SenderThread::SendFunction, std::move(data));
}

SenderThread::~SenderThread()
{
    // Set before the answer is pushed, so that a worker woken by it finds the flag and end() stays
    // silent.
    m_exit.exchange(true);
    m_cancel.exchange(true);
    // A worker waiting for the answer (whose job may be queued for this very thread) is
    // told "no"; a job that still runs later answers without asking.
    m_question->senderGone = true;
    m_question->answers.push(false);
    try {
        if (m_thread.joinable())
            m_thread.join();
    } catch (const std::exception&) {
        // join throws when the worker destroys its own sender, as from inside onEnd; the members
        // cannot be freed under the running loop.
        std::abort();
    }
}

void SenderThread::SendFunction(Data data)
{
    const Callbacks& callbacks = *data.callbacks;
    const auto end = [&](EEndReasons why) {
        if (!*data.exit && callbacks.onEnd)
            callbacks.onEnd(why);
    };
    SendToSkeinhub machine(data.input);
    for (;;) {
        // A job that finishes without a final report counts as a success.
        if (!machine) {
            end(EEndReasons::Succeeded);
            return;
        }
        SendToSkeinhubCallbackData report = machine.get();
        // The file is stored: that outcome stands even when a cancel came meanwhile.
        if (report.type == Kind::Succeeded) {
            end(EEndReasons::Succeeded);
            return;
        }
        if (data.sender->m_cancel) {
            end(EEndReasons::Cancelled);
            return;
        }
        if (report.type == Kind::Failed) {
            end(EndReasonForFailure(report.failureReason));
            return;
        }
        if (report.type != Kind::AskOverwrite) {
            machine();
            continue;
        }
        if (*data.exit)
            return;
        bool yes = false;
        if (callbacks.runOnMainThread) {
            std::shared_ptr<QuestionHandOver> question = data.question;
            callbacks.runOnMainThread([question, ask = callbacks.askOverwrite] {
                question->answers.push(!question->senderGone && ask && ask());
            });
            yes = question->answers.pop();
        } else {
            yes = callbacks.askOverwrite && callbacks.askOverwrite();
        }
        // The owner may go after a "yes" was queued; the flag then still stops the overwrite.
        if (!yes || *data.exit) {
            if (!yes)
                end(EEndReasons::OverwriteDeclined);
            return;
        }
        // Stored before the job is resumed, because the job goes on from its question.
        if (report.overwriteAnswer)
            *report.overwriteAnswer = true;
        machine();
    }
}

} // namespace QorSoftware::Skeinhub::Sender
