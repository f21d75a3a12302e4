#include "Fundamentals/IPC/EditorEditSession.h"

#include "Platform/Foundation/Log.h"

#include <string>

namespace QorSoftware::IPC {

namespace pf = QorPlatform::Foundation;

// Shared with every registered handler and posted call, so that it outlives them; the
// session clears its pointers when it goes, and a later call then does nothing.
struct EditorSessionState {
    CEditorEditSession::Impl* impl = nullptr;
    optional<std::uint32_t> instigatorProcessId;
    optional<std::array<std::uint8_t, 16>> sessionId;
    CEditorEditSession* editor = nullptr;
};

struct CEditorEditSession::Impl {
    const EditSessionNames& names;
    const Delegate& delegate;
    std::shared_ptr<EditorSessionState> state;
    optional<std::uint32_t> observerId;

    bool Connected() const { return state && state->sessionId && state->instigatorProcessId; }
    void Send(const char* subName, const MessageBytes& payload) const;
    void OnMessage(const MessageBytes& bytes, const MessageSender& sender);
};

namespace {
// Sends on the state's ids as they are when the call runs; nothing once the session has gone.
void SendFromState(const EditorSessionState& state, const char* subName, const MessageBytes& payload)
{
    if (state.impl != nullptr)
        state.impl->Send(subName, payload);
}
} // namespace

void CEditorEditSession::Impl::Send(const char* subName, const MessageBytes& payload) const
{
    const std::string name = names.recordName;
    const std::string sub = subName;
    const std::uint32_t instigator = state->instigatorProcessId.value_or(0u);
    const std::uint32_t own = delegate.ownProcessId.value_or(0u);
    const std::array<std::uint8_t, 16> id = state->sessionId.value_or(std::array<std::uint8_t, 16>{});
    const auto hash = IPCMessageBase::CalculateHash(name, sub, instigator, own, id, payload);
    const auto send = delegate.send;
    send(delegate.messageTarget, EMessageTarget::ManyToMany,
         FormInstigatorEditorMessage(name, sub, hash, instigator, own, id, payload));
}

void CEditorEditSession::Impl::OnMessage(const MessageBytes& bytes, const MessageSender& sender)
{
    std::string name, subName;
    std::uint32_t hash = 0, instigatorPid = 0, editorPid = 0;
    std::array<std::uint8_t, 16> sessionId{};
    MessageBytes payload;
    EIPCParseResult why = EIPCParseResult::Record;
    if (!ParseInstigatorEditorFields(bytes, names.recordName, name, subName, hash, instigatorPid, editorPid, sessionId,
                                     payload, why)) {
        if (why == EIPCParseResult::Malformed || why == EIPCParseResult::BadHash)
            pf::Log("%s editor - dropped a %s message of %zu bytes\n", names.logTag,
                    why == EIPCParseResult::BadHash ? "tampered" : "malformed", bytes.size());
        return;
    }
    // What this side sends itself comes back on the shared channel.
    if (subName == names.editorAck || subName == names.fileUpdate || subName == names.editorFinish)
        return;
    const auto drop = [&](const char* why) {
        pf::Log("%s editor - dropped %s posted by process %u (%s): %s\n", names.logTag, subName.c_str(), sender.pid,
                sender.busName.empty() ? "unknown" : sender.busName.c_str(), why);
    };
    const bool toMe = delegate.ownProcessId && *delegate.ownProcessId == editorPid;
    if (subName == names.requestAck) {
        if (!toMe)
            return; // another editor's session
        if (sender.pid == 0 || sender.pid != instigatorPid)
            return drop("not the process it names as the instigator");
        state->sessionId = sessionId;
        state->instigatorProcessId = instigatorPid;
        // Reads the ids when it runs, so that a later request's ids are the ones acknowledged.
        auto shared = state;
        const char* ack = names.editorAck;
        delegate.messageTarget->CallAsyncOnMainThread([shared, ack] { SendFromState(*shared, ack, {}); });
        return;
    }
    const bool start = subName == names.startSession;
    if (!start && subName != names.instigatorFinish)
        return drop("an unknown message");
    if (!toMe || !state->sessionId || *state->sessionId != sessionId)
        return;
    if (!state->instigatorProcessId || sender.pid != *state->instigatorProcessId || instigatorPid != sender.pid)
        return drop("not the acknowledged instigator");
    // The callbacks may end the session: copy what they need and touch nothing after them.
    if (start) {
        const auto onStart = delegate.onStart;
        onStart(payload);
        return;
    }
    auto shared = state;
    shared->sessionId.reset();
    shared->instigatorProcessId.reset();
    const auto onFinish = delegate.onFinish;
    onFinish();
}

CEditorEditSession::CEditorEditSession(const EditSessionNames& names, Delegate delegate)
    : m_names(names), m_delegate(std::move(delegate)), m_impl(std::make_unique<Impl>(Impl{m_names, m_delegate, {}, {}}))
{
}

CEditorEditSession::~CEditorEditSession()
{
    if (m_impl->observerId)
        m_delegate.messageTarget->RemoveObserver(*m_impl->observerId);
    if (m_impl->state) {
        m_impl->state->impl = nullptr;
        m_impl->state->editor = nullptr;
    }
}

void CEditorEditSession::StartEditingSession()
{
    if (m_impl->state || m_delegate.messageTarget == nullptr)
        return;
    m_impl->state = std::make_shared<EditorSessionState>();
    m_impl->state->impl = m_impl.get();
    m_impl->state->editor = this;
    std::weak_ptr<EditorSessionState> weak = m_impl->state;
    m_impl->observerId = m_delegate.messageTarget->AddObserver([weak](const MessageBytes& b, const MessageSender& s) {
        if (const auto state = weak.lock(); state && state->impl)
            state->impl->OnMessage(b, s);
    });
}

bool CEditorEditSession::IsDiviviredToInstigator() const { return m_impl->Connected(); }

void CEditorEditSession::SendUpdatedFileBytes(const MessageBytes& bytes, bool sendNow)
{
    if (!m_impl->Connected())
        return;
    // Sent now, the caller's bytes go straight into the message: no copy of a large update.
    if (sendNow) {
        m_impl->Send(m_names.fileUpdate, bytes);
        return;
    }
    auto buffer = std::make_shared<MessageBytes>(bytes);
    auto shared = m_impl->state;
    const char* update = m_names.fileUpdate;
    m_delegate.messageTarget->CallAsyncOnMainThread(
        [shared, buffer, update] { SendFromState(*shared, update, *buffer); });
}

void CEditorEditSession::FinishEditingSession()
{
    if (m_delegate.ownProcessId && m_impl->state && m_impl->state->sessionId)
        m_impl->Send(m_names.editorFinish, {});
}

} // namespace QorSoftware::IPC
