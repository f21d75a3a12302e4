#pragma once
// The embroidery editor's side of having a design edited in the stitch editor:
// start it, ask until it acknowledges, hand it the design's Qh4 bytes and take back
// every edited version. Records are GenericIPCMessage<BwdEditName> on
// EMessageTarget::ManyToMany. Acknowledgement, updates and the finish are believed
// only from the stitch editor's own process, updates only once it acknowledged.
#include "Fundamentals/IPC/EditorEditSession.h"
#include "Fundamentals/IPC/InstigatorEditSession.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::IPC {

// The option that starts the stitch editor as the editor of a session.
inline constexpr const char* kEditQh4InStitchEditorLaunchOption = "--edit-qh4-in-stitch-editor";
// Names a stitch editor program to start instead of the installed one.
inline constexpr const char* kEditInZudizoRuzodeLocationVariable = "SkeinhubEditInZudizoRuzodeLocation";

class CEditEmbInZudizoRuzodeSession {
public:
    enum class EDialogState : std::int32_t {
        Opening = 0, // "Opening ZudizoRuzode", after every request
        Editing = 1, // "Editing in ZudizoRuzode", once per accepted acknowledgement
    };

    using Delegate = DesignEditSessionDelegate<EDialogState>;

    explicit CEditEmbInZudizoRuzodeSession(Delegate delegate);
    ~CEditEmbInZudizoRuzodeSession();
    CEditEmbInZudizoRuzodeSession(const CEditEmbInZudizoRuzodeSession&) = delete;
    CEditEmbInZudizoRuzodeSession& operator=(const CEditEmbInZudizoRuzodeSession&) = delete;

    // False when started before or when the stitch editor cannot be launched.
    bool StartEditingSession();
    void FinishEditingSession();

private:
    std::unique_ptr<CInstigatorEditSession> m_session;
};

// The stitch editor's side of the same session: acknowledges the embroidery editor's
// request, hands the design's Qh4 bytes to the document, sends each edited version back
// and says when editing ends. Everything runs on the main thread.
class CEditEmbInZudizoRuzodeSessionEditor {
public:
    using Delegate = CEditorEditSession::Delegate;

    explicit CEditEmbInZudizoRuzodeSessionEditor(Delegate delegate);
    ~CEditEmbInZudizoRuzodeSessionEditor();
    CEditEmbInZudizoRuzodeSessionEditor(const CEditEmbInZudizoRuzodeSessionEditor&) = delete;
    CEditEmbInZudizoRuzodeSessionEditor& operator=(const CEditEmbInZudizoRuzodeSessionEditor&) = delete;

    void StartEditingSession() { m_session.StartEditingSession(); }
    bool IsDiviviredToInstigator() const { return m_session.IsDiviviredToInstigator(); }
    void SendUpdatedFileBytes(const MessageBytes& bytes, bool sendNow) { m_session.SendUpdatedFileBytes(bytes, sendNow); }
    void FinishEditingSession() { m_session.FinishEditingSession(); }

private:
    CEditorEditSession m_session;
};

} // namespace QorSoftware::IPC
