// The name changer of the document: the sheet over its one selected ordinary lettering,
// and the export of one file per name, driven phase by phase through the engine's
// exporter with the document's dialogs.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/NameChanger/NameChangerWC.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "EmbroideryEditing/NameChanger/NameChangerExport.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "SkeinhubUI1/Core/FrameworkEntry.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "StitchFormatsExport/ExportSettings.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::NameChangerExportDelegate;
using Localization::ProgramLocalizedString;

namespace {

constexpr const char* kNameChangerExportFrameName = "NameChangerEE2Frame";
// Checked against this hoop (0.1 mm) when the document or its hoop is gone.
constexpr int kNameChangerFallbackHoopSide = 1000;

// A warning with two buttons on the document's window; the answer is 1 for the first.
void NameChangerOkCancelAlert(const std::shared_ptr<AppKit::Window>& window, const char* message,
                              const char* informative, const char* first, const char* second,
                              std::function<void(NameChangerExportDelegate::EOkCancel)> done)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Warning);
    alert->SetMessageText(ProgramLocalizedString(message));
    alert->SetInformativeText(ProgramLocalizedString(informative));
    alert->AddButton(ProgramLocalizedString(first));
    alert->AddButton(ProgramLocalizedString(second));
    // The alert is captured so that it lives until it is answered. Any code other than the first
    // button's counts as cancel, so a sheet that ends some other way does not pass for consent.
    alert->BeginSheetModal(window, [alert, done = std::move(done)](long code) {
        done(code == AppKit::kAlertFirstButtonReturn ? NameChangerExportDelegate::eOk : NameChangerExportDelegate::eCancel);
    });
}

// The informative text of a failed file's alert.
std::string NameChangerSaveErrorText(const optional<int>& status)
{
    // A missing status and an unlisted one share the general text; 3 and 4 have their own, and 0
    // gives an empty one.
    if (!status)
        return ProgramLocalizedString("Cannot export design.");
    switch (*status) {
    case 0:
        return {};
    case 3:
        return ProgramLocalizedString("The embroidery can only be saved and stitched out if it is rotated 90 degrees.");
    case 4:
        return ProgramLocalizedString("Embroidery too big for hoop.");
    default:
        return ProgramLocalizedString("Cannot export design.");
    }
}

} // namespace

// Asks for the same source as nameChanger does, so a command enabled by this answer finds both the
// designs and the lettering it needs.
bool EmbroideryDocument::canChangeNames() const
{
    const auto source = EmbroideryEditing::GetNameChangerSource(getDesignsList());
    return source.designs && source.lettering;
}

