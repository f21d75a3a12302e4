#pragma once
// The instigator's side of having a BWD picture edited in the paint-and-draw program:
// start the editor, ask until it acknowledges, hand it the picture, pass on every
// picture it sends back, and tell the caller when the editor ends the session (or
// dies). Records are GenericIPCMessage<BwdEditName> on EMessageTarget::ManyToMany.
// Acknowledgement, updates and the finish are believed only from the editor's own
// process, updates only once it acknowledged.
#include "Fundamentals/IPC/GenericIPCMessage.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace QorSoftware::IPC {

// The option that starts the paint-and-draw program as the editor of a session.
inline constexpr const char* kEditBwdInBrushwiseLaunchOption = "--edit-bwd-in-brushwise";

class CEditBwdInBrushwiseSession {
public:
    enum class EDialogState : std::int32_t {
        Opening = 0, // after every request for an acknowledgement
        Editing = 1, // once per accepted acknowledgement
    };

    // messageTarget, instigatorPid, sessionId and every function must be set.
    struct Delegate {
        optional<IMessageTarget*> messageTarget;
        optional<std::uint32_t> instigatorPid;
        optional<std::array<std::uint8_t, 16>> sessionId;
        // Starts the editor; its process id, or nothing when it cannot be started.
        std::function<optional<std::uint32_t>()> launchEditor;
        std::function<void(IMessageTarget*, EMessageTarget, const MessageBytes&)> sendMessage;
        optional<MessageBytes> fileBytes;
        std::function<void(const MessageBytes&)> onFileBytesUpdated;
        // The editor ended the session, or its process ended without saying so.
        std::function<void()> onEditorFinished;
        // Always on the main thread.
        std::function<void(EDialogState)> onDialogState;
    };

    explicit CEditBwdInBrushwiseSession(Delegate delegate);
    // Stops listening; a state report still queued for the main thread is dropped.
    ~CEditBwdInBrushwiseSession();
    CEditBwdInBrushwiseSession(const CEditBwdInBrushwiseSession&) = delete;
    CEditBwdInBrushwiseSession& operator=(const CEditBwdInBrushwiseSession&) = delete;

    // False when started before or when the editor cannot be launched. On the main thread.
    bool StartEditingSession();
    // Tells the editor the caller ends the session.
    void FinishEditingSession();

private:
    struct Impl;
    Delegate m_delegate;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorSoftware::IPC
