#pragma once
// Text fields and the one field editor of each window that edits them: a single line
// with a caret, a selection, cut, copy and paste through the general pasteboard, and
// marked text for input methods. Ending an edit (Return, Tab, a click elsewhere, the
// window taking first-responder status) asks the formatter; refused text stays in the
// editor and an alert sheet shows the formatter's message. Escape restores the text the
// edit began with.
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/TextEditing.h"

namespace QorPlatform::AppKit {

class Alert;
class TextField;

// The longest text a field holds; longer input is cut there, with a log line.
constexpr std::size_t kMaxFieldCharacters = 1'000'000;

inline constexpr const char* kControlTextDidBeginEditing = "controlTextDidBeginEditing:";
inline constexpr const char* kControlTextDidChange = "controlTextDidChange:";
inline constexpr const char* kControlTextDidEndEditing = "controlTextDidEndEditing:";
// Asked of the delegate with the field; a false answer refuses.
inline constexpr const char* kControlTextShouldBeginEditing = "control:textShouldBeginEditing:";
inline constexpr const char* kControlTextShouldEndEditing = "control:textShouldEndEditing:";


class FieldEditor : public Object {
    QOR_OBJECT(FieldEditor, Object)
public:
    // The window's one editor, made on first use.
    static std::shared_ptr<FieldEditor> ForWindow(Window& window);

    std::shared_ptr<TextField> Client() const { return m_client.lock(); }
    const std::string& Text() const { return m_text; }
    TextRange SelectedRange() const;
    // Clamped to the text and moved back to character boundaries.
    void SetSelectedRange(TextRange r);
    std::size_t Caret() const { return m_caret; }
    // Empty length when nothing is marked.
    TextRange MarkedRange() const { return m_marked; }
    bool HasMarkedText() const { return m_marked.length > 0; }

    // Editing; each answers false when nothing changed (refused, read-only, at an end).
    bool InsertText(const std::string& text);
    bool SetMarkedText(const std::string& text);
    void UnmarkText();
    bool DeleteBackward();
    bool DeleteForward();
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveToStart(bool extend);
    void MoveToEnd(bool extend);
    void SelectAll();
    void SelectWordAt(std::size_t offset);
    bool Cut();
    void Copy() const;
    bool Paste();
    // Replaces the selection as one step of the window's undo manager, as a paste would,
    // without going through the pasteboard; the step goes when the edit ends. False when
    // nothing changed.
    bool InsertTextAsUndoableEdit(const std::string& text);

    // The character offset nearest a point x of the text's line (text coordinates).
    std::size_t OffsetForX(double x) const;
    double XForOffset(std::size_t offset) const;

private:
    friend class TextField;
    void Attach(const std::shared_ptr<TextField>& field, const std::string& text);
    void Detach();
    // Replaces the range, enforcing the length cap and the client's rules.
    bool Replace(TextRange r, const std::string& with, bool mark);
    // Registers the step that puts `removed` back where `range` now stands, selected.
    void RegisterUndoOfReplacement(TextRange range, std::string removed);

    std::weak_ptr<TextField> m_client;
    std::string m_text;
    std::size_t m_anchor = 0, m_caret = 0;
    TextRange m_marked;
};

class TextField : public Control {
    QOR_OBJECT(TextField, Control)
public:
    static void Describe(ClassBuilder<TextField>& c);
    explicit TextField(Rect frame = {});
    // A label: neither editable nor selectable, no bezel or background.
    static std::shared_ptr<TextField> Label(const std::string& text, Rect frame = {});

    bool IsEditable() const { return m_editable; }
    void SetEditable(bool on);
    bool IsSelectable() const { return m_selectable || m_editable; }
    void SetSelectable(bool on) { m_selectable = on; }
    bool IsBezeled() const { return m_bezeled; }
    void SetBezeled(bool on);
    bool DrawsBackground() const { return m_drawsBackground; }
    void SetDrawsBackground(bool on);
    const std::string& PlaceholderString() const { return m_placeholder; }
    void SetPlaceholderString(std::string s);
    std::shared_ptr<Object> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<Object>& d) { m_delegate = d; }

    // The text being edited or, when not editing, the formatted value.
    std::string DisplayedText() const;
    bool IsEditing() const { return m_editing; }
    // Null when not editing.
    std::shared_ptr<FieldEditor> CurrentEditor() const;
    // Ends the edit through the formatter and the delegate; false (editing kept, the
    // alert raised for a formatter refusal) when refused.
    bool CommitEditing();
    // Escape: back to the text the edit began with.
    void AbortEditing();
    // The alert showing the last refusal, while it shows.
    std::shared_ptr<Alert> RefusalAlert() const { return m_refusal.lock(); }
    // The caret in window coordinates, for input methods.
    Rect CaretRectInWindow() const;

    bool AcceptsFirstResponder() const override { return IsEnabled() && IsSelectable(); }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    void MouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;
    void MouseUp(const Event&) override {}
    void KeyDown(const Event& e) override;
    void SetObjectValue(const Value& v) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    // A number formatter takes the field's limits as its own (in the field's unit).
    void LimitDidChange(bool isMinimum, double value) override;
    // Where the text goes inside the bounds.
    virtual Rect TextRect() const;
    // After each change the user makes to the text being edited.
    virtual void TextDidChange() {}

private:
    friend class FieldEditor;
    // The editor's checks before a change lands: delegate and formatter. False refuses.
    bool EditorShouldChange(const std::string& proposed);
    void EditorDidChange();
    void BeginSession();
    bool EndSession(bool commit);
    bool Ask(const char* selector);
    void Tell(const char* selector);
    void ShowRefusal(const std::string& message);

    bool m_editable = true, m_selectable = true, m_bezeled = true, m_drawsBackground = true;
    bool m_editing = false, m_changed = false;
    std::string m_placeholder, m_originalText;
    std::weak_ptr<Object> m_delegate;
    std::weak_ptr<Alert> m_refusal;
};

} // namespace QorPlatform::AppKit
