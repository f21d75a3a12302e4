// The Edit menu's clipboard commands over the suite's embroidery clipboard, and
// inserting the designs of files.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/SharedData.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/UndoManager.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "StEdCommon/Application/SaveDesign.h"
#include "StEdCommon/Display/ColourVisibility.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using Foundation::Sel;

namespace {

// Stands in the alert when the failed read offers no recovery suggestion of its own.
constexpr const char* kUnknownInsertError = "Can not insert file. Unknown error";

bool IsDecoration(int32_t type) { return type == 3 || type == 4; }

// The file name as the alert can show it: bytes that are no UTF-8 kept as characters.
std::string ShowableFileName(const std::string& path)
{
    return Utf16ToUtf8(ExpandUtf8(std::filesystem::path(path).filename().string()));
}

} // namespace

bool Document::canPaste() { return QORPasteboard::isQorEmbroideryPasteAvailable(); }

// One decoration among the designs is enough for true, and null entries are passed over. paste
// uses the answer to keep the whole set out of the active design's stitches.
bool Document::containsDecorations(const SubDesignList& designs)
{
    return std::any_of(designs.begin(), designs.end(),
                       [](const auto& d) { return d && IsDecoration(int32_t(d->GetType())); });
}

bool Document::cannotCopyOrDuplicate() const { return IsDecoration(EntryType(ActiveEntry().get())); }

// Answers 1 for enabled, 0 for disabled and -1 for an object or action that is not handled here.
int32_t Document::validateMenuItem_CopyPaste(const std::shared_ptr<Foundation::Object>& object)
{
    auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(object);
    if (!item)
        return -1;
    const Foundation::Selector action = item->Action();
    // Has to come before the next test, which also lists these two actions and would enable them
    // for any list that is not empty. Copy and delete stay available for a decoration.
    if (ActionIn(action, {"cut:", "mdfyActnDuplicateSelected:"}) && cannotCopyOrDuplicate())
        return 0;
    if (ActionIn(action, {"cut:", "copy:", "delete:", "mdfyActnDuplicateSelected:", "mdfyActnCopyAll:"}))
        return _fHasDesigns.GetFact([this] { return static_cast<signed char>(!m_designList.designs.empty()); }) ? 1 : 0;
    if (ActionIn(action, {"paste:", "mdfyActnPasteAsDesign:"}))
        return _fCanPaste.GetFact([] { return static_cast<signed char>(canPaste()); }) ? 1 : 0;
    return -1;
}

// ---- the designs to copy

std::unique_ptr<Qh4::IEmbSubDesign> Document::makeDesignFromSelectionOrVisible() const
{
    return hasSelection() ? makeDesignFromSelection() : makeDesignFromVisible();
}

std::unique_ptr<Qh4::IEmbSubDesign> Document::makeDesignFromSelection() const
{
    const auto entry = EligibleActiveEntry();
    return entry ? StitchEditing::MakeDesignFromSelection(*entry->zudizoRuzodeDesign) : nullptr;
}

std::unique_ptr<Qh4::IEmbSubDesign> Document::makeDesignFromVisible() const
{
    const auto entry = ActiveEntry();
    if (!entry || !entry->HasSubDesign())
        return nullptr;
    const auto& design = *entry->zudizoRuzodeDesign;
    // A fully visible design is cloned whole rather than put together from its visible stitches.
    // Either way the caller owns the result, and later edits to the document do not reach it.
    if (StitchEditing::AreAllStitchesVisible(design))
        return design.subDesign->Clone();
    return StitchEditing::MakeDesignFromVisible(design);
}

// Encodes the designs as the bytes of a Qh4 file and puts those on the pasteboard. An empty list
// or a failed encoding returns before the pasteboard call, so what was there stays.
void Document::sendDesignsToClipboard(const ClipboardDesigns& designs, const std::shared_ptr<libQh4::Background>& background)
{
    if (designs.empty())
        return;
    std::vector<StitchEditing::SaveDesign> save;
    // The save entries hold plain pointers; the caller's list keeps the designs alive until they
    // are encoded.
    for (const auto& d : designs)
        save.push_back({d.get()});
    auto written = StitchEditing::SaveToQh4FileBytes(save, designRecordWithBackground(background));
    if (written.failed)
        return;
    std::optional<std::string> title;
    if (HasFile())
        title = std::filesystem::path(FileUrl().path).stem().string();
    // The title is the file name without folder and extension, so a document saved as rose.qh4
    // offers rose. A document without a file sends none.
    QORPasteboard::sendQorEmbroideryToPasteboardWithBytes(std::move(written.bytes), shared_from_this(), title, {});
}

// ---- the commands

