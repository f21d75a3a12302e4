// Printing a worksheet of the prepared project and exporting it through the export
// dialog: the print request, the print command, the worksheet's print operation and the
// export sheet with its finishing object.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Printing/WorksheetPicture.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/Printing/PrintAccessoryVC.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"
#include "StitchFormatsExport/ExportPreparation.h"

#include <filesystem>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Localization::ProgramLocalizedString;

namespace {

// What the document's window shows behind the designs: the picture only while it is
// switched on and its opacity is above 0.
WorksheetBackground WorksheetBackgroundOfWindow(const EmbroideryWindowsController* window)
{
    // Without a window the worksheet gets a default background; the picture is filled in only
    // further down, so callers must expect it to be null.
    WorksheetBackground background;
    if (!window)
        return background;
    // The centre, turn and tiling count even for a hidden picture: the rectangle then
    // shrinks to the centre.
    const auto centre = window->backgroundImagePoint();
    background.centreX = float(centre.x);
    background.centreY = float(centre.y);
    background.rotation = window->backgroundRotation();
    background.tiled = window->backgroundIsTiled();
    if (window->isBackgroundImageVisible())
        background.picture = window->getBackgroundImage();
    return background;
}

constexpr int64_t kPrintErrorCode = 900;
constexpr const char* kExportWindowFrameName = "QorEE2Frame";

// Localised once, kept for the process.
const std::string& PrintErrorText(bool noDocument)
{
    // Both texts are looked up together on the first call, whichever one is asked for. Concurrent
    // first calls wait for that one lookup, and the returned reference stays valid because the
    // strings are static and not written again.
    static std::once_flag once;
    static std::string notSet, tooLarge;
    std::call_once(once, [] {
        notSet = ProgramLocalizedString("Common document is not set.");
        tooLarge = ProgramLocalizedString("Embroidery is too large or will not fit in hoop.");
    });
    return noDocument ? notSet : tooLarge;
}

// A caller that passes a null error simply gets no reason; the print request still returns null to
// it.
void FillPrintError(DocumentError* error, bool noDocument)
{
    if (error)
        *error = DocumentError{kEmbroideryErrorDomain, kPrintErrorCode, PrintErrorText(noDocument)};
}

} // namespace

// Gives each flag a byte of its own, lowest byte first. Combine and colour sort together give 1 |
// 1 << 16 = 65537, and the felting flip alone gives 1 << 32 = 4294967296. The cast to 64 bits
// comes before the shift, since a shift by 32 does not fit a 32-bit integer.
int64_t PackExtraPrintInformation(const ExtraPrintInformation& info)
{
    return int64_t(info.bCombineApplied) | int64_t(info.bRemoveOverlapApplied) << 8 | int64_t(info.bColorSortApplied) << 16 |
           int64_t(info.bOptimizeApplied) << 24 | int64_t(info.bAutoFlipForFelting) << 32;
}

ExtraPrintInformation ExportPrintSettings()
{
    Export::ProcessingSettings settings;
    // With no configuration at hand the defaults of ProcessingSettings remain and are copied into
    // the result as they are.
    if (auto configure = EmbroideryEditing::ConfigureSettings::get())
        configure->LoadExportProcessingSettings(settings);
    ExtraPrintInformation info;
    info.bCombineApplied = settings.combine;
    info.bRemoveOverlapApplied = settings.removeOverlap;
    info.bColorSortApplied = settings.colorSort;
    info.bOptimizeApplied = settings.optimizeStitchLength;
    info.bAutoFlipForFelting = settings.autoFlipForFelting;
    return info;
}

// ---- the worksheet's print operation

