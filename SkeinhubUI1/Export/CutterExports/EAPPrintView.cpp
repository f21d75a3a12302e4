/*
 * Prints appliqué designs in two halves: a view that turns a job record into pages, and the dialog
 * controller's methods that fill the record and start the print operation. KnowsPageRange builds
 * the module list and has to run before DrawRect has anything to draw; RectForPage then picks the
 * page in the shared print info, and DrawRect draws that page. The view only points at the record,
 * so the controller and the completion keep it alive.
 */
#include "SkeinhubUI1/Export/CutterExports/EAPPrintView.h"

#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "PrintManager/AppliqueModule.h"
#include "PrintManager/PrintModuleBase.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"
#include "SkeinhubUI1/Core/PrintManagerPages.h"

#include <algorithm>
#include <utility>

using namespace QorPlatform;
namespace PM = QorSoftware::PrintManager;
namespace EAA = QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm;

namespace {
constexpr int kModuleGap = 50;
}

EAPPrintView::EAPPrintView()
    : m_printManager(std::make_unique<PM::CPrintManager>()),
      m_printInfo(std::make_unique<PM::OSX::PrintInfo>()), m_dc(PM::OSX::MakeDC())
{
    m_printManager->m_moduleSpacing = kModuleGap;
    m_printManager->m_formatter = new PM::OSX::Str(); // owned by the manager
    // The view owns the border through m_border; the manager gets a plain pointer to it.
    m_border.reset(PM::PrintModule::MakeQORSimpleBorder(m_printManager.get(), false));
    m_printManager->m_border = m_border.get();
}

EAPPrintView::~EAPPrintView() = default;

std::shared_ptr<EAPPrintView> EAPPrintView::Create()
{
    auto view = Foundation::Make<EAPPrintView>();
    view->SetFrame(Foundation::MakeRect(0, 0, 700, 700));
    return view;
}

// Rebuilds the module list on each call, so asking twice does not print the designs twice. Without
// a record the list is just the section start and end.
bool EAPPrintView::KnowsPageRange(int64_t& first, int64_t& count)
{
    m_printManager->ResetModules();
    m_printManager->AddPrintModule(PM::PrintModule::MakeSectionStartModule(false), true);
    if (m_printStuff)
        m_printManager->AddPrintModule(
            PM::PrintModule::MakeAppliqueModule(m_printStuff->designs, m_printStuff->printTemplates, m_printStuff->flip),
            true);
    m_printManager->AddPrintModule(PM::PrintModule::MakeSectionEndModule(), true);
    first = 1;
    count = QorCountPrintManagerPages(*m_printManager, *m_dc, *m_printInfo);
    const PM::OSX::PageSetup setup = QorCurrentPrintPageSetup();
    // The frame now follows the paper from the current page setup, replacing the 700 by 700 one
    // from Create.
    SetFrame(Foundation::MakeRect(0, 0, setup.paperWidth, setup.paperHeight));
    return true;
}

Foundation::Rect EAPPrintView::RectForPage(int64_t page)
{
    // Clamped before the narrowing to int: page 3000000000 becomes 2147483647 instead of wrapping
    // to a negative number.
    m_printInfo->SetCurrentPage(int(std::clamp<int64_t>(page, 0, INT32_MAX)));
    return rectForCurrentPage();
}

Foundation::Rect EAPPrintView::rectForCurrentPage() const
{
    return QorRectForCurrentPrintPage();
}

// The dirty rectangle is ignored; the page drawn is the one RectForPage last stored in
// m_printInfo.
void EAPPrintView::DrawRect(const Foundation::Rect&, Graphics::GraphicsContext& context)
{
    QorDrawPrintManagerPage(*m_printManager, *m_dc, *m_printInfo, context);
}

// The printing side of the appliqué pieces dialog.

void ExportAppliquePieces::printWithDesigns(const Designs& designs, const std::shared_ptr<AppKit::Window>& window,
                                            std::function<void()> completionHandler)
{
    // The handler is passed on only in the two print modes; in another mode nothing is printed and
    // it is not called.
    if (m_mode == int32_t(EAA::EQorEAP_Mode::printTemplates))
        printTemplatesWithCompletionHandler(std::move(completionHandler), designs, window);
    else if (m_mode == int32_t(EAA::EQorEAP_Mode::printAppliquePieces))
        printAppliquePiecesWithCompletionHandler(std::move(completionHandler), designs, window);
}

void ExportAppliquePieces::printTemplatesWithCompletionHandler(std::function<void()> handler, const Designs& designs,
                                                               const std::shared_ptr<AppKit::Window>& window)
{
    PrintStuff stuff;
    stuff.designs = designs;
    stuff.printTemplates = true;
    // Templates are not flipped, whatever m_printFlip says, which is why the flip box is disabled
    // in that mode.
    stuff.flip = false;
    printGenericWithCompletionHandler(std::move(handler), window, stuff);
}

void ExportAppliquePieces::printAppliquePiecesWithCompletionHandler(std::function<void()> handler,
                                                                    const Designs& designs,
                                                                    const std::shared_ptr<AppKit::Window>& window)
{
    PrintStuff stuff;
    stuff.designs = designs;
    stuff.printTemplates = false;
    stuff.flip = m_printFlip;
    printGenericWithCompletionHandler(std::move(handler), window, stuff);
}

void ExportAppliquePieces::printGenericWithCompletionHandler(std::function<void()> handler,
                                                             const std::shared_ptr<AppKit::Window>& window,
                                                             PrintStuff& stuff)
{
    stuff.printInfo = AppKit::PrintInfo::Shared();
    stuff.printView = EAPPrintView::Create();
    // Copied only after printInfo and printView are set, so the shared record holds both. The
    // record owns the view and the view points back without owning, so there is no ownership
    // cycle.
    m_printStuff = std::make_shared<PrintStuff>(stuff);
    stuff.printView->setPrintStuff(m_printStuff.get());
    auto operation = AppKit::PrintOperation::PrintOperationWithView(stuff.printView, stuff.printInfo);
    const auto& panel = operation->GetPrintPanel();
    // Adds to the options the panel already has rather than replacing them.
    panel->SetOptions(panel->Options() | AppKit::kPrintPanelShowsPaperSize | AppKit::kPrintPanelShowsOrientation);
    // The job's record lives in the completion until the operation ended, whatever the
    // next job does to the controller's record.
    operation->RunOperationModalForWindow(
        window, [record = m_printStuff, handler = std::move(handler)](bool) mutable {
            // The exchange empties the handler before it runs, so a second completion call does
            // nothing. The bool result is ignored, so the handler also runs when the job did not
            // print.
            if (handler)
                std::exchange(handler, nullptr)();
        });
}
