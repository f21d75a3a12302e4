#pragma once
// Cells: the light-weight pieces a matrix is made of. A cell holds what a control
// would (title, value, tag, enabled, its own target and action) but is no view: the
// matrix places, draws and tracks it. Button cells (push, switch, radio), text field
// cells and image cells draw as their controls do. Buttons, pop-up buttons and
// segmented controls take a cell too, for the one piece a subclass may draw its own way
// (a button's image, the pop-up's image, a segment's inside); without one, or through
// the base method, the platform draws it.
#include "Platform/AppKit/Button.h"

namespace QorPlatform::AppKit {

class Cell : public Object {
    QOR_OBJECT(Cell, Object)
public:
    static void Describe(ClassBuilder<Cell>& c);
    Cell() = default;
    explicit Cell(std::string title) : m_title(std::move(title)) {}

    // A fresh cell of the same kind and settings (a matrix's prototype makes its cells).
    virtual std::shared_ptr<Cell> Copy() const;

    const std::string& Title() const { return m_title; }
    void SetTitle(std::string t) { Foundation::SetObserved(*this, "title", m_title, std::move(t)); }
    const Value& ObjectValue() const { return m_value; }
    void SetObjectValue(const Value& v) { Foundation::SetObserved(*this, "objectValue", m_value, v); }
    // The text a matrix's "selectedValue" carries: the title, else the value as text.
    virtual std::string StringValue() const { return m_title.empty() ? m_value.AsString() : m_title; }
    int64_t Tag() const { return m_tag; }
    void SetTag(int64_t tag) { m_tag = tag; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    const Value& RepresentedObject() const { return m_represented; }
    void SetRepresentedObject(Value v) { m_represented = std::move(v); }
    const TextStyle& GetTextStyle() const { return m_style; }
    void SetTextStyle(TextStyle s) { m_style = std::move(s); }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; }

    // A cell's own action goes before the matrix's.
    std::shared_ptr<Object> Target() const { return m_target.lock(); }
    void SetTarget(const std::shared_ptr<Object>& t) { m_target = t; }
    Selector Action() const { return m_action; }
    void SetAction(Selector a) { m_action = a; }

    // 1 on, 0 off, -1 mixed; cells without states answer off.
    virtual int State() const { return kOffState; }
    virtual void SetState(int) {}
    // What a click does to the cell's own state (switches toggle).
    virtual void PerformClickState() {}

    // `highlighted` is a pressed or list-selected cell.
    virtual void Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const;

protected:
    void CopySettingsTo(Cell& other) const;

private:
    std::string m_title;
    Value m_value, m_represented;
    int64_t m_tag = 0;
    bool m_enabled = true;
    std::weak_ptr<Object> m_target;
    Selector m_action;
    TextStyle m_style;
    TextAlignment m_alignment = TextAlignment::Natural;
};

class ButtonCell : public Cell {
    QOR_OBJECT(ButtonCell, Cell)
public:
    explicit ButtonCell(std::string title = {}, ButtonType type = ButtonType::MomentaryPushIn)
        : Cell(std::move(title)), m_type(type)
    {
    }
    std::shared_ptr<Cell> Copy() const override;
    ButtonType GetButtonType() const { return m_type; }
    void SetButtonType(ButtonType t) { m_type = t; }
    bool IsBordered() const { return m_bordered; }
    void SetBordered(bool on) { m_bordered = on; }
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    void SetImage(std::shared_ptr<Graphics::Image> image);
    int State() const override { return m_state; }
    void SetState(int state) override;
    void PerformClickState() override;
    void Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const override;
    // The image of the button or cell in the frame the face lays out for it, in the
    // interaction state, with the button's state (1 on, 0 off, -1 mixed).
    virtual void DrawImage(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect frame, const Theme::State& s,
                           int state) const;

protected:
    // For a subclass's Copy: all of this cell's settings into the other.
    void CopyButtonSettingsTo(ButtonCell& other) const;

private:
    ButtonType m_type;
    bool m_bordered = true;
    int m_state = kOffState;
    std::shared_ptr<Graphics::Image> m_image;
    ImagePosition m_imagePosition = ImagePosition::NoImage;
};

class SegmentedControl;
class PopUpButton;

class SegmentedCell : public Cell {
    QOR_OBJECT(SegmentedCell, Cell)
public:
    SegmentedCell() = default;
    std::shared_ptr<Cell> Copy() const override;
    // The inside of a segment (its image, else its label) over its bezel; `s` is the
    // segment's state (disabled when the control or the segment is).
    virtual void DrawSegment(Graphics::GraphicsContext& ctx, const SegmentedControl& control, std::size_t segment,
                             Rect frame, const Theme::State& s) const;
    // Whether the segment draws as selected; the control's selection by default.
    virtual bool IsSelectedForSegment(const SegmentedControl& control, std::size_t segment) const;
    // Whether a click on the segment (one without a menu) sends the control's action.
    virtual bool SendsActionForSegment(const SegmentedControl&, std::size_t) const { return true; }
};

class PopUpButtonCell : public Cell {
    QOR_OBJECT(PopUpButtonCell, Cell)
public:
    PopUpButtonCell() = default;
    std::shared_ptr<Cell> Copy() const override;
    // Where the shown item's image goes within the pop-up's bounds.
    virtual Rect ImageRectForBounds(Rect bounds) const;
    // The shown item's image; `frame` is the pop-up's bounds.
    virtual void DrawImageWithFrame(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect frame,
                                    const Theme::State& s) const;
};

class TextFieldCell : public Cell {
    QOR_OBJECT(TextFieldCell, Cell)
public:
    using Cell::Cell;
    std::shared_ptr<Cell> Copy() const override;
    bool DrawsBackground() const { return m_background; }
    void SetDrawsBackground(bool on) { m_background = on; }
    void Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const override;

private:
    bool m_background = false;
};

class ImageCell : public Cell {
    QOR_OBJECT(ImageCell, Cell)
public:
    ImageCell() = default;
    explicit ImageCell(std::shared_ptr<Graphics::Image> image) : m_image(std::move(image)) {}
    std::shared_ptr<Cell> Copy() const override;
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    void SetImage(std::shared_ptr<Graphics::Image> image) { m_image = std::move(image); }
    // The image fitted proportionally (never enlarged) and centred in `frame`.
    Rect ImageRect(Rect frame) const;
    void Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const override;

private:
    std::shared_ptr<Graphics::Image> m_image;
};

} // namespace QorPlatform::AppKit
