/*
 * Keeps plain text in one string and a table of laid-out lines over it, and derives caret
 * geometry, hit testing, scrolling and drawing from the two. Positions are byte offsets held on
 * character boundaries, while the size cap counts characters. User edits end in Replace, which
 * changes the string, re-lays only the touched paragraphs, fits the frame, redraws, scrolls and
 * then tells the delegate. Code that sets text, style or wrapping instead lays out everything and
 * then calls SizeToFit, which reads the line table and so must come second. Inside a clip view,
 * the frame also follows that clip view's size.
 */
#include "Platform/AppKit/TextView.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextEditing.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace QorPlatform::AppKit {

using Graphics::RectF;
using namespace TextEditing;

namespace {
constexpr double kCaretWidth = 1;
// Wrapping probes no further than this many bytes per point of width: no glyph of a
// usable font is narrower.
constexpr double kMaxBytesPerPoint = 4;
// Measuring and drawing look at this much of one line; the rest of a longer line (only
// unwrapped ones are) lies far past the right edge.
constexpr std::size_t kMaxMeasuredBytes = 16384;


// The cut is moved to a character boundary, so a multi-byte character is never split by the limit.
std::string_view Measured(std::string_view s) { return s.substr(0, ToBoundary(s, kMaxMeasuredBytes)); }

double Width(std::string_view s, const TextStyle& style)
{
    return s.empty() ? 0 : Theme::MeasureText(std::string(Measured(s)), style).width;
}
} // namespace

// Both names share the same accessors. A value arriving through the binding therefore goes through
// SetString, which neither notifies the delegate nor pushes the text back to the model.
void TextView::Describe(ClassBuilder<TextView>& c)
{
    // "value" is the text for bindings: the model hears the user's edits when the view
    // gives up first-responder status (or at each change, when bound continuously).
    c.Property("string", &TextView::String, &TextView::SetString)
        .Property("value", &TextView::String, &TextView::SetString)
        .Binding("value");
}

TextView::TextView(Rect frame) : View(frame)
{
    // Row height comes from one sample, not from each line, so every row is equally tall and a
    // line's position is a plain multiplication.
    m_lineHeight = Theme::MeasureText("Ag", m_style).height;
    LayoutAll();
}

// Replaces the whole text. Counting happens after Clean, so the cap applies to what is really
// stored.
void TextView::SetString(const std::string& text)
{
    std::string clean = Clean(text, true);
    const std::size_t count = CountCharacters(clean);
    if (count > kMaxTextViewCharacters) {
        Foundation::Log("text view '%s': text cut at %zu characters\n", Identifier().c_str(), kMaxTextViewCharacters);
        clean = PrefixCharacters(clean, kMaxTextViewCharacters);
    }
    {
        // The block bounds the life of the change object to the assignment alone: it is created
        // before the text changes and destroyed right after.
        Foundation::KeyValueChange change(*this, "string");
        m_text = std::move(clean);
    }
    // The count is cached so that Replace can check the cap by counting only the removed and
    // inserted pieces, not up to ten million characters per keystroke.
    m_characters = std::min(count, kMaxTextViewCharacters);
    m_anchor = m_caret = m_text.size();
    m_marked = {};
    m_goalX = -1;
    LayoutAll();
    SizeToFit();
    SetNeedsDisplay();
}

void TextView::SetWrapsLines(bool on)
{
    m_wraps = on;
    // When wrapping is turned on in a view that had grown to 900 points inside a 300-point clip
    // view, this pass still wraps at 900. SizeToFit then narrows the frame, notices that the
    // laid-out width is stale and wraps again at 300.
    LayoutAll();
    SizeToFit();
    SetNeedsDisplay();
}

void TextView::SetTextStyle(TextStyle style)
{
    m_style = std::move(style);
    // Must be refreshed before SizeToFit, which multiplies it by the number of lines to get the
    // height.
    m_lineHeight = Theme::MeasureText("Ag", m_style).height;
    LayoutAll();
    SizeToFit();
    SetNeedsDisplay();
}

void TextView::SetTextColor(std::optional<Graphics::Color> colour)
{
    // Colour does not affect any measurement, so a redraw is enough and the lines stay valid.
    m_colour = colour;
    SetNeedsDisplay();
}

// ---- Layout ----

