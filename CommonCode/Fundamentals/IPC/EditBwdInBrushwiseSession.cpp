#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Task.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace QorSoftware::IPC {

namespace pf = QorPlatform::Foundation;

namespace {
constexpr auto kRequestInterval = std::chrono::seconds(2);
constexpr auto kListenerStep = std::chrono::milliseconds(100);
// Steps between noticing that the editor's process ended and saying so, so that
// what it sent just before it ended is delivered first.
constexpr int kDeathGraceSteps = 5;

using Message = GenericIPCMessage<BwdEditName>;

MessageBytes FormRecord(const CEditBwdInBrushwiseSession::Delegate& d, const char* subName, std::uint32_t editorPid,
                        const MessageBytes& payload)
{
    Message m;
    m.name = BwdEditName::kName;
    m.subName = subName;
    m.instigatorPid = *d.instigatorPid;
    m.editorPid = editorPid;
    m.sessionId = *d.sessionId;
    m.payload = payload;
    m.hash = m.CalculateHash();
    return FormInstigatorEditorMessage(m);
}
} // namespace

struct CEditBwdInBrushwiseSession::Impl {
    CEditBwdInBrushwiseSession* owner = nullptr;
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
    void SendInstigatorRequestEditorAck(const Delegate& d, std::uint32_t pid);
    void OnDataReceived(const MessageBytes& bytes);
    void OnHandleSubNameDigAck();
    void ReportOnMainThread(std::function<void(Impl&)> report);
};

void CEditBwdInBrushwiseSession::Impl::ReportOnMainThread(std::function<void(Impl&)> report)
{
    auto token = alive;
    (*owner->m_delegate.messageTarget)->CallAsyncOnMainThread([token, this, report = std::move(report)] {
        if (*token)
            report(*this);
    });
}

void CEditBwdInBrushwiseSession::Impl::SendInstigatorRequestEditorAck(const Delegate& d, std::uint32_t pid)
{
    d.sendMessage(*d.messageTarget, EMessageTarget::ManyToMany, FormRecord(d, "InstigatorRequestEditorAck", pid, {}));
    ReportOnMainThread([](Impl& impl) {
        const auto onDialogState = impl.owner->m_delegate.onDialogState;
        onDialogState(EDialogState::Opening);
    });
}

void CEditBwdInBrushwiseSession::Impl::StartThreadLoop(std::uint32_t pid)
{
    const Delegate& d = owner->m_delegate;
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
                pf::Log("BwdEditSession - the editor (process %u) ended without finishing the session\n", pid);
                const auto onEditorFinished = impl.owner->m_delegate.onEditorFinished;
                onEditorFinished();
            });
        }
        if (sessionState == 0 && !editorGone && std::chrono::system_clock::now() > deadline) {
            deadline = std::chrono::system_clock::now() + kRequestInterval;
            SendInstigatorRequestEditorAck(d, pid);
        }
        std::this_thread::sleep_for(kListenerStep);
    }
}

void CEditBwdInBrushwiseSession::Impl::OnHandleSubNameDigAck()
{
    const Delegate& d = owner->m_delegate;
    sessionState.exchange(1);
    d.sendMessage(*d.messageTarget, EMessageTarget::ManyToMany,
                  FormRecord(d, "InstgStartSession", *editorPid, d.fileBytes ? *d.fileBytes : MessageBytes()));
    ReportOnMainThread([](Impl& impl) {
        const auto onDialogState = impl.owner->m_delegate.onDialogState;
        onDialogState(EDialogState::Editing);
    });
}

void CEditBwdInBrushwiseSession::Impl::OnDataReceived(const MessageBytes& bytes)
{
    const Delegate& d = owner->m_delegate;
    EIPCParseResult why = EIPCParseResult::Record;
    const auto record = ParseInstigatorEditorMessage<BwdEditName>(bytes, &why);
    if (!record) {
        // Any process of the user can post on the channel.
        if (why == EIPCParseResult::Malformed || why == EIPCParseResult::BadHash)
            pf::Log("BwdEditSession - dropped a %s message of %zu bytes\n",
                    why == EIPCParseResult::BadHash ? "tampered" : "malformed", bytes.size());
        return;
    }
    if (!editorPid || *editorPid != record->editorPid || !d.instigatorPid || *d.instigatorPid != record->instigatorPid)
        return;
    if (!d.sessionId || *d.sessionId != record->sessionId)
        return;
    // The callbacks may end the session: copy what they need first and touch
    // nothing of the session after them.
    if (record->subName == "EditorAck") {
        OnHandleSubNameDigAck();
    } else if (record->subName == "EditorSendFileBytesUpdate") {
        const auto onFileBytesUpdated = d.onFileBytesUpdated;
        onFileBytesUpdated(record->payload);
    } else if (record->subName == "EditorFinishSession") {
        finishReported = true;
        const auto onEditorFinished = d.onEditorFinished;
        onEditorFinished();
    }
}

CEditBwdInBrushwiseSession::CEditBwdInBrushwiseSession(Delegate delegate)
    : m_delegate(std::move(delegate)), m_impl(std::make_unique<Impl>())
{
}

CEditBwdInBrushwiseSession::~CEditBwdInBrushwiseSession()
{
    *m_impl->alive = false;
    if (m_impl->observerId)
        (*m_delegate.messageTarget)->RemoveObserver(*m_impl->observerId);
    if (m_impl->listenerThread.joinable()) {
        m_impl->stopRequested.exchange(true);
        m_impl->listenerThread.join();
    }
}

bool CEditBwdInBrushwiseSession::StartEditingSession()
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
    impl.observerId = (*m_delegate.messageTarget)->AddObserver([&impl](const MessageBytes& bytes) {
        impl.OnDataReceived(bytes);
    });
    impl.SendInstigatorRequestEditorAck(m_delegate, *pid);
    return true;
}

void CEditBwdInBrushwiseSession::FinishEditingSession()
{
    m_delegate.sendMessage(*m_delegate.messageTarget, EMessageTarget::ManyToMany,
                           FormRecord(m_delegate, "InstgFinishSession", m_impl->editorPid.value_or(0u), {}));
}

} // namespace QorSoftware::IPC
