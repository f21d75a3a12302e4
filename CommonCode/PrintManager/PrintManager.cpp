/*
 * Paginates the modules in list order and then prints them page by page. The estimate hands one
 * running position and page number from module to module, and each module notes where it landed.
 * Printing walks the whole list again for every page and leaves it to the modules to draw their
 * part, so OnBeginPrinting has to come before the first OnPrint. Both passes derive their areas
 * through BuildAreas and switch between them at section starts, which keeps layout and drawing in
 * step.
 */
#include "PrintManager/PrintManager.h"

#include <algorithm>
#include <climits>

namespace QorSoftware::PrintManager {

namespace {

// One millimetre of margin all round.
class CNullPrintPageBorder final : public CPrintPageBordersBase {
public:
    void OnPrint(CDC&, CPrintInfo&) const override {}
    void AdjustPageSizeForBorders(RectI& area) const override
    {
        area.left += m_margins.left;
        area.top -= m_margins.top;
        area.right -= m_margins.right;
        area.bottom += m_margins.bottom;
    }

private:
    RectI m_margins{10, 10, 10, 10};
};

// The manager's page numbers are ints; modules count in unsigned.
int ClampedPage(unsigned page) { return page > unsigned(INT_MAX) ? INT_MAX : int(page); }

} // namespace

// One shared static object, which must never be deleted; the constructor makes it the initial
// border.
const CPrintPageBordersBase& CPrintManager::GetNullBorder()
{
    static const CNullPrintPageBorder s_NPPB;
    return s_NPPB;
}

CPrintManager::CPrintManager() : m_border(&GetNullBorder()) {}

// The formatter belongs to the manager and dies with it, while m_border is left to whoever set it.
CPrintManager::~CPrintManager()
{
    ResetModules();
    delete m_formatter;
}

void CPrintManager::ResetModules()
{
    // The modules go before m_keepAlive is cleared, so what they point to still exists while they
    // are destroyed. Modules that are not owned just leave the list.
    for (CPrintModuleBase* module : m_ownedModules)
        delete module;
    m_ownedModules.clear();
    m_modules.clear();
    // What the modules kept alive (merged designs of earlier paginations) goes with them,
    // so memory does not grow while a print dialog repaginates.
    m_keepAlive.clear();
}

void CPrintManager::AddPrintModule(CPrintModuleBase* module, bool takeOwnership)
{
    if (!module)
        return;
    // The order of the calls is the order on paper. A module handed over with ownership may be
    // added once only, as each entry of m_ownedModules is deleted.
    m_modules.push_back(module);
    if (takeOwnership)
        m_ownedModules.push_back(module);
}

bool CPrintManager::OnPreparePrinting(CPrintInfo&) { return !m_modules.empty(); }

bool CPrintManager::OnBeginPrinting(CDC& dc, CPrintInfo& info)
{
    const unsigned pages = CalculatePageContents(dc, info);
    // With 1200 pages needed the maximum becomes 999 and the result is false.
    info.SetMaxPage(int(std::min(pages, kMaxPrintedPages)));
    info.SetCurrentPage(1);
    return pages <= kMaxPrintedPages;
}

void CPrintManager::BuildAreas(const RectI& usable, RectI& border, RectI& whole) const
{
    // A null m_border is allowed and counts as the null border.
    border = usable;
    (m_border ? *m_border : GetNullBorder()).AdjustPageSizeForBorders(border);
    whole = usable;
    GetNullBorder().AdjustPageSizeForBorders(whole);
}

unsigned CPrintManager::CalculatePageContents(CDC& dc, CPrintInfo& info)
{
    m_pagesNeeded = 0;
    if (m_modules.empty())
        return 0;
    dc.SaveDC();
    if (dc.IsPrinting() && info.GetCurrentPage() > info.GetToPage())
        info.SetContinuePrinting(false);
    else
        dc.SetupDCForPrinting();
    const RectI usable = dc.GetPhysicalPageRectangle();
    info.SetUseablePrintingArea(usable);
    info.SetCurrentPage(1);
    RectI borderArea, wholeArea;
    BuildAreas(usable, borderArea, wholeArea);
    const RectI* area = &borderArea;
    int y = area->top;
    const size_t n = m_modules.size();
    for (size_t i = 0; i < n; ++i) {
        CPrintModuleBase* module = m_modules[i];
        unsigned page = unsigned(std::max(info.GetCurrentPage(), 0));
        if (module->GetModuleID() == PrintModule::ModuleID::SectionStart) {
            const auto* start = static_cast<const PrintModule::CSectionStartMarking*>(module);
            // The chosen area stays in force for all following modules until the next section
            // start.
            area = start->m_withoutBorder ? &wholeArea : &borderArea;
            // Only the first module needs this, because y was set from the bordered area; a later
            // section start moves to the top by itself.
            if (i == 0)
                y = area->top;
        }
        module->OnPrintEstimate(dc, y, page, *area, i + 1 == n);
        info.SetCurrentPage(ClampedPage(page));
        // A module that ended with a page break leaves y at the top, and no spacing is put there.
        // The subtraction runs in 64 bits so that extreme values are clamped instead of
        // overflowing.
        if (y != area->top)
            y = int(std::clamp<int64_t>(int64_t(y) - m_moduleSpacing, INT_MIN, INT_MAX));
    }
    info.SetUseablePrintingArea(usable);
    dc.RestoreDC(-1);
    // Only the last module is asked for the page count; a negative answer counts as 0.
    m_pagesNeeded = unsigned(std::max(m_modules.back()->GetLastPageIndex(), 0));
    return m_pagesNeeded;
}

void CPrintManager::OnPrepareDC(CDC& dc, CPrintInfo& info)
{
    // The page limit applies to a real print job only; past it the device context stays as it is.
    if (dc.IsPrinting() && info.GetCurrentPage() > info.GetToPage()) {
        info.SetContinuePrinting(false);
        return;
    }
    dc.SetupDCForPrinting();
}

void CPrintManager::OnPrint(CDC& dc, CPrintInfo& info)
{
    // The flag starts out false and is raised by a module that has something on this page, so it
    // stays false beyond the last printed page.
    info.SetContinuePrinting(false);
    const int current = info.GetCurrentPage();
    if (current > int(kMaxPrintedPages))
        return;
    const RectI usable = info.GetUseablePrintingArea();
    RectI borderArea, wholeArea;
    BuildAreas(usable, borderArea, wholeArea);
    info.SetContinuePrinting(false);
    const RectI* area = &borderArea;
    bool borderPrinted = false, withoutBorder = false;
    for (CPrintModuleBase* module : m_modules) {
        if (module->GetModuleID() == PrintModule::ModuleID::SectionStart) {
            withoutBorder = static_cast<const PrintModule::CSectionStartMarking*>(module)->m_withoutBorder;
            area = withoutBorder ? &wholeArea : &borderArea;
        }
        // The first module whose page range covers the page decides about the border, which is
        // drawn once and before that module's contents. It needs the full page, so the usable area
        // is set back for it and then narrowed again.
        if (!borderPrinted && module->GetFirstPageIndex() <= current && current <= module->GetLastPageIndex()) {
            borderPrinted = true;
            if (!withoutBorder && m_border) {
                info.SetUseablePrintingArea(usable);
                m_border->OnPrint(dc, info);
            }
        }
        info.SetUseablePrintingArea(*area);
        module->OnPrint(dc, info);
    }
    // The next call reads the page rectangle from here; leaving the modules' area in place would
    // take the margins off twice.
    info.SetUseablePrintingArea(usable);
}

void CPrintManager::LocatePrintModules(const Win32::GUID& id, std::vector<const CPrintModuleBase*>& found) const
{
    // Matches are appended in print order, and what the vector already holds is kept.
    for (const CPrintModuleBase* module : m_modules)
        if (module->GetModuleID() == id)
            found.push_back(module);
}

const CPrintModuleBase* CPrintManager::GetPreviousPrintModule(const CPrintModuleBase* module) const
{
    const auto it = std::find(m_modules.begin(), m_modules.end(), module);
    // The first module and one that is not in the list both give null.
    if (it == m_modules.end() || it == m_modules.begin())
        return nullptr;
    return *(it - 1);
}

} // namespace QorSoftware::PrintManager