double TextView::WrapWidth() const
{
    // A view too narrow for any text (one not yet given its frame) does not wrap: its
    // paragraphs stay whole until it has a width.
    const double width = Bounds().size.width - 2 * kInset - kCaretWidth;
    // Room for the caret is set aside so that it still fits after a full line: bounds 300 wide
    // give 300 - 8 - 1 = 291 points for text. Infinity stands for no wrapping, which LayParagraph
    // tests with isfinite.
    return m_wraps && width > 0 ? width : std::numeric_limits<double>::infinity();
}

// Appends the lines of one paragraph, [start, end) without its line break, to `out`. An empty
// paragraph still yields one line of length zero, so the caret has a row to stand on. Each pass
// finds the longest prefix that fits by binary search, then moves the break to a space if there is
// one.
void TextView::LayParagraph(std::size_t start, std::size_t end, std::vector<Line>& out) const
{
    const std::string_view text(m_text);
    const double width = WrapWidth();
    if (!std::isfinite(width) || start == end) {
        out.push_back({start, end - start, Width(text.substr(start, end - start), m_style)});
        return;
    }
    // Limits how much text each pass measures, so a huge paragraph is not measured whole for every
    // line. A width of 291 gives 291 * 4 + 16 = 1180 bytes.
    const std::size_t probe = std::size_t(std::min(width * kMaxBytesPerPoint + 16, 1e9));
    for (std::size_t pos = start; pos < end;) {
        const std::size_t cap = ToBoundary(text, std::min(end, pos + probe));
        const double whole = Width(text.substr(pos, cap - pos), m_style);
        if (cap == end && whole <= width) {
            out.push_back({pos, end - pos, whole});
            return;
        }
        // The longest prefix that fits, one character at least.
        std::size_t lo = NextBoundary(text, pos), hi = cap;
        // The whole probe fits but the paragraph goes on past it: take all of it and skip the
        // search.
        if (whole <= width)
            lo = hi;
        // Throughout, the prefix up to `lo` is accepted and nothing past `hi` can be. The first
        // character is accepted unmeasured, so a glyph wider than the view still gets a line and
        // the outer loop always advances.
        while (lo < hi) {
            // Rounding up makes mid reach hi when they are one byte apart; rounding down would
            // give lo again and never finish.
            const std::size_t mid = ToBoundary(text, lo + (hi - lo + 1) / 2);
            // Moving back to a boundary can land on lo when multi-byte characters are involved.
            // The next character is then tried alone, and either lo advances or hi closes the
            // search.
            if (mid <= lo) {
                const std::size_t next = NextBoundary(text, lo);
                if (next <= hi && Width(text.substr(pos, next - pos), m_style) <= width)
                    lo = next;
                else
                    hi = lo;
                continue;
            }
            if (Width(text.substr(pos, mid - pos), m_style) <= width)
                lo = mid;
            else
                hi = PrevBoundary(text, mid);
        }
        std::size_t br = lo;
        // Break after the last space inside, when the line does not end the paragraph.
        if (br < end && text[br] != ' ') {
            // With "hello world" and room for 8 bytes, the scan runs back from 8 to the space at 5
            // and breaks at 6, giving "hello " and "world". If no space is found, br stays put and
            // the word itself is split. A space in the line's first byte is not used as a break.
            for (std::size_t k = br; k > pos + 1; --k)
                if (text[k - 1] == ' ') {
                    br = k;
                    break;
                }
        } else if (br < end) {
            // Spaces at the break stay on this line.
            while (br < end && text[br] == ' ')
                ++br;
        }
        // Measured again because the break may have moved. Spaces taken in at the break can make
        // this width larger than the wrap width.
        out.push_back({pos, br - pos, Width(text.substr(pos, br - pos), m_style)});
        pos = br;
    }
}

// Rebuilds the line table from nothing. The table is never empty afterwards: empty text gives one
// empty line, and "a\n" gives {0, 1} and {2, 0}, the second being the row after the final break.
void TextView::LayoutAll()
{
    m_lines.clear();
    // Remembered so that SizeToFit can tell whether the wrapping still matches the view's width.
    m_laidWidth = Bounds().size.width;
    std::size_t s = 0;
    for (;;) {
        const void* nl = s < m_text.size() ? std::memchr(m_text.data() + s, '\n', m_text.size() - s) : nullptr;
        const std::size_t e = nl ? std::size_t(static_cast<const char*>(nl) - m_text.data()) : m_text.size();
        LayParagraph(s, e, m_lines);
        if (!nl)
            break;
        s = e + 1;
    }
}