void Document::copy()
{
    // Noted once, because the same answer decides below whether the background is sent along.
    const bool selected = hasSelection();
    auto design = makeDesignFromSelectionOrVisible();
    if (!design)
        return;
    // The background goes along only with the visible design, never with a selection.
    sendDesignsToClipboard({std::make_shared<StitchEditing::CZudizoRuzodeDesign>(std::move(design))},
                           selected ? nullptr : m_background);
}

void Document::cut()
{
    // Copying has to come first, while the stitches are still in the design.
    copy();
    deleteSelectedOrVisible(kUndoCut);
}

void Document::deleteSelectedOrDesign()
{
    // The whole design is deleted only when the first call reports that it removed nothing.
    if (!deleteSelectedOrVisible(kUndoDelete))
        deleteDesignWithUndoString(kUndoDelete);
}

// Hands over the document's own design objects without copying them, which works because
// sendDesignsToClipboard encodes them before it returns.
void Document::mdfyActnCopyAll()
{
    ClipboardDesigns all;
    for (const auto& entry : m_designList.designs)
        if (entry && entry->HasSubDesign())
            all.push_back(entry->zudizoRuzodeDesign);
    sendDesignsToClipboard(all, m_background);
}

void Document::mdfyActnDuplicateSelected()
{
    // makeDesignFromSelectionOrVisible chooses its source by asking hasSelection, so a missing
    // selection is made before the design is built.
    if (!hasSelection())
        if (const auto entry = EligibleActiveEntry()) {
            auto& design = *entry->zudizoRuzodeDesign;
            StitchEditing::RectSelectVisibleStitches(design, StitchEditing::GetSelectionRectangle(design), true);
        }
    auto design = makeDesignFromSelectionOrVisible();
    if (!design)
        return;
    // Cloned before the next line moves the design away, after which the pointer is null.
    std::shared_ptr<Qh4::IEmbSubDesign> pasted(design->Clone());
    sendDesignsToClipboard({std::make_shared<StitchEditing::CZudizoRuzodeDesign>(std::move(design))}, nullptr);
    // The offset applies in both directions, so the duplicate does not lie exactly over its
    // original. Its undo name differs from that of an ordinary paste.
    pasteDesigns({pasted}, CommonTypes::PointI{kDuplicateOffset, kDuplicateOffset}, kUndoDuplicateSelected);
}

// The two pasteDesigns overloads do different work: the one with an offset puts stitches into the
// active design, the one with a background and hoop adds entries to the design list.
void Document::paste()
{
    SubDesignList designs;
    if (!QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, nullptr, nullptr,
                                                                 SharedData::hoopDatabase().get(), nullptr) ||
        designs.empty())
        return;
    // A refusal ends here with no undo step, as the checkpoint is made inside pasteDesigns.
    if (!fixDesignsIfNecessary(designs))
        return;
    // Beads and ribbons never go into the stitches of another design.
    if (containsDecorations(designs))
        pasteDesigns(designs, nullptr, nullptr, false);
    else
        pasteDesigns(designs, CommonTypes::PointI{0, 0}, kUndoPaste);
}

// Uses the list overload even for ordinary stitches, which paste would put into the active design.
void Document::mdfyActnPasteAsDesign()
{
    SubDesignList designs;
    std::string title;
    if (!QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, nullptr, nullptr,
                                                                 SharedData::hoopDatabase().get(), &title) ||
        designs.empty())
        return;
    if (!fixDesignsIfNecessary(designs))
        return;
    pasteDesigns(designs, nullptr, nullptr, false);
}

// For a new document the background and hoop are taken over and no undo step is made. Otherwise
// both are ignored, and a checkpoint is made before the list changes.
void Document::pasteDesigns(const SubDesignList& designs, const std::shared_ptr<libQh4::Background>& background,
                            const std::shared_ptr<QORHoopIdentifier>& hoop, bool forNewDocument)
{
    if (designs.empty())
        return;
    if (forNewDocument) {
        if (background)
            m_background = background;
        if (hoop)
            setHoopIdEx(hoop, false);
    } else {
        checkpointWithActionName(kUndoPasteAsDesign);
    }
    // Clones are added, so the caller may go on using or changing its own designs.
    for (const auto& d : designs)
        if (d)
            m_designList.addDesign(d->Clone(), true);
    // Forced, because the active index may already have its final value, and an unforced call
    // would return without refreshing the strip and the view.
    setActiveDesign(m_designList.activeDesign, true);
}

// ---- inserting the designs of files

void Document::mdfyActnInsert()
{
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    const auto folder = ProgramDelegate::samplesURLforKey(kLastInsertDirectoryKey);
    if (folder.IsFileUrl())
        panel->SetDirectoryURL(folder.path);
    panel->SetAllowsMultipleSelection(true);
    panel->SetAllowedFileTypes(std::vector<std::string>(std::begin(kInsertFileTypes), std::end(kInsertFileTypes)));
    // The sheet answers later, so the handler holds the document and the panel until then.
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    panel->BeginSheetModal(WindowForSheet(), [self, panel](long code) {
        if (code != AppKit::kModalResponseOK)
            return;
        std::vector<Foundation::Url> urls;
        for (const std::string& chosen : panel->URLs()) {
            // A panel answers file URLs or paths.
            auto url = Foundation::Url::UrlWithString(chosen);
            urls.push_back(url && url->IsFileUrl() ? *url : Foundation::Url::FileUrlWithPath(chosen));
        }
        self->insertUrls(urls);
    });
}

