/*
 * Edits single-line text through one editor object per window, which holds the text, anchor, caret
 * and marked range for the field that has focus. Gaining focus starts a session that copies the
 * field's string into the editor, and keys and clicks then work on that copy. Typing, pasting and
 * deleting go through Replace, which asks the field's delegate and formatter before changing
 * anything and notifies the field afterwards. Committing parses the text into the field's value
 * and pushes it to the binding, but the session lasts until focus leaves or another field
 * attaches.
 */
#include "Platform/AppKit/TextField.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/TextEditing.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace QorPlatform::AppKit {

using Graphics::Color;
using Graphics::RectF;

namespace {
// Drawing and hit testing look at this much of the text; the rest lies past the field's
// right edge anyway.
constexpr std::size_t kMaxDrawnBytes = 16384;
constexpr double kCaretWidth = 1;
constexpr double kMarkedUnderline = 1;

using TextEditing::CountCharacters;
using TextEditing::NextBoundary;
using TextEditing::PrefixCharacters;
using TextEditing::PrevBoundary;
using TextEditing::ToBoundary;

std::string CleanLine(const std::string& in) { return TextEditing::Clean(in, false); }


// The cut falls on a character boundary: if a three-byte character starts at byte 16383, the
// result ends at 16383 rather than splitting it.
std::string Drawn(const std::string& text) { return text.substr(0, ToBoundary(text, kMaxDrawnBytes)); }
} // namespace

// ---- FieldEditor ----

std::shared_ptr<FieldEditor> FieldEditor::ForWindow(Window& window)
{
    // The slot is a reference into the window's attachments, so the assignment below keeps the
    // editor for later calls. The cast relies on nothing else being stored under this key.
    auto& slot = window.Attachment("fieldEditor");
    if (!slot)
        slot = Make<FieldEditor>();
    return std::static_pointer_cast<FieldEditor>(slot);
}

void FieldEditor::Attach(const std::shared_ptr<TextField>& field, const std::string& text)
{
    // The old field must end its session while it is still the client. CurrentEditor() would
    // otherwise answer null for it, and its undo steps would stay behind. Its uncommitted text is
    // dropped.
    if (auto old = Client(); old && old != field)
        old->EndSession(false);
    m_client = field;
    m_text = CleanLine(text);
    m_marked = {};
    SelectAll();
}

// The window keeps the editor object for its next field, so everything belonging to this edit is
// emptied here.
void FieldEditor::Detach()
{
    m_client.reset();
    m_text.clear();
    m_anchor = m_caret = 0;
    m_marked = {};
}

TextRange FieldEditor::SelectedRange() const { return TextEditing::Between(m_anchor, m_caret); }

void FieldEditor::SetSelectedRange(TextRange r)
{
    m_anchor = ToBoundary(m_text, r.location);
    // The length is compared with what is left after the location, so a huge length cannot
    // overflow the sum. With 5 bytes of text, {3, 10} gives min(10, 2) = 2 and puts the caret at
    // 5; a location of 9 also gives 5.
    m_caret = ToBoundary(m_text, r.location > m_text.size() ? m_text.size() : r.location + std::min(r.length, m_text.size() - r.location));
    if (auto c = Client())
        c->SetNeedsDisplay();
}

