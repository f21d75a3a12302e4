#pragma once
// Window toolbars: items made by the delegate from identifiers (its allowed and default
// ones), with labels, images or custom views, separators and fixed and flexible space;
// shown as icons, labels or both; visible or hidden (the "toggleToolbarShown:" menu item
// says which). The items are validated at the end of each run-loop pass that handled an
// event, by the rules of menu items ("validate_<action>", then "validateToolbarItem:").
// With AutosavesConfiguration the items, display mode and visibility are kept in the
// application's defaults; identifiers there that the delegate no longer allows are
// dropped. The toolbar is drawn in the window's content area above the content view
// (the desktop frame shows no native toolbar).
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/View.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorPlatform::AppKit {

class Toolbar;

inline constexpr const char* kToolbarSeparatorItemIdentifier = "ToolbarSeparatorItem";
inline constexpr const char* kToolbarSpaceItemIdentifier = "ToolbarSpaceItem";
inline constexpr const char* kToolbarFlexibleSpaceItemIdentifier = "ToolbarFlexibleSpaceItem";

enum class ToolbarDisplayMode { Default, IconAndLabel, IconOnly, LabelOnly };

class ToolbarItem : public ValidatedItem {
    QOR_OBJECT(ToolbarItem, ValidatedItem)
public:
    static void Describe(ClassBuilder<ToolbarItem>& c);
    explicit ToolbarItem(std::string identifier = {}) : m_identifier(std::move(identifier)) {}

    const std::string& ItemIdentifier() const { return m_identifier; }
    const std::string& Label() const { return m_label; }
    void SetLabel(std::string label);
    const std::string& PaletteLabel() const { return m_paletteLabel.empty() ? m_label : m_paletteLabel; }
    void SetPaletteLabel(std::string label) { m_paletteLabel = std::move(label); }
    const std::string& ToolTip() const { return m_toolTip; }
    void SetToolTip(std::string tip) { m_toolTip = std::move(tip); }
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    void SetImage(std::shared_ptr<Graphics::Image> image);
    // A custom view shown in place of the image.
    const std::shared_ptr<View>& GetView() const { return m_view; }
    void SetView(std::shared_ptr<View> view);
    std::shared_ptr<Object> Target() const { return m_target.lock(); }
    bool HasExplicitTarget() const { return m_hasTarget; }
    void SetTarget(const std::shared_ptr<Object>& target)
    {
        m_target = target;
        m_hasTarget = target != nullptr;
    }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on);
    // Off: validation leaves the item's enabling alone.
    bool Autovalidates() const { return m_autovalidates; }
    void SetAutovalidates(bool on) { m_autovalidates = on; }
    bool IsSpace() const;
    std::shared_ptr<Toolbar> GetToolbar() const { return m_toolbar.lock(); }
    // The menu entry standing for the item where the toolbar shows text only or the
    // item does not fit; null for none.
    const std::shared_ptr<MenuItem>& MenuFormRepresentation() const { return m_menuForm; }
    void SetMenuFormRepresentation(std::shared_ptr<MenuItem> item) { m_menuForm = std::move(item); }
    // Called for an autovalidating item by ValidateVisibleItems: enabled by the rules of
    // menu items for its action, or for its control's when it has none.
    virtual void Validate();

private:
    friend class Toolbar;
    std::string m_identifier, m_label, m_paletteLabel, m_toolTip;
    std::shared_ptr<Graphics::Image> m_image;
    std::shared_ptr<MenuItem> m_menuForm;
    std::shared_ptr<View> m_view;
    std::weak_ptr<Object> m_target;
    bool m_hasTarget = false, m_enabled = true, m_autovalidates = true;
    std::weak_ptr<Toolbar> m_toolbar;
};

class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;
    // Null for an identifier it does not know.
    virtual std::shared_ptr<ToolbarItem> ItemForItemIdentifier(Toolbar&, const std::string& identifier, bool willBeInserted) = 0;
    virtual std::vector<std::string> AllowedItemIdentifiers(Toolbar&) = 0;
    virtual std::vector<std::string> DefaultItemIdentifiers(Toolbar&) = 0;
    virtual void WillAddItem(Toolbar&, ToolbarItem&) {}
    virtual void DidRemoveItem(Toolbar&, ToolbarItem&) {}
};

class ToolbarView;

class Toolbar : public Object {
    QOR_OBJECT(Toolbar, Object)
public:
    static constexpr double kIconSize = 24;
    explicit Toolbar(std::string identifier = {});
    ~Toolbar() override;

    const std::string& Identifier() const { return m_identifier; }
    void SetDelegate(const std::shared_ptr<ToolbarDelegate>& d);
    std::shared_ptr<ToolbarDelegate> Delegate() const { return m_delegate.lock(); }

    // Made on first use: from the saved configuration, else the delegate's defaults.
    const std::vector<std::shared_ptr<ToolbarItem>>& Items();
    // Those that fit in the window's width.
    std::vector<std::shared_ptr<ToolbarItem>> VisibleItems();
    // Identifiers neither allowed nor standard are refused.
    void InsertItemWithItemIdentifier(const std::string& identifier, std::size_t index);
    void RemoveItemAtIndex(std::size_t index);

    ToolbarDisplayMode DisplayMode() const { return m_displayMode; }
    void SetDisplayMode(ToolbarDisplayMode mode);
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on);
    bool AutosavesConfiguration() const { return m_autosaves; }
    // On: a configuration saved earlier replaces the items now.
    void SetAutosavesConfiguration(bool on);
    // The height the band takes above the content view (0 when hidden).
    double Height() const;

    // Each autovalidating item with an action: enabled by the validation rules.
    void ValidateVisibleItems();
    // Made on first use.
    std::shared_ptr<ToolbarView> GetView();

private:
    friend class ToolbarView;
    std::shared_ptr<ToolbarItem> MakeItem(const std::string& identifier, bool insert);
    bool IsAllowed(const std::string& identifier);
    void EnsureItems();
    void Save();
    bool Restore();
    void Changed();

    std::string m_identifier;
    std::weak_ptr<ToolbarDelegate> m_delegate;
    std::vector<std::shared_ptr<ToolbarItem>> m_items;
    bool m_made = false, m_visible = true, m_autosaves = false;
    ToolbarDisplayMode m_displayMode = ToolbarDisplayMode::Default;
    std::shared_ptr<ToolbarView> m_view;
};

// The band the window shows above its content view.
class ToolbarView : public View {
    QOR_OBJECT(ToolbarView, View)
public:
    static constexpr double kItemPadding = 8, kSpaceWidth = 32, kSeparatorWidth = 12, kMinItemWidth = 40;
    explicit ToolbarView(const std::shared_ptr<Toolbar>& toolbar) : m_toolbar(toolbar) {}
    // Each visible item's cell, in bounds coordinates.
    std::vector<std::pair<std::shared_ptr<ToolbarItem>, Rect>> ItemRects() const;
    Rect RectOfItem(const ToolbarItem& item) const;
    void Layout() override;
    void ResizeSubviewsWithOldSize(Size) override { SetNeedsLayout(); }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    void MouseDown(const Event& e) override;
    void MouseUp(const Event& e) override;

private:
    std::weak_ptr<Toolbar> m_toolbar;
    std::weak_ptr<ToolbarItem> m_pressed;
};

} // namespace QorPlatform::AppKit