// Expects m_text to hold the new text already while m_lines still describes the old one. The edit
// is widened to whole paragraphs, since a change in one line can move every later break up to the
// next '\n'. Typing X at offset 3 of "ab\ncd\nef" gives from 3, oldTo 3, to 4: only the line
// starting at 3 is laid out again, and the one starting at 6 moves to 7.
TextView::Relaid TextView::Relayout(std::size_t from, std::size_t oldTo, std::size_t to)
{
    const long delta = long(to) - long(oldTo);
    std::size_t paraStart = 0;
    for (std::size_t i = from; i > 0; --i)
        if (m_text[i - 1] == '\n') {
            paraStart = i;
            break;
        }
    const void* nl = to < m_text.size() ? std::memchr(m_text.data() + to, '\n', m_text.size() - to) : nullptr;
    const std::size_t paraEnd = nl ? std::size_t(static_cast<const char*>(nl) - m_text.data()) : m_text.size();
    // The text after the edit is unchanged, so the paragraph's old end is its new end less the
    // growth. In the example, 6 - 1 = 5.
    const std::size_t oldParaEnd = std::size_t(long(paraEnd) - delta);
    // The old lines of those paragraphs start in [paraStart, oldParaEnd].
    auto first = std::lower_bound(m_lines.begin(), m_lines.end(), paraStart, [](const Line& l, std::size_t v) { return l.start < v; });
    // Line starts are strictly increasing, which both binary searches rely on. An old line
    // starting exactly at oldParaEnd is included, because it may be the empty line of an empty
    // paragraph.
    auto last = std::upper_bound(first, m_lines.end(), oldParaEnd, [](std::size_t v, const Line& l) { return v < l.start; });
    std::vector<Line> fresh;
    for (std::size_t s = paraStart;;) {
        const void* n = s < paraEnd ? std::memchr(m_text.data() + s, '\n', paraEnd - s) : nullptr;
        const std::size_t e = n ? std::size_t(static_cast<const char*>(n) - m_text.data()) : paraEnd;
        LayParagraph(s, e, fresh);
        if (!n)
            break;
        s = e + 1;
    }
    const std::size_t firstIndex = std::size_t(first - m_lines.begin()), oldCount = std::size_t(last - first);
    const auto at = m_lines.erase(first, last);
    const auto after = m_lines.insert(at, fresh.begin(), fresh.end()) + long(fresh.size());
    // Paragraphs below keep their breaks and widths; only their starting offsets shift, by a
    // negative amount after a deletion.
    for (auto it = after; it != m_lines.end(); ++it)
        it->start = std::size_t(long(it->start) + delta);
    return {firstIndex, fresh.size(), fresh.size() != oldCount};
}

// Takes in the inset above the first line and everything below the last one, so nothing stale is
// left outside the rows themselves.
void TextView::InvalidateLines(std::size_t first, std::size_t last, bool toEnd)
{
    const double top = first == 0 ? 0 : RectForLine(first).origin.y;
    const double bottom = toEnd || last + 1 >= m_lines.size() ? Bounds().MaxY() : RectForLine(last).MaxY();
    SetNeedsDisplayInRect(Rect{{Bounds().origin.x, top}, {Bounds().size.width, std::max(0.0, bottom - top)}});
}

void TextView::InvalidateRange(TextRange r)
{
    if (!m_lines.empty())
        InvalidateLines(LineForOffset(r.location), LineForOffset(r.End()));
}

std::size_t TextView::LineForOffset(std::size_t offset) const
{
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), offset, [](std::size_t v, const Line& l) { return v < l.start; });
    return it == m_lines.begin() ? 0 : std::size_t(it - m_lines.begin()) - 1;
}

// The result points into m_text and is good only until the text next changes.
std::string_view TextView::LineText(std::size_t line) const
{
    const Line& l = m_lines[line];
    return Measured(std::string_view(m_text).substr(l.start, l.length));
}

Rect TextView::RectForLine(std::size_t line) const
{
    return Rect{{kInset, kInset + double(line) * m_lineHeight}, {std::max(0.0, Bounds().size.width - 2 * kInset), m_lineHeight}};
}

Rect TextView::CaretRect() const
{
    const std::size_t line = LineForOffset(m_caret);
    const Rect r = RectForLine(line);
    return Rect{{kInset + XForOffset(LineText(line), m_caret - m_lines[line].start, m_style), r.origin.y}, {kCaretWidth, m_lineHeight}};
}

