/*
 * Feeds the sections of a split to the print manager, either as a one-picture overview with an
 * information table or as a real-size template. A subclass's initWithDesigns stores the values
 * through Setup, which builds the manager, border, print info and drawing context but adds no
 * modules. KnowsPageRange then fills the manager through the virtual AddModules and counts the
 * pages, RectForPage records the page wanted, and DrawRect draws from the filled manager. The
 * calls therefore have to come in that order.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/PrintViews/SPAPrintViews.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Platform/Foundation/StringFormat.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/PrintModuleBase.h"
#include "PrintManager/SplitPrinting.h"
#include "PrintManager/Strings.h"
#include "PrintManager/WorksheetAssembly.h"
#include "SkeinhubUI1/Core/PrintManagerPages.h"

#include <algorithm>
#include <cstdint>

using namespace QorPlatform;
namespace PM = QorSoftware::PrintManager;
using QorSoftware::Localization::ProgramLocalizedString;

SPAPrintPagedView::SPAPrintPagedView() = default;

// Members are destroyed in reverse order of declaration, which would take _pQORBorder before
// _printManager. The explicit reset turns that round, so the manager's raw m_border pointer stays
// valid while the manager is destroyed.
SPAPrintPagedView::~SPAPrintPagedView()
{
    // The manager's modules may look at the border while they go.
    _printManager.reset();
}

// Takes the formatter as a raw pointer and hands it to the manager, so the caller must not delete
// it. The sections are shared pointers: the view keeps them alive without copying stitches.
void SPAPrintPagedView::Setup(PM::Strings::IFormatter* formatter, Sections designs, SizeI hoopSize, RectI multiHoopsRect,
                              int nbHoopsX, int nbHoopsY, int overlap, bool hoopIsInNatural)
{
    _designs = std::move(designs);
    _hoopSize = hoopSize;
    _multiHoopsRect = multiHoopsRect;
    _nbHoopsX = nbHoopsX;
    _nbHoopsY = nbHoopsY;
    _overlap = overlap;
    _hoopIsInNatural = hoopIsInNatural;
    SetFrame(Foundation::MakeRect(0, 0, kFrameSide, kFrameSide));
    // The manager comes before the border because the border is made from it. On a repeated Setup
    // this assignment also destroys the old manager while the old border still exists.
    _printManager = std::make_unique<PM::CPrintManager>();
    _printManager->m_moduleSpacing = kModuleGap;
    _pQORBorder.reset(PM::PrintModule::MakeQORStandardBorder(_printManager.get()));
    // The manager gets a plain pointer only; the view's _pQORBorder remains the owner.
    _printManager->m_border = _pQORBorder.get();
    // The manager owns its formatter.
    _printManager->m_formatter = formatter;
    _printInfo = std::make_unique<PM::OSX::PrintInfo>();
    _dc.reset(PM::OSX::MakeDC());
}

// Rebuilds the module list and counts its pages. Before Setup there is no manager, and the answer
// is an empty range, first 1 and count 0, still returned as known.
bool SPAPrintPagedView::KnowsPageRange(int64_t& first, int64_t& count)
{
    first = 1;
    count = 0;
    if (!_printManager)
        return true;
    // Emptying the manager first lets the range be asked for repeatedly; otherwise a second call
    // would append the same modules again and raise the page count.
    _printManager->ResetModules();
    AddModules();
    count = QorCountPrintManagerPages(*_printManager, *_dc, *_printInfo);
    m_pages = int(count);
    const PM::OSX::PageSetup setup = QorCurrentPrintPageSetup();
    // The frame changes from the square set in Setup to the paper size of the current page setup.
    SetFrame(Foundation::MakeRect(0, 0, setup.paperWidth, setup.paperHeight));
    return true;
}

Foundation::Rect SPAPrintPagedView::rectForCurrentPage() const { return QorRectForCurrentPrintPage(); }

// Stores the page in _printInfo, the same object DrawRect passes on, so this call has to precede
// the drawing of that page. The returned rectangle does not depend on the page number.
Foundation::Rect SPAPrintPagedView::RectForPage(int64_t page)
{
    // Clamped before the narrowing cast: a negative page becomes 0, and one beyond the 32-bit
    // range becomes INT32_MAX instead of wrapping.
    if (_printInfo)
        _printInfo->SetCurrentPage(int(std::clamp<int64_t>(page, 0, INT32_MAX)));
    return rectForCurrentPage();
}

// Ignores the dirty rectangle and adds no modules itself; it relies on those KnowsPageRange put
// into the manager.
void SPAPrintPagedView::DrawRect(const Foundation::Rect&, Graphics::GraphicsContext& context)
{
    if (_printManager)
        QorDrawPrintManagerPage(*_printManager, *_dc, *_printInfo, context);
}

void SPAPrintOverviewView::initWithDesigns(Sections designs, SizeI hoopSize, RectI multiHoopsRect, int nbHoopsX,
                                           int nbHoopsY, int overlap, int alignment, bool isMetric,
                                           std::optional<std::string> title, bool hoopIsInNatural)
{
    // These three values are read later, when AddModules runs from KnowsPageRange, not during
    // Setup.
    _alignment = alignment;
    _isMetric = isMetric;
    m_title = std::move(title);
    Setup(PM::Strings::MakeSplitOverviewFormatter(), std::move(designs), hoopSize, multiHoopsRect, nbHoopsX, nbHoopsY,
          overlap, hoopIsInNatural);
}

// A title of "Garden" gives "Overview of Garden" in English. A missing title gives an empty line,
// whereas a title that is present but empty still goes through the format.
std::wstring SPAPrintOverviewView::TitleLine() const
{
    if (!m_title)
        return {};
    return QorSoftware::Utf8ToUtf16(Foundation::LocalizedStringWithFormat(ProgramLocalizedString("Overview of %@"),
                                                                          {Foundation::Value(*m_title)})
                                        .c_str());
}

// The order of the AddPrintModule calls is the order of the content: section start, title,
// picture, table, section end.
void SPAPrintOverviewView::AddModules()
{
    auto& manager = *_printManager;
    manager.AddPrintModule(PM::PrintModule::MakeSectionStartModule(false), true);
    manager.AddPrintModule(PM::PrintModule::MakeCenteredTitleModule(TitleLine(), 1), true);
    auto* overview = new PM::PrintModule::CSplitOverviewPrint(&manager);
    overview->m_hoopOrientation = _hoopIsInNatural ? 1 : 0;
    overview->SetContentArea(_multiHoopsRect, _nbHoopsX, _nbHoopsY);
    // Empty slots are skipped. Each remaining section passes its designs together with its name
    // and four edges, from which the overview gets its cuts.
    for (const auto& section : _designs)
        if (section)
            overview->SetCuts(section->AsVShDesigns(), section->name, section->leftEdge, section->topEdge,
                              section->rightEdge, section->bottomEdge);
    overview->m_scale = 1.0;
    overview->m_fitToPage = true;
    overview->m_frameWidth = 0;
    overview->m_gridSpacing = 100;
    overview->m_showGrid = false;
    overview->m_showFrame = false;
    manager.AddPrintModule(overview, true);
    auto* table = new PM::PrintModule::CSplitInformation(&manager);
    // The layout's size is taken from its rectangle, whose origin need not be 0: left -100 and
    // right 1900 give a width of 2000.
    table->SetInformation(_isMetric, _hoopSize,
                          SizeI{_multiHoopsRect.right - _multiHoopsRect.left, _multiHoopsRect.bottom - _multiHoopsRect.top},
                          _nbHoopsX, _nbHoopsY, _overlap, _alignment);
    manager.AddPrintModule(table, true);
    manager.AddPrintModule(PM::PrintModule::MakeSectionEndModule(), true);
}

void SPAPrintTemplateView::initWithDesigns(Sections designs, SizeI hoopSize, RectI multiHoopsRect, int nbHoopsX,
                                           int nbHoopsY, int overlap, bool hoopIsInNatural)
{
    Setup(PM::Strings::MakeSplitTemplateFormatter(), std::move(designs), hoopSize, multiHoopsRect, nbHoopsX, nbHoopsY,
          overlap, hoopIsInNatural);
}

// Unlike the overview, this passes the designs without names or cut edges and gives the module the
// hoop size, counts and overlap instead. There is no title or table.
void SPAPrintTemplateView::AddModules()
{
    auto& manager = *_printManager;
    manager.AddPrintModule(PM::PrintModule::MakeSectionStartModule(false), true);
    auto* templ = new PM::PrintModule::CSplitTemplatePrint(&manager);
    templ->m_hoopOrientation = _hoopIsInNatural ? 1 : 0;
    templ->SetContentArea(_multiHoopsRect);
    templ->SetHoop(_hoopSize, _nbHoopsX, _nbHoopsY, _overlap);
    for (const auto& section : _designs)
        if (section)
            templ->AddDesigns(section->AsVShDesigns());
    // Real size, tiled over as many sheets as it needs.
    templ->m_scale = 1.0;
    templ->m_fitToPage = false;
    templ->m_showScale = false;
    templ->m_frameWidth = 0;
    templ->m_gridSpacing = 100;
    templ->m_showGrid = false;
    templ->m_showFrame = false;
    manager.AddPrintModule(templ, true);
    manager.AddPrintModule(PM::PrintModule::MakeSectionEndModule(), true);
}
