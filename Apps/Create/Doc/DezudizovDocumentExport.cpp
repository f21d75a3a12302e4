// The digitizer's outputs that leave the program as files: Export Embroidery through
// the suite's export dialog, the appliqué pieces through the suite's sheet, and the
// design on the clipboard for the suite's other programs.
#include <cstdlib>
#include <filesystem>
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "SkeinhubUI1/Viewers/DesignPlayer.h"
#include "SkeinhubUI1/LifeView/LifeViewWC.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"

namespace QorSoftware::Create {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

constexpr const char* kNoStitchDataMessage = "No stitch data to save";
constexpr const char* kNoStitchDataInformative = "No stitch data to save.";
constexpr const char* kExportEmbroideryFrameName = "QorEE2Frame";

// The alert must run on the main thread. A call from another thread queues it there and returns
// without waiting for the user.
void ShowNoStitchDataAlert()
{
    const auto show = [] { RunAlertPanel_Warning(kNoStitchDataMessage, kNoStitchDataInformative); };
    if (Foundation::IsMainThread())
        show();
    else
        Foundation::DispatchAsyncMain(show);
}

bool HasAppliqueStitches(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    bool found = false;
    for (const auto& d : designs)
        d->VisitStitches([&](const Qh4::CEmbStitch& st, unsigned, unsigned) {
            found = st.stitchType == Qh4::EmbStitchType::Applique;
            return found ? Qh4::IEmbSubDesign::VisitContinuation::Stop : Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
    return found;
}


} // namespace

// Binds the selector names used by menus and controls to the methods. Only the combined viewer
// action passes its sender on, because it has to read the chosen segment.
void DezudizovDocument::DescribeOutputs(Foundation::ClassBuilder<DezudizovDocument>& c)
{
    using ObjectPtr = std::shared_ptr<Foundation::Object>;
    c.Action("clickExportEmbroidery:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickExportEmbroidery(); })
        .Action("clickExportAppliquePieces:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickExportAppliquePieces(); })
        .Action("copyEmbroidery:", [](DezudizovDocument& d, const ObjectPtr&) { d.copyEmbroidery(); })
        .Action("clickDesignPlayer:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickDesignPlayer(); })
        .Action("clickLifeView:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickLifeView(); })
        .Action("clickDesignPlayerOrLifeView:",
                [](DezudizovDocument& d, const ObjectPtr& s) { d.clickDesignPlayerOrLifeView(s); });
}

void DezudizovDocument::clickExportEmbroidery()
{
    std::shared_ptr<Qh4::IEmbSubDesign> design = getExportDesign();
    // A missing design, one without stitches and one without colours all end in the same alert.
    if (!design || design->GetStitchCount() == 0 || design->GetColourCount() == 0) {
        ShowNoStitchDataAlert();
        return;
    }
    // The check shows its own alert, so there is nothing more to report here. It also fails when
    // the document has no hoop.
    if (!sizeCheckAndErrorWithDesign(*design))
        return;
    StitchAlgorithms::HideIrrelevantLongStitches(*design);
    // Needed here because getExportDesign builds the stitches only and adds no texts. It has to
    // come before the design is moved into the export source.
    WriteDocumentTexts(*design, *this);

    ExportEmbroideryOSX::ExportInputSource source;
    // The background record joins here once the document makes one.
    source.designs = {std::move(design)};
    auto dialog = Foundation::Make<ExportEmbroidery2>();
    ExportEmbroideryOSX::SetupEE2(dialog, source, DisplayName(), isMetric() ? 1 : 0, m_hoopId);
    ExportLogic::runExportSheet(std::static_pointer_cast<DezudizovDocument>(shared_from_this()),
                                &DezudizovDocument::m_exportFinishStuff, dialog, kExportEmbroideryFrameName);
}

void DezudizovDocument::clickExportAppliquePieces()
{
    std::shared_ptr<Qh4::IEmbSubDesign> design = getExportDesign();
    if (!design)
        return;
    exportAppliquePiecesOfDesigns({std::move(design)});
}

// Refuses designs without appliqué with a beep, then prepares the file name, the folder and the
// stored parameters and opens the sheet. The pieces are written later, in the sheet's callback,
// after this method has returned.
void DezudizovDocument::exportAppliquePiecesOfDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    if (!HasAppliqueStitches(designs)) {
        AppKit::Application::Shared()->Beep();
        return;
    }
    auto* defaults = AppKit::Application::Shared()->Defaults();
    FoldersAndFiles places;
    // A document that has no file yet leaves the suggested name unset.
    if (HasFile())
        places.filename = makeWString(std::filesystem::path(FileUrl().path).filename().string());
    places.folder = makeWString(StoredPathOrMyDesignsFolder(kExportAppliquePiecesFolder));

    auto sheetController = Foundation::Make<ExportAppliquePieces>();
    if (defaults) {
        // Kept in a local because the dictionary is read through a pointer obtained from it. When
        // there is no dictionary, the controller keeps its initial parameters.
        const Foundation::Value stored = defaults->ObjectForKey(kExportAppliquePiecesParameters);
        if (const auto* parameters = stored.Dictionary())
            sheetController->initParametersFromDictionary(*parameters);
    }
    auto parent = WindowForSheet();
    if (parent) {
        auto view = sheetController->GetView();
        // Titled only: the sheet is not resizable.
        auto window = Foundation::Make<AppKit::Window>(AppKit::Rect{{0, 0}, view->Frame().size}, AppKit::kTitledWindowMask);
        window->SetContentView(view);
        // A shared box round the window pointer. The callback can empty the box to let go of the
        // window, even if the callback object itself is kept for longer.
        auto held = std::make_shared<std::shared_ptr<AppKit::Window>>(window);
        // Everything the callback needs is captured by value, since the locals of this method are
        // gone by the time the user answers.
        parent->BeginSheet(window, [sheetController, designs, places, held](long code) mutable {
            if (code == AppKit::kModalResponseOK) {
                const int answer = ExportAppliquePieces::algorithmWithSettings(*sheetController, designs, places);
                auto* d = AppKit::Application::Shared()->Defaults();
                // The chosen folder is not set anywhere in this method, so it is read after the
                // call that can fill it in. Folder and parameters are remembered only for answer 2
                // with a chosen folder; a cancelled sheet leaves the stored values alone.
                if (answer == 2 && places.chosenFolder && d) {
                    d->SetObject(kExportAppliquePiecesFolder, Foundation::Value(Utf16ToUtf8(*places.chosenFolder)));
                    d->SetObject(kExportAppliquePiecesParameters,
                                 Foundation::Value(sheetController->parametersWithFriendlyNames(false)));
                    d->Synchronize();
                }
            }
            // Outside the test for OK, so the window is let go however the sheet ended.
            held->reset();
        });
    }
    if (defaults)
        defaults->Synchronize();
}

void DezudizovDocument::copyEmbroidery()
{
    // The title without its extension: "Rose.vod" is pasted as "Rose".
    const std::string title = std::filesystem::path(DisplayName()).stem().string();
    const auto owner = shared_from_this();
    // Asks for neither splitting nor export processing, so the block normally receives one copy of
    // the design that has not been optimised. The block runs before the call returns, which is why
    // capturing locals by reference works.
    makeFinalDesignWithDesignSplitting(false, nullptr, 0, false, [&](FinalDesignList designs) {
        if (designs.empty())
            return;
        // The background record joins here once the document makes one.
        QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns(designs, m_hoopId.get(), nullptr, owner, title, {});
    });
}

void DezudizovDocument::clickDesignPlayer()
{
    clickDesignPlayerOrLifeViewImpl(true);
}

void DezudizovDocument::clickLifeView()
{
    clickDesignPlayerOrLifeViewImpl(false);
}

// Segment 1 opens the design player. Any other segment, and any sender that is not a segmented
// control, opens the life view.
void DezudizovDocument::clickDesignPlayerOrLifeView(const std::shared_ptr<Foundation::Object>& sender)
{
    const auto control = std::dynamic_pointer_cast<AppKit::SegmentedControl>(sender);
    clickDesignPlayerOrLifeViewImpl(control && control->SelectedSegment() == 1);
}

namespace {

// Made for each viewer opened and freed when it closes.
struct ViewerHolder {
    std::shared_ptr<Qh4::IEmbSubDesign> copy;
    // Stays empty for the design player. For the life view it keeps the window's controller alive
    // while the sheet is open.
    std::shared_ptr<QorLifeViewWC> lifeView;
};

} // namespace

// Both viewers start from the optimised design, split when the hoop has several positions. An
// empty list means the design could not be made, and nothing opens.
void DezudizovDocument::clickDesignPlayerOrLifeViewImpl(bool designPlayer)
{
    makeFinalDesignWithDesignSplitting(true, nullptr, 0, true, [&](FinalDesignList designs) {
        if (designs.empty() || !designs.front())
            return;
        // The hoop check and the 3D view take a copy of the first position's part.
        auto holder = std::make_shared<ViewerHolder>();
        holder->copy = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::StitchAlgorithms::Copy(*designs.front(), *holder->copy, true);
        // The stitch count is tested first, so an empty design ends quietly instead of raising the
        // size alert.
        if (holder->copy->GetStitchCount() == 0 || !sizeCheckAndErrorWithDesign(*holder->copy))
            return;
        auto parent = WindowForSheet();
        if (!parent)
            return;
        // The player gets the whole list of designs, whereas the life view below gets only the
        // copy of the first. The callback's hold on the holder keeps it until the player closes.
        if (designPlayer) {
            LaunchDesignPlayerDocModal(parent, designs, m_hoopId, DisplayName(), [holder](long) mutable { holder.reset(); });
            return;
        }
        const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> one{holder->copy};
        holder->lifeView = QorLifeViewWC::initWithDesigns(&one, m_hoopId, DisplayName());
        auto window = holder->lifeView ? holder->lifeView->GetWindow() : nullptr;
        // No callback holds the holder yet, so returning here frees it along with the life view.
        if (!window)
            return;
        // The holder is moved out of the callback, so the end handler alone decides when it is
        // freed. The lambda must be mutable for that move to take effect.
        parent->BeginSheet(window, [window, holder](long response) mutable {
            designPlayerOrLifeViewDidEnd(window, response, std::move(holder));
        });
    });
}

// Takes the holder as a pointer to void because it only controls its lifetime; a shared pointer
// still destroys the real type correctly.
void DezudizovDocument::designPlayerOrLifeViewDidEnd(const std::shared_ptr<AppKit::Window>& sheet, long,
                                                     std::shared_ptr<void> holder)
{
    if (sheet)
        sheet->OrderOut();
    // Freed after the sheet's own callbacks have returned.
    Foundation::Timer::Scheduled(0, false, [held = std::move(holder)](Foundation::Timer&) mutable { held.reset(); });
}

} // namespace QorSoftware::Create