std::size_t TextView::OffsetForPoint(Point local) const
{
    const double row = std::floor((local.y - kInset) / m_lineHeight);
    // Points above the text go to the first line and points below to the last. The limit of 1e15
    // is applied before the cast, since converting a double too large for the integer type is
    // undefined.
    const std::size_t line = !(row > 0) ? 0 : std::min(m_lines.size() - 1, std::size_t(std::min(row, 1e15)));
    const Line& l = m_lines[line];
    std::size_t offset = OffsetForX(LineText(line), local.x - kInset, m_style);
    // The end of a wrapped line is the start of the next: stay on this one.
    if (offset == l.length && line + 1 < m_lines.size() && m_lines[line + 1].start == l.start + l.length && offset > 0)
        offset = PrevBoundary(LineText(line), offset);
    return l.start + offset;
}

// Inside a clip view the visible size is the clip's, so the frame can shrink again. Elsewhere it
// is the view's own frame, which can therefore only grow in height. Ten lines of 16 points need 10
// * 16 + 8 = 168 points; a clip 100 high gives a frame 168 high, one 200 high gives 200.
void TextView::SizeToFit()
{
    Size visible = Frame().size;
    if (auto clip = std::dynamic_pointer_cast<ClipView>(Superview()))
        visible = clip->Bounds().size;
    double widest = 0;
    if (!m_wraps)
        for (const Line& l : m_lines)
            widest = std::max(widest, l.width);
    const double width = m_wraps ? visible.width : std::max(visible.width, widest + 2 * kInset + kCaretWidth);
    const double height = std::max(visible.height, double(m_lines.size()) * m_lineHeight + 2 * kInset);
    if (!(Frame().size == Size{width, height}))
        SetFrameSize({width, height});
    // The height above was computed from lines wrapped at the old width. After a change of width
    // they are laid out again, and the height is corrected if the number of lines calls for it.
    if (m_wraps && Bounds().size.width != m_laidWidth) {
        LayoutAll();
        const double h = std::max(visible.height, double(m_lines.size()) * m_lineHeight + 2 * kInset);
        if (h != Frame().size.height)
            SetFrameSize({width, h});
    }
}

// Follows the clip view the view now sits in. The slot is emptied first, so the token for an
// earlier clip view is let go even when the new superview is not one.
void TextView::ViewDidMoveToSuperview()
{
    auto& token = Attachment("clipObserver");
    token.reset();
    if (auto clip = std::dynamic_pointer_cast<ClipView>(Superview())) {
        // The observer holds the view weakly, because the view itself keeps the token: a strong
        // capture could keep the view alive through its own observer.
        std::weak_ptr<TextView> weak = std::static_pointer_cast<TextView>(shared_from_this());
        auto t = std::make_shared<Foundation::NotificationCenter::Token>(
            Foundation::NotificationCenter::Default().AddObserver(kViewFrameDidChangeNotification, clip, [weak](const auto&) {
                if (auto self = weak.lock())
                    self->SizeToFit();
            }));
        token = t;
        SizeToFit();
    }
}

void TextView::ScrollRangeToVisible(TextRange r)
{
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    if (!clip)
        return;
    r.location = std::min(r.location, m_text.size());
    const std::size_t line = LineForOffset(r.location);
    const Rect lineRect = RectForLine(line);
    const double x = kInset + XForOffset(LineText(line), r.location - m_lines[line].start, m_style);
    // With the inset around it, so the first and last lines show whole.
    const Rect want{{x - kInset, lineRect.origin.y - kInset}, {kCaretWidth + 2 * kInset, m_lineHeight + 2 * kInset}};
    const Rect visible = clip->DocumentVisibleRect();
    Point origin = visible.origin;
    if (want.origin.y < visible.origin.y)
        origin.y = want.origin.y;
    else if (want.MaxY() > visible.MaxY())
        origin.y = want.MaxY() - visible.size.height;
    if (want.origin.x < visible.origin.x)
        origin.x = want.origin.x;
    else if (want.MaxX() > visible.MaxX())
        origin.x = want.MaxX() - visible.size.width;
    if (!(origin == visible.origin))
        clip->ScrollToPoint(ConvertPointToView(origin, clip.get()));
}

// ---- Selection and editing ----

