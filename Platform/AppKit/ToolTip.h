#pragma once
// Tool tips: a view's `toolTip` text, or rectangles of a view whose owner answers the
// text when the tip is due. The tip shows once the mouse has rested over it for the
// delay (the "InitialToolTipDelay" default, milliseconds; 1000 when unset) and hides on
// a mouse press, a key, or when the mouse leaves its rectangle. It is a borderless
// floating window of the model, drawn by the theme, that never becomes key.
#include "Platform/AppKit/View.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {

inline constexpr const char* kInitialToolTipDelayKey = "InitialToolTipDelay";
constexpr double kDefaultToolTipDelay = 1.0;
constexpr int kToolTipWindowLevel = 1100;

class ToolTipOwner {
public:
    virtual ~ToolTipOwner() = default;
    virtual std::string StringForToolTip(View& view, int64_t tag, Point point, const Value& userData) = 0;
};

// In the view's bounds; the tag removes it again. Rectangles go with their view.
int64_t AddToolTipRect(View& view, Rect rect, const std::shared_ptr<ToolTipOwner>& owner, Value userData = {});
void RemoveToolTip(View& view, int64_t tag);
void RemoveAllToolTips(View& view);

// Follows the events of every window (called by Window before it handles each one).
void ToolTipsHandleEvent(Window& window, const Event& e);
// What shows now: the text and the window; empty and null when no tip shows.
std::string VisibleToolTip();
std::shared_ptr<Window> ToolTipWindow();
void HideToolTip();

// The view that draws a tip.
class ToolTipView : public View {
    QOR_OBJECT(ToolTipView, View)
public:
    static constexpr double kPadding = 4;
    ToolTipView(Rect frame, std::string text) : View(frame), m_text(std::move(text)) {}
    static Size SizeForText(const std::string& text);
    const std::string& Text() const { return m_text; }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

private:
    std::string m_text;
};

} // namespace QorPlatform::AppKit