void EmbroideryDocument::nameChanger()
{
    auto window = WindowForSheet();
    // A controller already held means the sheet is open or about to open, so a second request is
    // ignored.
    if (!window || m_nameChangerWC)
        return;
    if (const auto [failed, kind] = checkInHoop(); failed) {
        alertForHoopAreaWarning(kind);
        return;
    }
    if (projectHasEmbellishmentSubDesignsAndHoopIsTurnable()) {
        alertEmbellishmentDesignCannotBeSplit();
        return;
    }
    const auto source = EmbroideryEditing::GetNameChangerSource(getDesignsList());
    if (!source.designs || !source.lettering)
        return;
    // Prepared only to find out whether an export would be refused. The result is not kept; the
    // exporter comes from the sheet later.
    const auto prepared = source.designs->PrepareDesignsForExport();
    if (prepared.error || prepared.warning) {
        // If both are set, the error is shown in preference to the warning.
        alertForPrepareError(int32_t(prepared.error ? *prepared.error : *prepared.warning));
        return;
    }
    auto wc = NameChangerWC::makeSheet();
    if (m_commonDoc)
        wc->setHoopForInHoopTesting(m_commonDoc->GetHoopQh4());
    wc->setTemplateDesign(source.designs, source.lettering);
    // The document is given the controller only at the end, so leaving here does not block the
    // command for the next time.
    auto sheet = wc->GetWindow();
    if (!sheet)
        return;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // The callback captures no controller but fetches it from the document, which receives it on
    // the last line of this method. The sheet must therefore not end before the method has
    // returned.
    window->BeginSheet(sheet, [weak](long code) {
        auto d = weak.lock();
        if (!d)
            return;
        auto wc = d->nameChangerWC();
        // Every ending other than export drops the controller, which also allows the sheet to be
        // opened again.
        if (code != kNameChangerExportCode || !wc) {
            d->setNameChangerWC(nullptr);
            return;
        }
        // The export options show the first name's design when that name is usable.
        NameChangerExporting::DesignList first = std::make_shared<EmbroideryEditing::CDesignElementList>();
        // The list stays empty if there is no changer, no item at index 0 or no design in it. The
        // design is cloned because the options dialog finishes the elements it is given, which
        // must not alter the changer's own.
        if (auto* changer = wc->getNameChanger())
            if (auto item = changer->GetEmbroideryAtIndex(0); item && item->design)
                if (auto copy = item->design->CloneDesigns(true, false))
                    first = std::move(copy);
        // Taken off the screen before the export starts, since the export's dialogs attach to the
        // same document window.
        if (auto w = wc->GetWindow())
            w->OrderOut();
        // The exporter is made while the controller is still held; only then does the document let
        // go of it.
        NameChangerExporting::Exporter exporter = wc->makeExporter();
        d->setNameChangerWC(nullptr);
        if (!exporter)
            return;
        // Begun on a later turn of the main queue, so this sheet's callback has returned before
        // the export shows its first dialog. The null delegate marks the first call of
        // nameChangerExport.
        Foundation::DispatchAsyncMain([weak, exporter, first] {
            if (auto doc = weak.lock())
                doc->nameChangerExport(exporter, nullptr, first);
        });
    });
    if (m_commonDoc) {
        Qh4::Qh4DesignData data;
        data.hoop = m_commonDoc->GetHoopQh4();
        data.background = m_commonDoc->GetBackground();
        wc->setQh4BackgroundAndHoopData(std::move(data));
    }
    setNameChangerWC(wc);
}

// Runs one phase per call. The first call comes without a delegate and builds it; the delegate's
// fireNextPhase then calls back here with the same exporter and delegate until the exporter is
// finished. The design list matters only in the first call, and later ones pass null.
void EmbroideryDocument::nameChangerExport(NameChangerExporting::Exporter exporter, NameChangerExporting::Delegate delegate,
                                           NameChangerExporting::DesignList designListForFirstDesign)
{
    if (!exporter)
        return;
    if (!delegate)
        delegate = delegateFirstTimeSetupWithExport(exporter, std::move(designListForFirstDesign));
    if (!exporter->IsFinished()) {
        exporter->NextPhase(*delegate);
        return;
    }
    // FireNextPhase holds the delegate that holds it: let both go with the export.
    delegate->fireNextPhase = nullptr;
}

NameChangerExporting::Delegate
EmbroideryDocument::delegateFirstTimeSetupWithExport(const NameChangerExporting::Exporter& exporter,
                                                     NameChangerExporting::DesignList designListForFirstDesign)
{
    auto delegate = std::make_shared<NameChangerExportDelegate>();
    // One holder serves two dialogs: the export options are written into it, and the save panel
    // reads the format from it to choose the file extension.
    auto options = std::make_shared<Export::Settings>();
    setupShowSaveAsWithDelegate(*delegate, options);
    setupExportOptionsWithDelegate(*delegate, std::move(designListForFirstDesign), options);
    setupOverwriteWarningWithDelegate(*delegate);
    setupFileSaveErrorWithDelegate(*delegate);
    setupOutOfHoopWarningOkCancelWithDelegate(*delegate);
    // This closes an ownership circle, as the function stored in the delegate holds the delegate.
    // It is broken by clearing the function, either when the export has finished or when the
    // document turns out to be gone.
    delegate->fireNextPhase = makeFireNextPhaseForExporter(exporter, delegate);
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // The hoop is looked up at each call, so a hoop changed during the export counts. Without one
    // the fallback is 1000 by 1000, which is 100 mm a side; a width of 1299.5 is rounded to 1300.
    delegate->hoopSize = [weak] {
        auto doc = weak.lock();
        auto hoop = doc ? doc->hoopId() : nullptr;
        if (!hoop)
            return CommonTypes::SizeI{kNameChangerFallbackHoopSide, kNameChangerFallbackHoopSide};
        const auto size = hoop->hoopSize();
        return CommonTypes::SizeI{Maths::RoundHalfAwayFromZero(size.width), Maths::RoundHalfAwayFromZero(size.height)};
    };
    delegate->pathLess = [](const std::string& a, const std::string& b) {
        return EmbroideryEditing::CaseInsensitivePathLess(a, b);
    };
    return delegate;
}

