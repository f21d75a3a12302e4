/*
 * Keeps an assistant's pages in a list and moves an active index through them. Key lookups scan
 * from the front, and index lookups go through pageAtIndex, whose null answer outside the list the
 * stepping and reset methods rely on. After nextPage the index may rest one past the last page.
 */
#include "SkeinhubUI1/Assistants/PageContainer/PageContainer.h"

#include "Platform/Foundation/StringFormat.h"
#include "SkeinhubUI1/Core/AlertPanels.h"

using namespace QorPlatform;

void PageContainer::addPage(const Page& page)
{
    if (!page)
        return;
    // The alert names the refused key; the list and the active page stay as they were.
    if (keyIsExist(page->keyString())) {
        RunAlertPanel_Critical(Foundation::LocalizedStringWithFormat(kDuplicateKeyMessage, {Foundation::Value(page->keyString())}));
        return;
    }
    m_pages.push_back(page);
    m_activeIndex = m_pages.size() - 1;
}

void PageContainer::removePageAtIndex(size_t index)
{
    if (index >= m_pages.size())
        return;
    m_pages.erase(m_pages.begin() + std::ptrdiff_t(index));
    if (index == m_activeIndex)
        m_activeIndex = 0;
    // A removal before the active page must not leave the index past the end.
    if (m_activeIndex >= m_pages.size())
        m_activeIndex = m_pages.empty() ? 0 : m_pages.size() - 1;
}

void PageContainer::removeAll()
{
    m_pages.clear();
    m_activeIndex = 0;
}

bool PageContainer::keyIsExist(const std::string& key) const { return pageByKeyString(key) != nullptr; }

std::string PageContainer::keyStringAtIndex(size_t index) const
{
    const auto page = pageAtIndex(index);
    return page ? page->keyString() : std::string();
}

size_t PageContainer::indextByKeyString(const std::string& key) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->keyString() == key)
            return i;
    return 0;
}

PageContainer::Page PageContainer::pageByKeyString(const std::string& key) const
{
    for (const auto& page : m_pages)
        if (page->keyString() == key)
            return page;
    return nullptr;
}

PageContainer::Page PageContainer::pageAtIndex(size_t index) const
{
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

// With three pages and index 2, the step goes to 3 and answers null. A further call stays at 3,
// and previousPage then gives min(3, 3) - 1 = 2, the last page.
PageContainer::Page PageContainer::nextPage()
{
    if (m_activeIndex < m_pages.size())
        ++m_activeIndex;
    return pageAtIndex(m_activeIndex);
}

PageContainer::Page PageContainer::previousPage()
{
    if (m_activeIndex == 0)
        return nullptr;
    // From past the end (after nextPage on the last page) back to the last page.
    m_activeIndex = std::min(m_activeIndex, m_pages.size()) - 1;
    return pageAtIndex(m_activeIndex);
}

void PageContainer::resetAll()
{
    for (const auto& page : m_pages)
        page->reset();
}

void PageContainer::resetPageAtIndex(size_t index)
{
    if (const auto page = pageAtIndex(index))
        page->reset();
}

// The page with the key is itself not reset: with keys a, b and c, the key b starts the loop at
// index 2 and resets c only.
void PageContainer::resetAllPagesByKeyString(const std::string& key)
{
    for (size_t i = indextByKeyString(key) + 1; i < m_pages.size(); ++i)
        m_pages[i]->reset();
}
