// Text fields through the window's field editor: typing and selection, ending an edit by
// each way, formatter refusals that keep the edit (and a sheet) open, delegate notices,
// bindings both ways, marked text and the length cap; the number formatter's parsing,
// rounding and bad input.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;

namespace {

// One object stands in for everything a text field talks to: the bound model, the action target
// and the delegate. The fixture hands it to both fields, so a test types through the harness into
// the window's shared field editor, ends the edit in some way, and then reads here what came out:
// the width a binding wrote, the number of actions sent and the order of the delegate notices. The
// formatter stands between the typed text and the width; when it refuses, the edit stays open and
// nothing arrives here.
class Hoop : public Foundation::Object {
    QOR_OBJECT(Hoop, Foundation::Object)
public:
    static void Describe(ClassBuilder<Hoop>& c)
    {
        // The begin, change and end methods just record their call, while the two Should methods
        // answer with the flags as they stand at that moment. A test can therefore flip a refusal
        // in the middle of an edit.
        c.Property("width", &Hoop::Width, &Hoop::SetWidth)
            .Property("name", &Hoop::Name, &Hoop::SetName)
            .Action("commit:", &Hoop::Commit)
            .Method(kControlTextDidBeginEditing, [](Hoop& h, const Value&) { h.notices.push_back("begin"); })
            .Method(kControlTextDidChange, [](Hoop& h, const Value&) { h.notices.push_back("change"); })
            .Method(kControlTextDidEndEditing, [](Hoop& h, const Value&) { h.notices.push_back("end"); })
            .Method(kControlTextShouldBeginEditing, [](Hoop& h, const Value&) { return h.mayBegin; })
            .Method(kControlTextShouldEndEditing, [](Hoop& h, const Value&) { return h.mayEnd; });
    }
    double Width() const { return m_width; }
    // The key given to SetObserved has to match the property name above, since bindings watch that
    // name. Assigning m_width directly would leave a bound field showing the old number.
    void SetWidth(double w) { Foundation::SetObserved(*this, "width", m_width, w); }
    std::string Name() const { return m_name; }
    void SetName(std::string n) { Foundation::SetObserved(*this, "name", m_name, std::move(n)); }
    void Commit(const std::shared_ptr<Object>&) { ++commits; }
    // Both fields send their action here, so a test that compares absolute counts has to start
    // from a known number.
    int commits = 0;
    bool mayBegin = true, mayEnd = true;
    // The sender is not recorded. A test that focuses both fields sees their notices in one list,
    // in order of arrival.
    std::vector<std::string> notices;

private:
    // Lies within the limits of Millimetres(), so a field bound to it starts out with valid text,
    // "100.0".
    double m_width = 100;
    std::string m_name;
};

// Each call makes a new formatter, so a test can change the limits of its own without touching
// another field's. The locale is fixed because the expected texts need a comma for grouping and a
// point for decimals whatever the machine is set to.
std::shared_ptr<NumberFormatter> Millimetres()
{
    auto f = Make<NumberFormatter>();
    f->SetLocale("en_US");
    f->SetFormat("#,##0.0");
    f->SetMinimum(1);
    f->SetMaximum(4000);
    return f;
}

class TextFieldTest : public Headless::HeadlessTest {
protected:
    // The hoop has to exist before Add runs, because Add gives it to each field as target and
    // delegate.
    TextFieldTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 400, 200));
        window->MakeKeyAndOrderFront();
        hoop = Make<Hoop>();
        field = Add(Foundation::MakeRect(10, 150, 200, 22));
        other = Add(Foundation::MakeRect(10, 110, 200, 22));
        // The two fields form a closed loop, so Tab in one has the other to go to.
        field->SetNextKeyView(other);
        other->SetNextKeyView(field);
    }
    // Fields come without a formatter or binding; a test that needs them adds them before it
    // focuses the field.
    std::shared_ptr<TextField> Add(Rect frame)
    {
        auto f = Make<TextField>(frame);
        f->SetTarget(hoop);
        f->SetAction(Sel("commit:"));
        f->SetDelegate(hoop);
        window->ContentView()->AddSubview(f);
        return f;
    }
    // A failed ASSERT returns from this helper alone, so the test body carries on after the
    // failure is recorded.
    void Focus(const std::shared_ptr<TextField>& f) { ASSERT_TRUE(window->MakeFirstResponder(f)); }
    // The editor is looked up by window, not by field. Once the focus moves to the other field,
    // the same call describes that field's edit.
    std::shared_ptr<FieldEditor> Editor() { return FieldEditor::ForWindow(*window); }

    std::shared_ptr<Window> window;
    std::shared_ptr<Hoop> hoop;
    std::shared_ptr<TextField> field, other;
};