// Every edit of the text by the user or an input method ends here. The new text is built in a
// copy, so a refusal at any step leaves the text, selection and marked range as they were.
bool FieldEditor::Replace(TextRange r, const std::string& with, bool mark)
{
    auto client = Client();
    // A field that is selectable but not editable gets an editor too, for selecting and copying,
    // so read-only has to be enforced here.
    if (!client || !client->IsEditable()) {
        Application::Shared()->Beep();
        return false;
    }
    r.location = ToBoundary(m_text, r.location);
    r.length = ToBoundary(m_text, std::min(r.End(), m_text.size())) - r.location;
    std::string insert = CleanLine(with);
    // Characters that survive outside the range. With 999,998 characters and 3 of them selected,
    // 999,995 are kept, so an insertion of 10 is cut to 5.
    const std::size_t kept = CountCharacters(m_text) - CountCharacters(m_text.substr(r.location, r.length));
    if (kept + CountCharacters(insert) > kMaxFieldCharacters) {
        Foundation::Log("text field '%s': input cut at %zu characters\n", client->Identifier().c_str(), kMaxFieldCharacters);
        insert = PrefixCharacters(insert, kMaxFieldCharacters - std::min(kept, kMaxFieldCharacters));
    }
    // Nothing in and nothing out is not an edit, so the delegate and formatter are not asked.
    if (insert.empty() && r.length == 0 && !(mark && HasMarkedText()))
        return false;
    std::string proposed = m_text;
    proposed.replace(r.location, r.length, insert);
    if (!client->EditorShouldChange(proposed)) {
        Application::Shared()->Beep();
        return false;
    }
    // The text, caret and marked range must all be in place before EditorDidChange, because it
    // calls the delegate and reads the text back through CurrentEditor().
    m_text = std::move(proposed);
    m_anchor = m_caret = r.location + insert.size();
    m_marked = mark && !insert.empty() ? TextRange{r.location, insert.size()} : TextRange{};
    client->EditorDidChange();
    return true;
}

// Marked text takes precedence over the selection: the final text of an input method replaces its
// provisional text instead of landing beside it.
bool FieldEditor::InsertText(const std::string& text) { return Replace(HasMarkedText() ? m_marked : SelectedRange(), text, false); }

// Each update of a composition replaces the one before. An empty string removes the marked text
// and leaves nothing marked.
bool FieldEditor::SetMarkedText(const std::string& text)
{
    return Replace(HasMarkedText() ? m_marked : SelectedRange(), text, true);
}

// The characters stay as ordinary text; only the range is forgotten, and the field is not
// notified.
void FieldEditor::UnmarkText() { m_marked = {}; }

bool FieldEditor::DeleteBackward()
{
    const TextRange r = TextEditing::DeletionRange(m_text, SelectedRange(), m_caret, false);
    // At the start of the text the range is empty, so this answers false without the beep of a
    // refusal.
    return r.length && Replace(r, "", false);
}

bool FieldEditor::DeleteForward()
{
    const TextRange r = TextEditing::DeletionRange(m_text, SelectedRange(), m_caret, true);
    return r.length && Replace(r, "", false);
}

void FieldEditor::MoveLeft(bool extend)
{
    // The selection is computed from the old caret before the assignment. When extending, the
    // anchor stays put and the selection grows or shrinks from it.
    m_caret = TextEditing::StepLeft(m_text, SelectedRange(), m_caret, extend);
    if (!extend)
        m_anchor = m_caret;
    if (auto c = Client())
        c->SetNeedsDisplay();
}

void FieldEditor::MoveRight(bool extend)
{
    m_caret = TextEditing::StepRight(m_text, SelectedRange(), m_caret, extend);
    if (!extend)
        m_anchor = m_caret;
    if (auto c = Client())
        c->SetNeedsDisplay();
}

void FieldEditor::MoveToStart(bool extend)
{
    m_caret = 0;
    if (!extend)
        m_anchor = 0;
    if (auto c = Client())
        c->SetNeedsDisplay();
}

void FieldEditor::MoveToEnd(bool extend)
{
    m_caret = m_text.size();
    if (!extend)
        m_anchor = m_caret;
    if (auto c = Client())
        c->SetNeedsDisplay();
}

void FieldEditor::SelectAll()
{
    m_anchor = 0;
    m_caret = m_text.size();
    if (auto c = Client())
        c->SetNeedsDisplay();
}

