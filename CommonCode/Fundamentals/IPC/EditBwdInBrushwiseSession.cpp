#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"

#include "Fundamentals/IPC/InstigatorEditSession.h"

namespace QorSoftware::IPC {

namespace {
const EditSessionNames kBwdNames{BwdEditName::kName,     "InstigatorRequestEditorAck", "EditorAck",
                                 "InstgStartSession",    "EditorSendFileBytesUpdate",  "EditorFinishSession",
                                 "InstgFinishSession",   "BwdEditSession"};
} // namespace

struct CEditBwdInBrushwiseSession::Impl {
    explicit Impl(const Delegate& d)
        : session(kBwdNames,
                  {d.messageTarget, d.instigatorPid, d.sessionId, d.launchEditor, d.sendMessage, d.fileBytes,
                   d.onFileBytesUpdated, d.onEditorFinished,
                   [report = d.onDialogState](std::int32_t state) { report(static_cast<EDialogState>(state)); }})
    {
    }
    CInstigatorEditSession session;
};

CEditBwdInBrushwiseSession::CEditBwdInBrushwiseSession(Delegate delegate)
    : m_delegate(std::move(delegate)), m_impl(std::make_unique<Impl>(m_delegate))
{
}

CEditBwdInBrushwiseSession::~CEditBwdInBrushwiseSession() = default;

bool CEditBwdInBrushwiseSession::StartEditingSession() { return m_impl->session.StartEditingSession(); }

void CEditBwdInBrushwiseSession::FinishEditingSession() { m_impl->session.FinishEditingSession(); }

} // namespace QorSoftware::IPC
