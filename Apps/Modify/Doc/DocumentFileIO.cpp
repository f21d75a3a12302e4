// Reading a document from any design format and writing it as a Qh4 container.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "SharedCode/FileTypes.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"
#include "StEdCommon/Application/SaveDesign.h"

#include <exception>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {
constexpr const char* kNeedsFixingText = "This design contains design information that would be fixed as embroidery "
                                         "stitches; for example, Lettering or SuperDesigns. Do you wish to continue?";

// The suffix is joined to the read domain with a dot, for save errors too. The message goes in the
// third field, which ReadFromData and DataOfType later hand to the platform as recoverySuggestion.
DocumentError ErrorWithRecoverySuggestion(const std::string& message, int64_t code, const char* suffix)
{
    return DocumentError{std::string(kReadErrorDomain) + "." + suffix, code, message};
}
} // namespace

// Turns the opener's error code into a sentence for the user. Several codes share a sentence, but
// the code itself is kept in the error, so 4, 7 and 8 can still be told apart.
DocumentError ReadError(int32_t code)
{
    switch (code) {
    case 0:
        return ErrorWithRecoverySuggestion("Not enough memory available to perform function.", code, "loadNonVp3");
    case 1:
    case 6:
        return ErrorWithRecoverySuggestion("Can not open file.", code, "vp3");
    case 2:
        return ErrorWithRecoverySuggestion("Cannot open stitch file.", code, "loadNonVp3");
    case 3:
    case 9:
        return ErrorWithRecoverySuggestion("Unrecognized file format.", code, "vp3");
    case 4:
    case 7:
    case 8:
        return ErrorWithRecoverySuggestion("Embroidery is corrupt.", code, "vp3");
    case 5:
        return ErrorWithRecoverySuggestion("Stitch file XY coordinates incorrect.", code, "loadNonVp3");
    default:
        // Negative codes are no code of the table either.
        return ErrorWithRecoverySuggestion("Can not open file. Unknown error", code, "vp3");
    }
}

// The kind picks only the sentence; the code in the error is 3 whatever the kind. Kind 1 and kinds
// outside 0 to 3 get the unknown-error text.
DocumentError SaveError(int32_t kind)
{
    const char* message = kind == 0   ? "Inconsistent structure. Unable to save the file."
                          : kind == 2 ? "Unable to save the file."
                          : kind == 3 ? "No stitch data to save."
                                      : "Unknown error. Unable to save the file.";
    return ErrorWithRecoverySuggestion(message, 3, "saveVp3");
}

std::string ExtensionForType(const std::string& type)
{
    if (type == kQh4DocumentType)
        return "qh4";
    // The format table's kinds: the type's own ending ("exp" for "exp").
    for (const auto& kind : Services::FileKinds())
        if (type == kind.typeIdentifier)
            return kind.extension;
    // A type the table doesn't know is passed on as its own extension, so the opener still gets
    // something to go by.
    return type;
}

// ---- designs that need fixing

bool Document::designNeedsFixing(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    return design && StitchEditing::DesignNeedsFixing(*design);
}

// Blocks until answered. Anything other than the second button, No, counts as consent.
bool Document::doNeedsFixingAlert()
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->SetMessageText(kNeedsFixingText);
    alert->AddButton("Yes");
    alert->AddButton("No");
    return alert->RunModal() != AppKit::kAlertSecondButtonReturn;
}

// Asks at most once, however many designs need fixing: the first one found decides, and the answer
// stands for the whole list. With the warning switched off no design is examined. Null designs
// count as needing nothing.
bool Document::fixDesignsIfNecessary(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    if (!SharedData::configureSettings().value_warnDesignsWillBeFixed())
        return true;
    for (const auto& design : designs)
        if (designNeedsFixing(design))
            return doNeedsFixingAlert();
    return true;
}

// ---- reading