std::shared_ptr<AppKit::PrintOperation> EmbroideryDocument::printWithDesigns(
    const SubDesigns& designs, const SubDesigns& decorations, const SubDesigns& ribbons, const SubDesigns& yarns,
    const SubDesigns& pearls, const std::vector<std::pair<uint16_t, uint16_t>>& alignmentColourCounts,
    const ExtraPrintInformation& extra)
{
    // The dictionary is a reference into this info, so what is written to it below reaches the
    // operation when the same info is passed on.
    auto info = GetPrintInfo();
    auto& dictionary = info->Dictionary();
    PrintSettings::sharedPrintSettings().readSettingsForObject(shared_from_this(), dictionary);
    // Set after the stored settings are read, so that the value computed for these designs
    // replaces one that may have been stored with the document.
    dictionary[kQorPrintingDesignFlipped] = Foundation::Value(extra.designsRequireFlippingForFelting(designs));

    // The display name is treated as a path to drop its extension: "Flower.abc" becomes "Flower".
    const std::string title = std::filesystem::path(DisplayName()).replace_extension().string();
    auto list = getDesignsList();
    // Combining needs more than one design in the document's list. With a single design the view
    // list is prepared uncombined although the switch is on, while `extra` still reports the
    // switch itself.
    const bool combine = extra.bCombineApplied && list && list->NbOfDesigns(true) > 1;
    auto printList = PrintWorksheetView::preparePrintDesignsWithDesigns(designs, decorations, ribbons, yarns, pearls,
                                                                        alignmentColourCounts, combine);
    const WorksheetBackground background = WorksheetBackgroundOfWindow(m_mainWindowController.get());
    const CommonTypes::RectI pictureRect = WorksheetPictureRect(background);
    // Recorded before the view is set up, because printList is moved into the view below and its
    // size could no longer be read there.
    m_lastPrintRequest = PrintRequest{designs, decorations, ribbons, yarns, pearls, extra, printList.size(),
                                      combine, background.picture != nullptr, pictureRect};

    auto view = Foundation::Make<PrintWorksheetView>();
    auto hoop = hoopId();
    view->initWithDesigns(std::move(printList), ExpandUtf8(title), hoop.get(), background.picture.get(),
                          background.rotation, pictureRect, background.tiled);
    view->setExtraPrintingInformation(extra);

    auto operation = AppKit::PrintOperation::PrintOperationWithView(view, info);
    auto panel = operation->GetPrintPanel();
    // Added to the options the panel already has; a plain assignment would drop those.
    panel->SetOptions(panel->Options() | AppKit::kPrintPanelShowsPaperSize | AppKit::kPrintPanelShowsOrientation);
    RegisterPrintAccessoryLayouts();
    panel->AddAccessoryController(PrintAccessoryVC::initWithOverview());
    // The handler is stored in a panel that came from this operation. A shared pointer in it could
    // keep the operation alive through its own panel, so the handler locks a weak one and does
    // nothing once the operation is gone.
    std::weak_ptr<AppKit::PrintOperation> weak = operation;
    panel->SetPreviewChangeHandler([weak] {
        if (auto op = weak.lock())
            op->Paginate();
    });
    return operation;
}

// Counterpart of the settings read in printWithDesigns: the options the user left in the
// operation's dictionary are kept for the document. The operation may be null, since the print
// callback passes on a weak pointer that it has just locked.
void EmbroideryDocument::printOperationDidRun(const std::shared_ptr<AppKit::PrintOperation>& operation, bool success)
{
    // A cancelled print keeps the options it began with.
    if (success && operation)
        PrintSettings::sharedPrintSettings().storeSettingsForObject(shared_from_this(), operation->GetPrintInfo()->Dictionary());
}

// ---- the print request and the print command

std::shared_ptr<AppKit::PrintOperation> EmbroideryDocument::printOperationWithSettings(DocumentError* error)
{
    // The two errors differ only in their text: a missing common document gives one, and any
    // failure to prepare gives the other. The kind of prepare error is not passed on.
    if (!m_commonDoc) {
        FillPrintError(error, true);
        return nullptr;
    }
    auto prepared = m_commonDoc->PrepareDesignsForSewing(false, EmbroideryEditing::HoopHandling::UseHoop, true, true);
    if (prepared.error) {
        FillPrintError(error, false);
        return nullptr;
    }
    // Null is returned here with `error` left untouched, so a caller cannot take a null result
    // alone as proof that an error was filled in.
    if (prepared.designs.empty())
        return nullptr;
    return printWithDesigns(prepared.designs, prepared.decorations, prepared.ribbons, prepared.yarns, prepared.pearls,
                            prepared.alignmentColourCounts, ExportPrintSettings());
}

