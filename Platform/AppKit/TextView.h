#pragma once
// The multi-line text view, the document view of a scroll view: plain text in one font
// and colour, wrapped at the view's width (or not at all), with a caret and selection
// edited as the field editor does it, plus lines, Page Up and Down, and cut, copy and
// paste. The delegate hears "textDidChange:" after each change the user makes and
// "textViewDidChangeSelection:" after each move of the selection. The text is capped
// at kMaxTextViewCharacters with a log line.
#include "Platform/AppKit/TextField.h"

#include <optional>

namespace QorPlatform::AppKit {

class ScrollView;

constexpr std::size_t kMaxTextViewCharacters = 10'000'000;

inline constexpr const char* kTextDidChange = "textDidChange:";
inline constexpr const char* kTextViewDidChangeSelection = "textViewDidChangeSelection:";

class TextView : public View {
    QOR_OBJECT(TextView, View)
public:
    static void Describe(ClassBuilder<TextView>& c);
    static constexpr double kInset = 4;

    explicit TextView(Rect frame = {});

    const std::string& String() const { return m_text; }
    // By code: no delegate notice; the caret goes to the end.
    void SetString(const std::string& text);
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool on) { m_editable = on; }
    bool IsSelectable() const { return m_selectable || m_editable; }
    void SetSelectable(bool on) { m_selectable = on; }
    // Wrapping follows the view's width; without it lines run on and the view widens.
    bool WrapsLines() const { return m_wraps; }
    void SetWrapsLines(bool on);
    const TextStyle& GetTextStyle() const { return m_style; }
    void SetTextStyle(TextStyle style);
    // The one colour of the text; none follows the look's text colour.
    const std::optional<Graphics::Color>& TextColor() const { return m_colour; }
    void SetTextColor(std::optional<Graphics::Color> colour);
    std::shared_ptr<Object> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<Object>& d) { m_delegate = d; }

    TextRange SelectedRange() const;
    // Clamped to the text and moved back to character boundaries.
    void SetSelectedRange(TextRange r);
    std::size_t Caret() const { return m_caret; }
    TextRange MarkedRange() const { return m_marked; }

    // Editing as the user does it (the delegate hears of it); false when nothing changed.
    bool InsertText(const std::string& text);
    bool SetMarkedText(const std::string& text);
    void UnmarkText() { m_marked = {}; }
    bool InsertNewline() { return InsertText("\n"); }
    bool DeleteBackward();
    bool DeleteForward();
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveUp(bool extend);
    void MoveDown(bool extend);
    void MoveToBeginningOfLine(bool extend);
    void MoveToEndOfLine(bool extend);
    void MoveToBeginningOfDocument(bool extend);
    void MoveToEndOfDocument(bool extend);
    void PageUp(bool extend);
    void PageDown(bool extend);
    void SelectAll();
    void Copy() const;
    bool Cut();
    bool Paste();

    // Laid-out lines: each one's first byte and length (its line break not counted).
    struct Line {
        std::size_t start = 0, length = 0;
        double width = 0;
    };
    const std::vector<Line>& Lines() const { return m_lines; }
    std::size_t LineForOffset(std::size_t offset) const;
    double LineHeight() const { return m_lineHeight; }
    // In the view's (flipped) coordinates.
    Rect RectForLine(std::size_t line) const;
    Rect CaretRect() const;
    std::size_t OffsetForPoint(Point local) const;
    // Scrolls the enclosing clip view so that the range's first line shows.
    void ScrollRangeToVisible(TextRange r);
    // The frame follows the text: as tall as its lines (at least the visible height),
    // as wide as the visible width, or as the widest line when not wrapping.
    void SizeToFit();

    bool IsFlipped() const override { return true; }
    bool AcceptsFirstResponder() const override { return IsSelectable(); }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    void MouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;
    void MouseUp(const Event&) override {}
    void KeyDown(const Event& e) override;
    void ResetCursorRects() override;
    void ViewDidMoveToSuperview() override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

private:
    bool Replace(TextRange r, const std::string& with, bool mark);
    // Lays out the paragraphs touching [from, to) of the current text, the lines there
    // having covered [from, oldTo) of the text before; later lines move by the change.
    // Answers the first line laid out and how many; `moved` when later lines moved too.
    struct Relaid {
        std::size_t first, count;
        bool moved;
    };
    Relaid Relayout(std::size_t from, std::size_t oldTo, std::size_t to);
    // Redraws only the lines a range covers (to the bottom when `toEnd`).
    void InvalidateLines(std::size_t first, std::size_t last, bool toEnd = false);
    void InvalidateRange(TextRange r);
    void LayoutAll();
    void LayParagraph(std::size_t start, std::size_t end, std::vector<Line>& out) const;
    double WrapWidth() const;
    // What is measured and drawn of a line.
    std::string_view LineText(std::size_t line) const;
    void MoveCaret(std::size_t to, bool extend, bool keepGoal = false);
    void MoveLines(long lines, bool extend);
    void MovePage(long direction, bool extend);
    void SelectionChanged(TextRange before);
    void Tell(const char* selector);

    std::string m_text;
    std::vector<Line> m_lines;
    std::size_t m_anchor = 0, m_caret = 0, m_characters = 0;
    TextRange m_marked;
    double m_goalX = -1, m_lineHeight = 16, m_laidWidth = -1;
    // The user's edits since the view became first responder, not yet sent to a binding.
    void PushEdit();
    bool m_editable = true, m_selectable = true, m_wraps = true, m_editedSinceFocus = false;
    TextStyle m_style;
    std::optional<Graphics::Color> m_colour;
    std::weak_ptr<Object> m_delegate;
};

// A text view ready in a scroll view of the frame: vertical scroller, wrapping text.
std::shared_ptr<ScrollView> MakeScrollableTextView(Rect frame, std::shared_ptr<TextView>* textView = nullptr);

} // namespace QorPlatform::AppKit