bool Document::readFromQh4Data(const std::vector<uint8_t>& data, const std::string& type, const ReadHandler& handler,
                               DocumentError* error)
{
    try {
        StitchEditing::OpenParams params;
        // True lets the opening go on. With the warning setting off the user isn't asked;
        // otherwise the answer to the alert decides.
        params.askToOpenDesignsNeedingFixing = [] {
            return !SharedData::configureSettings().value_warnDesignsWillBeFixed() || doNeedsFixingAlert();
        };
        params.addTrimsAutomatically = false;
        params.threadManufacturerForImport = int32_t(QORConfigureSettingsBase::ThreadManufacturerForImport());
        const std::vector<uint8_t> bytes(data);
        auto result = StitchEditing::OpenZudizoRuzodeDesignFromBytes(bytes.data(), bytes.size(), ExtensionForType(type), params);
        if (result.failed) {
            // A caller that passes an error slot gets the reason there and its handler isn't run.
            // Only a caller without one hears of the failure through handler(false).
            if (error) {
                *error = ReadError(result.errorCode);
                return false;
            }
            // The handler acts on success only: a failed read leaves the document as it was.
            handler(false, result);
            return false;
        }
        return handler(true, result);
    } catch (const std::exception&) {
        // This also catches what the handler throws. The error slot is left untouched, so the
        // caller must cope with a false result that has no message, as ReadFromData does.
        return false;
    }
}

// Replaces the document's contents from the bytes. The handler swaps in designs, hoop, splitter
// data and background only once the opener has succeeded; the work that depends on the finished
// document follows after it. Edit sessions come in here directly, the platform through
// ReadFromData.
bool Document::readFromData(const std::vector<uint8_t>& data, const std::string& type, DocumentError* error)
{
    const bool read = readFromQh4Data(data, type, [this](bool success, StitchEditing::OpenResult& result) {
        if (!success)
            return false;
        m_designList.clear();
        // The list receives clones, so it shares no design object with the result. Results without
        // a design are passed over.
        for (const auto& opened : result.designs)
            if (opened.design)
                m_designList.addDesign(opened.design->Clone(), true);
        changeHoop(result.hoop);
        restoreSplitterData(result.splitting);
        m_background = result.background;
        return true;
    }, error);
    if (!read)
        return false;
    doStuffAfterDocumentLoads();
    // Asked last, because it looks through the new design list. The warning doesn't change the
    // outcome: the read has succeeded either way.
    if (ShouldWarnAboutEmbellishmentsDuringLoad(&m_designList).Impl())
        ObjC::ShowEmbellishmentEditWarningAsync(std::static_pointer_cast<AppKit::Document>(shared_from_this()));
    return true;
}

// True as soon as one colour of one design is an embellishment attachment thread. A missing or
// empty list gives false.
bool ShouldWarnAboutEmbellishmentsDuringLoad::Impl() const
{
    if (!m_list)
        return false;
    for (const auto& entry : m_list->designs) {
        const int32_t t = EntryType(entry.get());
        // These entries must be skipped before the next line, which dereferences the entry's
        // design and sub-design without a check.
        if (t < 0 || t == 4 || t == 5 || t == 6)
            continue;
        const auto& design = *entry->zudizoRuzodeDesign->subDesign;
        for (size_t i = 0; i < design.GetColourCount(); ++i)
            if (ObjC::IsEmbellishmentAttachmentThread(design.GetColour(i)))
                return true;
    }
    return false;
}

// Carries the result over to the platform's interface: the full DocumentError stays in m_lastError
// and the string gets only its sentence. A successful read clears the error of an earlier one.
bool Document::ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error)
{
    DocumentError failure;
    if (readFromData(data, type, &failure)) {
        m_lastError.reset();
        return true;
    }
    m_lastError = failure;
    // An exception leaves no error: the platform's generic sentence is shown.
    error = failure.recoverySuggestion.empty() ? "The design could not be read." : failure.recoverySuggestion;
    return false;
}

