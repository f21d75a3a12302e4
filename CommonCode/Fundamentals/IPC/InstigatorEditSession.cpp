#include "Fundamentals/IPC/InstigatorEditSession.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Task.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace QorSoftware::IPC {

namespace pf = QorPlatform::Foundation;

namespace {
constexpr auto kRequestInterval = std::chrono::seconds(2);
constexpr auto kListenerStep = std::chrono::milliseconds(100);
// Steps between noticing that the editor's process ended and saying so, so that
// what it sent just before it ended is delivered first.
constexpr int kDeathGraceSteps = 5;

MessageBytes FormRecord(const EditSessionNames& names, const CInstigatorEditSession::Delegate& d, const char* subName,
                        std::uint32_t editorPid, const MessageBytes& payload)
{
    const std::string name = names.recordName;
    const std::string sub = subName;
    const auto hash = IPCMessageBase::CalculateHash(name, sub, *d.instigatorPid, editorPid, *d.sessionId, payload);
    return FormInstigatorEditorMessage(name, sub, hash, *d.instigatorPid, editorPid, *d.sessionId, payload);
}
} // namespace

struct CInstigatorEditSession::Impl {
    CInstigatorEditSession* owner = nullptr;
    std::thread listenerThread;
    std::atomic<bool> stopRequested{false};
    optional<std::uint32_t> editorPid;
    optional<std::uint32_t> observerId;
    std::atomic<std::int32_t> sessionState{0};

    // Queued main-thread work checks this before it touches the session.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<pf::ProcessMonitor> editorProcess;
    std::atomic<bool> editorGone{false};
    std::atomic<bool> finishReported{false};

    void StartThreadLoop(std::uint32_t pid);
    void SendRequestAck(std::uint32_t pid);
    void OnDataReceived(const MessageBytes& bytes, const MessageSender& sender);
    void OnHandleAck();
    bool FromEditorProcess(const MessageSender& sender, const std::string& subName) const;
    void ReportOnMainThread(std::function<void(Impl&)> report);
};

void CInstigatorEditSession::Impl::ReportOnMainThread(std::function<void(Impl&)> report)
{
    auto token = alive;
    (*owner->m_delegate.messageTarget)->CallAsyncOnMainThread([token, this, report = std::move(report)] {
        if (*token)
            report(*this);
    });
}

void CInstigatorEditSession::Impl::SendRequestAck(std::uint32_t pid)
{
    const Delegate& d = owner->m_delegate;
    d.sendMessage(*d.messageTarget, EMessageTarget::ManyToMany,
                  FormRecord(owner->m_names, d, owner->m_names.requestAck, pid, {}));
    ReportOnMainThread([](Impl& impl) {
        // A request sent from the listener just before the acknowledgement came reports
        // after it: the editing state stays.
        if (impl.sessionState != 0)
            return;
        const auto onDialogState = impl.owner->m_delegate.onDialogState;
        onDialogState(0);
    });
}

void CInstigatorEditSession::Impl::StartThreadLoop(std::uint32_t pid)
{
    auto deadline = std::chrono::system_clock::now() + kRequestInterval;
    int stepsSinceDeath = -1;
    while (!stopRequested) {
        if (!editorGone && editorProcess && editorProcess->HasEnded()) {
            editorGone = true; // asking a dead editor again would go on forever
            stepsSinceDeath = 0;
        }
        if (stepsSinceDeath >= 0 && ++stepsSinceDeath > kDeathGraceSteps) {
            stepsSinceDeath = -1;
            ReportOnMainThread([pid](Impl& impl) {
                if (impl.finishReported.exchange(true))
                    return;
                pf::Log("%s - the editor (process %u) ended without finishing the session\n",
                        impl.owner->m_names.logTag, pid);
                const auto onFinished = impl.owner->m_delegate.onFinished;
                onFinished();
            });
        }
        if (sessionState == 0 && !editorGone && std::chrono::system_clock::now() > deadline) {
            deadline = std::chrono::system_clock::now() + kRequestInterval;
            SendRequestAck(pid);
        }
        std::this_thread::sleep_for(kListenerStep);
    }
}

