#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"

#include "Fundamentals/IPC/InstigatorEditSession.h"

namespace QorSoftware::IPC {

namespace {
const EditSessionNames kStitchEditorNames{BwdEditName::kName,  "InstigatorRequestEditorAck", "EditorAck",
                                          "InstgStartSession", "EditorSendFileBytesUpdate",  "EditorFinishSession",
                                          "InstgFinishSession", "EditEmbInZudizoRuzodeSession"};
} // namespace

CEditEmbInZudizoRuzodeSession::CEditEmbInZudizoRuzodeSession(Delegate d)
    : m_session(MakeDesignEditSession(kStitchEditorNames, std::move(d)))
{
}

CEditEmbInZudizoRuzodeSession::~CEditEmbInZudizoRuzodeSession() = default;

bool CEditEmbInZudizoRuzodeSession::StartEditingSession() { return m_session->StartEditingSession(); }

void CEditEmbInZudizoRuzodeSession::FinishEditingSession() { m_session->FinishEditingSession(); }

CEditEmbInZudizoRuzodeSessionEditor::CEditEmbInZudizoRuzodeSessionEditor(Delegate delegate)
    : m_session(kStitchEditorNames, std::move(delegate))
{
}

CEditEmbInZudizoRuzodeSessionEditor::~CEditEmbInZudizoRuzodeSessionEditor() = default;

} // namespace QorSoftware::IPC
