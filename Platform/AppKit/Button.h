#pragma once
// Buttons: push, toggle, check box and radio, with titles or images, a mixed state when
// allowed, and key equivalents. Radio buttons with one action in one superview act as a
// group: choosing one turns the others off.
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Menu.h" // the on, off and mixed states

namespace QorPlatform::Graphics {
class Image;
}

namespace QorPlatform::AppKit {

class ButtonCell;

enum class ButtonType { MomentaryPushIn, PushOnPushOff, Switch, Radio };
enum class ImagePosition { NoImage, ImageOnly, ImageLeft, ImageRight, ImageAbove };

// What a button or a button cell shows, drawn into `b` in the interaction state.
struct ButtonFace {
    ButtonType type;
    int state;
    bool bordered;
    const std::string& title;
    const Graphics::Image* image;
    const Graphics::Image* alternateImage;
    ImagePosition imagePosition;
    TextAlignment alignment;
    const TextStyle& style;
    // Draws the image when set (a cell's own way of drawing it).
    const ButtonCell* cell = nullptr;
};
void DrawButtonFace(Graphics::GraphicsContext& ctx, Rect b, const ButtonFace& face, Theme::State s);

class Button : public Control {
    QOR_OBJECT(Button, Control)
public:
    static void Describe(ClassBuilder<Button>& c);
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::MomentaryPushIn);

    ButtonType GetButtonType() const { return m_type; }
    void SetButtonType(ButtonType t);
    // 1 on, 0 off, -1 mixed: the control's value.
    int State() const;
    void SetState(int state);
    bool AllowsMixedState() const { return m_allowsMixed; }
    void SetAllowsMixedState(bool on) { m_allowsMixed = on; }
    // The state a click moves to: on, off, mixed (when allowed), on ...
    int NextState() const;
    void SetNextState() { SetState(NextState()); }
    bool IsBordered() const { return m_bordered; }
    void SetBordered(bool on);
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    void SetImage(std::shared_ptr<Graphics::Image> image);
    // Shown while on (toggles) or pressed.
    void SetAlternateImage(std::shared_ptr<Graphics::Image> image) { m_alternateImage = std::move(image); }
    ImagePosition GetImagePosition() const { return m_imagePosition; }
    void SetImagePosition(ImagePosition p);
    // A cell that draws the button's image its own way; null for the platform's drawing.
    const std::shared_ptr<ButtonCell>& GetCell() const { return m_cell; }
    void SetCell(std::shared_ptr<ButtonCell> cell);

    // "\r" is Return, "\x1b" Escape; other keys by their characters. Modifiers must match
    // exactly (device-independent Shift, Control, Option, Command).
    const std::string& KeyEquivalent() const { return m_keyEquivalent; }
    void SetKeyEquivalent(std::string key) { m_keyEquivalent = std::move(key); }
    uint64_t KeyEquivalentModifierMask() const { return m_keyModifiers; }
    void SetKeyEquivalentModifierMask(uint64_t mask) { m_keyModifiers = mask; }
    bool PerformKeyEquivalent(const Event& e) override;
    // Tab still reaches a button; a click does not take the focus.
    bool BecomesFirstResponderOnClick() const override { return false; }

    // Changes the state as a click would, through the binding, then sends the action.
    bool PerformClick() override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

    // The other radio buttons of this one's group (same superview, same action).
    std::vector<std::shared_ptr<Button>> RadioGroup() const;

private:
    ButtonType m_type;
    bool m_allowsMixed = false, m_bordered = true;
    std::shared_ptr<Graphics::Image> m_image, m_alternateImage;
    std::shared_ptr<ButtonCell> m_cell;
    ImagePosition m_imagePosition = ImagePosition::NoImage;
    std::string m_keyEquivalent;
    uint64_t m_keyModifiers = 0;
};

} // namespace QorPlatform::AppKit
