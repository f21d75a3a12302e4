#pragma once
// Colour wells and the one colour panel. Clicking a well makes it the active one and
// asks the backend to show the panel; the panel's changes go to the active well
// (continuously when it is continuous) or, with no active well, as "changeColor:" to
// the first responder.
#include "Platform/AppKit/Control.h"

namespace QorPlatform::AppKit {

class ColorWell;

// Posted (object: the panel) whenever the user changes the panel's colour.
inline constexpr const char* kColorPanelColorDidChangeNotification = "NSColorPanelColorDidChangeNotification";

class ColorPanel : public Object {
    QOR_OBJECT(ColorPanel, Object)
public:
    static std::shared_ptr<ColorPanel> Shared();
    // Components are clamped into 0 ... 1; not-a-number becomes 0.
    static Foundation::Colour Clamped(Foundation::Colour c);

    const Foundation::Colour& Color() const { return m_colour; }
    // The user's choice in the panel; `final` when the choice is done (a drag's end).
    void SetColorFromUser(Foundation::Colour c, bool final = true);
    // Set without telling anyone (a well showing its colour).
    void SetColor(Foundation::Colour c) { m_colour = Clamped(c); }
    bool IsContinuous() const { return m_continuous; }
    void SetContinuous(bool on) { m_continuous = on; }
    bool IsVisible() const { return m_visible; }
    void OrderFront();
    void OrderOut();
    std::shared_ptr<ColorWell> ActiveWell() const { return m_active.lock(); }

private:
    friend class ColorWell;
    Foundation::Colour m_colour{1, 1, 1, 1};
    bool m_continuous = true, m_visible = false;
    std::weak_ptr<ColorWell> m_active;
};

class ColorWell : public Control {
    QOR_OBJECT(ColorWell, Control)
public:
    static void Describe(ClassBuilder<ColorWell>& c);
    explicit ColorWell(Rect frame = {});
    ~ColorWell() override;
    Foundation::Colour Color() const;
    void SetColor(Foundation::Colour c);
    bool IsActive() const;
    // Active: the panel shows this well's colour and sends its changes here.
    void Activate(bool exclusive = true);
    void Deactivate();
    void SetObjectValue(const Value& v) override;
    bool PerformClick() override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
};

} // namespace QorPlatform::AppKit