TextRange TextView::SelectedRange() const { return TextEditing::Between(m_anchor, m_caret); }

// Selection set by code: it redraws, but neither scrolls nor tells the delegate. The anchor goes
// to the start and the caret to the end.
void TextView::SetSelectedRange(TextRange r)
{
    const std::size_t loc = std::min(r.location, m_text.size());
    const TextRange before = SelectedRange();
    m_anchor = ToBoundary(m_text, loc);
    // The length is limited to what remains before it is added, so a huge length cannot overflow:
    // {8, huge} in a 10-byte text ends at 8 + 2 = 10.
    m_caret = ToBoundary(m_text, loc + std::min(r.length, m_text.size() - loc));
    m_goalX = -1;
    InvalidateRange(before);
    InvalidateRange(SelectedRange());
}

// The local strong reference keeps the weakly held delegate alive during the call. A delegate may
// implement either selector, both or neither.
void TextView::Tell(const char* selector)
{
    auto d = Delegate();
    if (d && d->RespondsTo(Sel(selector)))
        Foundation::RunGuarded("text view delegate", [&] { d->Perform(Sel(selector), Value(shared_from_this())); });
}

// The old range is redrawn as well as the new one, to erase the former highlight or caret. The
// delegate is told last, when the state is settled.
void TextView::SelectionChanged(TextRange before)
{
    InvalidateRange(before);
    InvalidateRange(SelectedRange());
    ScrollRangeToVisible({m_caret, 0});
    Tell(kTextViewDidChangeSelection);
}

// With `extend` the anchor stays, so the selection stretches from it to the caret; otherwise both
// collapse to one point. Vertical moves pass `keepGoal`; other moves forget the remembered column.
void TextView::MoveCaret(std::size_t to, bool extend, bool keepGoal)
{
    const TextRange before = SelectedRange();
    m_caret = ToBoundary(m_text, to);
    if (!extend)
        m_anchor = m_caret;
    if (!keepGoal)
        m_goalX = -1;
    if (!(SelectedRange() == before))
        SelectionChanged(before);
}

// The single path for user edits. `mark` leaves the inserted text marked as provisional, so that
// the next insertion replaces it: marking "k" and then "ka" leaves only "ka", and a final
// InsertText replaces that and clears the mark.
bool TextView::Replace(TextRange r, const std::string& with, bool mark)
{
    if (!m_editable) {
        Application::Shared()->Beep();
        return false;
    }
    r.location = ToBoundary(m_text, std::min(r.location, m_text.size()));
    r.length = ToBoundary(m_text, std::min(r.End(), m_text.size())) - r.location;
    std::string insert = Clean(with, true);
    const std::size_t removed = CountCharacters(std::string_view(m_text).substr(r.location, r.length));
    const std::size_t kept = m_characters - removed;
    std::size_t added = CountCharacters(insert);
    // Only the insertion is cut, never the text already there: with 9,999,998 characters kept, a
    // paste of 5 adds 2. The inner min keeps the unsigned subtraction from wrapping round.
    if (kept + added > kMaxTextViewCharacters) {
        Foundation::Log("text view '%s': text cut at %zu characters\n", Identifier().c_str(), kMaxTextViewCharacters);
        insert = PrefixCharacters(insert, kMaxTextViewCharacters - std::min(kept, kMaxTextViewCharacters));
        added = CountCharacters(insert);
    }
    if (insert.empty() && r.length == 0 && !(mark && m_marked.length))
        return false;
    {
        Foundation::KeyValueChange change(*this, "string");
        m_text.replace(r.location, r.length, insert);
    }
    m_characters = kept + added;
    m_anchor = m_caret = r.location + insert.size();
    m_marked = mark && !insert.empty() ? TextRange{r.location, insert.size()} : TextRange{};
    m_goalX = -1;
    const Relaid relaid = Relayout(r.location, r.End(), r.location + insert.size());
    // Saved so that the effect of SizeToFit can be seen, which decides how much needs redrawing.
    const Size size = Frame().size;
    SizeToFit();
    // A new width wraps everything again; a new height only moves what lies below.
    if (Frame().size.width != size.width)
        SetNeedsDisplay();
    else
        InvalidateLines(relaid.first, relaid.first + std::max<std::size_t>(relaid.count, 1) - 1,
                        relaid.moved || Frame().size.height != size.height);
    ScrollRangeToVisible({m_caret, 0});
    // Set before the binding check: a continuous binding takes the edit at once and clears the
    // flag, and otherwise it waits for ResignFirstResponder.
    m_editedSinceFocus = true;
    if (auto info = InfoForBinding(std::static_pointer_cast<Object>(shared_from_this()), "value");
        info && info->options.continuouslyUpdatesValue)
        PushEdit();
    Tell(kTextDidChange);
    Tell(kTextViewDidChangeSelection);
    return true;
}