void FieldEditor::SelectWordAt(std::size_t offset)
{
    // The word's start becomes the anchor and its end the caret: in "foo bar", offset 5 gives 4
    // and 7.
    std::tie(m_anchor, m_caret) = TextEditing::WordAt(m_text, offset);
    if (auto c = Client())
        c->SetNeedsDisplay();
}

void FieldEditor::Copy() const { TextEditing::CopySelection(m_text, SelectedRange()); }

bool FieldEditor::Cut()
{
    const TextRange sel = SelectedRange();
    auto c = Client();
    // Checked before copying, so an empty selection or a read-only field leaves the pasteboard as
    // it was.
    if (!sel.length || !c || !c->IsEditable())
        return false;
    Copy();
    return Replace(sel, "", false);
}

bool FieldEditor::Paste()
{
    const auto text = Pasteboard::General().StringForType(kPasteboardTypeString);
    return text && InsertText(*text);
}

// Plain InsertText registers no undo step; this adds one. The replaced range and its text are
// taken first, since the insertion destroys both. Replacing "10" in "price 10" with "250" leaves
// the caret at 9, so the step covers {6, 3} and holds "10".
bool FieldEditor::InsertTextAsUndoableEdit(const std::string& text)
{
    const TextRange before = HasMarkedText() ? m_marked : SelectedRange();
    const std::string removed = m_text.substr(before.location, before.length);
    if (!InsertText(text))
        return false;
    // After the insertion the caret stands at the end of what went in.
    RegisterUndoOfReplacement({before.location, m_caret - before.location}, removed);
    return true;
}

// The editor is the target, which lets EndSession remove these steps. As it serves many fields,
// the step also remembers its own field, weakly so that the undo stack does not keep that field
// alive.
void FieldEditor::RegisterUndoOfReplacement(TextRange range, std::string removed)
{
    auto client = Client();
    auto window = client ? client->GetWindow() : nullptr;
    auto undo = window ? window->GetUndoManager() : nullptr;
    if (!undo)
        return;
    std::weak_ptr<TextField> owner = client;
    undo->RegisterUndo<FieldEditor>(std::static_pointer_cast<FieldEditor>(shared_from_this()),
                                    [owner, range, removed](FieldEditor& editor) {
                                        // Only the edit it was made in.
                                        auto c = owner.lock();
                                        // Typing that registered no step may have shortened the
                                        // text since, so the range is checked before it is used.
                                        if (!c || editor.Client() != c || range.End() > editor.m_text.size())
                                            return;
                                        const std::string now = editor.m_text.substr(range.location, range.length);
                                        if (!editor.Replace(range, removed, false))
                                            return;
                                        // Registers the opposite replacement, so this step can be
                                        // reversed in turn. Undoing "250" back to "10" at 6
                                        // registers {6, 2} with "250".
                                        editor.RegisterUndoOfReplacement({range.location, removed.size()}, now);
                                        editor.SetSelectedRange({range.location, removed.size()});
                                    });
}

// Measured from the start of the text, before any scrolling, in the client's text style; callers
// add or subtract the scroll themselves.
double FieldEditor::XForOffset(std::size_t offset) const
{
    auto c = Client();
    return TextEditing::XForOffset(Drawn(m_text), offset, c ? c->GetTextStyle() : TextStyle{});
}

std::size_t FieldEditor::OffsetForX(double x) const
{
    auto c = Client();
    return TextEditing::OffsetForX(Drawn(m_text), x, c ? c->GetTextStyle() : TextStyle{});
}

// ---- TextField ----

void TextField::Describe(ClassBuilder<TextField>& c)
{
    c.Property("editable", &TextField::IsEditable, &TextField::SetEditable)
        .Property("placeholderString", &TextField::PlaceholderString, &TextField::SetPlaceholderString)
        .Binding("editable");
}

TextField::TextField(Rect frame) : Control(frame) {}