void Document::DidReadFromUrl(const Foundation::Url& url, const std::string& type)
{
    if (type == kQh4DocumentType)
        return;
    // A machine file becomes a new Qh4 document: it is never written over.
    SetFileType(kQh4DocumentType);
    // With its URL cleared below, the document counts as untitled, so the name of the file it came
    // from is kept here as the untitled name.
    SetUntitledName(Services::StemOf(url.path));
    SetFileUrl({});
}

// ---- writing

Qh4::Qh4DesignData Document::designRecordWithBackground(const std::shared_ptr<libQh4::Background>& background) const
{
    Qh4::Qh4DesignData data;
    // Without a chosen hoop the record's hoop is left unset.
    if (m_hoopId) {
        const auto ref = m_hoopId->getHoopRef();
        auto hoop = std::make_shared<libQh4::Hoop>();
        hoop->ID = ref.id;
        hoop->UIHint = ref.uiHint;
        hoop->Orientation = ref.orientation == Hoops::HoopOrientation::Natural ? 0 : 1;
        // The record holds 16 bits for each side, so larger sizes are capped. A width of 70000 is
        // stored as 65535; a bare cast would wrap it to 4464.
        hoop->Width = uint16_t(std::min<uint32_t>(ref.width, 0xFFFF));
        hoop->Height = uint16_t(std::min<uint32_t>(ref.height, 0xFFFF));
        data.hoop = hoop;
    }
    data.background = background;
    data.splitting = saveSplitterData();
    return data;
}

std::optional<std::vector<uint8_t>> Document::qh4DataWithError(DocumentError* error) const
{
    // Holds raw pointers into m_designList, so the list must not change until the bytes are made.
    // Entries without a design are left out.
    std::vector<StitchEditing::SaveDesign> designs;
    for (const auto& entry : m_designList.designs)
        if (entry && entry->zudizoRuzodeDesign)
            designs.push_back({entry->zudizoRuzodeDesign.get()});
    if (designs.empty()) {
        if (error)
            *error = SaveError(StitchEditing::SaveResult::kNothingToSave);
        return std::nullopt;
    }
    Qh4::Qh4DesignData data = designRecordWithBackground(m_background);
    auto saved = StitchEditing::SaveToQh4FileBytes(designs, std::move(data));
    if (saved.failed) {
        if (error)
            *error = SaveError(saved.errorCode);
        return std::nullopt;
    }
    return std::move(saved.bytes);
}

// Also supplies the bytes for edit session updates. A failure is recorded in m_lastError as well
// as in the string; a success leaves m_lastError as it was.
std::optional<std::vector<uint8_t>> Document::DataOfType(const std::string& type, std::string& error)
{
    if (type != kQh4DocumentType) {
        // Not reachable from the save panel, which offers Qh4 only.
        m_lastError = DocumentError{kReadErrorDomain, 0, "dataOfType:error: is unimplemented"};
        error = m_lastError->recoverySuggestion;
        return std::nullopt;
    }
    DocumentError failure;
    auto bytes = qh4DataWithError(&failure);
    if (!bytes) {
        m_lastError = failure;
        error = failure.recoverySuggestion;
    }
    return bytes;
}

bool Document::PrepareSavePanel(AppKit::SavePanel& panel)
{
    // Reads the folder under the same key WillSaveToUrl writes, so the panel opens where the user
    // last saved. If there is no file URL the panel keeps its own starting folder.
    const auto folder = MyDesignsFolderUrl(kLastSaveDirectoryKey);
    if (folder.IsFileUrl())
        panel.SetDirectoryURL(folder.path);
    return true;
}

void Document::WillSaveToUrl(const Foundation::Url& url, AppKit::SaveOperation operation)
{
    // Autosaves go to the program's own folder, which is no folder of the user's.
    if (operation != AppKit::SaveOperation::Autosave)
        RememberFolderOfUrl(url, kLastSaveDirectoryKey);
}

// A document without designs never counts as edited, whatever its change count says.
bool Document::IsDocumentEdited() const
{
    return !m_designList.designs.empty() && AppKit::Document::IsDocumentEdited();
}

} // namespace Modify
