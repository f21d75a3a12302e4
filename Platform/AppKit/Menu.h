#pragma once
// Menus and their items: title, action and target (no target: the first responder),
// tag, state, enabling by validation, key equivalents, submenus and separators.
#include "Platform/AppKit/Responder.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorPlatform::AppKit {

enum ControlState : int { kOffState = 0, kOnState = 1, kMixedState = -1 };

class Menu;
class View;
struct Event;

// What validation sees of an item: its action, tag and state.
class ValidatedItem : public Object {
    QOR_OBJECT(ValidatedItem, Object)
public:
    static void Describe(ClassBuilder<ValidatedItem>& c);
    virtual Selector Action() const { return m_action; }
    void SetAction(Selector action) { m_action = action; }
    virtual int64_t Tag() const { return m_tag; }
    void SetTag(int64_t tag) { m_tag = tag; }
    int State() const { return m_state; }
    void SetState(int state) { Foundation::SetObserved(*this, "state", m_state, state); }

private:
    Selector m_action;
    int64_t m_tag = 0;
    int m_state = kOffState;
};

class MenuItem : public ValidatedItem {
    QOR_OBJECT(MenuItem, ValidatedItem)
public:
    static void Describe(ClassBuilder<MenuItem>& c);
    MenuItem() = default;
    MenuItem(std::string title, Selector action, std::string keyEquivalent = {});
    static std::shared_ptr<MenuItem> SeparatorItem();

    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { Foundation::SetObserved(*this, "title", m_title, std::move(title)); }
    // A target that has gone disables the item instead of being called. An item class
    // may answer its own target, as it may its own action.
    virtual std::shared_ptr<Object> Target() const { return m_target.lock(); }
    virtual bool HasExplicitTarget() const { return m_hasTarget; }
    void SetTarget(const std::shared_ptr<Object>& target)
    {
        m_target = target;
        m_hasTarget = target != nullptr;
    }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { Foundation::SetObserved(*this, "enabled", m_enabled, on); }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool on) { Foundation::SetObserved(*this, "hidden", m_hidden, on); }
    const std::string& KeyEquivalent() const { return m_keyEquivalent; }
    void SetKeyEquivalent(std::string key) { m_keyEquivalent = std::move(key); }
    uint64_t KeyEquivalentModifierMask() const { return m_keyModifiers; }
    void SetKeyEquivalentModifierMask(uint64_t mask) { m_keyModifiers = mask; }
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    void SetImage(std::shared_ptr<Graphics::Image> image) { m_image = std::move(image); }
    std::shared_ptr<Menu> Submenu() const { return m_submenu; }
    void SetSubmenu(std::shared_ptr<Menu> submenu);
    const Value& RepresentedObject() const { return m_represented; }
    void SetRepresentedObject(Value v) { m_represented = std::move(v); }
    bool IsSeparatorItem() const { return m_separator; }
    const std::string& Identifier() const { return m_identifier; }
    void SetIdentifier(std::string id) { m_identifier = std::move(id); }
    std::shared_ptr<Menu> GetMenu() const { return m_menu.lock(); }
    int IndentationLevel() const { return m_indentation; }
    void SetIndentationLevel(int level) { m_indentation = level < 0 ? 0 : level > 15 ? 15 : level; }

private:
    friend class Menu;
    int m_indentation = 0;
    std::string m_title, m_keyEquivalent, m_identifier;
    std::weak_ptr<Object> m_target;
    bool m_hasTarget = false, m_enabled = true, m_hidden = false, m_separator = false;
    uint64_t m_keyModifiers = kCommandKeyMask;
    std::shared_ptr<Graphics::Image> m_image;
    std::shared_ptr<Menu> m_submenu;
    Value m_represented;
    std::weak_ptr<Menu> m_menu;
};

class Menu : public Object {
    QOR_OBJECT(Menu, Object)
public:
    explicit Menu(std::string title = {}) : m_title(std::move(title)) {}
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string t) { m_title = std::move(t); }

    void AddItem(const std::shared_ptr<MenuItem>& item) { InsertItem(item, m_items.size()); }
    std::shared_ptr<MenuItem> AddItem(std::string title, Selector action, std::string keyEquivalent = {});
    // A new menu of the title as the submenu of a new item of this one.
    std::shared_ptr<Menu> AddSubmenuWithTitle(const std::string& title);
    void InsertItem(const std::shared_ptr<MenuItem>& item, std::size_t index);
    void RemoveItem(const std::shared_ptr<MenuItem>& item);
    const std::vector<std::shared_ptr<MenuItem>>& Items() const { return m_items; }
    std::shared_ptr<MenuItem> ItemWithTitle(const std::string& title) const;
    std::shared_ptr<MenuItem> ItemWithTag(int64_t tag) const;
    // "Edit/Undo": items by title through submenus; null when a step is missing.
    std::shared_ptr<MenuItem> ItemAtPath(const std::string& path) const;
    std::shared_ptr<Menu> Supermenu() const { return m_supermenu.lock(); }

    bool AutoenablesItems() const { return m_autoenables; }
    void SetAutoenablesItems(bool on) { m_autoenables = on; }
    // Asked "menuNeedsUpdate:" before the items are validated (so each time the menu
    // opens), and "menu:willHighlightItem:" with the item before its action is sent.
    std::shared_ptr<Object> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<Object>& d) { m_delegate = d; }
    // The delegate's update, then each item's enabling by validation.
    void Update();
    // The item with the event's key equivalent, validated; sends its action when enabled.
    bool PerformKeyEquivalent(const Event& e);
    // Validates the item and, when enabled, sends its action; false otherwise.
    bool PerformActionForItem(const std::shared_ptr<MenuItem>& item);
    // Pops the menu up for the view at the event (the backend places it and lets the
    // user choose) and sends the chosen item's action; false when nothing was chosen
    // or sent.
    static bool PopUpContextMenu(const std::shared_ptr<Menu>& menu, const Event& event, View& view);

private:
    std::string m_title;
    std::vector<std::shared_ptr<MenuItem>> m_items;
    std::weak_ptr<Menu> m_supermenu;
    std::weak_ptr<Object> m_delegate;
    bool m_autoenables = true;
    friend class MenuItem;
};

} // namespace QorPlatform::AppKit