// Both flags have to go off: IsSelectable() is also true for an editable field, and a selectable
// field accepts first responder.
std::shared_ptr<TextField> TextField::Label(const std::string& text, Rect frame)
{
    auto f = Make<TextField>(frame);
    f->SetEditable(false);
    f->SetSelectable(false);
    f->SetBezeled(false);
    f->SetDrawsBackground(false);
    f->SetStringValue(text);
    return f;
}

void TextField::SetEditable(bool on)
{
    Foundation::SetObserved(*this, "editable", m_editable, on);
    SetNeedsDisplay();
}

void TextField::SetBezeled(bool on)
{
    m_bezeled = on;
    SetNeedsDisplay();
}

void TextField::SetDrawsBackground(bool on)
{
    m_drawsBackground = on;
    SetNeedsDisplay();
}

void TextField::SetPlaceholderString(std::string s)
{
    Foundation::SetObserved(*this, "placeholderString", m_placeholder, std::move(s));
    SetNeedsDisplay();
}

std::shared_ptr<FieldEditor> TextField::CurrentEditor() const
{
    auto w = GetWindow();
    if (!m_editing || !w)
        return nullptr;
    auto e = FieldEditor::ForWindow(*w);
    // The window's editor may be serving another field by now, so the editing flag alone does not
    // prove that it holds this field's text.
    return e->Client().get() == this ? e : nullptr;
}

std::string TextField::DisplayedText() const
{
    if (auto e = CurrentEditor())
        return e->Text();
    return StringValue();
}

void TextField::SetObjectValue(const Value& v)
{
    // The value is stored first because StringValue() below has to read the new one. If the user
    // has already changed the text, that text stays in the editor.
    Control::SetObjectValue(v);
    // A value set while editing without changes shows at once.
    if (auto e = CurrentEditor(); e && !m_changed) {
        e->m_text = CleanLine(StringValue());
        // Escape then goes back to the new value, not to the one from before it was set.
        m_originalText = e->m_text;
        e->SelectAll();
    }
}

// With no delegate, or one that does not implement the selector, the answer is yes. The answer
// also stays yes if the call ends before assigning it.
bool TextField::Ask(const char* selector)
{
    auto d = Delegate();
    if (!d || !d->RespondsTo(Sel(selector)))
        return true;
    bool answer = true;
    Foundation::RunGuarded("text field delegate", [&] { answer = d->Perform(Sel(selector), Value(shared_from_this())).AsBool(); });
    return answer;
}

void TextField::Tell(const char* selector)
{
    auto d = Delegate();
    if (d && d->RespondsTo(Sel(selector)))
        Foundation::RunGuarded("text field delegate", [&] { d->Perform(Sel(selector), Value(shared_from_this())); });
}

void TextField::LimitDidChange(bool isMinimum, double value)
{
    if (auto f = std::dynamic_pointer_cast<NumberFormatter>(GetFormatter()))
        isMinimum ? f->SetMinimum(value) : f->SetMaximum(value);
}

// The delegate is asked only while no change has been accepted. A refusal leaves m_changed false,
// so the next key asks again. The formatter sees the whole proposed text on every change.
bool TextField::EditorShouldChange(const std::string& proposed)
{
    if (!m_changed && !Ask(kControlTextShouldBeginEditing))
        return false;
    std::string error;
    return !GetFormatter() || GetFormatter()->IsPartialStringValid(proposed, error);
}

void TextField::EditorDidChange()
{
    // CommitEditing clears the flag, so typing on after Return counts as a new edit and is
    // announced again.
    if (!m_changed) {
        m_changed = true;
        Tell(kControlTextDidBeginEditing);
    }
    Tell(kControlTextDidChange);
    TextDidChange();
    SetNeedsDisplay();
    // A continuously updating binding follows each text that parses.
    const auto info = InfoForBinding(shared_from_this(), "value");
    if (info && info->options.continuouslyUpdatesValue) {
        Value v(CurrentEditor()->Text());
        std::string error;
        // Text the formatter cannot parse yet is simply not pushed; no alert appears while the
        // user is still typing.
        if (!GetFormatter() || GetFormatter()->GetObjectValue(CurrentEditor()->Text(), v, error)) {
            Control::SetObjectValue(v);
            PushBindingValue(*this, "value", v);
        }
    }
}