std::function<void()> EmbroideryDocument::makeFireNextPhaseForExporter(NameChangerExporting::Exporter exporter,
                                                                       const NameChangerExporting::Delegate& delegate)
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // Shared, not weak: between two dialogs nothing else keeps the export alive.
    return [weak, exporter, delegate] {
        // Each phase starts from the main queue, so phases do not pile up on the stack and the
        // dialog callback that asked for the next one can return first.
        Foundation::DispatchAsyncMain([weak, exporter, delegate] {
            if (auto doc = weak.lock())
                doc->nameChangerExport(exporter, delegate, nullptr);
            else
                delegate->fireNextPhase = nullptr; // the document closed: the export ends
        });
    };
}

void EmbroideryDocument::setupShowSaveAsWithDelegate(NameChangerExportDelegate& delegate,
                                                     NameChangerExporting::OptionsHolder exportOptions)
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // Each way out answers `done`, with an empty value if the window is gone, the panel was
    // cancelled or no path came back; otherwise the exporter would be left waiting.
    delegate.showSaveAs = [weak, exportOptions](std::function<void(optional<std::string>)> done) {
        auto doc = weak.lock();
        auto window = doc ? doc->WindowForSheet() : nullptr;
        if (!window) {
            done({});
            return;
        }
        auto panel = Foundation::Make<AppKit::SavePanel>();
        panel->SetNameFieldStringValue(doc->DisplayName());
        // The number is cast only after it is known to be one of the dialog's formats; anything
        // else falls back to eQh4.
        const auto format = ExportEmbroideryOSX::IsEE2Format(exportOptions->format)
                                ? static_cast<ExportEmbroideryOSX::EFormats>(exportOptions->format)
                                : ExportEmbroideryOSX::eQh4;
        panel->SetAllowedFileTypes({ExportEmbroideryOSX::to_string(format)});
        // The panel is captured so that it exists until the user has answered and its URL has been
        // read.
        panel->BeginSheetModal(window, [panel, done = std::move(done)](long code) {
            if (code != AppKit::kModalResponseOK) {
                done({});
                return;
            }
            // The model's paths are UTF-8 already.
            if (const auto path = ExportLogic::ChosenPath(panel->URL()))
                done(*path);
            else
                done({});
        });
    };
}

void EmbroideryDocument::setupExportOptionsWithDelegate(NameChangerExportDelegate& delegate,
                                                        NameChangerExporting::DesignList designListForFirstDesign,
                                                        NameChangerExporting::OptionsHolder exportOptions)
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // The list moves into the function and stays there for as long as the delegate holds it, so
    // the dialog can be prepared well after the first phase began.
    delegate.showExportOptions = [weak, list = std::move(designListForFirstDesign),
                                  exportOptions](std::function<void(optional<Export::Settings>)> done) {
        auto doc = weak.lock();
        auto window = doc ? doc->WindowForSheet() : nullptr;
        if (!window) {
            done({});
            return;
        }
        ExportEmbroideryOSX::ExportInputSource source;
        // A null list is allowed and leaves the dialog without designs, as do elements that are
        // not design elements.
        if (list)
            for (size_t i = 0; i < list->DesignCount(); ++i)
                if (auto* design = dynamic_cast<EmbroideryEditing::IDesignElement*>(list->CShDesignAt(i).get())) {
                    // Each element is finished before its source design is fetched. This changes
                    // the elements in place, which is why the list was cloned from the name
                    // changer's design.
                    design->CreateFinishedElement();
                    if (auto sub = design->GetSourceDesign())
                        source.designs.push_back(std::move(sub));
                }
        if (doc->m_commonDoc)
            source.optBackground = doc->m_commonDoc->GetBackground();
        const bool metric = SharedData::Shared().configureSettings().isMetric();
        auto dialog = Foundation::Make<ExportEmbroidery2>();
        ExportEmbroideryOSX::SetupEE2(dialog, source, doc->DisplayName(), metric ? 1 : 0, doc->hoopId());
        // This format is withheld here, though the plain export command leaves the dialog's
        // formats as they are.
        ExportEmbroideryOSX::DisableEE2Formats(dialog, {ExportEmbroideryOSX::eShv});
        // The callback has to be built before the window is known, because the window is only
        // returned by the call that takes the callback. The shared holder bridges this: it is
        // filled afterwards and emptied when the sheet ends.
        auto sheet = std::make_shared<std::shared_ptr<AppKit::Window>>();
        *sheet = dialog->BeginSheetOn(window, [dialog, sheet, exportOptions, done = std::move(done)](long code) {
            // The shared options are written before `done` is called, so a save panel shown in a
            // following phase already sees the chosen format. Cancelling leaves them unchanged.
            if (code == AppKit::kModalResponseOK) {
                *exportOptions = ExportLogic::exportSettings(*dialog).first;
                done(*exportOptions);
            } else {
                done({});
            }
            // Emptied at the end so that the window, its callback and this holder cannot go on
            // keeping each other alive.
            sheet->reset();
        });
        // The frame is remembered under a name of its own, apart from that of the plain export
        // window. The holder is empty if no sheet was begun.
        if (*sheet)
            (*sheet)->SetFrameAutosaveName(kNameChangerExportFrameName);
    };
}