void CInstigatorEditSession::Impl::OnHandleAck()
{
    const Delegate& d = owner->m_delegate;
    sessionState.exchange(1);
    d.sendMessage(*d.messageTarget, EMessageTarget::ManyToMany,
                  FormRecord(owner->m_names, d, owner->m_names.startSession, *editorPid,
                             d.fileBytes ? *d.fileBytes : MessageBytes()));
    ReportOnMainThread([](Impl& impl) {
        const auto onDialogState = impl.owner->m_delegate.onDialogState;
        onDialogState(1);
    });
}

bool CInstigatorEditSession::Impl::FromEditorProcess(const MessageSender& sender, const std::string& subName) const
{
    if (sender.pid == *editorPid)
        return true;
    pf::Log("%s - dropped %s posted by process %u (%s), not the editor (process %u)\n", owner->m_names.logTag,
            subName.c_str(), sender.pid, sender.busName.empty() ? "unknown" : sender.busName.c_str(), *editorPid);
    return false;
}

void CInstigatorEditSession::Impl::OnDataReceived(const MessageBytes& bytes, const MessageSender& sender)
{
    const Delegate& d = owner->m_delegate;
    const EditSessionNames& names = owner->m_names;
    std::string name, subName;
    std::uint32_t hash = 0, instigatorPid = 0, recordEditorPid = 0;
    std::array<std::uint8_t, 16> sessionId{};
    MessageBytes payload;
    EIPCParseResult why = EIPCParseResult::Record;
    if (!ParseInstigatorEditorFields(bytes, names.recordName, name, subName, hash, instigatorPid, recordEditorPid,
                                     sessionId, payload, why)) {
        // Any process of the user can post on the channel.
        if (why == EIPCParseResult::Malformed || why == EIPCParseResult::BadHash)
            pf::Log("%s - dropped a %s message of %zu bytes\n", names.logTag,
                    why == EIPCParseResult::BadHash ? "tampered" : "malformed", bytes.size());
        return;
    }
    if (!editorPid || *editorPid != recordEditorPid || !d.instigatorPid || *d.instigatorPid != instigatorPid)
        return;
    if (!d.sessionId || *d.sessionId != sessionId)
        return;
    // The callbacks may end the session: copy what they need first and touch
    // nothing of the session after them.
    if (subName == names.editorAck) {
        if (FromEditorProcess(sender, subName))
            OnHandleAck();
    } else if (subName == names.fileUpdate) {
        if (!FromEditorProcess(sender, subName))
            return;
        // Passed on in the waiting state too: the editor may send before its acknowledgement lands.
        const auto onFileBytes = d.onFileBytes;
        onFileBytes(payload);
    } else if (subName == names.editorFinish) {
        if (!FromEditorProcess(sender, subName))
            return;
        finishReported = true;
        const auto onFinished = d.onFinished;
        onFinished();
    }
}

CInstigatorEditSession::CInstigatorEditSession(const EditSessionNames& names, Delegate delegate)
    : m_names(names), m_delegate(std::move(delegate)), m_impl(std::make_unique<Impl>())
{
}

CInstigatorEditSession::~CInstigatorEditSession()
{
    *m_impl->alive = false;
    if (m_impl->observerId)
        (*m_delegate.messageTarget)->RemoveObserver(*m_impl->observerId);
    if (m_impl->listenerThread.joinable()) {
        m_impl->stopRequested.exchange(true);
        m_impl->listenerThread.join();
    }
}

bool CInstigatorEditSession::StartEditingSession()
{
    Impl& impl = *m_impl;
    if (impl.listenerThread.joinable())
        return false;
    const auto pid = m_delegate.launchEditor();
    if (!pid)
        return false;
    impl.editorPid = *pid;
    impl.owner = this;
    impl.editorProcess = std::make_unique<pf::ProcessMonitor>(static_cast<pid_t>(*pid));
    impl.listenerThread = std::thread([&impl, editor = *pid] { impl.StartThreadLoop(editor); });
    impl.observerId = (*m_delegate.messageTarget)
                          ->AddObserver([&impl](const MessageBytes& bytes, const MessageSender& sender) {
                              impl.OnDataReceived(bytes, sender);
                          });
    impl.SendRequestAck(*pid);
    return true;
}

void CInstigatorEditSession::FinishEditingSession()
{
    m_delegate.sendMessage(*m_delegate.messageTarget, EMessageTarget::ManyToMany,
                           FormRecord(m_names, m_delegate, m_names.instigatorFinish, m_impl->editorPid.value_or(0u), {}));
}

} // namespace QorSoftware::IPC