void TextField::BeginSession()
{
    auto w = GetWindow();
    if (!w)
        return;
    m_editing = true;
    // Until a change lands, CommitEditing succeeds at once, so passing through a field asks
    // neither the delegate nor the formatter.
    m_changed = false;
    m_originalText = CleanLine(StringValue());
    FieldEditor::ForWindow(*w)->Attach(std::static_pointer_cast<TextField>(shared_from_this()), m_originalText);
    SetNeedsDisplay();
}

bool TextField::EndSession(bool commit)
{
    if (!m_editing)
        return true;
    // A refused commit leaves the session whole: the editor, its text and its undo steps all stay.
    // Without commit, changed text is discarded.
    if (commit && !CommitEditing())
        return false;
    if (auto e = CurrentEditor()) {
        // The editor's undo steps belong to this edit.
        if (auto w = GetWindow(); auto undo = w ? w->GetUndoManager() : nullptr)
            undo->RemoveAllActionsWithTarget(e);
        // The undo steps are removed explicitly because the window keeps the editor, their target,
        // alive after the session.
        e->Detach();
    }
    m_editing = false;
    m_changed = false;
    SetNeedsDisplay();
    return true;
}

// The delegate is asked first, then the formatter. Either refusal leaves m_changed set, so the
// next attempt checks again. Success stores the value but does not end the session.
bool TextField::CommitEditing()
{
    auto editor = CurrentEditor();
    if (!editor || !m_changed)
        return true;
    if (!Ask(kControlTextShouldEndEditing)) {
        Application::Shared()->Beep();
        return false;
    }
    const std::string text = editor->Text();
    Value v(text);
    if (const auto& f = GetFormatter()) {
        std::string error;
        if (!f->GetObjectValue(text, v, error)) {
            ShowRefusal(error.empty() ? "The value is not valid." : error);
            return false;
        }
    }
    // Cleared before the value goes out, so that a value set on the field in response also reaches
    // the editor through SetObjectValue.
    m_changed = false;
    Control::SetObjectValue(v);
    PushBindingValue(*this, "value", v);
    // The text shows as the formatter writes the value.
    editor->m_text = CleanLine(StringValue());
    // The committed text becomes what Escape restores from now on.
    m_originalText = editor->m_text;
    editor->SetSelectedRange({editor->m_text.size(), 0});
    // Sent last, so the delegate finds the new value already stored and pushed.
    Tell(kControlTextDidEndEditing);
    return true;
}

// Writes the text directly, so neither delegate nor formatter can refuse the way back. The session
// goes on, with all text selected and no change pending.
void TextField::AbortEditing()
{
    auto editor = CurrentEditor();
    if (!editor)
        return;
    editor->m_text = m_originalText;
    editor->m_marked = {};
    editor->SelectAll();
    m_changed = false;
    SetNeedsDisplay();
}

void TextField::ShowRefusal(const std::string& message)
{
    auto w = GetWindow();
    // Repeated attempts to leave the field do not stack alerts. The sheet is compared as well,
    // because the alert object may outlive its time on screen.
    if (auto shown = RefusalAlert(); shown && w && w->AttachedSheet() == shown->GetWindow())
        return;
    Application::Shared()->Beep();
    if (!w)
        return;
    auto alert = Make<Alert>();
    alert->SetMessageText(message);
    alert->SetInformativeText("Correct the value, or press Escape to go back to the previous one.");
    alert->AddButton("OK");
    // Held weakly: the field does not keep the alert alive.
    m_refusal = alert;
    alert->BeginSheetModal(w, nullptr);
}

bool TextField::BecomeFirstResponder()
{
    BeginSession();
    return true;
}

