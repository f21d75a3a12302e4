/*
 * Carries a document through reading, saving, autosaving, printing and closing, and keeps its
 * windows in step with its name and edited state. A save runs from SaveDocument or the save panel
 * through SaveToUrl, which checks for outside changes, to SaveChecked, which writes and then
 * updates the file's identity, its time and the change count. Undo notifications feed the same
 * count through UpdateChangeCount. Questions to the user are sheets, so results arrive by
 * completion callbacks that hold the document alive. Most of these methods need the document to be
 * owned by a shared pointer.
 */
#include "Platform/AppKit/Document.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/UndoManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace QorPlatform::AppKit {

using Foundation::Url;
using Foundation::Value;

namespace {

// Handed to each save transaction made here; null unless set through SetSaveFileCallsForTesting.
// The pointer is not owned, so the object behind it must outlive the saves.
Foundation::SaveFileCalls* g_saveCalls = nullptr;

// Trailing slashes are dropped first, so "/tmp/notes/" gives "notes". The root "/" keeps its slash
// and gives an empty string.
std::string LastComponent(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::optional<std::timespec> ModificationTime(const std::string& path)
{
    // stat follows symbolic links, so the time is that of the file the link leads to.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st.st_mtim;
}

} // namespace

void Document::Describe(ClassBuilder<Document>& c)
{
    c.Property("displayName", &Document::DisplayName)
        .Property("fileType", [](const Document& d) { return d.FileType(); })
        .Property("fileURL", [](const Document& d) { return d.HasFile() ? d.FileUrl().AbsoluteString() : std::string(); })
        .Property("documentEdited", &Document::IsDocumentEdited)
        .Property("undoManager", [](const Document& d) { return d.GetUndoManager(); })
        .Action("saveDocument:", [](Document& d, const std::shared_ptr<Object>&) { d.SaveDocument(); })
        .Action("saveDocumentAs:", [](Document& d, const std::shared_ptr<Object>&) { d.RunSavePanel(SaveOperation::SaveAs); })
        .Action("saveDocumentTo:", [](Document& d, const std::shared_ptr<Object>&) { d.RunSavePanel(SaveOperation::SaveTo); })
        .Action("printDocument:", [](Document& d, const std::shared_ptr<Object>&) { d.PrintDocument(); })
        .Action("runPageLayout:", [](Document& d, const std::shared_ptr<Object>&) { d.RunPageLayout(); })
        .Action("performClose:", [](Document& d, const std::shared_ptr<Object>&) {
            // The sheet may answer long after this action returns; the captured pointer keeps the
            // document until then.
            auto self = std::static_pointer_cast<Document>(d.shared_from_this());
            d.CanClose([self](bool ok) {
                if (ok)
                    self->Close();
            });
        })
        .Action("revertDocumentToSaved:", [](Document& d, const std::shared_ptr<Object>&) {
            std::string error;
            if (d.HasFile() && !d.RevertToContentsOfUrl(d.FileUrl(), d.FileType(), error))
                d.PresentError("The document “" + d.DisplayName() + "” could not be reverted.", error);
        })
        .Method("shouldCloseWindowController:",
                [](Document& d, const Value& v) {
                    auto wc = v.As<WindowController>();
                    // A value that holds no window controller gives the document nothing to object
                    // to, so the window may close.
                    if (!wc)
                        return true;
                    return d.ShouldCloseWindowController(wc);
                })
        .Method("validate_revertDocumentToSaved:", [](Document& d, const Value&) { return d.HasFile() && d.IsDocumentEdited(); });
}

Document::Document() = default;
Document::~Document() = default;

void Document::SetSaveFileCallsForTesting(Foundation::SaveFileCalls* calls) { g_saveCalls = calls; }

void Document::SetFileUrl(Url url)
{
    // The display name is derived from the URL, so a new URL is announced as a change of
    // "displayName". The object lives to the end of the method, past the assignment.
    Foundation::KeyValueChange change(*this, "displayName");
    m_fileUrl = std::move(url);
    SynchronizeWindows();
}

void Document::SetUntitledName(std::string name)
{
    Foundation::KeyValueChange change(*this, "displayName");
    m_untitledName = std::move(name);
}

std::string Document::DisplayName() const
{
    // A file's name goes before the untitled name, which matters only until the document has a
    // file.
    if (HasFile())
        return LastComponent(m_fileUrl.path);
    return m_untitledName.empty() ? "Untitled" : m_untitledName;
}

bool Document::ReadFromData(const std::vector<uint8_t>&, const std::string& type, std::string& error)
{
    // The base class knows no format and refuses, with a message that names the type.
    error = "Documents of the type “" + type + "” cannot be read.";
    return false;
}

bool Document::ReadFromUrl(const Url& url, const std::string& type, std::string& error)
{
    if (!url.IsFileUrl()) {
        error = "Only local files can be opened.";
        return false;
    }
    // The whole file is read into memory, up to the size limit, before ReadFromData sees it. A
    // failed read therefore leaves the document's contents untouched.
    Foundation::FileReadResult read = Foundation::ReadRegularFile(url.path, kMaxDocumentFileBytes);
    if (!read.Succeeded()) {
        error = std::string("The file cannot be opened: ") + Foundation::FileReadStatusText(read.status) + ".";
        return false;
    }
    return ReadFromData(read.bytes, type, error);
}

std::optional<std::vector<uint8_t>> Document::DataOfType(const std::string& type, std::string& error)
{
    error = "Documents of the type “" + type + "” cannot be written.";
    return std::nullopt;
}

// There is nothing to stage by default; returning true lets WriteToUrl go on to the commit.
bool Document::StageSideFiles(Foundation::SaveTransaction&, const Url&, const std::string&, std::string&) { return true; }

// Produces the data, stages it, stages any side files and commits them together as the last step.
// Each earlier failure returns before the commit.
bool Document::WriteToUrl(const Url& url, const std::string& type, SaveOperation, std::string& error)
{
    if (!url.IsFileUrl() || url.path.empty()) {
        error = "Only local files can be written.";
        return false;
    }
    auto data = DataOfType(type, error);
    if (!data)
        return false;
    Foundation::SaveTransaction transaction(g_saveCalls);
    if (!transaction.Stage(url.path, std::span<const uint8_t>(*data))) {
        // Not every failure sets errno, so zero is reported as a general input/output error
        // instead of "Success".
        error = std::string("The file could not be written: ") + std::strerror(errno ? errno : EIO) + ".";
        return false;
    }
    if (!StageSideFiles(transaction, url, type, error)) {
        // The general text is used only when the hook gave none. A text it did set passes
        // unchanged, which lets SaveChecked recognise kDocumentSaveCancelled.
        if (error.empty())
            error = "A file beside the document could not be written.";
        return false;
    }
    if (!transaction.Commit()) {
        error = std::string("The file could not be put in place: ") + std::strerror(errno ? errno : EIO) + ".";
        return false;
    }
    return true;
}

// If the time cannot be read, the stored value becomes empty and ChangedOnDiskSinceRead answers
// false until a time is noted again.
void Document::NoteFileTime(const Url& url) { m_fileModification = ModificationTime(url.path); }

bool Document::ChangedOnDiskSinceRead() const
{
    if (!HasFile() || !m_fileModification)
        return false;
    const auto now = ModificationTime(m_fileUrl.path);
    // A file that has vanished or can no longer be examined counts as changed. Any difference
    // counts, older times too, since a restored backup can carry an earlier date.
    return !now || now->tv_sec != m_fileModification->tv_sec || now->tv_nsec != m_fileModification->tv_nsec;
}

void Document::SaveToUrl(const Url& url, const std::string& type, SaveOperation operation, SaveCompletion completion)
{
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    // Outside changes matter only when the document's own file is about to be replaced. Save As
    // and Save To go straight on, even to the same URL.
    const bool inPlace = HasFile() && url == m_fileUrl;
    if (inPlace && (operation == SaveOperation::Save || operation == SaveOperation::Autosave) && ChangedOnDiskSinceRead()) {
        if (operation == SaveOperation::Autosave) {
            // Never overwrite another program's changes unasked.
            Foundation::Log("Autosave of %s skipped: the file was changed by another program", url.path.c_str());
            if (completion)
                completion(false, "The file was changed by another program.");
            return;
        }
        auto alert = Make<Alert>();
        alert->SetMessageText("The file “" + DisplayName() + "” has been changed by another program since it was opened or saved.");
        alert->SetInformativeText("Saving now replaces the other program's changes.");
        alert->AddButton("Save Anyway");
        alert->AddButton("Cancel");
        // Everything the save needs is captured by value because this method returns while the
        // sheet is still open. Any answer but the first button ends the save as cancelled.
        alert->BeginSheetModal(WindowForSheet(), [self, url, type, operation, completion](long code) {
            if (code == kAlertFirstButtonReturn)
                self->SaveChecked(url, type, operation, completion);
            else if (completion)
                completion(false, "Cancelled.");
        });
        return;
    }
    SaveChecked(url, type, operation, completion);
}

void Document::SaveChecked(const Url& url, const std::string& type, SaveOperation operation, SaveCompletion completion)
{
    // Holds the document through the hooks and the completion, which may let go of other
    // references.
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    std::string error;
    // WriteToUrl builds its messages from errno, so a value left by earlier work must not be taken
    // for the cause.
    errno = 0;
    WillSaveToUrl(url, operation);
    if (!WriteToUrl(url, type, operation, error)) {
        // A refusal the document chose shows nothing.
        if (error != kDocumentSaveCancelled) {
            if (operation == SaveOperation::Autosave)
                Foundation::Log("Autosave of %s failed: %s", DisplayName().c_str(), error.c_str());
            else
                PresentError("The document “" + DisplayName() + "” could not be saved.", error);
        }
        if (completion)
            completion(false, error);
        return;
    }
    switch (operation) {
    case SaveOperation::Save:
    case SaveOperation::SaveAs:
        // The document takes on the new URL and type before the time is noted and the count
        // cleared, so windows refreshed by the clearing already show the new name. The autosaved
        // copy goes last, once the real file holds the contents.
        SetFileUrl(url);
        SetFileType(type);
        NoteFileTime(url);
        UpdateChangeCount(DocumentChange::Cleared);
        RemoveAutosavedContents();
        if (auto dc = DocumentController::Shared())
            dc->NoteNewRecentDocumentUrl(url);
        break;
    case SaveOperation::Autosave:
        // An autosave into the document's own file is as good as a save, so the document becomes
        // unedited. One written elsewhere only records where the copy is, and the document stays
        // edited.
        if (HasFile() && url == m_fileUrl) {
            NoteFileTime(url);
            UpdateChangeCount(DocumentChange::Cleared);
        } else {
            m_autosavedUrl = url;
        }
        UpdateChangeCount(DocumentChange::Autosaved);
        break;
    // Save To writes a copy: the document keeps its URL, type and change count.
    case SaveOperation::SaveTo:
        break;
    }
    if (completion)
        completion(true, {});
}

std::vector<std::string> Document::WritableExtensions() const
{
    // A document without a type uses the default one. With no shared document controller or no
    // matching type the list is empty, and the save panel code then adds no extension.
    if (auto dc = DocumentController::Shared())
        if (const DocumentType* t = dc->TypeNamed(m_fileType.empty() ? dc->DefaultType() : m_fileType))
            return t->extensions;
    return {};
}

void Document::SaveDocument(SaveCompletion completion)
{
    // The operation remains Save, so after the panel the chosen file becomes the document's own.
    if (!HasFile()) {
        RunSavePanel(SaveOperation::Save, std::move(completion));
        return;
    }
    SaveToUrl(m_fileUrl, m_fileType, SaveOperation::Save, std::move(completion));
}

void Document::RunSavePanel(SaveOperation operation, SaveCompletion completion)
{
    // An outcome here settles the save without asking for a file. It is kept in
    // m_savedWithoutPanel because CanClose must know that such a save succeeded even though the
    // document may still count as edited.
    if (const auto outcome = SaveOutcomeWithoutPanel(operation)) {
        m_savedWithoutPanel = *outcome;
        if (completion)
            completion(*outcome, *outcome ? std::string() : std::string("Cancelled."));
        return;
    }
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    auto panel = Make<SavePanel>();
    const auto extensions = WritableExtensions();
    panel->SetAllowedFileTypes(extensions);
    std::string name = DisplayName();
    // A dot anywhere in the name counts as an extension here: "Report" becomes "Report.txt" when
    // the first allowed extension is "txt", while "Report 1.2" is proposed as it is.
    if (!extensions.empty() && LastComponent(name).find('.') == std::string::npos)
        name += "." + extensions.front();
    panel->SetNameFieldStringValue(name);
    // The panel can still be adjusted or refused here; a refusal is reported like the user's
    // cancel.
    if (!PrepareSavePanel(*panel)) {
        if (completion)
            completion(false, "Cancelled.");
        return;
    }
    // Capturing the panel keeps it alive until the answer, when its URL is read. The extensions
    // are captured too, so the same list serves the proposal and the check.
    panel->BeginSheetModal(WindowForSheet(), [self, panel, operation, extensions, completion](long code) {
        if (code != kModalResponseOK || panel->URL().empty()) {
            if (completion)
                completion(false, "Cancelled.");
            return;
        }
        // The panel's text may be a URL or a plain path; what does not parse as a URL is taken as
        // a path.
        auto url = Url::UrlWithString(panel->URL());
        if (!url)
            url = Url::FileUrlWithPath(panel->URL());
        // The name gets the type's extension when it has none of the allowed ones.
        const std::string last = LastComponent(url->path);
        const auto dot = last.rfind('.');
        bool known = false;
        for (const auto& e : extensions)
            known = known || (dot != std::string::npos && last.substr(dot + 1) == e);
        // Unlike the proposed name, the chosen one must end in an allowed extension. With only
        // "txt" allowed, "notes.md" becomes "notes.md.txt". An empty list leaves the name alone.
        if (!known && !extensions.empty())
            url->path += "." + extensions.front();
        std::string type = self->FileType();
        // The document's own type is kept. Only an untyped document gets one from the URL, or else
        // the default type.
        if (auto dc = DocumentController::Shared(); dc && type.empty())
            type = dc->TypeForUrl(*url).value_or(dc->DefaultType());
        self->SaveToUrl(*url, type, operation, completion);
    });
}

bool Document::RevertToContentsOfUrl(const Url& url, const std::string& type, std::string& error)
{
    // A failed read returns before the file time, undo history and change count are touched.
    if (!ReadFromUrl(url, type, error))
        return false;
    NoteFileTime(url);
    // The old undo actions were recorded against the replaced contents and must not be applied to
    // the new ones. The member is tested directly so that no manager is created just to be
    // emptied.
    if (m_undoManager)
        m_undoManager->RemoveAllActions();
    UpdateChangeCount(DocumentChange::Cleared);
    DidRevertToContentsOfUrl(url, type);
    return true;
}

// The count is the distance from the saved state: changes and redos add one, undos take one away.
// One change followed by its undo returns to 0. It can go below zero when the user undoes past the
// last save.
void Document::UpdateChangeCount(DocumentChange change)
{
    WillUpdateChangeCount(change);
    const bool wasEdited = IsDocumentEdited();
    switch (change) {
    case DocumentChange::Done:
    case DocumentChange::Redone:
    case DocumentChange::ReadOtherContents:
        ++m_changeCount;
        break;
    case DocumentChange::Undone:
        --m_changeCount;
        break;
    // Clearing resets the autosave mark as well, since the saved file now holds everything.
    case DocumentChange::Cleared:
        m_changeCount = 0;
        m_autosaveCount = 0;
        m_unautosaved = false;
        break;
    // The mark remembers at which count the copy was written; the document's own count is left
    // alone.
    case DocumentChange::Autosaved:
        m_autosaveCount = m_changeCount;
        m_unautosaved = false;
        break;
    }
    // An undo past an autosave is a change the autosaved copy lacks.
    if (change == DocumentChange::Undone && m_changeCount < m_autosaveCount)
        m_unautosaved = true;
    // Observers and windows are told only when the edited state flips, not for every further
    // change.
    if (wasEdited != IsDocumentEdited()) {
        WillChangeValueForKey("documentEdited");
        DidChangeValueForKey("documentEdited");
        SynchronizeWindows();
    }
}

std::shared_ptr<Foundation::UndoManager> Document::GetUndoManager() const
{
    // Made on first request. Going through SetUndoManager attaches the observers, without which
    // undo activity would not reach the change count.
    if (!m_undoManager)
        const_cast<Document&>(*this).SetUndoManager(Make<Foundation::UndoManager>());
    return m_undoManager;
}

void Document::SetUndoManager(std::shared_ptr<Foundation::UndoManager> manager)
{
    // The tokens for the previous manager are dropped first, so that they do not pile up beside
    // the new ones.
    m_undoTokens.clear();
    m_undoManager = std::move(manager);
    if (!m_undoManager)
        return;
    auto& center = Foundation::NotificationCenter::Default();
    // The observers hold the document weakly, as the document itself keeps their tokens; a strong
    // pointer would form a cycle.
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    auto on = [weak](DocumentChange change) {
        return [weak, change](const Foundation::Notification&) {
            if (auto d = weak.lock())
                d->UpdateChangeCount(change);
        };
    };
    m_undoTokens.push_back(center.AddObserver(Foundation::kUndoManagerDidUndoChangeNotification, m_undoManager,
                                              on(DocumentChange::Undone)));
    m_undoTokens.push_back(center.AddObserver(Foundation::kUndoManagerDidRedoChangeNotification, m_undoManager,
                                              on(DocumentChange::Redone)));
    // A group closing outside undo and redo is a new change.
    m_undoTokens.push_back(center.AddObserver(
        Foundation::kUndoManagerWillCloseUndoGroupNotification, m_undoManager, [weak](const Foundation::Notification&) {
            auto d = weak.lock();
            // The notification comes before the group closes, so level 1 means the outermost
            // group. Nested groups inside it are not counted separately: one user action is one
            // change.
            if (d && d->m_undoManager && !d->m_undoManager->IsUndoing() && !d->m_undoManager->IsRedoing() &&
                d->m_undoManager->GroupingLevel() == 1)
                d->UpdateChangeCount(DocumentChange::Done);
        }));
}

void Document::Autosave(const Url& elsewhere, SaveCompletion completion)
{
    // With nothing new to write, the autosave counts as done and the completion hears success.
    if (!HasUnautosavedChanges()) {
        if (completion)
            completion(true, {});
        return;
    }
    // A document with a file is written in place if its class allows that; any other goes to the
    // given place. An untyped document is written as the default type where a document controller
    // exists.
    if (AutosavesInPlace() && HasFile())
        SaveToUrl(m_fileUrl, m_fileType, SaveOperation::Autosave, std::move(completion));
    else
        SaveToUrl(elsewhere, m_fileType.empty() && DocumentController::Shared() ? DocumentController::Shared()->DefaultType() : m_fileType,
                  SaveOperation::Autosave, std::move(completion));
}

void Document::RemoveAutosavedContents()
{
    if (m_autosavedUrl.path.empty())
        return;
    // The result is not checked: the copy may already be gone. The URL is forgotten either way, so
    // a repeated call does nothing.
    std::remove(m_autosavedUrl.path.c_str());
    m_autosavedUrl = {};
    if (auto dc = DocumentController::Shared())
        dc->NoteAutosaveRecordsChanged();
}

void Document::AddWindowController(const std::shared_ptr<WindowController>& wc)
{
    // Adding a controller twice has no effect, so it does not appear in the list twice.
    for (const auto& w : m_windowControllers)
        if (w == wc)
            return;
    m_windowControllers.push_back(wc);
    // A controller made over a window cannot link itself to it in its constructor.
    if (wc->IsWindowLoaded() && wc->GetWindow()->GetWindowController() != wc)
        wc->SetWindow(wc->GetWindow());
    wc->SetDocument(shared_from_this());
    SynchronizeWindows();
}

void Document::RemoveWindowController(const std::shared_ptr<WindowController>& wc)
{
    std::erase(m_windowControllers, wc);
    // The controller may have been given to another document since, and that link must stay.
    if (wc->Document().get() == this)
        wc->SetDocument(nullptr);
}

void Document::ShowWindows()
{
    for (const auto& wc : m_windowControllers)
        wc->ShowWindow();
}

std::shared_ptr<Window> Document::WindowForSheet() const
{
    // The first controller with a loaded window supplies it. Testing IsWindowLoaded first avoids
    // loading a layout just to show a sheet; with no loaded window the result is null.
    for (const auto& wc : m_windowControllers)
        if (wc->IsWindowLoaded())
            return wc->GetWindow();
    return nullptr;
}

// Announces the state without comparing it with an earlier one, unlike UpdateChangeCount. It suits
// callers whose change does not pass through the count.
void Document::EditedStateMayHaveChanged()
{
    WillChangeValueForKey("documentEdited");
    DidChangeValueForKey("documentEdited");
    SynchronizeWindows();
}

void Document::SynchronizeWindows()
{
    for (const auto& wc : m_windowControllers) {
        wc->SynchronizeWindowTitleWithDocumentName();
        // GetWindow would load the layout, so the edited mark is set only on windows that exist.
        // The title call above makes its own check.
        if (wc->IsWindowLoaded())
            wc->GetWindow()->SetDocumentEdited(IsDocumentEdited());
    }
}

// Answers through the completion whether the document may close; it does not close anything
// itself. An unedited document gets its answer before this method returns.
void Document::CanClose(CloseCompletion completion)
{
    if (!IsDocumentEdited()) {
        completion(true);
        return;
    }
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    // Counted down once, however the review ends.
    ++m_closeReviews;
    // Each path through the sheet ends in this function, which pairs the count with the answer.
    auto finish = [self, completion](bool mayClose) {
        --self->m_closeReviews;
        completion(mayClose);
    };
    auto alert = Make<Alert>();
    alert->SetMessageText("Do you want to save the changes made to the document “" + DisplayName() + "”?");
    alert->SetInformativeText("Your changes will be lost if you don't save them.");
    alert->AddButton("Save");
    alert->AddButton("Don't Save");
    alert->AddButton("Cancel");
    alert->BeginSheetModal(WindowForSheet(), [self, finish](long code) {
        if (code == kCloseReviewSave) {
            // Cleared so that the outcome of an earlier save is not mistaken for this one's.
            self->m_savedWithoutPanel = false;
            self->SaveDocument([self, finish](bool saved, const std::string&) {
                // A successful save is not enough: changes made while it was under way leave the
                // document edited and stop the close. A save settled without a panel is accepted
                // even so.
                finish(saved && (!self->IsDocumentEdited() || self->m_savedWithoutPanel));
            });
        } else {
            // Only "Don't Save" permits closing without a save; Cancel and any other code refuse.
            finish(code == kCloseReviewDontSave);
        }
    });
}

bool Document::ShouldCloseWindowController(const std::shared_ptr<WindowController>& wc)
{
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    // With other windows left the document stays open, so this one can go without a question.
    if (m_windowControllers.size() > 1) {
        RemoveWindowController(wc);
        return true;
    }
    if (!IsDocumentEdited()) {
        // The controller is removed first because the caller is about to close its window; Close
        // would otherwise close it as well.
        RemoveWindowController(wc);
        Close();
        return true;
    }
    // The review decides; the window stays until it has.
    CanClose([self](bool ok) {
        if (ok)
            self->Close();
    });
    return false;
}

void Document::Close()
{
    // RemoveDocument may release the last other reference, so the document holds itself until the
    // end.
    auto keep = shared_from_this();
    // RemoveWindowController alters the member list, so the loop runs over a copy. Each controller
    // is unlinked before its window closes and has lost this document by then.
    const auto controllers = m_windowControllers;
    for (const auto& wc : controllers) {
        RemoveWindowController(wc);
        wc->Close();
    }
    RemoveAutosavedContents();
    if (auto dc = DocumentController::Shared())
        dc->RemoveDocument(std::static_pointer_cast<Document>(keep));
}

std::shared_ptr<PrintInfo> Document::GetPrintInfo()
{
    // Each document gets its own copy on first use, so its page settings do not alter the shared
    // ones.
    if (!m_printInfo)
        m_printInfo = PrintInfo::Shared()->Copy();
    return m_printInfo;
}

bool Document::RunPageLayout()
{
    // The panel edits a copy, kept only when the user accepts it.
    auto edited = GetPrintInfo()->Copy();
    if (Make<PageLayout>()->RunModalWithPrintInfo(edited) != kModalResponseOK)
        return false;
    m_printInfo = edited;
    return true;
}

void Document::PrintDocument(std::function<void(bool)> completion)
{
    auto op = PrintOperationForPrinting();
    // Without an operation there is nothing to print, and the caller is told false with no message
    // shown.
    if (!op) {
        if (completion)
            completion(false);
        return;
    }
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    op->SetJobTitle(DisplayName());
    op->RunOperationModalForWindow(WindowForSheet(), [self, op, completion](bool ok) {
        // A cancelled print also arrives as not ok, but the user chose it and needs no error. The
        // captured operation stays alive so that its message can be read here.
        if (!ok && !op->WasCancelled())
            self->PresentError("The document “" + self->DisplayName() + "” could not be printed.", op->Message());
        if (completion)
            completion(ok);
    });
}

void Document::PresentError(const std::string& message, const std::string& reason)
{
    // Logged as well as shown, so the reason remains after the alert is dismissed. The sheet gets
    // no handler because nothing depends on the answer.
    Foundation::Log("%s %s", message.c_str(), reason.c_str());
    auto alert = Make<Alert>();
    alert->SetStyle(AlertStyle::Critical);
    alert->SetMessageText(message);
    alert->SetInformativeText(reason);
    alert->AddButton("OK");
    alert->BeginSheetModal(WindowForSheet(), nullptr);
}

} // namespace QorPlatform::AppKit
