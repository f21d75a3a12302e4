// The document's data, creation, window, and its reading and writing.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/DocUndoManager.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Utility/DireveData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/DesignElementListErrors.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "SharedCode/FileTypes.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::CDesignElementList;

// The id becomes a suffix of the domain, so "SaveQh4" gives the embroidery domain followed by
// ".SaveQh4"; a null id leaves the domain bare.
DocumentError ErrorWithRecoverySuggestion(const std::string& message, int64_t code, const char* errorId)
{
    DocumentError e;
    e.domain = kEmbroideryErrorDomain;
    if (errorId)
        e.domain += std::string(".") + errorId;
    e.code = code;
    e.recoverySuggestion = message;
    return e;
}

void CEmbroideryDocumentOSX::UpdateInHoop()
{
    // The document owns this object, so the link back is weak and has to be locked for each call.
    if (auto doc = m_document.lock())
        doc->updateInHoop();
}

bool CEmbroideryDocumentOSX::ContinueWithCombine()
{
    const auto ask = Foundation::Sel("continueWithCombine:");
    auto doc = m_document.lock();
    // Counts as yes when the document is gone or does not answer the selector; only a document
    // that answers can stop the combine.
    return !doc || !doc->RespondsTo(ask) || doc->Perform(ask).AsBool();
}

void CEmbroideryDocumentOSX::OnDocumentChanged()
{
    auto doc = m_document.lock();
    if (!doc)
        return;
    // The message carries a raw pointer that the local doc keeps alive until this function
    // returns, so a listener must not hold on to it.
    const EmbroideryEditing::AppToFSMsg message{doc.get(), EmbroideryEditing::AppToFSMsg::DocumentChanged};
    EmbroideryEditing::AccessAppToFSNtfy([&](EmbroideryEditing::AppToFSChannel& channel) { channel.Notify(message); });
}

bool CEmbroideryDocumentOSX::DesignEditIndividually()
{
    // The base call goes first because IsIndividualEditMode is read after it, and the filmstrip
    // has to get the mode that results. Its answer is returned whether or not there is a window to
    // refresh.
    const bool result = CEditingWindowDocument::DesignEditIndividually();
    auto doc = m_document.lock();
    if (auto wc = doc ? doc->mainWindowController() : nullptr) {
        wc->setFilmstripDisplayGroupContents(IsIndividualEditMode());
        wc->updateControlPanel();
        wc->updateView();
    }
    return result;
}

// ---- the embellishment warning

namespace {

bool DesignHasAttachmentThread(const Qh4::IEmbSubDesign& design)
{
    for (size_t i = 0; i < design.GetColourCount(); ++i)
        if (ObjC::IsEmbellishmentAttachmentThread(design.GetColour(i)))
            return true;
    return false;
}

} // namespace

bool ShouldWarnAboutEmbellishmentsDuringLoad(const CDesignElementList& list)
{
    // Each embroidery is finished on a clone, so looking for attachment threads leaves the opened
    // design as it was. The callback returns true to go on, also for elements of other kinds, and
    // false at the first hit, which keeps a later element from overwriting the answer.
    bool hit = false;
    list.EnumerateLeafNodes([&](std::shared_ptr<EmbroideryEditing::IBaseElement> element) {
        auto embroidery = std::dynamic_pointer_cast<EmbroideryEditing::CEmbroidery>(element);
        if (!embroidery)
            return true;
        std::shared_ptr<EmbroideryEditing::IBaseElement> copy(embroidery->Clone(true));
        auto finished = std::dynamic_pointer_cast<EmbroideryEditing::CEmbroidery>(copy);
        if (!finished)
            return true;
        finished->CreateFinishedElement();
        if (auto source = finished->GetSourceDesign())
            hit = DesignHasAttachmentThread(*source);
        return !hit;
    });
    return hit;
}


// ---- creation and the window

