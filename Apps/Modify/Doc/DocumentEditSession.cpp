// The document as the editor of the embroidery editor's edit session: it shows the design
// the embroidery editor sends, sends every edited version back half a second after the
// last change, and ends the session when it closes, without asking where to save.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/Doc/EditSession.h"
#include "Platform/Foundation/RunLoop.h"

#include <mutex>
#include <unistd.h>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {

std::mutex g_transportLock;
std::function<EditSessionTransport()> g_makeTransport;

EditSessionTransport CurrentTransport()
{
    {
        std::lock_guard guard(g_transportLock);
        if (g_makeTransport)
            return g_makeTransport();
    }
    EditSessionTransport t;
    t.target = IPC::GetMessageTargetMac(IPC::EMessageTarget::ManyToMany);
    t.processId = static_cast<std::uint32_t>(::getpid());
    t.send = [](IPC::IMessageTarget*, IPC::EMessageTarget channel, const IPC::MessageBytes& bytes) {
        IPC::SendMessageToTarget(channel, bytes);
    };
    return t;
}

EditSessionState* StateOf(const std::shared_ptr<IEditSession>& session)
{
    auto* s = dynamic_cast<EditSession*>(session.get());
    return s ? &s->state : nullptr;
}

} // namespace

void SetEditSessionTransportForTesting(std::function<EditSessionTransport()> make)
{
    std::lock_guard guard(g_transportLock);
    g_makeTransport = std::move(make);
}

void Document::beginEditEmbInZudizoRuzodeSession()
{
    // The session held before goes, its session editor with it.
    auto session = std::make_shared<EditSession>();
    m_editSession = session;
    EditSessionState& state = session->state;
    const auto loaded = state.loaded;
    const auto finished = state.finished;
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());

    const EditSessionTransport transport = CurrentTransport();
    IPC::CEditEmbInZudizoRuzodeSessionEditor::Delegate delegate;
    delegate.messageTarget = transport.target;
    delegate.ownProcessId = transport.processId;
    delegate.send = transport.send;
    delegate.onStart = [weak, loaded](const IPC::MessageBytes& bytes) {
        auto doc = weak.lock();
        if (!doc)
            return;
        DocumentError error;
        // Bytes that do not read leave the document as it was, and the session waiting.
        if (!doc->readFromData(bytes, kQh4DocumentType, &error))
            return;
        doc->UpdateChangeCount(AppKit::DocumentChange::ReadOtherContents);
        *loaded = true;
    };
    delegate.onFinish = [weak, loaded, finished] {
        *finished = true;
        auto doc = weak.lock();
        if (!doc || !*loaded || doc->HasFile())
            return;
        doc->UpdateChangeCount(AppKit::DocumentChange::Cleared);
        doc->Close();
    };
    state.editor = std::make_unique<IPC::CEditEmbInZudizoRuzodeSessionEditor>(std::move(delegate));
    state.editor->StartEditingSession();
}

bool Document::isInEditSession() const
{
    const EditSessionState* state = StateOf(m_editSession);
    return state && *state->loaded && !*state->finished;
}

void Document::WillUpdateChangeCount(AppKit::DocumentChange)
{
    maybeScheduleSendUpdatedDocumentToInstigator();
}

void Document::maybeScheduleSendUpdatedDocumentToInstigator()
{
    if (!isInEditSession())
        return;
    EditSessionState& state = *StateOf(m_editSession);
    const int32_t remembered = ++state.updateCounter;
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    auto session = m_editSession;
    Foundation::Timer::Scheduled(kEditSessionUpdateDelay, false, [self, session, remembered](Foundation::Timer&) {
        // A later change scheduled its own update.
        if (StateOf(session)->updateCounter.load() == remembered)
            self->sendEditUpdate();
    });
}

void Document::sendEditUpdate()
{
    if (!isInEditSession())
        return;
    EditSessionState& state = *StateOf(m_editSession);
    const int32_t counter = state.updateCounter.load();
    std::string error;
    const auto bytes = DataOfType(kQh4DocumentType, error);
    if (!bytes)
        return;
    state.editor->SendUpdatedFileBytes(*bytes, true);
    state.sentCounter = counter;
}

void Document::maybeFinishEditSession()
{
    if (!isInEditSession())
        return;
    EditSessionState& state = *StateOf(m_editSession);
    // An edit of the last half second has not gone out yet: it goes before the finish, so
    // the close that reports the document kept never loses it.
    if (state.updateCounter.load() != state.sentCounter.load())
        sendEditUpdate();
    state.editor->FinishEditingSession();
    // Ended from this side: an update still scheduled sends nothing, and the embroidery
    // editor holds the last version, so the quit that follows the last window asks
    // nothing more about this document.
    *state.finished = true;
    UpdateChangeCount(AppKit::DocumentChange::Cleared);
}

bool Document::maybeSkipRunModalSavePanelForSaveOperation(AppKit::SaveOperation operation)
{
    // The model runs the panel for Save of an untitled document, where the platform this
    // follows asks with Save As: both are the untitled session document's save.
    const bool asksForPlace = operation == AppKit::SaveOperation::SaveAs || operation == AppKit::SaveOperation::Save;
    if (asksForPlace && isInEditSession() && !HasFile())
        return false; // answered as saved: the embroidery editor holds the design
    return true;
}

std::optional<bool> Document::SaveOutcomeWithoutPanel(AppKit::SaveOperation operation)
{
    if (IsInCloseReview() && !maybeSkipRunModalSavePanelForSaveOperation(operation))
        return true;
    return std::nullopt;
}

void Document::Close()
{
    maybeFinishEditSession();
    AppKit::Document::Close();
}

} // namespace Modify
