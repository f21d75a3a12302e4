#pragma once
// The instigator's side of an edit session, shared by the sessions with the
// paint-and-draw program, the stitch editor and the digitizer: start the editor,
// ask until it acknowledges, hand it the file, pass on every file it sends back, and
// tell the caller when the editor ends the session (or dies). The sessions differ
// in the record name and the message names. The session id travels in every
// broadcast, so the fields prove nothing: the acknowledgement, updates and the
// finish are believed only from the editor's process, as the bus tells it, and
// updates only once acknowledged.
#include "Fundamentals/IPC/GenericIPCMessage.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace QorSoftware::IPC {

struct EditSessionNames {
    const char* recordName;
    const char* requestAck;       // instigator, until acknowledged
    const char* editorAck;        // editor's answer
    const char* startSession;     // instigator, with the file
    const char* fileUpdate;       // editor, with the whole edited file
    const char* editorFinish;     // editor ends
    const char* instigatorFinish; // instigator ends
    const char* logTag;
};

class CInstigatorEditSession {
public:
    // 0 opening (after every request), 1 editing (once per accepted acknowledgement).
    using DialogState = std::int32_t;

    struct Delegate {
        optional<IMessageTarget*> messageTarget;
        optional<std::uint32_t> instigatorPid;
        optional<std::array<std::uint8_t, 16>> sessionId;
        std::function<optional<std::uint32_t>()> launchEditor;
        std::function<void(IMessageTarget*, EMessageTarget, const MessageBytes&)> sendMessage;
        optional<MessageBytes> fileBytes;
        std::function<void(const MessageBytes&)> onFileBytes;
        std::function<void()> onFinished;
        std::function<void(DialogState)> onDialogState; // always on the main thread
    };

    CInstigatorEditSession(const EditSessionNames& names, Delegate delegate);
    // Stops listening; a state report still queued for the main thread is dropped.
    ~CInstigatorEditSession();
    CInstigatorEditSession(const CInstigatorEditSession&) = delete;
    CInstigatorEditSession& operator=(const CInstigatorEditSession&) = delete;

    bool StartEditingSession();
    void FinishEditingSession();

private:
    struct Impl;
    const EditSessionNames& m_names;
    Delegate m_delegate;
    std::unique_ptr<Impl> m_impl;
};

// The delegate of the sessions that edit a design of the embroidery editor (in the
// stitch editor or the digitizer); every member must be set.
template <class EDialogState>
struct DesignEditSessionDelegate {
    optional<IMessageTarget*> messageTarget;
    optional<std::uint32_t> instigatorProcessId;
    optional<std::array<std::uint8_t, 16>> sessionId;
    // Starts or finds the editing program; its process id, or nothing when it failed.
    std::function<optional<std::uint32_t>()> launchEditor;
    std::function<void(IMessageTarget*, EMessageTarget, const MessageBytes&)> sendMessage;
    optional<MessageBytes> designBytes; // absent sends an empty payload
    // Each edited version as complete file bytes: outside bytes, for the checked reader.
    std::function<void(const MessageBytes&)> onFileBytesReceived;
    // The editor ended the session, or its process ended without saying so.
    std::function<void()> onFinished;
    std::function<void(EDialogState)> onDialogState; // always on the main thread
};

template <class EDialogState>
std::unique_ptr<CInstigatorEditSession> MakeDesignEditSession(const EditSessionNames& names,
                                                              DesignEditSessionDelegate<EDialogState> d)
{
    return std::make_unique<CInstigatorEditSession>(
        names, CInstigatorEditSession::Delegate{
            d.messageTarget, d.instigatorProcessId, d.sessionId, std::move(d.launchEditor), std::move(d.sendMessage),
            std::move(d.designBytes), std::move(d.onFileBytesReceived), std::move(d.onFinished),
            [report = std::move(d.onDialogState)](std::int32_t state) { report(static_cast<EDialogState>(state)); }});
}

} // namespace QorSoftware::IPC