// False keeps the field first responder when the commit is refused.
bool TextField::ResignFirstResponder() { return EndSession(true); }

Rect TextField::TextRect() const
{
    const Rect b = Bounds();
    const double inset = m_bezeled ? Theme::kTextInset : 1;
    // Without a bezel, a field 100 wide leaves 98 for text. A field narrower than both insets gets
    // width 0, not a negative one.
    return Rect{{b.origin.x + inset, b.origin.y}, {std::max(0.0, b.size.width - 2 * inset), b.size.height}};
}

void TextField::MouseDown(const Event& e)
{
    auto editor = CurrentEditor();
    if (!editor || !IsEnabled())
        return;
    const Point local = LocalPoint(e);
    const Rect tr = TextRect();
    // The same scroll as in DrawRect, so that clicks meet the text as drawn. With a text width of
    // 100 and the caret at 150, it is 150 - 99 = 51, and a click 20 from the left edge means x =
    // 71.
    const double scroll = std::max(0.0, editor->XForOffset(editor->Caret()) - (tr.size.width - kCaretWidth));
    const std::size_t offset = editor->OffsetForX(local.x - tr.origin.x + scroll);
    // The Shift case moves only the caret; the anchor stays, which extends the selection to the
    // click.
    if (e.clickCount >= 3)
        editor->SelectAll();
    else if (e.clickCount == 2)
        editor->SelectWordAt(offset);
    else if (e.modifierFlags & kShiftKeyMask)
        editor->m_caret = offset;
    else
        editor->SetSelectedRange({offset, 0});
    SetNeedsDisplay();
}

void TextField::MouseDragged(const Event& e)
{
    auto editor = CurrentEditor();
    if (!editor)
        return;
    const Rect tr = TextRect();
    editor->m_caret = editor->OffsetForX(LocalPoint(e).x - tr.origin.x);
    SetNeedsDisplay();
}

void TextField::KeyDown(const Event& e)
{
    auto editor = CurrentEditor();
    if (!editor)
        return Control::KeyDown(e);
    const bool shift = e.modifierFlags & kShiftKeyMask, command = e.modifierFlags & kCommandKeyMask;
    // Matched by key code or by character, so an event that carries only one of them still
    // commits.
    if (e.keyCode == KeyCode::kReturn || e.keyCode == KeyCode::kKeypadEnter || e.characters == "\r" || e.characters == "\x03") {
        // Return accepts the provisional text of an input method as it stands.
        editor->UnmarkText();
        if (CommitEditing()) {
            SendAction();
            // The action may have ended the session or moved focus, so the editor is looked up
            // again.
            if (auto again = CurrentEditor())
                again->SelectAll();
        }
        return;
    }
    if (e.keyCode == KeyCode::kEscape || e.characters == "\x1b")
        return AbortEditing();
    switch (e.keyCode) {
    case KeyCode::kLeftArrow: return command ? editor->MoveToStart(shift) : editor->MoveLeft(shift);
    case KeyCode::kRightArrow: return command ? editor->MoveToEnd(shift) : editor->MoveRight(shift);
    case KeyCode::kUpArrow:
    case KeyCode::kHome: return editor->MoveToStart(shift);
    case KeyCode::kDownArrow:
    case KeyCode::kEnd: return editor->MoveToEnd(shift);
    // The result is ignored: a delete with nothing to remove is still handled and must not reach
    // Control::KeyDown.
    case KeyCode::kDelete: return (void)editor->DeleteBackward();
    case KeyCode::kForwardDelete: return (void)editor->DeleteForward();
    default: break;
    }
    if (e.characters == "\x7f" || e.characters == "\b")
        return (void)editor->DeleteBackward();
    if (TextEditing::PerformEditingCommand(*editor, e))
        return;
    if (TextEditing::IsPrintable(e))
        return (void)editor->InsertText(e.characters);
    Control::KeyDown(e);
}