void EmbroideryDocument::Describe(Foundation::ClassBuilder<EmbroideryDocument>& c)
{
    using Foundation::Value;
    // Takes a plain function pointer, so the rules passed in cannot capture anything. The pointer
    // is copied into the method, which outlives this call, while c is used only during it.
    auto rule = [&c](const char* name, bool (*answer)(const EmbroideryDocument&)) {
        c.Method(name, [answer](EmbroideryDocument& d, const Value&) { return answer(d); });
    };
    // Direve mode turns both save commands off here, and DataOfType refuses again for saves that
    // arrive another way.
    rule("validate_saveDocument:", [](const EmbroideryDocument& d) { return !d.m_direveMode; });
    rule("validate_saveDocumentAs:", [](const EmbroideryDocument& d) { return !d.m_direveMode; });
    // Only with a file to read again.
    rule("validate_revertDocumentToSaved:", [](const EmbroideryDocument& d) { return d.CanEditAsDesigns() && d.HasFile(); });
    rule("validate_printDocument:", [](const EmbroideryDocument&) { return true; });
    // Sending needs the cloud connection, designs, and neither Direve nor stitch editing.
    rule("validate_SendToSkeinhub:", [](const EmbroideryDocument& d) {
        return SendToMachine::DiviviredMachinesReportConnected() && d.HasDesigns() && d.CanEditAsDesigns();
    });
    c.Method("validateUserInterfaceItem:", [](EmbroideryDocument& d, const Value& item) { return d.validateUserInterfaceItem(item); });
    // Without a hoop the property is an empty Value.
    c.Property("hoopId", [](const EmbroideryDocument& d) { return d.hoopId() ? Value(d.hoopId()->hoopId()) : Value(); });
    c.Action("undoAction:", [](EmbroideryDocument& d, const std::shared_ptr<Foundation::Object>&) { d.undoAction(); });
    c.Action("redoAction:", [](EmbroideryDocument& d, const std::shared_ptr<Foundation::Object>&) { d.redoAction(); });
    rule("validate_fontManager:", [](const EmbroideryDocument& d) { return d.WindowForSheet() != nullptr; });
    c.Action("fontManager:", [](EmbroideryDocument& d, const std::shared_ptr<Foundation::Object>&) { d.showFontManager({}); });
    DescribeActions(c);
}

EmbroideryDocument::EmbroideryDocument() : m_direveData(Foundation::Make<DireveData>()) {}

EmbroideryDocument::~EmbroideryDocument()
{
    // The observer holds the document weakly and would do nothing after this, but its registration
    // still has to be taken out.
    NtfyFontIsEdited().RemoveObserver(m_handleFontToken);
    // The last hoop used is the next new document's.
    if (auto hoop = hoopId())
        SharedData::Shared().configureSettings().setDefaultHoop(hoop.get());
}

void EmbroideryDocument::Init()
{
    // This cannot be done in the constructor, since shared_from_this needs a shared_ptr that
    // already owns the object. The undo manager and the common document both get the document from
    // here.
    auto self = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    auto undo = Foundation::Make<DocUndoManager>();
    undo->setDocument(self);
    SetUndoManager(undo);
    m_settings = std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0});
    m_commonDoc = std::make_shared<CEmbroideryDocumentOSX>(self);
    m_commonDoc->SetEmbroiderySettings(m_settings);
    // The step callback and the font observer take a weak pointer. The document owns m_commonDoc,
    // so a strong one in its bridge would form a cycle and keep both alive.
    std::weak_ptr<EmbroideryDocument> weak = self;
    m_commonDoc->UndoBridge()->SetStepTaken([weak] {
        if (auto d = weak.lock())
            d->StepTaken();
    });
    // Without a default hoop the size is the margin on both sides and nothing between.
    if (auto hoop = SharedData::Shared().configureSettings().defaultHoop())
        setHoopId(hoop);
    else
        m_documentSize = Foundation::Size{2 * kDocumentMargin, 2 * kDocumentMargin};
    // Comes after the hoop is set, so a change counted on the way does not make a new document
    // look edited.
    UpdateChangeCount(AppKit::DocumentChange::Cleared);
    m_selectionRectangleType = 0;
    m_handleFontToken = NtfyFontIsEdited().AddObserver([weak](std::string fontId) {
        if (auto d = weak.lock())
            d->handleIsUpdateWithUuid(fontId);
    });
}

std::shared_ptr<EmbroideryDocument> MakeEmbroideryDocument()
{
    // Make alone leaves the document without undo manager, settings or common document; Init must
    // follow before it is used.
    auto doc = Foundation::Make<EmbroideryDocument>();
    doc->Init();
    return doc;
}

void EmbroideryDocument::MakeWindowControllers()
{
    // A second call keeps the window controller already made.
    if (m_mainWindowController)
        return;
    // The layout is registered before the controller that uses it is made, and GetWindow is called
    // for its effect of loading the window before the title and background are set.
    RegisterEmbroideryWindowLayout();
    auto self = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    m_mainWindowController = Foundation::Make<EmbroideryWindowsController>(self);
    AddWindowController(m_mainWindowController);
    m_mainWindowController->GetWindow();
    m_mainWindowController->SynchronizeWindowTitleWithDocumentName();
    SynchronizeWindows();
    updateInHoop();
    m_mainWindowController->updateBackground();
}

// ---- reading

