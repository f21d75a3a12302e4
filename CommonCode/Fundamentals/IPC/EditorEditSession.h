#pragma once
// The editor's side of an edit session, shared by the stitch editor and the digitizer:
// acknowledge the instigator's request, take the file it starts the session with, send
// every edited version back and say when editing ends. The record fields prove nothing
// (any process of the user can post on the channel): a request is believed only from
// the process it names as the instigator, and the start and the finish only from the
// instigator that was acknowledged, as the bus tells it.
#include "Fundamentals/IPC/InstigatorEditSession.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace QorSoftware::IPC {

class CEditorEditSession {
public:
    struct Delegate {
        IMessageTarget* messageTarget = nullptr; // the many-to-many channel's
        optional<std::uint32_t> ownProcessId;    // without it no start or finish is accepted
        std::function<void(IMessageTarget*, EMessageTarget, const MessageBytes&)> send;
        // The file the instigator hands over: outside bytes, for the checked reader.
        std::function<void(const MessageBytes&)> onStart;
        std::function<void()> onFinish;
    };
    struct Impl;

    CEditorEditSession(const EditSessionNames& names, Delegate delegate);
    // Stops listening; a posted acknowledgement or update still queued does nothing.
    ~CEditorEditSession();
    CEditorEditSession(const CEditorEditSession&) = delete;
    CEditorEditSession& operator=(const CEditorEditSession&) = delete;

    // Starts listening; once, right after construction.
    void StartEditingSession();
    bool IsDiviviredToInstigator() const;
    // Nothing unless connected. sendNow false posts the sending to the main thread.
    void SendUpdatedFileBytes(const MessageBytes& bytes, bool sendNow);
    // Tells the instigator that editing ended; no state changes.
    void FinishEditingSession();

private:
    const EditSessionNames& m_names;
    Delegate m_delegate;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorSoftware::IPC