void TextView::PushEdit()
{
    // Cleared before the push, so that losing focus while the push runs does not send the same
    // edit twice.
    m_editedSinceFocus = false;
    PushBindingValue(*this, "value", Value(m_text));
}

bool TextView::InsertText(const std::string& text) { return Replace(m_marked.length ? m_marked : SelectedRange(), text, false); }

bool TextView::SetMarkedText(const std::string& text) { return Replace(m_marked.length ? m_marked : SelectedRange(), text, true); }

// At the start of the text with nothing selected the range is empty, so Replace is not called and
// a read-only view does not beep.
bool TextView::DeleteBackward()
{
    const TextRange r = TextEditing::DeletionRange(m_text, SelectedRange(), m_caret, false);
    return r.length && Replace(r, "", false);
}

bool TextView::DeleteForward()
{
    const TextRange r = TextEditing::DeletionRange(m_text, SelectedRange(), m_caret, true);
    return r.length && Replace(r, "", false);
}

void TextView::MoveLeft(bool extend) { MoveCaret(StepLeft(m_text, SelectedRange(), m_caret, extend), extend); }
void TextView::MoveRight(bool extend) { MoveCaret(StepRight(m_text, SelectedRange(), m_caret, extend), extend); }

// Moves by rows while aiming for the x position where the vertical movement began. A caret at x 80
// that passes through a line only 30 wide returns to 80 on the next long one. A negative m_goalX
// means no column is remembered yet.
void TextView::MoveLines(long lines, bool extend)
{
    const std::size_t line = LineForOffset(m_caret);
    if (m_goalX < 0)
        m_goalX = XForOffset(LineText(line), m_caret - m_lines[line].start, m_style);
    const long target = long(line) + lines;
    // Past the first or last line: to the start or end of the text.
    if (target < 0)
        return MoveCaret(0, extend, true);
    if (target >= long(m_lines.size()))
        return MoveCaret(m_text.size(), extend, true);
    const Rect r = RectForLine(std::size_t(target));
    // Aims at the middle of the row, so that OffsetForPoint's floor cannot fall on a neighbour:
    // row 3 of height 16 gives 56 / 16 = 3.5, hence 3.
    MoveCaret(OffsetForPoint({kInset + m_goalX, r.origin.y + m_lineHeight / 2}), extend, true);
}

void TextView::MoveUp(bool extend) { MoveLines(-1, extend); }
void TextView::MoveDown(bool extend) { MoveLines(1, extend); }

void TextView::MoveToBeginningOfLine(bool extend) { MoveCaret(m_lines[LineForOffset(m_caret)].start, extend); }

void TextView::MoveToEndOfLine(bool extend)
{
    const std::size_t line = LineForOffset(m_caret);
    const Line& l = m_lines[line];
    std::size_t end = l.start + l.length;
    // A wrapped line's end is the next line's start: stop before its trailing space.
    if (line + 1 < m_lines.size() && m_lines[line + 1].start == end && end > l.start)
        end = PrevBoundary(m_text, end);
    MoveCaret(end, extend);
}

void TextView::MoveToBeginningOfDocument(bool extend) { MoveCaret(0, extend); }
void TextView::MoveToEndOfDocument(bool extend) { MoveCaret(m_text.size(), extend); }

namespace {
// One row fewer than fit whole, so consecutive pages overlap, and at least one so that paging
// always moves. A height of 100 with rows of 16 gives 6 - 1 = 5.
long LinesPerPage(const View& v, double lineHeight)
{
    double h = v.Frame().size.height;
    if (auto clip = std::dynamic_pointer_cast<ClipView>(v.Superview()))
        h = clip->Bounds().size.height;
    return std::max(1L, long(h / lineHeight) - 1);
}
} // namespace

