#pragma once
// The document controller: the document types a program reads and writes, opening
// (the open panel, a file given by name, untitled documents), the open documents and the
// current one, the review of unsaved documents at quit, the recent documents kept in the
// program's defaults with their Open Recent menu, and autosave on the clock with the
// offer of copies left by a program that ended without closing them.
#include "Platform/AppKit/Document.h"
#include "Platform/Foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class Menu;

enum class DocumentRole { Editor, Viewer, None };

struct DocumentType {
    std::string name;
    std::vector<std::string> extensions; // without the dot, compared ignoring ASCII case
    std::vector<std::string> mimeTypes;
    DocumentRole role = DocumentRole::Editor;
    std::function<std::shared_ptr<Document>()> make;
    // Recognises the type from the first bytes of a file whose name says nothing.
    std::function<bool(std::span<const uint8_t>)> contentCheck;
};

// Defaults keys.
inline constexpr const char* kRecentDocumentsKey = "RecentDocuments";
inline constexpr const char* kAutosavedDocumentsKey = "AutosavedDocuments";
inline constexpr const char* kAutosaveIntervalKey = "AutosaveInterval";
constexpr double kDefaultAutosaveInterval = 30;
constexpr std::size_t kDefaultMaximumRecentDocumentCount = 10;
// Bytes a content check sees.
constexpr std::size_t kContentCheckBytes = 4096;

using OpenCompletion = std::function<void(std::shared_ptr<Document> doc, bool wasAlreadyOpen, const std::string& error)>;

class DocumentController : public Responder {
    QOR_OBJECT(DocumentController, Responder)
public:
    static void Describe(ClassBuilder<DocumentController>& c);
    // The application's, made and installed on first use.
    static std::shared_ptr<DocumentController> Shared();
    // Installs a program's own controller (a subclass) as the application's, before
    // anything asked for the shared one; answers it.
    static std::shared_ptr<DocumentController> Install(std::shared_ptr<DocumentController> dc);
    DocumentController();
    ~DocumentController() override;

    // Types.
    void RegisterType(DocumentType type);
    const std::vector<DocumentType>& Types() const { return m_types; }
    const DocumentType* TypeNamed(const std::string& name) const;
    // The first editor type.
    std::string DefaultType() const;
    // By the name's extension, else by the registered content checks.
    std::optional<std::string> TypeForUrl(const Foundation::Url& url) const;
    std::vector<std::string> AllExtensions() const;

    // Documents.
    const std::vector<std::shared_ptr<Document>>& Documents() const { return m_documents; }
    void AddDocument(const std::shared_ptr<Document>& doc);
    void RemoveDocument(const std::shared_ptr<Document>& doc);
    std::shared_ptr<Document> DocumentForUrl(const Foundation::Url& url) const;
    std::shared_ptr<Document> DocumentForWindow(const Window& window) const;
    // The main window's document.
    std::shared_ptr<Document> CurrentDocument() const;
    bool HasEditedDocuments() const;

    // Opening. A document already open comes to the front instead; failures show an
    // alert and leave nothing open.
    void OpenDocumentWithContentsOfUrl(const Foundation::Url& url, bool display, OpenCompletion completion = {});
    // The open panel, several files.
    void OpenDocument();
    virtual std::shared_ptr<Document> MakeUntitledDocumentOfType(const std::string& type, std::string& error);
    virtual std::shared_ptr<Document> OpenUntitledDocumentAndDisplay(bool display, std::string& error);
    // The lowest "Untitled", "Untitled 2" ... that no open document uses.
    std::string NextUntitledName() const;

    // Reviews the edited documents one after another; true when all may close.
    void ReviewUnsavedDocuments(CloseCompletion completion);
    // Answers "applicationShouldTerminate:"; a review replies later.
    int ShouldTerminate();

    // Recent documents, most recent first, in the application's defaults.
    void NoteNewRecentDocumentUrl(const Foundation::Url& url);
    // Entries that are not file URLs, repeat, or whose file has gone are dropped.
    std::vector<Foundation::Url> RecentDocumentUrls();
    void ClearRecentDocuments();
    std::size_t MaximumRecentDocumentCount() const { return m_maxRecent; }
    void SetMaximumRecentDocumentCount(std::size_t n);
    // The Open Recent submenu: one item per file, a separator and "Clear Menu"; it fills
    // itself each time it opens.
    std::shared_ptr<Menu> MakeOpenRecentMenu();
    // The document items of a program's File menu: New, Open…, Open Recent, Close, Save,
    // Save As… and Revert to Saved, with their usual keys.
    void AddDocumentItemsToFileMenu(Menu& file);
    void UpdateOpenRecentMenu(Menu& menu);

    // Autosave: every interval (the defaults' AutosaveInterval, else 30 s) edited
    // documents are autosaved into the folder; records kept in the defaults.
    void SetAutosaveFolder(std::string folder) { m_autosaveFolder = std::move(folder); }
    // $XDG_STATE_HOME/<defaults domain>/Autosave unless set.
    std::string AutosaveFolder() const;
    void StartAutosaving();
    void StopAutosaving();
    void AutosaveAll();
    // Records in the defaults of copies whose documents are not open in this process:
    // what the last run left behind.
    struct AutosaveRecord {
        Foundation::Url copy, original;
        std::string type;
    };
    std::vector<AutosaveRecord> LeftoverAutosaves();
    // Asks about each leftover copy: reopen (1000) or delete (1001); an unreadable copy
    // is only offered for deletion.
    void OfferLeftoverAutosaves();
    // Rewrites the records from the open documents.
    void NoteAutosaveRecordsChanged();

private:
    void OpenNext(std::vector<Foundation::Url> urls);
    void ReviewNext(std::vector<std::shared_ptr<Document>> docs, CloseCompletion completion);
    void WriteRecent(const std::vector<Foundation::Url>& urls);
    void OfferNext(std::vector<AutosaveRecord> records);

    std::vector<DocumentType> m_types;
    std::vector<std::shared_ptr<Document>> m_documents;
    std::size_t m_maxRecent = kDefaultMaximumRecentDocumentCount;
    std::string m_autosaveFolder;
    std::shared_ptr<Foundation::Timer> m_autosaveTimer;
    std::vector<AutosaveRecord> m_leftover;
    bool m_leftoverRead = false;
    uint64_t m_autosaveSerial = 0;
};

} // namespace QorPlatform::AppKit
