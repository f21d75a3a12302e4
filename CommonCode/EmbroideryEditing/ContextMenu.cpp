/*
 * Builds the menu as a tree of items. New entries go to the innermost open submenu, or to the main
 * list when none is open, while top-most entries have a list of their own. One counter numbers the
 * entries of both lists, so a chosen number leads back to a single entry.
 */
#include "EmbroideryEditing/ContextMenu.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

// Tests an item before its children, in menu order. The result points into the vectors and holds
// until one of them grows.
const CContextMenuBuilder::_Item* FindIn(const std::vector<CContextMenuBuilder::_Item>& items, int32_t itemId)
{
    for (const auto& item : items) {
        if (item.itemId == itemId)
            return &item;
        if (const auto* found = FindIn(item.children, itemId))
            return found;
    }
    return nullptr;
}

} // namespace

CContextMenuBuilder::_Item CContextMenuBuilder::NewItem(optional<ContextMenuCommand> command,
                                                       const std::wstring& text,
                                                       std::shared_ptr<ICachedImage> image,
                                                       IContextMenuSupport* support, std::shared_ptr<void> userData,
                                                       bool checked, bool enabled)
{
    _Item item;
    // The counter starts at 1, which keeps 0 free for submenus and separators; those are not made
    // here.
    item.itemId = m_nextItemId++;
    item.command = command;
    item.text = text;
    item.image = std::move(image);
    item.support = support;
    item.userData = std::move(userData);
    item.checked = checked;
    item.enabled = enabled;
    return item;
}

std::vector<CContextMenuBuilder::_Item>& CContextMenuBuilder::Target()
{
    return m_open.empty() ? m_main : m_open.back()->children;
}

bool CContextMenuBuilder::_AddMenuItem(optional<ContextMenuCommand> command, const std::wstring& text,
                                       std::shared_ptr<ICachedImage> image, IContextMenuSupport* support,
                                       std::shared_ptr<void> userData, bool checked, bool enabled)
{
    Target().push_back(
        NewItem(command, text, std::move(image), support, std::move(userData), checked, enabled));
    return true;
}

bool CContextMenuBuilder::AddMenuItem(const std::wstring& text, IContextMenuSupport* support,
                                      std::shared_ptr<void> userData, bool checked, bool enabled)
{
    return AddMenuItem(text, nullptr, support, std::move(userData), checked, enabled);
}

bool CContextMenuBuilder::AddMenuItem(const std::wstring& text, std::shared_ptr<ICachedImage> image,
                                      IContextMenuSupport* support, std::shared_ptr<void> userData, bool checked,
                                      bool enabled)
{
    return _AddMenuItem(nullopt, text, std::move(image), support, std::move(userData), checked, enabled);
}

bool CContextMenuBuilder::AddMenuItem(ContextMenuCommand command, const std::wstring& text,
                                      std::shared_ptr<ICachedImage> image, IContextMenuSupport* support,
                                      std::shared_ptr<void> userData, bool checked, bool enabled)
{
    return _AddMenuItem(command, text, std::move(image), support, std::move(userData), checked, enabled);
}

bool CContextMenuBuilder::AddTopMostMenuItem(ContextMenuCommand command, const std::wstring& text,
                                             std::shared_ptr<ICachedImage> image, IContextMenuSupport* support,
                                             std::shared_ptr<void> userData)
{
    // Entries without a command, separators among them, do not count as duplicates. The check
    // comes before NewItem, so a refused entry uses up no number.
    for (const auto& item : m_topMost)
        if (item.command && *item.command == command)
            return false;
    m_topMost.push_back(NewItem(command, text, std::move(image), support, std::move(userData), false, true));
    return true;
}

bool CContextMenuBuilder::StartSubmenu(const std::wstring& text)
{
    auto& target = Target();
    _Item submenu;
    submenu.text = text;
    target.push_back(std::move(submenu));
    // The address is taken after the push, which may have moved the items. The parent list gets no
    // further entries until this submenu is closed, because Target then yields the submenu's
    // children.
    m_open.push_back(&target.back());
    return true;
}

void CContextMenuBuilder::EndSubmenu()
{
    if (!m_open.empty())
        m_open.pop_back();
}

// A default item has neither text nor children, which is what IsSeparator tests.
void CContextMenuBuilder::AddSeparator(bool topMost)
{
    (topMost ? m_topMost : Target()).push_back(_Item{});
}

const CContextMenuBuilder::_Item* CContextMenuBuilder::FindItem(int32_t itemId) const
{
    // Submenus and separators carry 0, so searching for it would find one of them instead of
    // nothing.
    if (itemId == 0)
        return nullptr;
    if (const auto* found = FindIn(m_topMost, itemId))
        return found;
    return FindIn(m_main, itemId);
}

} // namespace QorSoftware::EmbroideryEditing
