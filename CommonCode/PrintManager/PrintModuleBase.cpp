/*
 * Holds the page-break rules shared by the print modules, the built-in font styles and the section
 * markings. A module's estimate begins and ends with the two PrintEstimate steps, which move the
 * running page and position; the markings take no height and just record the page they fall on.
 */
#include "PrintManager/PrintModuleBase.h"

#include <iterator>

namespace QorSoftware::PrintManager {

bool CFontIdentifier::SetFontFromStyleSheet(int styleId)
{
    struct Style {
        const wchar_t* face;
        int32_t size;
    };
    static constexpr Style kStyles[] = {{L"Arial Bold", 100}, {L"Arial", 100}, {L"Arial", 70}};
    // An unknown style leaves the font unchanged.
    if (styleId < 0 || styleId >= int(std::size(kStyles)))
        return false;
    m_faceName = kStyles[styleId].face;
    m_size = kStyles[styleId].size;
    m_reserved = 0;
    return true;
}

} // namespace QorSoftware::PrintManager

namespace QorSoftware::PrintManager::PrintModule {

// Bodies of the abstract slots, for derived classes that want them.
void CPrintModuleBase::OnPrintEstimate(CDC&, int&, unsigned&, const RectI&, bool) {}
void CPrintModuleBase::OnPrint(CDC&, CPrintInfo&) {}
unsigned CPrintModuleBase::GetMinimumFirstPageHeight() const { return 0; }
int CPrintModuleBase::GetFirstPageIndex() const { return 0; }
int CPrintModuleBase::GetLastPageIndex() const { return 0; }

void CPrintModuleBase::PrintEstimate_Begin(const RectI& area, unsigned& page, int& y) const
{
    // With y at 500 and the bottom at 100 the room is 400, so a module that needs 450 moves to the
    // next page.
    const int64_t room = int64_t(y) - area.bottom;
    if (!m_preFormFeed && room > 0 && uint64_t(room) >= GetMinimumFirstPageHeight())
        return;
    // At the top of a page the module stays even if it is too tall, since another page would offer
    // no more room.
    if (y != area.top) {
        ++page;
        y = area.top;
    }
}

void CPrintModuleBase::PrintEstimate_End(const RectI& area, unsigned& page, int& y, bool lastModule) const
{
    // The last module gets no break, which would only add a blank page.
    if (m_postFormFeed && !lastModule) {
        y = area.top;
        ++page;
    }
}

void CSectionStartMarking::OnPrintEstimate(CDC&, int& y, unsigned& page, const RectI& area, bool)
{
    // A section already at the top of a page, such as the first, starts there without a break.
    if (y != area.top) {
        ++page;
        y = area.top;
    }
    m_pageIndex = page;
}

void CSectionEndMarking::OnPrintEstimate(CDC&, int&, unsigned& page, const RectI&, bool) { m_pageIndex = page; }

CPrintModuleBase* MakeSectionStartModule(bool withoutBorder) { return new CSectionStartMarking(withoutBorder); }
CPrintModuleBase* MakeSectionEndModule() { return new CSectionEndMarking(); }

} // namespace QorSoftware::PrintManager::PrintModule
