#pragma once
// A document: its file and type, contents read from and written to bytes by type, the
// change count fed by its undo manager, saves through the save transaction (side files
// in the same transaction), revert, autosave, the review before closing and the window
// controllers that show it.
#include "Platform/AppKit/Responder.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Foundation/Url.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class UndoManager;
}

namespace QorPlatform::AppKit {

class PrintInfo;
class PrintOperation;
class Window;
class WindowController;

enum class SaveOperation { Save, SaveAs, SaveTo, Autosave };
// ReadOtherContents: the contents were replaced by contents read from elsewhere (another
// program's bytes); the document counts as edited.
enum class DocumentChange { Done, Undone, Redone, Cleared, Autosaved, ReadOtherContents };

// The close review's answers.
constexpr long kCloseReviewSave = 1000;
constexpr long kCloseReviewDontSave = 1001;
constexpr long kCloseReviewCancel = 1002;

// Files larger than this are refused before anything is read.
constexpr std::uintmax_t kMaxDocumentFileBytes = std::uintmax_t(4) << 30;

using SaveCompletion = std::function<void(bool saved, const std::string& error)>;

// The error DataOfType gives when the document refuses to be written and the user is to
// see nothing (the save just does not happen).
inline constexpr const char* kDocumentSaveCancelled = "\x1b" "cancelled";

class SavePanel;
using CloseCompletion = std::function<void(bool mayClose)>;

class Document : public Responder {
    QOR_OBJECT(Document, Responder)
public:
    static void Describe(ClassBuilder<Document>& c);
    Document();
    ~Document() override;

    // Every document save uses these calls (tests inject failures); null: POSIX.
    static void SetSaveFileCallsForTesting(Foundation::SaveFileCalls* calls);

    const Foundation::Url& FileUrl() const { return m_fileUrl; }
    bool HasFile() const { return !m_fileUrl.path.empty(); }
    void SetFileUrl(Foundation::Url url);
    const std::string& FileType() const { return m_fileType; }
    void SetFileType(std::string type) { m_fileType = std::move(type); }
    // The file's name, else the untitled name the document controller gave ("Untitled 2").
    std::string DisplayName() const;
    const std::string& UntitledName() const { return m_untitledName; }
    void SetUntitledName(std::string name);

    // Reading and writing. ReadFromData replaces the contents only when it succeeds;
    // failures fill `error` with a sentence for the user.
    virtual bool ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error);
    // Reads the whole file, then ReadFromData; the document is left as it was on failure.
    virtual bool ReadFromUrl(const Foundation::Url& url, const std::string& type, std::string& error);
    // After the document controller opened the file into this document and gave it the
    // file's URL and type (a document that imports may drop them here).
    virtual void DidReadFromUrl(const Foundation::Url& /*url*/, const std::string& /*type*/) {}
    virtual std::optional<std::vector<uint8_t>> DataOfType(const std::string& type, std::string& error);
    // Side files written beside the main one in the same transaction.
    virtual bool StageSideFiles(Foundation::SaveTransaction& transaction, const Foundation::Url& url,
                                const std::string& type, std::string& error);
    // One transaction: the main file and the side files, or nothing changes.
    bool WriteToUrl(const Foundation::Url& url, const std::string& type, SaveOperation operation, std::string& error);
    // A save of any kind; the completion runs once with the outcome. A failure shows its
    // reason (autosaves log it) and leaves the document edited.
    void SaveToUrl(const Foundation::Url& url, const std::string& type, SaveOperation operation, SaveCompletion completion);
    // Save: in place, or through the save panel when untitled. Save As / Save To: the panel.
    void SaveDocument(SaveCompletion completion = {});
    void RunSavePanel(SaveOperation operation, SaveCompletion completion = {});
    // The extensions the save panel allows; the document controller's for the type.
    virtual std::vector<std::string> WritableExtensions() const;
    // Before the save panel shows (its start folder); false shows no panel.
    virtual bool PrepareSavePanel(SavePanel& /*panel*/) { return true; }
    // Before the save panel runs: an outcome (true: saved) finishes the operation at
    // once without a panel; nothing runs the panel. A "saved" given to the close
    // review's Save lets the document close even while it still counts as edited.
    virtual std::optional<bool> SaveOutcomeWithoutPanel(SaveOperation /*operation*/) { return std::nullopt; }
    // Before every save, autosaves too, whether it then succeeds or not.
    virtual void WillSaveToUrl(const Foundation::Url& /*url*/, SaveOperation /*operation*/) {}
    // Reads the file again and clears the change count; false (document unchanged) when
    // it cannot be read.
    bool RevertToContentsOfUrl(const Foundation::Url& url, const std::string& type, std::string& error);
    // After a revert that succeeded (change count cleared), to announce the new contents.
    virtual void DidRevertToContentsOfUrl(const Foundation::Url& /*url*/, const std::string& /*type*/) {}

