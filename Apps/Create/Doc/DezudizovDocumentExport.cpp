// The digitizer's outputs that leave the program as files: Export Embroidery through
// the suite's export dialog.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"

namespace QorSoftware::Create {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

constexpr const char* kNoStitchDataMessage = "No stitch data to save";
constexpr const char* kNoStitchDataInformative = "No stitch data to save.";
constexpr const char* kExportEmbroideryFrameName = "QorEE2Frame";

void ShowNoStitchDataAlert()
{
    const auto show = [] { RunAlertPanel_Warning(kNoStitchDataMessage, kNoStitchDataInformative); };
    if (Foundation::IsMainThread())
        show();
    else
        Foundation::DispatchAsyncMain(show);
}

} // namespace

void DezudizovDocument::DescribeOutputs(Foundation::ClassBuilder<DezudizovDocument>& c)
{
    using ObjectPtr = std::shared_ptr<Foundation::Object>;
    c.Action("clickExportEmbroidery:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickExportEmbroidery(); });
}

void DezudizovDocument::clickExportEmbroidery()
{
    std::shared_ptr<Qh4::IEmbSubDesign> design = getExportDesign();
    if (!design || design->GetStitchCount() == 0 || design->GetColourCount() == 0) {
        ShowNoStitchDataAlert();
        return;
    }
    if (!sizeCheckAndErrorWithDesign(*design))
        return;
    StitchAlgorithms::HideIrrelevantLongStitches(*design);
    WriteDocumentTexts(*design, *this);

    ExportEmbroideryOSX::ExportInputSource source;
    // The background record joins here once the document makes one.
    source.designs = {std::move(design)};
    auto dialog = Foundation::Make<ExportEmbroidery2>();
    ExportEmbroideryOSX::SetupEE2(dialog, source, DisplayName(), isMetric() ? 1 : 0, m_hoopId);
    auto parent = WindowForSheet();
    if (!parent)
        return;
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    auto sheet = std::make_shared<std::shared_ptr<AppKit::Window>>();
    *sheet = dialog->BeginSheetOn(parent, [weak, dialog, sheet](long code) {
        auto doc = weak.lock();
        if (doc && code == AppKit::kModalResponseOK) {
            // The finishing state stays with the document until its result comes.
            auto finish = ExportLogic::finishExportWithHandler(
                *dialog,
                [weak](Export::EExportResult) {
                    if (auto d = weak.lock())
                        d->m_exportFinishStuff.reset();
                },
                doc->WindowForSheet());
            doc->m_exportFinishStuff = std::move(finish);
        }
        sheet->reset();
    });
    if (*sheet)
        (*sheet)->SetFrameAutosaveName(kExportEmbroideryFrameName);
}

} // namespace QorSoftware::Create
