#pragma once
// Toolbar items of the programs' toolbars with a menu form bound to the item's own
// action. QorToolbarItem validates a view-based item by asking the object that would
// receive its control's action; QorMenuEnabledToolbarItem keeps the toolkit's validation.
#include "Platform/AppKit/Toolbar.h"

#include <memory>
#include <string>

class QorToolbarItem : public QorPlatform::AppKit::ToolbarItem {
    QOR_OBJECT(QorToolbarItem, QorPlatform::AppKit::ToolbarItem)
public:
    using ToolbarItem::ToolbarItem;
    const std::shared_ptr<QorPlatform::AppKit::MenuItem>& alternativeMenuItemOverride() const { return m_override; }
    // The menu item takes the item's target and action now and becomes its menu form;
    // null removes the menu form.
    void setAlternativeMenuItemOverride(std::shared_ptr<QorPlatform::AppKit::MenuItem> item);
    // Sends "validateToolbarItem:" to the receiver of the view's action, when it answers
    // it; the receiver sets the item's state itself and its answer is not used.
    void Validate() override;

private:
    std::shared_ptr<QorPlatform::AppKit::MenuItem> m_override;
};

class QorMenuEnabledToolbarItem : public QorPlatform::AppKit::ToolbarItem {
    QOR_OBJECT(QorMenuEnabledToolbarItem, QorPlatform::AppKit::ToolbarItem)
public:
    using ToolbarItem::ToolbarItem;
    const std::shared_ptr<QorPlatform::AppKit::MenuItem>& alternativeMenuItemOverride() const { return m_override; }
    void setAlternativeMenuItemOverride(std::shared_ptr<QorPlatform::AppKit::MenuItem> item);

private:
    std::shared_ptr<QorPlatform::AppKit::MenuItem> m_override;
};