    // The change count.
    void UpdateChangeCount(DocumentChange change);
    // Before every UpdateChangeCount moves the count.
    virtual void WillUpdateChangeCount(DocumentChange /*change*/) {}
    // The close and quit reviews, the revert rule and the window's edited mark ask this.
    virtual bool IsDocumentEdited() const { return m_changeCount != 0; }
    bool HasUnautosavedChanges() const { return m_autosaveCount != m_changeCount || m_unautosaved; }
    std::shared_ptr<Foundation::UndoManager> GetUndoManager() const override;
    // A manager of the document's own kind in place of the plain one; its undo and redo
    // count as changes as the plain one's do.
    void SetUndoManager(std::shared_ptr<Foundation::UndoManager> manager);

    // Autosave.
    virtual bool AutosavesInPlace() const { return false; }
    // Where the last autosave outside the file went (empty: none).
    const Foundation::Url& AutosavedContentsUrl() const { return m_autosavedUrl; }
    void SetAutosavedContentsUrl(Foundation::Url url) { m_autosavedUrl = std::move(url); }
    // Writes the changes in place or to `elsewhere` when they are not autosaved yet.
    void Autosave(const Foundation::Url& elsewhere, SaveCompletion completion = {});
    // Removes the autosaved copy (after a save or a clean close).
    void RemoveAutosavedContents();

    // Windows.
    virtual void MakeWindowControllers() {}
    void AddWindowController(const std::shared_ptr<WindowController>& wc);
    void RemoveWindowController(const std::shared_ptr<WindowController>& wc);
    const std::vector<std::shared_ptr<WindowController>>& WindowControllers() const { return m_windowControllers; }
    void ShowWindows();
    // The first window controller's window, for sheets.
    std::shared_ptr<Window> WindowForSheet() const;

    // The review before closing: true at once when nothing is edited, else Save, Don't
    // Save or Cancel; a Save that fails keeps the document open.
    void CanClose(CloseCompletion completion);
    // From CanClose until its completion has run (the review's Save and its panel too).
    bool IsInCloseReview() const { return m_closeReviews > 0; }
    // A window's close button: the last window of an edited document closes after the
    // review, a clean one's at once and the document with it.
    bool ShouldCloseWindowController(const std::shared_ptr<WindowController>& wc);
    // Closes the windows, leaves the document controller and drops the autosaved copy.
    virtual void Close();
    // The print operation of the document's view; the base's prints nothing.
    virtual std::shared_ptr<PrintOperation> PrintOperationForPrinting() { return nullptr; }
    // Runs it; a failure shows its reason.
    void PrintDocument(std::function<void(bool)> completion = {});
    // The document's own print settings, first a copy of the shared ones.
    std::shared_ptr<PrintInfo> GetPrintInfo();
    // The page-layout panel over them; true when the user accepted its choices.
    bool RunPageLayout();

    // Shows a failure as an alert, as a sheet when the document has a window.
    void PresentError(const std::string& message, const std::string& reason);

    // Remembers the file's modification time, to notice another program's changes.
    void NoteFileTime(const Foundation::Url& url);

protected:
    // An override of IsDocumentEdited whose answer may have changed: observers and the
    // windows' edited marks follow.
    void EditedStateMayHaveChanged();
    void SynchronizeWindows();

private:
    bool ChangedOnDiskSinceRead() const;
    void SaveChecked(const Foundation::Url& url, const std::string& type, SaveOperation operation, SaveCompletion completion);

    Foundation::Url m_fileUrl, m_autosavedUrl;
    std::string m_fileType, m_untitledName;
    long m_changeCount = 0, m_autosaveCount = 0;
    bool m_unautosaved = false;
    int m_closeReviews = 0;
    bool m_savedWithoutPanel = false;
    std::optional<std::timespec> m_fileModification;
    std::vector<std::shared_ptr<WindowController>> m_windowControllers;
    std::shared_ptr<Foundation::UndoManager> m_undoManager;
    std::vector<Foundation::NotificationCenter::Token> m_undoTokens;
    std::shared_ptr<PrintInfo> m_printInfo;
};

} // namespace QorPlatform::AppKit
