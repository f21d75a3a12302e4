/*
 * Prints a picture repeated over a sheet by driving a print manager from the view's paging
 * callbacks. KnowsPageRange rebuilds the module list from the job in printStuff, counts the pages
 * and sizes the view to the paper. RectForPage then records the page in m_printInfo, and DrawRect
 * draws from that same object, so RectForPage has to run first for each page.
 */
#include "SkeinhubUI1/Pickers/AppliqueSelection/AplqSelPrintView.h"

#include "PrintManager/AppliqueModule.h"
#include "SkeinhubUI1/Core/PrintManagerPages.h"

#include <algorithm>

using namespace QorPlatform;
namespace PM = QorSoftware::PrintManager;

AplqSelPrintView::AplqSelPrintView()
    : View(Foundation::MakeRect(0, 0, 700, 700)), m_printManager(std::make_unique<PM::CPrintManager>()),
      m_printInfo(std::make_unique<PM::OSX::PrintInfo>()), m_dc(PM::OSX::MakeDC())
{
    m_printManager->m_moduleSpacing = kModuleGap;
    m_border.reset(PM::PrintModule::MakeQORSimpleBorder(m_printManager.get(), false, PM::RectI{0, 0, 0, 0}));
    m_printManager->m_border = m_border.get();
}

// Members are destroyed in reverse order of declaration, which would free m_border before
// m_printManager.
AplqSelPrintView::~AplqSelPrintView()
{
    // The modules may look at the border while they go.
    m_printManager.reset();
}

bool AplqSelPrintView::KnowsPageRange(int64_t& first, int64_t& count)
{
    first = 1;
    // Starts from an empty list, so asking for the range again does not add the sheet a second
    // time.
    m_printManager->ResetModules();
    m_printManager->AddPrintModule(PM::PrintModule::MakeSectionStartModule(false), true);
    if (printStuff && printStuff->params.pixels) {
        const auto& p = printStuff->params;
        m_printManager->AddPrintModule(PM::PrintModule::MakeAppliqueSheetModule(*p.pixels, PM::SizeI{p.width, p.height},
                                                                                PM::SizeI{p.tileWidth, p.tileHeight}, p.flip),
                                       true);
    }
    m_printManager->AddPrintModule(PM::PrintModule::MakeSectionEndModule(), true);
    count = QorCountPrintManagerPages(*m_printManager, *m_dc, *m_printInfo);
    const auto setup = QorCurrentPrintPageSetup();
    SetFrame(Foundation::MakeRect(0, 0, setup.paperWidth, setup.paperHeight));
    return true;
}

Foundation::Rect AplqSelPrintView::rectForCurrentPage() const { return QorRectForCurrentPrintPage(); }

Foundation::Rect AplqSelPrintView::RectForPage(int64_t page)
{
    // Clamped before the cast, so a page number beyond 32 bits cannot wrap.
    m_printInfo->SetCurrentPage(int(std::clamp<int64_t>(page, 0, INT32_MAX)));
    return rectForCurrentPage();
}

void AplqSelPrintView::DrawRect(const Foundation::Rect&, Graphics::GraphicsContext& context)
{
    QorDrawPrintManagerPage(*m_printManager, *m_dc, *m_printInfo, context);
}