void Document::insertUrls(const std::vector<Foundation::Url>& urls)
{
    // One undo step of that name for all the files.
    SetUnsetNextCheckpointScope scope(std::static_pointer_cast<Document>(shared_from_this()), kUndoInsertDesigns);
    // The window shows the designs once, after the last file: refreshing the panels after
    // each of many files redraws every design's picture each time.
    // The alert of a file that fails runs the loop, which would end the step it belongs
    // to: one group holds every file's step.
    const auto undo = GetUndoManager();
    // The manager may be missing, so each opening and closing of the group is tested.
    if (undo)
        undo->BeginUndoGrouping();
    // While this is above zero, insertDesignsFromURL leaves out its own activation of the design.
    ++m_insertingFiles;
    bool inserted = false;
    try {
        for (const auto& url : urls) {
            // The insertion stands on the left of the || on purpose: the other way round, the
            // first success would keep all later files from being read.
            inserted = insertFromUrl(url) || inserted;
            // Recorded for a file that failed too; with several files the last one stands.
            ProgramDelegate::setURLForKey(url, kLastInsertDirectoryKey);
        }
    } catch (...) {
        // An exception must still undo both steps. A counter left raised would suppress the
        // refresh of later single insertions, and an open group would swallow later edits.
        --m_insertingFiles;
        if (undo)
            undo->EndUndoGrouping();
        throw;
    }
    --m_insertingFiles;
    if (undo)
        undo->EndUndoGrouping();
    // Forced for the same reason as in pasteDesigns, and skipped when no file gave a design to
    // show.
    if (inserted)
        setActiveDesign(m_designList.activeDesign, true);
}

bool Document::insertFromUrl(const Foundation::Url& url)
{
    checkpointWithActionName(kUndoInsertDesign);
    return insertDesignsFromURL(url);
}

// Reads one file into the design list. A URL that is no file, a read that fails, an empty file and
// a format the reader refuses all end in the same alert and a false result.
bool Document::insertDesignsFromURL(const Foundation::Url& url)
{
    std::string message = kUnknownInsertError;
    const Foundation::FileReadResult read = Foundation::ReadRegularFile(url.path, AppKit::kMaxDocumentFileBytes);
    if (url.IsFileUrl() && read.Succeeded() && !read.bytes.empty()) {
        // Asked before the designs are added, so that the warning appears only when this file
        // brings the first embellishment and not again for each further one.
        const bool hadEmbellishment = ShouldWarnAboutEmbellishmentsDuringLoad(&m_designList).Impl();
        std::string type = std::filesystem::path(url.path).extension().string();
        if (!type.empty())
            type.erase(0, 1);
        // The reader gets the extension without its dot in lower case, so ROSE.QH4 is read as qh4.
        // The unsigned char matters because std::tolower is undefined for negative values.
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        DocumentError error;
        const bool inserted = readFromQh4Data(read.bytes, type, [this](bool success, StitchEditing::OpenResult& result) {
            if (!success)
                return false;
            for (const auto& opened : result.designs)
                if (opened.design)
                    m_designList.addDesign(opened.design->Clone(), true);
            // A file inserted on its own is shown at once; within insertUrls that waits until the
            // last file.
            if (m_insertingFiles == 0)
                setActiveDesign(m_designList.activeDesign, true);
            return true;
        }, &error);
        if (inserted) {
            if (!hadEmbellishment && ShouldWarnAboutEmbellishmentsDuringLoad(&m_designList).Impl())
                ObjC::ShowEmbellishmentEditWarningAsync(std::static_pointer_cast<AppKit::Document>(shared_from_this()));
            return true;
        }
        if (!error.recoverySuggestion.empty())
            message = error.recoverySuggestion;
    }
    loadDesignFailedAlert(message, ShowableFileName(url.path));
    return false;
}

void Document::loadDesignFailedAlert(const std::string& message, const std::string& fileName)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Critical);
    std::string title = "The document %@ could not be opened.";
    // The name is put in by plain replacement, so percent signs within it appear as they are.
    if (const auto at = title.find("%@"); at != std::string::npos)
        title.replace(at, 2, fileName);
    alert->SetMessageText(title);
    alert->SetInformativeText(message);
    alert->AddButton("OK");
    // Kept before RunModal, which does not return until the alert is answered, so the alert can be
    // reached while it is showing.
    m_lastAlert = alert;
    alert->RunModal();
}

} // namespace Modify