void TextView::MovePage(long direction, bool extend)
{
    // The view scrolls by as many lines as the caret moves, so the caret keeps its row.
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    // Taken before the move. MoveLines scrolls just enough to show the caret, and the last step
    // then replaces that position with one that puts the caret back at this height in the view.
    const double row = clip ? CaretRect().origin.y - clip->DocumentVisibleRect().origin.y : 0;
    MoveLines(direction * LinesPerPage(*this, m_lineHeight), extend);
    if (!clip)
        return;
    const Rect visible = clip->DocumentVisibleRect();
    clip->ScrollToPoint(ConvertPointToView(Point{visible.origin.x, CaretRect().origin.y - row}, clip.get()));
}

void TextView::PageUp(bool extend) { MovePage(-1, extend); }
void TextView::PageDown(bool extend) { MovePage(1, extend); }

// Does not use SelectionChanged, which would scroll to the caret and so jump to the end of the
// text.
void TextView::SelectAll()
{
    const TextRange before = SelectedRange();
    m_anchor = 0;
    m_caret = m_text.size();
    if (!(SelectedRange() == before)) {
        SetNeedsDisplay();
        Tell(kTextViewDidChangeSelection);
    }
}

void TextView::Copy() const { TextEditing::CopySelection(m_text, SelectedRange()); }

bool TextView::Cut()
{
    const TextRange sel = SelectedRange();
    if (!sel.length || !m_editable)
        return false;
    // Has to come before Replace, which collapses the selection and removes the text being copied.
    Copy();
    return Replace(sel, "", false);
}

bool TextView::Paste()
{
    const auto text = Pasteboard::General().StringForType(kPasteboardTypeString);
    return text && InsertText(*text);
}

// ---- Events ----

bool TextView::BecomeFirstResponder()
{
    SetNeedsDisplay();
    return true;
}

bool TextView::ResignFirstResponder()
{
    // Sends the pending edit to the binding only if there is one, so merely passing focus through
    // the view does not write to the model. The mark is dropped but its text stays.
    if (m_editedSinceFocus)
        PushEdit();
    m_marked = {};
    SetNeedsDisplay();
    return true;
}

void TextView::MouseDown(const Event& e)
{
    if (!IsSelectable())
        return;
    const std::size_t offset = OffsetForPoint(ConvertPointFromView(e.locationInWindow, nullptr));
    const TextRange before = SelectedRange();
    // A triple click takes the laid-out row, not the whole paragraph, and leaves out its line
    // break.
    if (e.clickCount >= 3) {
        const Line& l = m_lines[LineForOffset(offset)];
        m_anchor = l.start;
        m_caret = l.start + l.length;
    } else if (e.clickCount == 2) {
        std::tie(m_anchor, m_caret) = WordAt(m_text, offset);
    } else {
        m_caret = offset;
        // Shift keeps the old anchor, so the click extends the selection. A later drag extends
        // from whatever anchor is set here.
        if (!(e.modifierFlags & kShiftKeyMask))
            m_anchor = offset;
    }
    m_goalX = -1;
    if (!(SelectedRange() == before))
        SelectionChanged(before);
}

void TextView::MouseDragged(const Event& e)
{
    if (IsSelectable())
        MoveCaret(OffsetForPoint(ConvertPointFromView(e.locationInWindow, nullptr)), true);
}

// Key codes are tried first, then control characters, editing commands and printable text; what
// remains goes to View. Return and Delete are matched before the printable test, so they edit
// rather than insert their raw characters.
void TextView::KeyDown(const Event& e)
{
    const bool shift = e.modifierFlags & kShiftKeyMask, command = e.modifierFlags & kCommandKeyMask;
    switch (e.keyCode) {
    case KeyCode::kLeftArrow: return command ? MoveToBeginningOfLine(shift) : MoveLeft(shift);
    case KeyCode::kRightArrow: return command ? MoveToEndOfLine(shift) : MoveRight(shift);
    case KeyCode::kUpArrow: return command ? MoveToBeginningOfDocument(shift) : MoveUp(shift);
    case KeyCode::kDownArrow: return command ? MoveToEndOfDocument(shift) : MoveDown(shift);
    case KeyCode::kHome: return MoveToBeginningOfDocument(shift);
    case KeyCode::kEnd: return MoveToEndOfDocument(shift);
    case KeyCode::kPageUp: return PageUp(shift);
    case KeyCode::kPageDown: return PageDown(shift);
    case KeyCode::kDelete: return (void)DeleteBackward();
    case KeyCode::kForwardDelete: return (void)DeleteForward();
    case KeyCode::kReturn:
    case KeyCode::kKeypadEnter: return (void)InsertNewline();
    default: break;
    }
    if (e.characters == "\r" || e.characters == "\n")
        return (void)InsertNewline();
    if (e.characters == "\x7f" || e.characters == "\b")
        return (void)DeleteBackward();
    if (TextEditing::PerformEditingCommand(*this, e))
        return;
    // A read-only view lets typed characters pass on to View instead of having Replace beep.
    if (TextEditing::IsPrintable(e) && m_editable)
        return (void)InsertText(e.characters);
    View::KeyDown(e);
}