void EmbroideryDocument::setupOverwriteWarningWithDelegate(NameChangerExportDelegate& delegate)
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    delegate.showOverwriteWarning = [weak](std::function<void(NameChangerExportDelegate::EOkCancel)> done) {
        auto doc = weak.lock();
        auto window = doc ? doc->WindowForSheet() : nullptr;
        // With no window to ask on, the answer is cancel, so existing files are not replaced
        // without the user's consent.
        if (!window)
            return done(NameChangerExportDelegate::eCancel);
        // "Yes" is the first button and is therefore the answer that counts as OK.
        NameChangerOkCancelAlert(window, "One or more filenames already exist.", "Do you want to replace them?", "Yes",
                                 "No", std::move(done));
    };
}

void EmbroideryDocument::setupOutOfHoopWarningOkCancelWithDelegate(NameChangerExportDelegate& delegate)
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    delegate.showOutOfHoopWarning = [weak](std::function<void(NameChangerExportDelegate::EOkCancel)> done) {
        auto doc = weak.lock();
        auto window = doc ? doc->WindowForSheet() : nullptr;
        // As with the overwrite question, a missing window counts as cancel and not as silent
        // agreement.
        if (!window)
            return done(NameChangerExportDelegate::eCancel);
        NameChangerOkCancelAlert(window, "One or more designs are outside the hoop.", "Do you want to continue?", "OK",
                                 "Cancel", std::move(done));
    };
}

void EmbroideryDocument::setupFileSaveErrorWithDelegate(NameChangerExportDelegate& delegate)
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    delegate.showSaveError = [weak](NameChangerExportDelegate::SaveError error, std::function<void()> done) {
        auto doc = weak.lock();
        auto window = doc ? doc->WindowForSheet() : nullptr;
        // There is nothing to choose in this alert, so `done` carries no answer. It is still
        // called without a window, to let the export continue.
        if (!window)
            return done();
        auto alert = Foundation::Make<AppKit::Alert>();
        alert->SetStyle(AppKit::AlertStyle::Warning);
        // The file name is put in after translation, so each language can place it where it fits:
        // "%@" is cut out and replaced by the name. A translation without the mark is shown
        // unchanged.
        std::string message = ProgramLocalizedString("Exporting to “%@” failed.");
        if (const auto at = message.find("%@"); at != std::string::npos)
            message.replace(at, 2, error.fileName);
        alert->SetMessageText(message);
        // The headline names the file, while the status picks the explanation below it.
        alert->SetInformativeText(NameChangerSaveErrorText(error.status));
        alert->AddButton(RunAlertOKButtonTitle());
        alert->BeginSheetModal(window, [alert, done = std::move(done)](long) { done(); });
    };
}

} // namespace QorSoftware::Studio
