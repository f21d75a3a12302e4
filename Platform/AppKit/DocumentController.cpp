/*
 * Keeps the list of open documents and does the work that spans them: choosing a type for a file,
 * opening and creating documents, the review before quitting, the recent list and the autosaved
 * copies. An opened file goes from its URL through type detection to a document made by that
 * type's factory, and joins the list once its contents have been read. The recent list and the
 * autosave records are stored in the application's defaults and rewritten whole. Reviews and
 * offers of leftover copies handle one item at a time, the next one starting from the completion
 * of the last. Types must be registered before documents are opened or made, and the controller
 * must be owned by a shared_ptr because its callbacks use shared_from_this.
 */
#include "Platform/AppKit/DocumentController.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StandardFolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace QorPlatform::AppKit {

using Foundation::Url;
using Foundation::Value;
using Foundation::ValueArray;
using Foundation::ValueDictionary;

namespace {

// Folds just A to Z, so the result does not depend on the locale and the bytes of other UTF-8
// characters pass through unchanged.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// A dot counts only after the last slash: "/a/Notes.TXT" gives "txt", while "/a.b/readme" gives
// nothing because its dot belongs to the folder. A name ending in a dot gives an empty string too.
std::string Extension(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Lower(path.substr(dot + 1));
}

bool IsExistingFile(const std::string& path)
{
    // The error_code overload keeps a missing or unreadable path from throwing; it answers false,
    // as a folder does.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The same file: equal canonical paths.
std::string Canonical(const std::string& path)
{
    // weakly_canonical resolves links and ".." but accepts a path whose last parts do not exist,
    // so a document whose file has been deleted can still be compared. When it fails, the path is
    // compared as given.
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

} // namespace

// The selector strings must stay equal to those given to the menu items in AddDocumentFileItems
// and UpdateOpenRecentMenu.
void DocumentController::Describe(ClassBuilder<DocumentController>& c)
{
    c.Action("newDocument:",
             [](DocumentController& dc, const std::shared_ptr<Object>&) {
                 std::string error;
                 if (!dc.OpenUntitledDocumentAndDisplay(true, error))
                     Foundation::Log("New document: %s", error.c_str());
             })
        .Action("openDocument:", [](DocumentController& dc, const std::shared_ptr<Object>&) { dc.OpenDocument(); })
        .Action("clearRecentDocuments:", [](DocumentController& dc, const std::shared_ptr<Object>&) { dc.ClearRecentDocuments(); })
        .Action("openRecentDocument:",
                [](DocumentController& dc, const std::shared_ptr<Object>& sender) {
                    auto item = std::dynamic_pointer_cast<MenuItem>(sender);
                    if (!item)
                        return;
                    // The item carries the whole URL as a string, put there by
                    // UpdateOpenRecentMenu; its title holds just the file name and would not be
                    // enough to find the file.
                    if (auto url = Url::UrlWithString(item->RepresentedObject().AsString()))
                        dc.OpenDocumentWithContentsOfUrl(*url, true);
                })
        .Method("menuNeedsUpdate:",
                [](DocumentController& dc, const Value& menu) {
                    if (auto m = menu.As<Menu>())
                        dc.UpdateOpenRecentMenu(*m);
                })
        .Method("applicationShouldTerminate:", [](DocumentController& dc, const Value&) { return dc.ShouldTerminate(); })
        .Method("validate_clearRecentDocuments:", [](DocumentController& dc, const Value&) { return !dc.RecentDocumentUrls().empty(); });
}

// Installs a plain controller on the first call if the application has none of this class. A
// subclass installed earlier passes the cast and is returned; without an application the result is
// null.
std::shared_ptr<DocumentController> DocumentController::Shared()
{
    auto app = Application::Shared();
    if (!app)
        return nullptr;
    if (auto dc = std::dynamic_pointer_cast<DocumentController>(app->DocumentController()))
        return dc;
    return Install(Make<DocumentController>());
}

std::shared_ptr<DocumentController> DocumentController::Install(std::shared_ptr<DocumentController> dc)
{
    auto app = Application::Shared();
    if (!app || !dc)
        return dc;
    app->SetDocumentController(dc);
    // Quitting closes what the review let go, so their autosaved copies go too.
    std::weak_ptr<DocumentController> weak = dc;
    // The controller keeps the token of its own observer, so the callback holds it weakly rather
    // than risk a controller that keeps itself alive.
    dc->Keep(std::make_shared<Foundation::NotificationCenter::Token>(Foundation::NotificationCenter::Default().AddObserver(
        "ApplicationWillTerminateNotification", app, [weak](const Foundation::Notification&) {
            if (auto d = weak.lock()) {
                d->StopAutosaving();
                // Walks a copy, because closing a document takes it out of the list being walked.
                for (const auto& doc : std::vector(d->Documents()))
                    doc->Close();
            }
        })));
    return dc;
}

DocumentController::DocumentController() = default;
DocumentController::~DocumentController() { StopAutosaving(); }

// ---- Types ----

void DocumentController::RegisterType(DocumentType type)
{
    // Lowered here because Extension lowers the file's side; the comparison in TypeForUrl is
    // exact. Registration order matters as well: the lookups below return the first type that
    // fits.
    for (auto& e : type.extensions)
        e = Lower(e);
    m_types.push_back(std::move(type));
}

// The pointer leads into m_types, so use it before the next RegisterType, which may move the
// elements.
const DocumentType* DocumentController::TypeNamed(const std::string& name) const
{
    for (const auto& t : m_types)
        if (t.name == name)
            return &t;
    return nullptr;
}

// The first registered type with the Editor role. With none the name is empty, and
// MakeUntitledDocumentOfType then reports that it cannot make such a document, unless a type is
// registered under an empty name.
std::string DocumentController::DefaultType() const
{
    for (const auto& t : m_types)
        if (t.role == DocumentRole::Editor)
            return t.name;
    return {};
}

std::optional<std::string> DocumentController::TypeForUrl(const Url& url) const
{
    // The extension decides first, without opening the file. Only a missing or unknown extension
    // leads to reading the start of the file and asking each type's content check in registration
    // order.
    const std::string ext = Extension(url.path);
    if (!ext.empty())
        for (const auto& t : m_types)
            if (std::find(t.extensions.begin(), t.extensions.end(), ext) != t.extensions.end())
                return t.name;
    std::ifstream in(url.path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> head(kContentCheckBytes);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // A file shorter than the buffer must not show the checks trailing zeros it does not contain:
    // a 10-byte file gives them exactly 10 bytes.
    head.resize(std::size_t(in.gcount()));
    for (const auto& t : m_types)
        if (t.contentCheck && t.contentCheck(head))
            return t.name;
    return std::nullopt;
}

std::vector<std::string> DocumentController::AllExtensions() const
{
    // Keeps the order of first appearance: types with {jpg, jpeg} and {png, jpg} give jpg, jpeg,
    // png.
    std::vector<std::string> all;
    for (const auto& t : m_types)
        for (const auto& e : t.extensions)
            if (std::find(all.begin(), all.end(), e) == all.end())
                all.push_back(e);
    return all;
}

// ---- Documents ----

void DocumentController::AddDocument(const std::shared_ptr<Document>& doc)
{
    if (std::find(m_documents.begin(), m_documents.end(), doc) == m_documents.end())
        m_documents.push_back(doc);
}

void DocumentController::RemoveDocument(const std::shared_ptr<Document>& doc)
{
    std::erase(m_documents, doc);
    // Rewrites the stored records without this document, so its autosaved copy is not offered
    // again at the next start.
    NoteAutosaveRecordsChanged();
}

std::shared_ptr<Document> DocumentController::DocumentForUrl(const Url& url) const
{
    // Canonical paths let a link or a path with ".." find the document already open on the same
    // file. Untitled documents are passed over, having no path to compare.
    const std::string wanted = Canonical(url.path);
    for (const auto& d : m_documents)
        if (d->HasFile() && Canonical(d->FileUrl().path) == wanted)
            return d;
    return nullptr;
}

std::shared_ptr<Document> DocumentController::DocumentForWindow(const Window& window) const
{
    if (auto wc = window.GetWindowController())
        for (const auto& d : m_documents)
            if (wc->Document() == d)
                return d;
    return nullptr;
}

std::shared_ptr<Document> DocumentController::CurrentDocument() const
{
    auto app = Application::Shared();
    auto main = app ? app->MainWindow() : nullptr;
    return main ? DocumentForWindow(*main) : nullptr;
}

bool DocumentController::HasEditedDocuments() const
{
    // Asks the virtual IsDocumentEdited, so a subclass that judges its edited state by more than
    // the change count is respected.
    return std::any_of(m_documents.begin(), m_documents.end(), [](const auto& d) { return d->IsDocumentEdited(); });
}

// ---- Opening ----

void DocumentController::OpenDocumentWithContentsOfUrl(const Url& url, bool display, OpenCompletion completion)
{
    // Shows the alert, then gives the completion a null document and the reason. It may capture by
    // reference because it runs only before this function returns.
    auto fail = [&](const std::string& error) {
        auto alert = Make<Alert>();
        alert->SetStyle(AlertStyle::Critical);
        // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is shown.
        alert->SetMessageText("The document “" + url.path.substr(url.path.rfind('/') + 1) + "” could not be opened.");
        alert->SetInformativeText(error);
        alert->AddButton("OK");
        alert->BeginSheetModal(nullptr, nullptr);
        if (completion)
            completion(nullptr, false, error);
    };
    // Checked before the file itself, so a document stays reachable even if its file is gone, and
    // one file does not end up in two documents that save over each other. The completion's true
    // says it was already open.
    if (auto open = DocumentForUrl(url)) {
        if (display)
            open->ShowWindows();
        if (completion)
            completion(open, true, {});
        return;
    }
    if (!url.IsFileUrl())
        return fail("Only local files can be opened.");
    if (!IsExistingFile(url.path))
        return fail("The file does not exist or is not a file.");
    const auto type = TypeForUrl(url);
    const DocumentType* t = type ? TypeNamed(*type) : nullptr;
    if (!t || !t->make)
        return fail("Files of this kind cannot be opened by this program.");
    auto doc = t->make();
    std::string error;
    // The document is still outside the list here, so a failed read leaves the controller as it
    // was.
    if (!doc || !doc->ReadFromUrl(url, *type, error))
        return fail(error.empty() ? "The file could not be read." : error);
    const Url opened = Url::FileUrlWithPath(Canonical(url.path));
    doc->SetFileUrl(opened);
    doc->SetFileType(*type);
    doc->NoteFileTime(opened);
    doc->DidReadFromUrl(opened, *type);
    // Added before its windows are made, so DocumentForWindow can already find it while they
    // appear.
    AddDocument(doc);
    // Uses the local URL rather than the document's, which DidReadFromUrl may just have dropped
    // for an import.
    NoteNewRecentDocumentUrl(opened);
    if (display) {
        doc->MakeWindowControllers();
        doc->ShowWindows();
    }
    if (completion)
        completion(doc, false, {});
}

void DocumentController::OpenDocument()
{
    auto self = std::static_pointer_cast<DocumentController>(shared_from_this());
    auto panel = Make<OpenPanel>();
    panel->SetAllowsMultipleSelection(true);
    panel->SetAllowedFileTypes(AllExtensions());
    // The captures keep the controller and the panel alive until the user answers.
    panel->BeginSheetModal(nullptr, [self, panel](long code) {
        if (code != kModalResponseOK)
            return;
        std::vector<Url> urls;
        for (const auto& s : panel->URLs()) {
            auto url = Url::UrlWithString(s);
            // A string that does not parse as a URL is taken as a plain path.
            urls.push_back(url ? *url : Url::FileUrlWithPath(s));
        }
        self->OpenNext(std::move(urls));
    });
}

void DocumentController::OpenNext(std::vector<Url> urls)
{
    // A file that fails shows its own alert and the loop goes on with the rest.
    for (const auto& url : urls)
        OpenDocumentWithContentsOfUrl(url, true);
}

std::shared_ptr<Document> DocumentController::MakeUntitledDocumentOfType(const std::string& type, std::string& error)
{
    const DocumentType* t = TypeNamed(type);
    if (!t || !t->make) {
        error = "Documents of the type “" + type + "” cannot be made.";
        return nullptr;
    }
    auto doc = t->make();
    if (!doc) {
        error = "The document could not be made.";
        return nullptr;
    }
    doc->SetFileType(type);
    // The name is free only among listed documents, and this method does not add the new one. A
    // caller making several must add each before making the next, or they share a name.
    doc->SetUntitledName(NextUntitledName());
    return doc;
}

std::shared_ptr<Document> DocumentController::OpenUntitledDocumentAndDisplay(bool display, std::string& error)
{
    auto doc = MakeUntitledDocumentOfType(DefaultType(), error);
    if (!doc)
        return nullptr;
    AddDocument(doc);
    if (display) {
        doc->MakeWindowControllers();
        doc->ShowWindows();
    }
    return doc;
}

std::string DocumentController::NextUntitledName() const
{
    // Takes the lowest free number: with "Untitled" and "Untitled 3" open the next is "Untitled
    // 2". A document that has been saved to a file gives its name back.
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? "Untitled" : "Untitled " + std::to_string(n);
        const bool used = std::any_of(m_documents.begin(), m_documents.end(),
                                      [&](const auto& d) { return !d->HasFile() && d->DisplayName() == name; });
        if (!used)
            return name;
    }
}

// ---- Review ----

void DocumentController::ReviewUnsavedDocuments(CloseCompletion completion)
{
    // The documents are chosen once, at the start; one edited while the review is running is not
    // added to it.
    std::vector<std::shared_ptr<Document>> edited;
    for (const auto& d : m_documents)
        if (d->IsDocumentEdited())
            edited.push_back(d);
    ReviewNext(std::move(edited), std::move(completion));
}

void DocumentController::ReviewNext(std::vector<std::shared_ptr<Document>> docs, CloseCompletion completion)
{
    if (docs.empty()) {
        completion(true);
        return;
    }
    auto self = std::static_pointer_cast<DocumentController>(shared_from_this());
    auto doc = docs.front();
    docs.erase(docs.begin());
    // The first refusal ends the review with false and the remaining documents are not asked. The
    // completion gets true only after the last one has agreed.
    doc->CanClose([self, docs, completion](bool ok) {
        if (!ok)
            completion(false);
        else
            self->ReviewNext(docs, completion);
    });
}

int DocumentController::ShouldTerminate()
{
    if (!HasEditedDocuments())
        return kTerminateNow;
    // A review that ends at once answers now; one that waits for sheets replies later.
    struct State {
        bool answered = false;
        std::optional<bool> result;
    };
    // Shared because the completion can run after this function has returned. While `answered` is
    // false the outcome is stored and returned directly; once it is true the application has been
    // told to wait, and the outcome goes to it as a reply.
    auto state = std::make_shared<State>();
    ReviewUnsavedDocuments([state](bool ok) {
        if (!state->answered) {
            state->result = ok;
            return;
        }
        if (auto app = Application::Shared())
            app->ReplyToApplicationShouldTerminate(ok);
    });
    state->answered = true;
    if (state->result)
        return *state->result ? kTerminateNow : kTerminateCancel;
    return kTerminateLater;
}

// ---- Recent documents ----

std::vector<Url> DocumentController::RecentDocumentUrls()
{
    // Reading also tidies the stored list: entries that do not parse, whose file is gone, that
    // repeat a file or exceed the limit are left out. With a limit of 2 and a, b, c, d stored,
    // where b was deleted, the result is a and c.
    auto app = Application::Shared();
    auto* defaults = app ? app->Defaults() : nullptr;
    if (!defaults)
        return {};
    std::vector<Url> urls;
    std::vector<std::string> seen;
    bool dropped = false;
    for (const auto& v : defaults->ArrayForKey(kRecentDocumentsKey)) {
        auto url = Url::UrlWithString(v.AsString());
        if (!url || !url->IsFileUrl() || !IsExistingFile(url->path) ||
            std::find(seen.begin(), seen.end(), Canonical(url->path)) != seen.end() || urls.size() >= m_maxRecent) {
            dropped = true;
            continue;
        }
        seen.push_back(Canonical(url->path));
        urls.push_back(*url);
    }
    // Written back only when something was left out, so an ordinary read does not touch the
    // defaults.
    if (dropped)
        WriteRecent(urls);
    return urls;
}

void DocumentController::WriteRecent(const std::vector<Url>& urls)
{
    auto app = Application::Shared();
    if (!app || !app->Defaults())
        return;
    ValueArray list;
    for (const auto& u : urls)
        list.push_back(Value(u.AbsoluteString()));
    app->Defaults()->SetObject(kRecentDocumentsKey, Value(std::move(list)));
    app->Defaults()->Synchronize();
}

void DocumentController::NoteNewRecentDocumentUrl(const Url& url)
{
    if (!url.IsFileUrl() || url.path.empty())
        return;
    auto urls = RecentDocumentUrls();
    const std::string key = Canonical(url.path);
    // Removing the old entry before inserting moves a known file to the front: a, b, c with c
    // opened again becomes c, a, b.
    std::erase_if(urls, [&](const Url& u) { return Canonical(u.path) == key; });
    urls.insert(urls.begin(), url);
    if (urls.size() > m_maxRecent)
        urls.resize(m_maxRecent);
    WriteRecent(urls);
}

void DocumentController::ClearRecentDocuments() { WriteRecent({}); }

void DocumentController::SetMaximumRecentDocumentCount(std::size_t n)
{
    m_maxRecent = n;
    // Called for its side effect of trimming the stored list to the new limit. Raising the limit
    // later does not bring back entries cut here.
    RecentDocumentUrls();
}

void DocumentController::AddDocumentFileItems(Menu& file)
{
    file.AddItem("New", Sel("newDocument:"), "n");
    file.AddItem("Open…", Sel("openDocument:"), "o");
    auto recent = Foundation::Make<MenuItem>("Open Recent", Selector{});
    recent->SetSubmenu(MakeOpenRecentMenu());
    file.AddItem(recent);
    file.AddItem(MenuItem::SeparatorItem());
    file.AddItem("Close", Sel("performClose:"), "w");
    // The save, revert and close selectors are not among those Describe registers, and these items
    // are given no target.
    file.AddItem("Save", Sel("saveDocument:"), "s");
    file.AddItem("Save As…", Sel("saveDocumentAs:"), "S");
    file.AddItem("Revert to Saved", Sel("revertDocumentToSaved:"));
}

std::shared_ptr<Menu> DocumentController::MakeOpenRecentMenu()
{
    auto menu = Make<Menu>("Open Recent");
    // As delegate the controller answers menuNeedsUpdate: by rebuilding the list; the call below
    // fills it for the time before that.
    menu->SetDelegate(shared_from_this());
    UpdateOpenRecentMenu(*menu);
    return menu;
}

void DocumentController::UpdateOpenRecentMenu(Menu& menu)
{
    auto self = shared_from_this();
    // Iterates over a copy, since RemoveItem changes the menu's own list.
    for (auto items = menu.Items(); const auto& item : items)
        menu.RemoveItem(item);
    for (const auto& url : RecentDocumentUrls()) {
        auto item = menu.AddItem(url.path.substr(url.path.rfind('/') + 1), Sel("openRecentDocument:"));
        item->SetTarget(self);
        item->SetRepresentedObject(Value(url.AbsoluteString()));
    }
    menu.AddItem(MenuItem::SeparatorItem());
    menu.AddItem("Clear Menu", Sel("clearRecentDocuments:"))->SetTarget(self);
}

// ---- Autosave ----

std::string DocumentController::AutosaveFolder() const
{
    // A folder set explicitly wins; otherwise it is the user's state folder, the program's
    // defaults domain and "Autosave". An empty result means there is nowhere to put copies, and
    // AutosaveAll then skips the documents that need one.
    if (!m_autosaveFolder.empty())
        return m_autosaveFolder;
    auto app = Application::Shared();
    std::string domain = app && app->Defaults() ? app->DefaultsDomain() : std::string("program");
    const std::string state = Foundation::UserStateFolder();
    return state.empty() ? std::string() : state + "/" + domain + "/Autosave";
}

void DocumentController::StartAutosaving()
{
    // Ends an earlier timer first, so calling this again replaces it instead of running two.
    StopAutosaving();
    double interval = kDefaultAutosaveInterval;
    if (auto app = Application::Shared(); app && app->Defaults()) {
        const Value v = app->Defaults()->ObjectForKey(kAutosaveIntervalKey);
        // Accepts 1 second to 24 hours (86400 seconds); a stored 0.5 or 100000 leaves the default.
        // The setting is read only here, so a changed value takes effect at the next
        // StartAutosaving.
        if (!v.IsNil() && v.AsDouble() >= 1 && v.AsDouble() <= 24 * 3600)
            interval = v.AsDouble();
    }
    std::weak_ptr<DocumentController> weak = std::static_pointer_cast<DocumentController>(shared_from_this());
    m_autosaveTimer = Foundation::Timer::Scheduled(interval, true, [weak](Foundation::Timer&) {
        if (auto dc = weak.lock())
            dc->AutosaveAll();
    });
}

void DocumentController::StopAutosaving()
{
    if (m_autosaveTimer)
        m_autosaveTimer->Invalidate();
    m_autosaveTimer.reset();
}

void DocumentController::AutosaveAll()
{
    const std::string folder = AutosaveFolder();
    // A copy, so that a document added or removed during a save does not disturb the loop.
    for (const auto& doc : std::vector(m_documents)) {
        if (!doc->HasUnautosavedChanges())
            continue;
        Url target = doc->AutosavedContentsUrl();
        // A document that already has a copy keeps writing to it. One that autosaves in place and
        // has a file goes on with an empty target, meaning its own file; the others get a new
        // path.
        if (target.path.empty() && !(doc->AutosavesInPlace() && doc->HasFile())) {
            if (folder.empty())
                continue;
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            const DocumentType* t = TypeNamed(doc->FileType().empty() ? DefaultType() : doc->FileType());
            const std::string ext = t && !t->extensions.empty() ? "." + t->extensions.front() : std::string();
            // The process number keeps programs running side by side apart in a shared folder, and
            // the serial keeps one program's documents apart: the third copy of process 4210 is
            // "4210-3" plus the type's first extension.
            target = Url::FileUrlWithPath(folder + "/" + std::to_string(::getpid()) + "-" + std::to_string(++m_autosaveSerial) + ext);
        }
        doc->Autosave(target);
    }
    NoteAutosaveRecordsChanged();
}

std::vector<DocumentController::AutosaveRecord> DocumentController::LeftoverAutosaves()
{
    // Read from the defaults once per run, because the same key soon holds this run's records as
    // well. From then on m_leftover is the list that counts, and OfferNext removes what the user
    // has dealt with.
    if (m_leftoverRead)
        return m_leftover;
    m_leftoverRead = true;
    auto app = Application::Shared();
    if (!app || !app->Defaults())
        return {};
    std::vector<std::string> seen;
    for (const auto& v : app->Defaults()->ArrayForKey(kAutosavedDocumentsKey)) {
        const ValueDictionary* d = v.Dictionary();
        if (!d)
            continue;
        auto get = [&](const char* k) {
            auto it = d->find(k);
            return it == d->end() ? std::string() : it->second.AsString();
        };
        auto copy = Url::UrlWithString(get("copy"));
        // Records whose copy no longer exists, or that name the same copy twice, are skipped;
        // there would be nothing to reopen.
        if (!copy || !copy->IsFileUrl() || !IsExistingFile(copy->path) ||
            std::find(seen.begin(), seen.end(), Canonical(copy->path)) != seen.end())
            continue;
        seen.push_back(Canonical(copy->path));
        AutosaveRecord r;
        r.copy = *copy;
        // Stays empty for a document that was untitled, which OfferNext uses to choose the wording
        // and the name.
        if (auto original = Url::UrlWithString(get("original")); original && original->IsFileUrl())
            r.original = *original;
        r.type = get("type");
        m_leftover.push_back(std::move(r));
    }
    return m_leftover;
}

void DocumentController::NoteAutosaveRecordsChanged()
{
    auto app = Application::Shared();
    if (!app || !app->Defaults())
        return;
    // Must come before SetObject below: the earlier run's records sit under the same key and would
    // be overwritten before anyone had read them.
    LeftoverAutosaves();
    ValueArray list;
    auto add = [&](const Url& copy, const Url& original, const std::string& type) {
        ValueDictionary d;
        d["copy"] = Value(copy.AbsoluteString());
        if (!original.path.empty())
            d["original"] = Value(original.AbsoluteString());
        d["type"] = Value(type);
        list.push_back(Value(std::move(d)));
    };
    // Leftovers not yet answered are written again beside the open documents' copies, so they
    // survive until the user decides.
    for (const auto& r : m_leftover)
        add(r.copy, r.original, r.type);
    for (const auto& doc : m_documents)
        if (!doc->AutosavedContentsUrl().path.empty())
            add(doc->AutosavedContentsUrl(), doc->FileUrl(), doc->FileType());
    app->Defaults()->SetObject(kAutosavedDocumentsKey, Value(std::move(list)));
    app->Defaults()->Synchronize();
}

void DocumentController::OfferLeftoverAutosaves() { OfferNext(LeftoverAutosaves()); }

void DocumentController::OfferNext(std::vector<AutosaveRecord> records)
{
    if (records.empty())
        return;
    auto self = std::static_pointer_cast<DocumentController>(shared_from_this());
    AutosaveRecord r = records.front();
    // Takes one record off the list; the others wait in the callback until this alert is answered,
    // so the alerts do not pile up.
    records.erase(records.begin());
    const DocumentType* t = TypeNamed(r.type);
    // Read first, so an unreadable copy is never opened.
    std::shared_ptr<Document> doc = t && t->make ? t->make() : nullptr;
    std::string error = doc ? std::string() : "Its type is unknown.";
    const bool readable = doc && doc->ReadFromUrl(r.copy, r.type, error);
    const std::string name = r.original.path.empty() ? "an untitled document" : "“" + r.original.path.substr(r.original.path.rfind('/') + 1) + "”";
    auto alert = Make<Alert>();
    if (readable) {
        alert->SetMessageText("Changes to " + name + " were kept when the program ended without closing it.");
        alert->SetInformativeText("Open the kept changes, or delete them.");
        alert->AddButton("Reopen");
    } else {
        alert->SetMessageText("The changes kept for " + name + " cannot be read.");
        alert->SetInformativeText(error);
    }
    alert->AddButton("Delete");
    alert->AddButton("Later");
    alert->BeginSheetModal(nullptr, [self, r, doc, readable, records](long code) {
        // The buttons shift with the case. For a readable copy the first is Reopen and the second
        // Delete; for an unreadable one Delete is first and -1 stands for a Reopen that is not
        // there. Later matches neither, so its record stays and is offered at the next start.
        const long reopen = readable ? kAlertFirstButtonReturn : -1;
        const long remove = readable ? kAlertSecondButtonReturn : kAlertFirstButtonReturn;
        if (code == reopen || code == remove)
            std::erase_if(self->m_leftover, [&](const AutosaveRecord& x) { return x.copy == r.copy; });
        if (code == reopen) {
            // When the original file has gone, the document comes back as untitled under a free
            // name, and saving asks for a place.
            if (!r.original.path.empty() && IsExistingFile(r.original.path)) {
                doc->SetFileUrl(r.original);
                doc->NoteFileTime(r.original);
            } else {
                doc->SetUntitledName(self->NextUntitledName());
            }
            doc->SetFileType(r.type);
            // The kept copy becomes the document's own autosave target, so later autosaves
            // overwrite it and closing removes it.
            doc->SetAutosavedContentsUrl(r.copy);
            // The order matters: Done makes the document count as edited, so closing it asks about
            // saving, and Autosaved then notes that this change is already in the copy. The other
            // way round, the change would count as not yet autosaved.
            doc->UpdateChangeCount(DocumentChange::Done);
            doc->UpdateChangeCount(DocumentChange::Autosaved);
            self->AddDocument(doc);
            doc->MakeWindowControllers();
            doc->ShowWindows();
        } else if (code == remove) {
            std::remove(r.copy.path.c_str());
        }
        // Runs after the reopened document has joined the list, so the copy's record passes from
        // the leftovers to that document without a gap.
        self->NoteAutosaveRecordsChanged();
        self->OfferNext(records);
    });
}

} // namespace QorPlatform::AppKit