void TextView::ResetCursorRects()
{
    if (IsSelectable())
        AddCursorRect(VisibleRect(), Cursor::IBeam());
}

// Draws only the rows that meet the dirty rectangle, each with its selection beneath the text and
// its mark underline above. The caret comes last.
void TextView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    const Rect b = Bounds();
    ctx.FillRect(RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, Theme::FieldBackground(),
                 Graphics::CompositingOperation::SourceOver);
    if (m_lines.empty())
        return;
    auto w = GetWindow();
    const bool active = w && w->IsKeyWindow() && w->FirstResponder().get() == this;
    const double firstRow = std::floor((dirty.origin.y - kInset) / m_lineHeight);
    // Clamped as a double before the cast; a dirty area starting above the first row gives row 0.
    const std::size_t first = firstRow > 0 ? std::size_t(std::min(firstRow, double(m_lines.size()))) : 0;
    const TextRange sel = SelectedRange();
    const Theme::State s{};
    const Graphics::Color ink = m_colour ? *m_colour : Theme::TextColour(s);
    for (std::size_t i = first; i < m_lines.size(); ++i) {
        const Rect r = RectForLine(i);
        if (r.origin.y > dirty.MaxY())
            break;
        const Line& l = m_lines[i];
        const std::string_view text = LineText(i);
        // The selection on this line, and past its end when the line break is selected.
        if (sel.length && sel.location <= l.start + l.length && sel.End() >= l.start) {
            const std::size_t a = std::max(sel.location, l.start) - l.start, z = std::min(sel.End(), l.start + l.length) - l.start;
            const double xa = XForOffset(text, a, m_style);
            double xz = XForOffset(text, z, m_style);
            if (sel.End() > l.start + l.length)
                xz = b.size.width - 2 * kInset;
            if (xz > xa)
                Theme::DrawRowSelection(ctx, Rect{{kInset + xa, r.origin.y}, {xz - xa, m_lineHeight}}, active);
        }
        // Widened beyond the row when the line is longer, as unwrapped lines or ones with trailing
        // spaces can be, so the label has room for all of it.
        Theme::DrawLabel(ctx, std::string(text), Rect{r.origin, {std::max(r.size.width, l.width + 1), r.size.height}},
                         TextAlignment::Left, ink, m_style);
        if (m_marked.length && m_marked.location < l.start + l.length && m_marked.End() > l.start) {
            const std::size_t a = std::max(m_marked.location, l.start) - l.start, z = std::min(m_marked.End(), l.start + l.length) - l.start;
            const double xa = XForOffset(text, a, m_style), xz = XForOffset(text, z, m_style);
            ctx.FillRect(RectF{kInset + xa, r.origin.y + m_lineHeight - 1, xz - xa, 1}, ink,
                         Graphics::CompositingOperation::SourceOver);
        }
    }
    // The caret shows only where typing would go: an empty selection in an editable view that is
    // first responder of the key window.
    if (!sel.length && active && m_editable) {
        const Rect c = CaretRect();
        ctx.FillRect(RectF{c.origin.x, c.origin.y, c.size.width, c.size.height}, ink,
                     Graphics::CompositingOperation::SourceOver);
    }
}

// The returned scroll view holds the text view as its document. `textView` is optional and gives
// the caller direct access to it.
std::shared_ptr<ScrollView> MakeScrollableTextView(Rect frame, std::shared_ptr<TextView>* textView)
{
    auto scroll = Make<ScrollView>(frame);
    scroll->SetHasVerticalScroller(true);
    // Read after the scroller is turned on, so that any room it takes is already accounted for in
    // the text view's first width.
    const Size content = scroll->ContentSize();
    auto text = Make<TextView>(Rect{{0, 0}, content});
    scroll->SetDocumentView(text);
    if (textView)
        *textView = text;
    return scroll;
}

} // namespace QorPlatform::AppKit