TEST_F(TextFieldTest, KeysEditTheLineThroughTheOneFieldEditor)
{
    // The shortcuts below share code 0 and differ in their characters alone, so cut, copy and
    // paste have to be recognised by character.
    struct Key {
        uint16_t code;
        uint64_t modifiers;
        std::string characters;
    };
    const Key left{KeyCode::kLeftArrow, 0, ""}, shiftLeft{KeyCode::kLeftArrow, kShiftKeyMask, ""},
        right{KeyCode::kRightArrow, 0, ""}, backspace{KeyCode::kDelete, 0, "\x7f"}, del{KeyCode::kForwardDelete, 0, ""},
        home{KeyCode::kHome, 0, ""}, shiftEnd{KeyCode::kEnd, kShiftKeyMask, ""}, selectAll{0, kCommandKeyMask, "a"},
        cut{0, kCommandKeyMask, "x"}, paste{0, kCommandKeyMask, "v"}, copy{0, kCommandKeyMask, "c"};
    struct Case {
        const char* name;
        std::string typed;
        std::vector<Key> keys;
        std::string after; // typed once the keys are pressed
        std::string text;
        TextRange selection;
    };
    // Selections are location and length, counted in bytes. In the second case two shift-lefts
    // from the end of "abcd" select {2, 2}, and backspace removes "cd", which leaves the caret at
    // 2. In the multi-byte case the text is three bytes long, and one backspace takes both bytes
    // of the last character, so the caret lands at 1 and not at 2.
    const Case cases[] = {
        {"insert in the middle", "abc", {left}, "X", "abXc", {3, 0}},
        {"shift extends, delete removes the selection", "abcd", {shiftLeft, shiftLeft, backspace}, "", "ab", {2, 0}},
        {"forward delete at home", "abc", {home, del}, "", "bc", {0, 0}},
        {"select to end and replace", "abc", {home, right, shiftEnd}, "Z", "aZ", {2, 0}},
        {"select all and type", "old", {selectAll}, "new", "new", {3, 0}},
        {"cut then paste twice", "wool", {selectAll, cut, paste, paste}, "", "woolwool", {8, 0}},
        {"copy leaves the text", "silk", {selectAll, copy, right, paste}, "", "silksilk", {8, 0}},
        {"backspace over a multi-byte character", "a\xC3\xA9", {backspace}, "", "a", {1, 0}},
        {"left stops at the start", "ab", {home, left, left}, "_", "_ab", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is emptied before it gets the focus, so that the editor starts from an empty
        // text and no case inherits the one before.
        field->SetStringValue("");
        Focus(field);
        harness.Type(c.typed);
        for (const auto& k : c.keys)
            harness.PressKey(k.code, k.modifiers, k.characters);
        harness.Type(c.after);
        EXPECT_EQ(Editor()->Text(), c.text);
        EXPECT_EQ(Editor()->SelectedRange(), c.selection);
        EXPECT_EQ(Editor()->Client(), field);
        // Moving the focus ends the edit. The field's own value is compared after that, while the
        // checks above look at the editor during the edit.
        Focus(other);
        EXPECT_EQ(field->StringValue(), c.text);
    }
}

TEST_F(TextFieldTest, AnUndoableInsertionReplacesTheSelectionInOneStepOfTheEdit)
{
    Focus(field);
    harness.Type("red thread");
    auto editor = Editor();
    // "red " takes four bytes, so the six from offset 4 are the whole second word.
    editor->SetSelectedRange({4, 6}); // "thread"
    Pasteboard::General().SetString("on the clipboard");
    // The count is taken after the test's own write. An insertion that worked by way of the
    // pasteboard would raise it and overwrite what the user had copied.
    const int64_t changes = Pasteboard::General().ChangeCount();
    ASSERT_TRUE(editor->InsertTextAsUndoableEdit("yarn"));
    EXPECT_EQ(editor->Text(), "red yarn");
    EXPECT_EQ(Pasteboard::General().ChangeCount(), changes);
    auto undo = window->GetUndoManager();
    undo->Undo();
    EXPECT_EQ(editor->Text(), "red thread");
    // One undo has to restore the selection along with the text; a deletion and an insertion
    // recorded as separate steps would need two.
    EXPECT_EQ(editor->SelectedRange(), (TextRange{4, 6}));
    undo->Redo();
    EXPECT_EQ(editor->Text(), "red yarn");
    // The step belongs to the edit: after it ends there is nothing to undo.
    Focus(other);
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(field->StringValue(), "red yarn");
}

TEST_F(TextFieldTest, ClicksPlaceTheCaretSelectWordsAndAll)
{
    field->SetStringValue("cotton thread");
    // This first click starts the edit, which the next lines need: the editor must hold this
    // field's text before it can say where an offset lies.
    harness.Click(field);
    ASSERT_TRUE(field->IsEditing());
    // XForOffset measures from the start of the text, so the inset is added to get a position in
    // the field. Offset 9 falls between "th" and "read", well inside the second word, which runs
    // from 7 to 13.
    const double x = Theme::kTextInset + Editor()->XForOffset(9);
    harness.ClickAt(field, {x, 11}, 1);
    EXPECT_EQ(Editor()->SelectedRange(), (TextRange{9, 0}));
    harness.ClickAt(field, {x, 11}, 2);
    EXPECT_EQ(Editor()->SelectedRange(), (TextRange{7, 6}));
    harness.ClickAt(field, {Theme::kTextInset + 2, 11}, 2);
    EXPECT_EQ(Editor()->SelectedRange(), (TextRange{0, 6}));
    harness.ClickAt(field, {x, 11}, 3);
    EXPECT_EQ(Editor()->SelectedRange(), (TextRange{0, 13}));
    // Near the right edge of the 200-wide field, beyond the end of the text, a click puts the
    // caret after the last character.
    harness.ClickAt(field, {195, 11}, 1);
    EXPECT_EQ(Editor()->SelectedRange(), (TextRange{13, 0}));
}

TEST_F(TextFieldTest, EachWayOfEndingAnEditCommitsThroughTheFormatterAndBinding)
{
    field->SetFormatter(Millimetres());
    Bind(field, "value", hoop, "width");
    EXPECT_EQ(field->StringValue(), "100.0");
    enum class End { Return, Tab, ClickElsewhere, WindowFirstResponder };
    struct Case {
        End how;
        std::string typed;
        double width;
        bool action;
    };
    // Every way of leaving commits the value, but Return alone sends the action as well. The
    // widths are the exact numbers typed: 1234.56 reaches the model whole although the field then
    // shows "1,234.6".
    const Case cases[] = {
        {End::Return, "1234.56", 1234.56, true},
        {End::Tab, "2,000", 2000, false},
        {End::ClickElsewhere, "12.25", 12.25, false},
        {End::WindowFirstResponder, "7", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        hoop->commits = 0;
        Focus(field);
        // Taking the focus selects the field's text, so the typed text replaces the old number
        // instead of being added to it.
        harness.Type(c.typed);
        switch (c.how) {
        case End::Return: harness.PressKey(KeyCode::kReturn, 0, "\r"); break;
        case End::Tab: harness.PressKey(KeyCode::kTab, 0, "\t"); break;
        case End::ClickElsewhere: harness.Click(other); break;
        // Making the window its own first responder ends the edit without naming another view to
        // go to.
        case End::WindowFirstResponder: EXPECT_TRUE(window->MakeFirstResponder(window)); break;
        }
        EXPECT_DOUBLE_EQ(hoop->Width(), c.width);
        EXPECT_EQ(hoop->commits, c.action ? 1 : 0);
        EXPECT_EQ(field->StringValue(), Millimetres()->StringForObjectValue(Value(c.width)));
    }
    // The value keeps what was typed; the text shows it rounded half-even.
    EXPECT_EQ(field->StringValue(), "7.0");
    // 12.25 is exact in binary and so a real tie between 12.2 and 12.3; half-even picks the even
    // last digit.
    EXPECT_EQ(Millimetres()->StringForObjectValue(Value(12.25)), "12.2");
    // The model's changes show in the field.
    hoop->SetWidth(3000);
    EXPECT_EQ(field->StringValue(), "3,000.0");
    EXPECT_TRUE(harness.Failures().empty());
}

TEST_F(TextFieldTest, ARefusedTextKeepsTheEditAndRaisesOneAlertSheet)
{
    field->SetFormatter(Millimetres());
    Bind(field, "value", hoop, "width");
    Focus(field);
    harness.Type("9999");
    std::string shown;
    // The answer has to be queued before the key is pressed: the alert is raised and answered
    // within PressKey, and its text is checked straight afterwards.
    harness.AnswerModal([&](ModalRequest& r) {
        shown = r.alert ? r.alert->MessageText() : "";
        return kAlertFirstButtonReturn;
    });
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    // The limit in the message is written in the field's own format, so 4000 reads "4,000.0".
    EXPECT_EQ(shown, "The value must be at most 4,000.0.");
    EXPECT_DOUBLE_EQ(hoop->Width(), 100);
    EXPECT_EQ(hoop->commits, 0);
    EXPECT_TRUE(field->IsEditing());
    EXPECT_EQ(Editor()->Text(), "9999");
    // The window names the field as first responder during an edit, although the editor is what
    // holds the text.
    EXPECT_EQ(window->FirstResponder(), field);
    EXPECT_TRUE(window->IsKeyWindow());
    // Leaving is refused too, each time with the alert.
    harness.AnswerModal(kAlertFirstButtonReturn);
    EXPECT_FALSE(window->MakeFirstResponder(window));
    // The first alert is let finish before the next answer is queued, so that each answer meets
    // its own refusal.
    harness.RunUntilIdle();
    harness.AnswerModal(kAlertFirstButtonReturn);
    harness.PressKey(KeyCode::kTab, 0, "\t");
    EXPECT_EQ(window->FirstResponder(), field);
    // Escape brings the old text back; then leaving works.
    harness.PressKey(KeyCode::kEscape, 0, "\x1b");
    EXPECT_EQ(Editor()->Text(), "100.0");
    EXPECT_TRUE(window->MakeFirstResponder(other));
    EXPECT_DOUBLE_EQ(hoop->Width(), 100);
    // Three refusals, three answers, none left over: each attempt raised its alert.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

// Return and a click on OK end alike: the click leaves the focus in the field, and only
// the OK action's own commit asks the formatter, so a refusal shows one alert.
TEST_F(TextFieldTest, ASheetsOkKeepsTheSheetWhileItsFieldIsRefused)
{
    class SheetOwner : public Foundation::Object {
        QOR_OBJECT(SheetOwner, Foundation::Object)
    public:
        static void Describe(ClassBuilder<SheetOwner>& c) { c.Action("ok:", &SheetOwner::Ok); }
        // Making the sheet its own first responder is the commit. It returns false when the
        // formatter refuses, so EndSheet is reached with the value already in the model. The press
        // is counted before that, which lets the test see that a refused attempt did reach the
        // action.
        void Ok(const std::shared_ptr<Object>&)
        {
            ++presses;
            auto s = sheet.lock();
            if (s && s->MakeFirstResponder(s))
                s->SheetParent()->EndSheet(s, kModalResponseOK);
        }
        // A weak reference, so the owner does not keep the sheet alive.
        std::weak_ptr<Window> sheet;
        int presses = 0;
    };
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "Return");
        // The pass before ended with 250 in the model; the refused cases expect to find 100
        // untouched.
        hoop->SetWidth(100);
        auto sheet = Make<Window>(Foundation::MakeRect(0, 0, 300, 120), kTitledWindowMask);
        auto owner = Make<SheetOwner>();
        owner->sheet = sheet;
        auto length = Make<TextField>(Foundation::MakeRect(10, 80, 150, 22));
        length->SetFormatter(Millimetres());
        Bind(length, "value", hoop, "width");
        auto ok = Make<Button>(Foundation::MakeRect(200, 10, 80, 22));
        ok->SetTitle("OK");
        // With this key equivalent Return typed in the field presses the button, so both passes
        // end up in the same action.
        ok->SetKeyEquivalent("\r");
        ok->SetTarget(owner);
        ok->SetAction(Sel("ok:"));
        sheet->ContentView()->AddSubview(length);
        sheet->ContentView()->AddSubview(ok);
        long result = 0;
        window->BeginSheet(sheet, [&](long code) { result = code; });
        ASSERT_TRUE(sheet->MakeFirstResponder(length));
        struct Case {
            std::string typed;
            bool closes;
            double width;
        };
        // The order matters: each refused text leaves the sheet up for the next, and 250 closes
        // it, so it has to come last. An empty text is refused because this formatter does not
        // take blank as nil, and 0.5 lies below the minimum of 1.
        const Case cases[] = {{"abc", false, 100}, {"", false, 100}, {"0.5", false, 100}, {"250", true, 250}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // After a refusal the edit is still open with the bad text in it, so the text is
            // selected and deleted first; otherwise the next case would be typed onto the end of
            // it.
            harness.PressKey(0, kCommandKeyMask, "a");
            harness.PressKey(KeyCode::kDelete, 0, "\x7f");
            harness.Type(c.typed);
            // One answer: a second alert would go unanswered and fail the test.
            int alerts = 0;
            if (!c.closes)
                harness.AnswerModal([&](ModalRequest&) {
                    ++alerts;
                    return kAlertFirstButtonReturn;
                });
            const int presses = owner->presses;
            if (click)
                harness.Click(ok);
            else
                harness.PressKey(KeyCode::kReturn, 0, "\r");
            harness.RunUntilIdle();
            EXPECT_EQ(owner->presses, presses + 1);
            EXPECT_EQ(alerts, c.closes ? 0 : 1);
            EXPECT_EQ(window->AttachedSheet() == sheet, !c.closes);
            EXPECT_DOUBLE_EQ(hoop->Width(), c.width);
            if (!c.closes) {
                EXPECT_EQ(sheet->FirstResponder(), length);
                EXPECT_TRUE(length->IsEditing());
            }
        }
        EXPECT_EQ(result, kModalResponseOK);
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        // The keyboard still reaches the button.
        EXPECT_TRUE(ok->AcceptsFirstResponder());
    }
    EXPECT_TRUE(harness.Failures().empty());
}

TEST_F(TextFieldTest, DelegateNoticesAndRefusals)
{
    // Taking the focus sends no notice by itself. "begin" comes with the first change, then there
    // is one "change" for each key, and Return brings "end".
    Focus(field);
    harness.Type("ab");
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    EXPECT_EQ(hoop->notices, (std::vector<std::string>{"begin", "change", "change", "end"}));
    // Nothing changed: no notices on leaving.
    hoop->notices.clear();
    Focus(other);
    EXPECT_TRUE(hoop->notices.empty());
    // Refused beginning: the key beeps and nothing changes.
    hoop->mayBegin = false;
    Focus(field);
    // Counted after the focus has moved, so that the beep measured belongs to the refused key.
    const auto beeps = harness.BeepCount();
    harness.Type("x");
    EXPECT_EQ(Editor()->Text(), "ab");
    EXPECT_GT(harness.BeepCount(), beeps);
    // Refused ending keeps the editing.
    hoop->mayBegin = true;
    hoop->mayEnd = false;
    harness.Type("c");
    EXPECT_FALSE(window->MakeFirstResponder(other));
    hoop->mayEnd = true;
    EXPECT_TRUE(window->MakeFirstResponder(other));
    // The focus had selected the whole "ab" and the refused key left that selection alone, so "c"
    // replaced both letters.
    EXPECT_EQ(field->StringValue(), "c");
}

TEST_F(TextFieldTest, LabelsAndReadOnlyFields)
{
    auto label = TextField::Label("Width");
    window->ContentView()->AddSubview(label);
    EXPECT_FALSE(label->AcceptsFirstResponder());
    field->SetEditable(false);
    field->SetStringValue("fixed");
    // A read-only field still takes the focus, unlike a label; without it the select-all and copy
    // below would have nowhere to go.
    Focus(field);
    harness.Type("x");
    EXPECT_EQ(field->StringValue(), "fixed");
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.PressKey(0, kCommandKeyMask, "c");
    EXPECT_EQ(Pasteboard::General().StringForType(), std::optional<std::string>("fixed"));
}

TEST_F(TextFieldTest, MarkedTextFromAnInputMethod)
{
    Focus(field);
    harness.Type("a");
    auto e = Editor();
    EXPECT_TRUE(e->SetMarkedText("k"));
    // A second marked text replaces the first and does not add to it: "k" becomes "ka", so the
    // text is "aka" with two bytes marked from offset 1.
    EXPECT_TRUE(e->SetMarkedText("ka"));
    EXPECT_EQ(e->Text(), "aka");
    EXPECT_EQ(e->MarkedRange(), (TextRange{1, 2}));
    // Inserting replaces the marked text and ends the marking. The character is three bytes long
    // and takes the place of "ka" after the "a".
    EXPECT_TRUE(e->InsertText("\xE3\x81\x8B"));
    EXPECT_EQ(e->Text(), "a\xE3\x81\x8B");
    EXPECT_FALSE(e->HasMarkedText());
    // The rectangle is in window coordinates. The field begins at x 10, so a caret that has text
    // before it must lie to the right of 10 plus the inset.
    const Rect caret = field->CaretRectInWindow();
    EXPECT_GT(caret.origin.x, 10 + Theme::kTextInset);
    EXPECT_GT(caret.size.height, 0);
}

TEST_F(TextFieldTest, TypedAndPastedTextOfAnyLengthIsCapped)
{
    Focus(field);
    Pasteboard::General().ClearContents();
    // One-byte letters let the size in bytes be compared with a limit counted in characters. The
    // line break and the bad bytes lie past the limit here; the second paste below brings such
    // characters in where they would fit.
    Pasteboard::General().SetString(std::string(kMaxFieldCharacters + 5, 'x') + "\ncontrol\x01\xFF");
    harness.PressKey(0, kCommandKeyMask, "v");
    EXPECT_EQ(Editor()->Text().size(), kMaxFieldCharacters);
    harness.Type("y");
    EXPECT_EQ(Editor()->Text().size(), kMaxFieldCharacters);
    // Control characters never enter the text; the pasteboard reads broken UTF-8 as U+FFFD.
    harness.PressKey(0, kCommandKeyMask, "a");
    Pasteboard::General().ClearContents();
    Pasteboard::General().SetString("a\tb\r\n\xC3");
    harness.PressKey(0, kCommandKeyMask, "v");
    // Tab, return and newline are dropped, and the lone lead byte at the end turns into the three
    // bytes of U+FFFD.
    EXPECT_EQ(Editor()->Text(), "ab\xEF\xBF\xBD");
    harness.Type("\xC3\xA9");
    EXPECT_EQ(Editor()->Text(), "ab\xEF\xBF\xBD\xC3\xA9");
}

TEST_F(TextFieldTest, FormatterRefusesBadInputWithAMessage)
{
    auto f = Millimetres();
    // Without limits, each refusal in the table comes from reading the text and none from the
    // range 1 to 4000.
    f->SetMinimum(std::nullopt);
    f->SetMaximum(std::nullopt);
    auto de = Make<NumberFormatter>();
    de->SetLocale("de_DE");
    de->SetFormat("#,##0.0");
    // A thousand nines are more than a double can hold, while a one with 200 zeros is 1e200 and
    // fits. The pair shows that the size of the number decides, not that the text is long.
    const std::string thousandDigits(1000, '9');
    const std::string longButShort = "1" + std::string(200, '0');
    struct Case {
        std::shared_ptr<NumberFormatter> formatter;
        std::string text;
        bool ok;
        double value;
    };
    // The same two texts change places with the locale: "1,234.5" is a number in en_US and refused
    // in de_DE, and the other way round for "1.234,5". Spaces around a number are accepted,
    // letters after it are not.
    const Case cases[] = {
        {f, "", false, 0},          {f, "   ", false, 0},      {f, "1e999", false, 0}, {f, "NaN", false, 0},
        {f, "inf", false, 0},       {f, thousandDigits, false, 0}, {f, "1.234,5", false, 0}, {f, "12abc", false, 0},
        {f, "1,234.5", true, 1234.5}, {f, " 42 ", true, 42},   {f, "-3.5", true, -3.5}, {f, longButShort, true, 1e200},
        {de, "1.234,5", true, 1234.5}, {de, "1,234.5", false, 0}, {de, "2,5", true, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // The -1 is a marker: a refused text must leave the caller's value as it was, which the
        // last check in the loop confirms.
        Value v(-1);
        std::string error;
        EXPECT_EQ(c.formatter->GetObjectValue(c.text, v, error), c.ok);
        if (c.ok) {
            EXPECT_TRUE(error.empty());
            EXPECT_DOUBLE_EQ(v.AsDouble(), c.value);
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(v.AsInteger(), -1);
        }
    }
    EXPECT_EQ(de->DecimalSeparator(), ",");
    EXPECT_EQ(de->GroupingSeparator(), ".");
    EXPECT_EQ(de->StringForObjectValue(Value(1234.5)), "1.234,5");
}

TEST_F(TextFieldTest, FormatterThatTakesBlankAsNilStillRefusesOtherBadInput)
{
    auto f = Millimetres();
    f->SetBlankIsNil(true);
    const struct {
        const char* text;
        bool ok;
        bool nil;
    } cases[] = {{"", true, true}, {"  \t", true, true}, {"abc", false, false}, {"4", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 rather than nil, a nil result shows that the formatter wrote it.
        Value v(-1);
        std::string error;
        EXPECT_EQ(f->GetObjectValue(c.text, v, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        EXPECT_EQ(v.IsNil(), c.nil);
    }
}

TEST_F(TextFieldTest, BoundLimitsBecomeTheNumberFormattersLimits)
{
    auto f = Millimetres();
    field->SetFormatter(f);
    // The binding puts the model's current 100 into the formatter as its minimum at once, and
    // later changes of the width follow.
    Bind(field, "minValue", hoop, "width");
    EXPECT_EQ(f->Minimum(), std::optional<double>(100));
    EXPECT_EQ(f->Maximum(), std::optional<double>(4000)); // not bound: as it was
    hoop->SetWidth(20);
    EXPECT_EQ(f->Minimum(), std::optional<double>(20));
    field->SetMaxValue(30);
    EXPECT_EQ(f->Maximum(), std::optional<double>(30));
    Focus(field);
    // 35 is above the minimum of 20, so the maximum of 30 is what refuses it.
    harness.Type("35");
    harness.AnswerModal(kAlertFirstButtonReturn);
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    EXPECT_TRUE(field->IsEditing()); // refused: beyond the bound maximum
    Unbind(field, "minValue");
}

TEST_F(TextFieldTest, LimitsSetAfterTheValueClampItFromTheValueAskedFor)
{
    // As bindings made in the order value, minimum, maximum set them.
    auto stepper = Make<Stepper>(Foundation::MakeRect(220, 150, 15, 22));
    stepper->SetMaxValue(1);
    // The stepper shows 1, the nearest allowed value, but has to remember the 50 it was asked for.
    stepper->SetObjectValue(Value(50.0));
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 1);
    // For a moment the minimum, 10, is above the maximum, 1, and the minimum wins.
    stepper->SetMinValue(10);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 10);
    // Between 10 and 100 the 50 fits again. Had clamping overwritten the value asked for, this
    // would still read 10.
    stepper->SetMaxValue(100);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 50);
    stepper->SetMaxValue(20);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 20);
}

TEST_F(TextFieldTest, FormatterRoundingLimitsAndIntegers)
{
    auto f = Make<NumberFormatter>();
    f->SetLocale("en_US");
    f->SetFormat("0.00");
    struct Case {
        RoundingMode mode;
        double value;
        std::string text;
    };
    // 0.125 and 0.375 are exact in binary, so they are real ties at two decimals and show the half
    // modes apart. Floor takes -1.001 away from zero to -1.01, while Down cuts -1.009 towards
    // zero, to -1.00.
    const Case cases[] = {
        {RoundingMode::HalfEven, 0.125, "0.12"}, {RoundingMode::HalfEven, 0.375, "0.38"},
        {RoundingMode::HalfUp, 0.125, "0.13"},   {RoundingMode::HalfDown, 0.375, "0.37"},
        {RoundingMode::Floor, -1.001, "-1.01"},  {RoundingMode::Ceiling, 1.001, "1.01"},
        {RoundingMode::Down, -1.009, "-1.00"},   {RoundingMode::Up, 1.001, "1.01"},
    };
    for (const auto& c : cases) {
        f->SetRoundingMode(c.mode);
        EXPECT_EQ(f->StringForObjectValue(Value(c.value)), c.text) << c.value;
    }
    auto whole = Make<NumberFormatter>();
    whole->SetLocale("en_US");
    whole->SetNumberStyle(NumberStyle::None);
    whole->SetAllowsFloats(false);
    whole->SetMinimum(0);
    Value v;
    std::string error;
    EXPECT_TRUE(whole->GetObjectValue("12", v, error));
    EXPECT_EQ(v.GetKind(), Value::Kind::Integer);
    EXPECT_FALSE(whole->GetObjectValue("1.5", v, error));
    EXPECT_FALSE(whole->GetObjectValue("-1", v, error));
    EXPECT_EQ(error, "The value must be at least 0.");
    // The check made during typing looks at the form alone: "1." can't lead to an integer, but
    // "-12" passes although the minimum is 0. Limits are applied when the whole text is read, as
    // with "-1" above.
    EXPECT_FALSE(whole->IsPartialStringValid("1.", error));
    EXPECT_TRUE(whole->IsPartialStringValid("-12", error));
    // A malformed format is refused and the one before stays in force.
    EXPECT_FALSE(f->SetFormat("#,##0.0.0'"));
    EXPECT_EQ(f->Format(), "0.00");
    // Partial checks refuse letters while typing into a formatted field.
    field->SetFormatter(Millimetres());
    Focus(field);
    harness.PressKey(0, kCommandKeyMask, "a");
    // Each key is judged by itself: the "x" is turned away and the "3" after it still goes in.
    harness.Type("12x3");
    EXPECT_EQ(Editor()->Text(), "123");
}

} // namespace
