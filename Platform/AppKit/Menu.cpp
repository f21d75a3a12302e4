/*
 * Builds menus as trees of items and turns a click or key press into an action sent through the
 * application. Items hold their submenus strongly, while the links back to the owning menu and the
 * parent menu are weak, so the tree makes no ownership cycle. A key press is matched depth first
 * and a pop-up choice comes from the backend; both end in PerformActionForItem, which runs Update
 * before it trusts the enabled flag.
 */
#include "Platform/AppKit/Menu.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>

namespace QorPlatform::AppKit {

void ValidatedItem::Describe(ClassBuilder<ValidatedItem>& c)
{
    // The tag is registered with a getter alone, while the state also gets its setter.
    c.Property("tag", &ValidatedItem::Tag).Property("state", &ValidatedItem::State, &ValidatedItem::SetState);
}

void MenuItem::Describe(ClassBuilder<MenuItem>& c)
{
    c.Property("title", &MenuItem::Title, &MenuItem::SetTitle)
        .Property("enabled", &MenuItem::IsEnabled, &MenuItem::SetEnabled)
        .Property("hidden", &MenuItem::IsHidden, &MenuItem::SetHidden)
        .Binding("title")
        .Binding("enabled")
        .Binding("hidden");
}

MenuItem::MenuItem(std::string title, Selector action, std::string keyEquivalent)
    : m_title(std::move(title)), m_keyEquivalent(std::move(keyEquivalent))
{
    // The action is a private field of the base class, so it is set here and not in the
    // initializer list.
    SetAction(action);
}

std::shared_ptr<MenuItem> MenuItem::SeparatorItem()
{
    auto item = std::make_shared<MenuItem>();
    item->m_separator = true;
    // Update skips separators, so the flag set here is not recomputed by validation.
    item->m_enabled = false;
    return item;
}

void MenuItem::SetSubmenu(std::shared_ptr<Menu> submenu)
{
    m_submenu = std::move(submenu);
    // An item that is in no menu yet leaves the parent link empty; InsertItem fills it in when the
    // item is added.
    if (m_submenu)
        m_submenu->m_supermenu = GetMenu();
}

std::shared_ptr<Menu> Menu::AddSubmenuWithTitle(const std::string& title)
{
    auto menu = Make<Menu>(title);
    AddItem(title, Selector())->SetSubmenu(menu);
    return menu;
}

std::shared_ptr<MenuItem> Menu::AddItem(std::string title, Selector action, std::string keyEquivalent)
{
    auto item = std::make_shared<MenuItem>(std::move(title), action, std::move(keyEquivalent));
    AddItem(item);
    return item;
}

void Menu::InsertItem(const std::shared_ptr<MenuItem>& item, std::size_t index)
{
    if (!item)
        return;
    // An item has a single link to its menu, so one already placed, even in this menu, must be
    // removed before it can be inserted again.
    if (item->GetMenu())
        throw ObjectError("menu item '" + item->Title() + "' is already in a menu");
    // An index past the end appends: 9 in a menu of 3 items becomes 3.
    index = std::min(index, m_items.size());
    m_items.insert(m_items.begin() + std::ptrdiff_t(index), item);
    // shared_from_this needs the menu to be owned by a shared_ptr already, so items can't be added
    // to a menu on the stack or from its constructor.
    item->m_menu = std::static_pointer_cast<Menu>(shared_from_this());
    if (item->m_submenu)
        item->m_submenu->m_supermenu = item->m_menu;
}

void Menu::RemoveItem(const std::shared_ptr<MenuItem>& item)
{
    // Items are compared by pointer, not by title or tag; one that isn't here is ignored.
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    (*it)->m_menu.reset();
    m_items.erase(it);
}

std::shared_ptr<MenuItem> Menu::ItemWithTitle(const std::string& title) const
{
    for (const auto& i : m_items)
        if (i->Title() == title)
            return i;
    return nullptr;
}

std::shared_ptr<MenuItem> Menu::ItemWithTag(int64_t tag) const
{
    for (const auto& i : m_items)
        if (i->Tag() == tag)
            return i;
    return nullptr;
}

std::shared_ptr<MenuItem> Menu::ItemAtPath(const std::string& path) const
{
    // For "Edit/Undo" the first pass finds the slash at 4 and looks up "Edit", then start becomes
    // 5 and "Undo", with no slash after it, is the answer. A title that itself contains a slash
    // can't be reached this way.
    const Menu* menu = this;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        auto item = menu->ItemWithTitle(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (!item || slash == std::string::npos)
            return item;
        if (!item->Submenu())
            return nullptr;
        menu = item->Submenu().get();
        start = slash + 1;
    }
}

void Menu::Update()
{
    auto self = shared_from_this();
    // The delegate goes first, even when autoenabling is off, so items it adds or changes now are
    // validated in the same pass.
    if (auto d = Delegate(); d && d->RespondsTo(Sel("menuNeedsUpdate:")))
        d->Perform(Sel("menuNeedsUpdate:"), Value(self));
    if (!m_autoenables)
        return;
    auto app = Application::Shared();
    // The loop runs over a copy, so it stays valid if a validation adds or removes items.
    for (const auto& item : std::vector(m_items)) {
        if (item->IsSeparatorItem())
            continue;
        // With no action there is nothing to validate: the item is enabled just when it opens a
        // submenu.
        if (!item->Action()) {
            item->SetEnabled(item->Submenu() != nullptr);
            continue;
        }
        item->SetEnabled(app->ValidateItem(item, item->Action(), item->Target(), item->HasExplicitTarget()));
    }
}

bool Menu::PerformActionForItem(const std::shared_ptr<MenuItem>& item)
{
    if (!item || item->IsSeparatorItem() || item->IsHidden())
        return false;
    // Validating now makes the check below use the current state, not that of the last time the
    // menu was shown. With autoenabling off, the flag stays as it was set.
    Update();
    if (!item->IsEnabled() || !item->Action())
        return false;
    // The pointer rests on an item before it is chosen.
    if (auto d = Delegate(); d && d->RespondsTo(Sel("menu:willHighlightItem:")))
        d->Perform(Sel("menu:willHighlightItem:"), Value(std::static_pointer_cast<Object>(item)));
    return Application::Shared()->SendAction(item->Action(), item->HasExplicitTarget() ? item->Target() : nullptr, item);
}

bool Menu::PopUpContextMenu(const std::shared_ptr<Menu>& menu, const Event&, View& view)
{
    if (!menu)
        return false;
    menu->Update();
    auto* backend = Application::Shared()->GetBackend();
    auto item = backend ? backend->PopUpContextMenu(*menu, view) : nullptr;
    // The chosen item may sit in a submenu, so the menu that owns it performs the action, with its
    // own delegate and validation.
    auto owner = item ? item->GetMenu() : nullptr;
    return owner && owner->PerformActionForItem(item);
}

bool Menu::PerformKeyEquivalent(const Event& e)
{
    if (e.type != EventType::KeyDown)
        return false;
    // Other modifier bits, such as Caps Lock, are dropped because the masks are compared for
    // equality below.
    const uint64_t flags = e.modifierFlags & (kShiftKeyMask | kControlKeyMask | kAlternateKeyMask | kCommandKeyMask);
    for (const auto& item : std::vector(m_items)) {
        // An item with a submenu only leads further down; its own key equivalent is not compared.
        if (auto sub = item->Submenu()) {
            if (sub->PerformKeyEquivalent(e))
                return true;
            continue;
        }
        if (item->KeyEquivalent().empty() || item->IsHidden())
            continue;
        // Upper-case equivalents imply shift.
        const std::string& key = item->KeyEquivalent();
        // With the default Command mask, "S" wants Command and Shift and accepts either "s" or "S"
        // from the event, while "s" wants Command alone. Only a single letter A to Z is treated
        // this way.
        uint64_t wanted = item->KeyEquivalentModifierMask();
        std::string lower = key;
        if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
            wanted |= kShiftKeyMask;
            lower[0] = char(key[0] - 'A' + 'a');
        }
        if (wanted != flags || (e.charactersIgnoringModifiers != lower && e.charactersIgnoringModifiers != key))
            continue;
        PerformActionForItem(item);
        return true; // a matching disabled item still takes the key
    }
    return false;
}

} // namespace QorPlatform::AppKit