bool EmbroideryDocument::ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error)
{
    if (!m_commonDoc)
        return false;
    const std::vector<unsigned char> bytes(data.begin(), data.end());
    // The reader is chosen by the text after the type's last dot; a type that is a bare
    // ending ("exp" in the format table) is read as that ending.
    const auto result = m_commonDoc->Open(bytes, ExpandUtf8(type.find('.') == std::string::npos ? "." + type : type));
    if (!result.Succeeded()) {
        // Known failures bring their own message, code and kind; others get the placeholder text
        // with code 5000. m_lastError keeps the whole error, while the caller receives only its
        // text.
        const auto values = EmbroideryEditing::GetDesignElementListErrorValues(result);
        m_lastError = values ? ErrorWithRecoverySuggestion(Utf16ToUtf8(values->message), values->code, values->kind.c_str())
                             : ErrorWithRecoverySuggestion("???", 5000, "???");
        error = m_lastError->recoverySuggestion;
        return false;
    }
    // Clears an earlier failure so that it is not taken for the result of this read.
    m_lastError.reset();
    // The opened state is the first snapshot: nothing before it can be undone.
    m_commonDoc->AddUndo(kOpenedSnapshotName, true);
    hoopHasBeenChanged();
    // On a first opening there may be no window yet, and MakeWindowControllers makes these two
    // calls later. A read into a document already on screen has to make them here.
    if (m_mainWindowController) {
        m_mainWindowController->updateBackground();
        updateInHoop();
    }
    // Runs last, once the read has succeeded; the warning is shown asynchronously and does not
    // change the result.
    if (auto list = m_commonDoc->GetDesignList(); list && ShouldWarnAboutEmbellishmentsDuringLoad(*list))
        ObjC::ShowEmbellishmentEditWarningAsync(std::static_pointer_cast<AppKit::Document>(shared_from_this()));
    return true;
}

void EmbroideryDocument::DidReadFromUrl(const Foundation::Url& url, const std::string& type)
{
    // A file already in the document's own type keeps its name and URL.
    if (type == kQh4DocumentType)
        return;
    // An import is a new project: saving asks for a name and never overwrites the file.
    SetFileType(kQh4DocumentType);
    SetUntitledName(Services::StemOf(url.path));
    SetFileUrl({});
}

// ---- writing

std::optional<std::vector<uint8_t>> EmbroideryDocument::getEmbroideryDataToWrite(SaveResult& result)
{
    // Tells three outcomes apart: bytes on success, nothing with failed set and the engine's code,
    // or nothing with failed false when there is no common document. DataOfType reports the last
    // as -1.
    result = {};
    if (!m_commonDoc)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    if (const auto failure = m_commonDoc->Save(bytes)) {
        result.failed = true;
        result.code = *failure;
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::vector<uint8_t>> EmbroideryDocument::DataOfType(const std::string&, std::string& error)
{
    // The cancel text stands in for an error message, and m_lastError is left alone because
    // nothing failed.
    if (m_direveMode) {
        error = AppKit::kDocumentSaveCancelled;
        return std::nullopt;
    }
    auto list = getDesignsList();
    // A missing list and an empty one are treated alike and end in the "No stitch data" error with
    // code 3.
    if (list && list->DesignCount() > 0) {
        SaveResult saved;
        if (auto bytes = getEmbroideryDataToWrite(saved))
            return bytes;
        // For a code of 7 the caller gets "The design could not be written (error 7).", while
        // m_lastError keeps the number with an empty suggestion.
        m_lastError = DocumentError{kEmbroideryErrorDomain, saved.failed ? saved.code : -1, {}};
        error = "The design could not be written (error " + std::to_string(m_lastError->code) + ").";
        return std::nullopt;
    }
    m_lastError = ErrorWithRecoverySuggestion("No stitch data to save.", 3, "SaveQh4");
    error = m_lastError->recoverySuggestion;
    return std::nullopt;
}

bool EmbroideryDocument::PrepareSavePanel(AppKit::SavePanel& panel)
{
    // Reads the folder under the same key that WillSaveToUrl writes, so the panel opens where the
    // user last saved. If no file URL comes back, the panel keeps its own folder.
    const auto folder = MyDesignsFolderUrl(kLastSaveDirectoryKey);
    if (folder.IsFileUrl())
        panel.SetDirectoryURL(folder.path);
    return true;
}

void EmbroideryDocument::WillSaveToUrl(const Foundation::Url& url, AppKit::SaveOperation operation)
{
    // Autosaves go to the program's own folder, which is no folder of the user's.
    if (operation != AppKit::SaveOperation::Autosave)
        RememberFolderOfUrl(url, kLastSaveDirectoryKey);
}

} // namespace QorSoftware::Studio