Rect TextField::CaretRectInWindow() const
{
    const Rect tr = TextRect();
    double x = tr.origin.x;
    // Capped at the right edge, because the drawn text scrolls once the caret passes it: a caret
    // at 150 in a width of 100 reports 100.
    if (auto e = CurrentEditor())
        x += std::min(e->XForOffset(e->Caret()), tr.size.width);
    return ConvertRectToView(Rect{{x, tr.origin.y + 2}, {kCaretWidth, tr.size.height - 4}}, nullptr);
}

void TextField::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    Theme::State s = DrawState();
    s.pressed = false;
    const Rect b = Bounds();
    if (m_bezeled)
        Theme::DrawFieldBorder(ctx, b, s);
    else if (m_drawsBackground)
        ctx.FillRect(RectF{b.origin.x, b.origin.y, b.size.width, b.size.height}, Theme::FieldBackground(),
                     Graphics::CompositingOperation::SourceOver);
    const Rect tr = TextRect();
    auto editor = CurrentEditor();
    const std::string text = Drawn(DisplayedText());
    if (text.empty()) {
        // An empty field keeps its placeholder when it gains focus and loses it once the user has
        // changed the text.
        if (!m_placeholder.empty() && !(editor && m_changed))
            Theme::DrawLabel(ctx, m_placeholder, tr, TextAlignment::Left, Theme::Dimmed(Theme::CurrentPalette().placeholderText, s.disabled),
                             GetTextStyle());
    }
    if (!editor) {
        Theme::DrawLabel(ctx, text, tr, Alignment() == TextAlignment::Natural ? TextAlignment::Left : Alignment(),
                         Theme::TextColour(s), GetTextStyle());
        return;
    }
    // Editing: left aligned, scrolled so that the caret shows.
    const double scroll = std::max(0.0, editor->XForOffset(editor->Caret()) - (tr.size.width - kCaretWidth));
    const double x0 = tr.origin.x - scroll;
    ctx.SaveState();
    // Scrolled text starts left of the text area and would otherwise paint over the border.
    ctx.ClipToRect(RectF{tr.origin.x, tr.origin.y, tr.size.width, tr.size.height});
    const TextRange sel = editor->SelectedRange();
    const bool active = HasKeyFocus();
    // A fixed sample with a capital and a descender keeps the line height the same whatever the
    // text is.
    const double lineHeight = Theme::MeasureText("Ag", GetTextStyle()).height;
    const double lineY = std::round(tr.origin.y + (tr.size.height - lineHeight) / 2);
    // Filled before the label is drawn, so the text lies on top of the highlight.
    if (sel.length) {
        const double a = editor->XForOffset(sel.location), z = editor->XForOffset(sel.End());
        ctx.FillRect(RectF{x0 + a, lineY, z - a, lineHeight}, Theme::SelectionBackground(active),
                     Graphics::CompositingOperation::SourceOver);
    }
    // Widened by the scroll, so that the label's right edge stays at the right edge of the text
    // area although its left edge has moved.
    Theme::DrawLabel(ctx, text, Rect{{x0, tr.origin.y}, {tr.size.width + scroll, tr.size.height}}, TextAlignment::Left,
                     Theme::TextColour(s), GetTextStyle());
    if (const TextRange m = editor->MarkedRange(); m.length) {
        const double a = editor->XForOffset(m.location), z = editor->XForOffset(m.End());
        ctx.FillRect(RectF{x0 + a, lineY, z - a, kMarkedUnderline}, Theme::TextColour(s), Graphics::CompositingOperation::SourceOver);
    }
    // A selection replaces the caret, and a field without key focus shows none.
    if (!sel.length && active)
        ctx.FillRect(RectF{x0 + editor->XForOffset(editor->Caret()), lineY, kCaretWidth, lineHeight}, Theme::TextColour(s),
                     Graphics::CompositingOperation::SourceOver);
    ctx.RestoreState();
}

} // namespace QorPlatform::AppKit