void EmbroideryDocument::printDocument()
{
    if (!getDesignsList() || !m_commonDoc)
        return;
    // Asked before the designs are prepared, so this alert comes first and a refused project costs
    // no preparation.
    if (projectHasEmbellishmentSubDesignsAndHoopIsTurnable()) {
        alertEmbellishmentDesignCannotBeSplit();
        return;
    }
    auto prepared = m_commonDoc->PrepareDesignsForSewing(false, EmbroideryEditing::HoopHandling::UseHoop, true, true);
    if (prepared.error) {
        alertForPrepareError(int32_t(*prepared.error));
        return;
    }
    // One non-empty group is enough to go on: a project of decorations alone still gets its
    // worksheet.
    if (prepared.designs.empty() && prepared.decorations.empty() && prepared.ribbons.empty() && prepared.yarns.empty() &&
        prepared.pearls.empty())
        return;
    // Read once and used both for merging here and for the worksheet, so the two cannot disagree
    // about the switches.
    const ExtraPrintInformation extra = ExportPrintSettings();
    // Folds the decorations into the first one. With three entries, the second and third are
    // merged into entry 0 in turn and the list is then cut to one. Null entries are skipped, and
    // the emptiness test must come first because front() needs an element.
    if (extra.bCombineApplied && !prepared.decorations.empty()) {
        auto& first = prepared.decorations.front();
        for (size_t i = 1; i < prepared.decorations.size(); ++i)
            if (first && prepared.decorations[i])
                Qh4::StitchAlgorithms::MergeDesign(*first, *prepared.decorations[i], true);
        // Shrinking a vector does not reallocate it, so the reference `first` still holds for the
        // lines below.
        prepared.decorations.resize(1);
        // Done after merging, so that the stitches taken over from the other decorations are
        // covered too.
        if (first)
            StitchFormats::HideAllStitchesInDesign(*first);
    }
    auto operation = printWithDesigns(prepared.designs, prepared.decorations, prepared.ribbons, prepared.yarns,
                                      prepared.pearls, prepared.alignmentColourCounts, extra);
    // The document is held weakly, so an open print sheet does not keep a closed document alive;
    // its result is then dropped.
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // The callback is handed to the operation itself, so capturing a shared pointer could make the
    // operation own itself.
    std::weak_ptr<AppKit::PrintOperation> weakOperation = operation;
    operation->SetJobTitle(DisplayName());
    operation->RunOperationModalForWindow(WindowForSheet(), [weak, weakOperation](bool success) {
        if (auto doc = weak.lock())
            doc->printOperationDidRun(weakOperation.lock(), success);
    });
}

// ---- export

void EmbroideryDocument::exportDesign()
{
    auto list = getDesignsList();
    if (!list)
        return;
    // The hoop check runs before preparation, and its second value only selects which alert is
    // shown.
    if (const auto [failed, kind] = checkInHoop(); failed) {
        alertForHoopAreaWarning(kind);
        return;
    }
    auto prepared = list->PrepareDesignsForExport();
    if (prepared.error) {
        alertForPrepareError(int32_t(*prepared.error));
        return;
    }
    // Here a warning stops the command just as an error does. When both are set the error is the
    // one shown, because it is tested first.
    if (prepared.warning) {
        alertForPrepareError(int32_t(*prepared.warning));
        return;
    }
    const bool metric = SharedData::Shared().configureSettings().isMetric();
    ExportEmbroideryOSX::ExportInputSource source;
    // The prepared designs are moved out, so `prepared.designs` must not be read after this. The
    // background is optional and stays unset without a common document.
    source.designs = std::move(prepared.designs);
    if (m_commonDoc)
        source.optBackground = m_commonDoc->GetBackground();
    auto dialog = Foundation::Make<ExportEmbroidery2>();
    ExportEmbroideryOSX::SetupEE2(dialog, source, DisplayName(), metric ? 1 : 0, hoopId());
    ExportLogic::runExportSheet(std::static_pointer_cast<EmbroideryDocument>(shared_from_this()),
                                &EmbroideryDocument::_exportFinishStuff, dialog, kExportWindowFrameName);
}

} // namespace QorSoftware::Studio
