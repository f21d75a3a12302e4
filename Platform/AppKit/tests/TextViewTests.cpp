// The multi-line text view in its scroll view, driven headless: keys over lines and
// pages, wrapping and its incremental layout, delegate notices, scrolling to the caret
// and the length cap.
#include "Platform/AppKit/Accessibility.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/Foundation/Log.h"

#include <random>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;
using Foundation::Value;

namespace {

// Keeps the text view's delegate calls in the order they come, which lets a test tell a change of
// text from a mere move of the caret. The fixture puts a text view inside a scroll view, makes
// this its delegate and gives the view the focus. Tests then drive it with keys, clicks or direct
// calls and read back the string, the selection, the laid-out lines and the part of the document
// in view. The layout ties these together: vertical moves, paging, scrolling and the view's height
// all depend on the lines it produces.
class Listener : public Foundation::Object {
    QOR_OBJECT(Listener, Foundation::Object)
public:
    static void Describe(ClassBuilder<Listener>& c)
    {
        c.Method(kTextDidChange, [](Listener& l, const Value&) { l.notices.push_back("text"); })
            .Method(kTextViewDidChangeSelection, [](Listener& l, const Value&) { l.notices.push_back("selection"); });
    }
    std::vector<std::string> notices;
};

class TextViewTest : public Headless::HeadlessTest {
protected:
    TextViewTest()
    {
        window = Make<Window>(MakeRect(100, 100, 400, 300));
        window->MakeKeyAndOrderFront();
        // The call returns the scroll view and hands back the text view inside it through the
        // pointer, so text is null until this line has run.
        scroll = MakeScrollableTextView(MakeRect(10, 10, 300, 200), &text);
        window->ContentView()->AddSubview(scroll);
        listener = Make<Listener>();
        text->SetDelegate(listener);
        // With the focus set here, the keys a test presses reach the text view without a click
        // first.
        window->MakeFirstResponder(text);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<TextView> text;
    std::shared_ptr<Listener> listener;
};

// The defaults let a plain key be written as its code alone.
struct Key {
    uint16_t code;
    uint64_t modifiers = 0;
    std::string characters = {};
};

TEST_F(TextViewTest, KeysMoveOverCharactersLinesAndPages)
{
    const Key left{KeyCode::kLeftArrow}, right{KeyCode::kRightArrow}, up{KeyCode::kUpArrow}, down{KeyCode::kDownArrow},
        shiftUp{KeyCode::kUpArrow, kShiftKeyMask}, lineStart{KeyCode::kLeftArrow, kCommandKeyMask},
        lineEnd{KeyCode::kRightArrow, kCommandKeyMask}, home{KeyCode::kHome}, end{KeyCode::kEnd},
        ret{KeyCode::kReturn, 0, "\r"}, backspace{KeyCode::kDelete, 0, "\x7f"}, pageDown{KeyCode::kPageDown},
        pageUp{KeyCode::kPageUp}, selectAll{0, kCommandKeyMask, "a"};
    struct Case {
        const char* name;
        std::string start;
        std::vector<Key> keys;
        std::string typed;
        std::string result;
        TextRange selection;
    };
    // Each case starts with the caret at the end of its text. In the third, the caret goes to
    // column 3 of the first line, down to the end of the one-letter line, and down again to column
    // 3, not 1: the column aimed for outlives the short line. The last line starts at offset 7, so
    // the "X" goes in at 10 and leaves the caret at 11. In the shift-up case the caret goes from 5
    // to 2, which selects {2, 3} with the line break included.
    const Case cases[] = {
        {"return splits a line", "abcd", {left, left, ret}, "", "ab\ncd", {3, 0}},
        {"up keeps the column", "aaaa\naaaa", {left, left, up}, "X", "aaXaa\naaaa", {3, 0}},
        {"down past a short line keeps the goal", "aaaa\na\naaaa", {home, right, right, right, down, down}, "X",
         "aaaa\na\naaaXa", {11, 0}},
        {"up from the first line goes to the start", "abc", {up}, "X", "Xabc", {1, 0}},
        {"down from the last line goes to the end", "abc", {home, down}, "X", "abcX", {4, 0}},
        {"line start and end", "ab\ncd", {lineStart}, "X", "ab\nXcd", {4, 0}},
        {"line end of the first line", "ab\ncd", {home, lineEnd}, "X", "abX\ncd", {3, 0}},
        {"shift up selects to the line above", "aa\nbb", {shiftUp}, "", "aa\nbb", {2, 3}},
        {"backspace joins lines", "ab\ncd", {home, down, lineStart, backspace}, "", "abcd", {2, 0}},
        {"end goes to the end of the text", "ab\ncd", {home, end}, "!", "ab\ncd!", {6, 0}},
        {"select all and type", "ab\ncd", {selectAll}, "z", "z", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetString(c.start);
        for (const auto& k : c.keys)
            harness.PressKey(k.code, k.modifiers, k.characters);
        harness.Type(c.typed);
        EXPECT_EQ(text->String(), c.result);
        EXPECT_EQ(text->SelectedRange(), c.selection);
    }
    // Pages move by the visible lines less one, and the view scrolls with the caret.
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "line " + std::to_string(i) + "\n";
    text->SetString(many);
    harness.PressKey(KeyCode::kHome);
    const long perPage = long(scroll->ContentSize().height / text->LineHeight()) - 1;
    harness.PressKey(pageDown.code);
    EXPECT_EQ(text->LineForOffset(text->Caret()), std::size_t(perPage));
    // The caret's distance from the top of the visible part, kept to compare with the same
    // distance one page further on.
    const double row = text->CaretRect().origin.y - scroll->ContentView()->DocumentVisibleRect().origin.y;
    harness.PressKey(pageDown.code);
    EXPECT_EQ(text->LineForOffset(text->Caret()), std::size_t(2 * perPage));
    const Rect visible = scroll->ContentView()->DocumentVisibleRect();
    EXPECT_TRUE(Foundation::Contains(visible, text->CaretRect().origin));
    EXPECT_GT(visible.origin.y, 0);
    // The caret keeps its row on the screen: the view scrolled a page with it.
    EXPECT_NEAR(text->CaretRect().origin.y - visible.origin.y, row, 1e-9);
    harness.PressKey(pageUp.code);
    EXPECT_EQ(text->LineForOffset(text->Caret()), std::size_t(perPage));
}

TEST_F(TextViewTest, LongParagraphsWrapAtSpacesAndFollowTheWidth)
{
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "stitch" + std::to_string(i) + " ";
    // The words end in a space before the line break, so the first paragraph's last line is
    // followed by a real break and not by a wrap.
    text->SetString(words + "\nshort");
    const auto& lines = text->Lines();
    ASSERT_GT(lines.size(), 3u);
    const double width = text->Bounds().size.width - 2 * TextView::kInset;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(lines[i].width, width);
        const std::string_view line = std::string_view(text->String()).substr(lines[i].start, lines[i].length);
        // Each wrapped line ends after a space; the paragraph's last line before its break.
        if (lines[i + 1].start == lines[i].start + lines[i].length) {
            EXPECT_EQ(line.back(), ' ') << i;
        }
    }
    EXPECT_EQ(std::string_view(text->String()).substr(lines.back().start), "short");
    // The view is at least as tall as the visible area, so a short text still fills it; beyond
    // that the lines and both insets set the height.
    EXPECT_EQ(text->Frame().size.height, std::max(scroll->ContentSize().height, lines.size() * text->LineHeight() + 2 * TextView::kInset));
    // A narrower scroll view wraps into more lines; without wrapping each paragraph is one.
    const std::size_t wide = lines.size();
    // Before the width changes, the line count is kept for this comparison and for the last check
    // in the test.
    scroll->SetFrameSize({200, 200});
    EXPECT_GT(text->Lines().size(), wide);
    EXPECT_EQ(text->Frame().size.width, scroll->ContentSize().width);
    text->SetWrapsLines(false);
    EXPECT_EQ(text->Lines().size(), 2u);
    EXPECT_GT(text->Frame().size.width, scroll->ContentSize().width);
    // A view without a width yet keeps its paragraphs whole until it has one.
    auto loose = Make<TextView>();
    loose->SetString(words);
    EXPECT_EQ(loose->Lines().size(), 1u);
    auto other = Make<ScrollView>(MakeRect(0, 0, 300, 200));
    other->SetHasVerticalScroller(true);
    other->SetDocumentView(loose);
    // The scroll view has the same size as the fixture's, so the words wrap into the same lines;
    // the one missing is "short", which this text doesn't have.
    EXPECT_EQ(loose->Lines().size(), wide - 1);
}

TEST_F(TextViewTest, EditsLayOutTheSameLinesAsAFreshLayout)
{
    // A fixed seed gives the same edits on every run, so a failure at some step can be repeated.
    std::mt19937 random(108);
    const std::string pieces[] = {"needle ", "thread", "\n", " ", "hoop\nframe ", "\xC3\xA9t\xC3\xA9 "};
    text->SetString("");
    for (int step = 0; step < 300; ++step) {
        // The extra one allows the end of the text as a position. Offsets count bytes, so some of
        // them land inside the two-byte letters of the last piece.
        const std::size_t at = random() % (text->String().size() + 1);
        // About one selection in four may have a length, up to 11, and can reach past the end of
        // the text; the view cuts it to what is there.
        text->SetSelectedRange({at, random() % 4 == 0 ? random() % 12 : 0});
        if (random() % 3 == 0)
            text->DeleteBackward();
        else
            text->InsertText(pieces[random() % std::size(pieces)]);
        // Comparing at every thirtieth step gives ten comparisons, and lets errors from several
        // edits in a row pile up before each one.
        if (step % 30 != 29)
            continue;
        // The same frame gives the same width to wrap to, and setting the whole string lays out
        // every line anew, so this view is the yardstick for the lines that were updated edit by
        // edit.
        auto fresh = Make<TextView>(text->Frame());
        fresh->SetString(text->String());
        ASSERT_EQ(fresh->Lines().size(), text->Lines().size()) << step;
        for (std::size_t i = 0; i < fresh->Lines().size(); ++i) {
            EXPECT_EQ(fresh->Lines()[i].start, text->Lines()[i].start) << step << " line " << i;
            EXPECT_EQ(fresh->Lines()[i].length, text->Lines()[i].length) << step << " line " << i;
        }
    }
}

TEST_F(TextViewTest, TheDelegateHearsOfTheUsersChangesAndSelectionMoves)
{
    // Text set by code is not reported; the notices are for what the user does.
    text->SetString("ab");
    EXPECT_TRUE(listener->notices.empty());
    harness.Type("c");
    // The text notice comes before the one for the caret that moved with it.
    EXPECT_EQ(listener->notices, (std::vector<std::string>{"text", "selection"}));
    listener->notices.clear();
    harness.PressKey(KeyCode::kLeftArrow);
    harness.PressKey(KeyCode::kRightArrow);
    harness.PressKey(KeyCode::kRightArrow); // at the end already: no move
    EXPECT_EQ(listener->notices, (std::vector<std::string>{"selection", "selection"}));
    listener->notices.clear();
    text->SetEditable(false);
    harness.Type("d");
    EXPECT_EQ(text->String(), "abc");
    EXPECT_TRUE(listener->notices.empty());
}

TEST_F(TextViewTest, ABoundValueShowsTheModelAndSendsTheUsersEditsOnLeavingOrAsTyped)
{
    auto model = Make<Foundation::DictionaryObject>();
    model->SetValueForKey(Value(std::string("notes")), "text");
    Bind(text, "value", model, "text");
    EXPECT_EQ(text->String(), "notes");
    harness.Type("!");
    EXPECT_EQ(model->ValueForKey("text").AsString(), "notes"); // still being typed
    // Taking the focus away ends the edit, and that is when the default binding writes to the
    // model.
    window->MakeFirstResponder(window);
    EXPECT_EQ(model->ValueForKey("text").AsString(), "notes!");
    model->SetValueForKey(Value(std::string("by code")), "text");
    EXPECT_EQ(text->String(), "by code");

    // The first binding is removed before the same property is bound again with other options.
    Unbind(text, "value");
    BindingOptions live;
    live.continuouslyUpdatesValue = true;
    Bind(text, "value", model, "text", live);
    window->MakeFirstResponder(text);
    // The caret stood at the end of "by code", and the model has the new letter while the view is
    // still being edited.
    harness.Type("x");
    EXPECT_EQ(model->ValueForKey("text").AsString(), "by codex");
}

TEST_F(TextViewTest, ClicksPlaceTheCaretAndSelectWordsAndLines)
{
    text->SetString("wool silk\ncotton");
    const Rect second = text->RectForLine(1);
    // A little inside the second line's top left corner. "wool silk" and its break take ten bytes,
    // so the second line starts at 10.
    harness.ClickAt(text, {TextView::kInset + 1, second.origin.y + 2});
    EXPECT_EQ(text->SelectedRange(), (TextRange{10, 0}));
    const Rect first = text->RectForLine(0);
    harness.ClickAt(text, {TextView::kInset + 2, first.origin.y + 2}, 2);
    EXPECT_EQ(text->SelectedRange(), (TextRange{0, 4}));
    harness.ClickAt(text, {TextView::kInset + 2, first.origin.y + 2}, 3);
    // Three clicks select the line's nine characters and leave its break out.
    EXPECT_EQ(text->SelectedRange(), (TextRange{0, 9}));
    // The text is 16 bytes long, so a range from 12 is cut to the 4 that remain.
    text->SetSelectedRange({12, 100});
    EXPECT_EQ(text->SelectedRange(), (TextRange{12, 4}));
}

TEST_F(TextViewTest, ScrollRangeToVisibleBringsALineIntoView)
{
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "row\n";
    text->SetString(many);
    text->ScrollRangeToVisible({4 * 150, 0});
    const Rect visible = scroll->ContentView()->DocumentVisibleRect();
    EXPECT_TRUE(Foundation::Contains(visible, text->RectForLine(150).origin));
    // The bottom edge is checked as well as the top corner, so that a line cut off at the lower
    // edge doesn't pass; the small margin allows for rounding in the sums.
    EXPECT_LE(text->RectForLine(150).MaxY(), visible.MaxY() + 1e-9);
    text->ScrollRangeToVisible({0, 0});
    EXPECT_EQ(scroll->ContentView()->DocumentVisibleRect().origin.y, 0);
}

TEST_F(TextViewTest, TextIsCappedWithALogLineAndLineBreaksAreNormalised)
{
    std::vector<std::string> logs;
    // The sink writes to a local vector by reference, so it has to be taken out again before the
    // test returns.
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    // Without wrapping each paragraph stays one line, so this very long text is laid out as a
    // handful of lines.
    text->SetWrapsLines(false);
    std::string huge;
    huge.reserve(kMaxTextViewCharacters + 8);
    // Each round adds a tenth of the cap with its break counted in, and the eight letters after
    // the loop push the text over.
    for (int i = 0; i < 10; ++i)
        huge += std::string(kMaxTextViewCharacters / 10 - 1, 'x') + "\n";
    huge += "overflow";
    text->SetString(huge);
    EXPECT_EQ(text->String().size(), kMaxTextViewCharacters);
    EXPECT_EQ(logs.size(), 1u);
    harness.Type("y");
    EXPECT_EQ(text->String().size(), kMaxTextViewCharacters);
    // A key typed into a full text is cut off and logged just like a string that is too long.
    EXPECT_EQ(logs.size(), 2u);
    Foundation::SetLogSinkForTesting(nullptr);
    text->SetString("a\r\nb\rc\x01\xFF");
    // Both "\r\n" and a lone "\r" become one "\n", while the control character and the broken byte
    // are dropped.
    EXPECT_EQ(text->String(), "a\nb\nc");
    EXPECT_EQ(text->Lines().size(), 3u);
    Pasteboard::General().ClearContents();
    Pasteboard::General().SetString("p\r\nq");
    harness.PressKey(0, kCommandKeyMask, "v");
    // Pasted text goes through the same normalising, and lands at the end, where setting the
    // string left the caret.
    EXPECT_EQ(text->String(), "a\nb\ncp\nq");
}

TEST_F(TextViewTest, TheCaretAndSelectionDraw)
{
    text->SetString("one\ntwo");
    const auto caret = harness.RecordingText(*window);
    // {1, 4} runs from the first line over the break into the second, so the selection has to be
    // drawn on both.
    text->SetSelectedRange({1, 4});
    const auto selected = harness.RecordingText(*window);
    EXPECT_NE(caret, selected);
    // Setting the same selection again must draw the same thing, which shows that the difference
    // above came from the selection and not from chance between two recordings.
    text->SetSelectedRange({1, 4});
    EXPECT_EQ(harness.RecordingText(*window), selected);
    text->SetTextColor(Graphics::Color{0.8, 0, 0, 1});
    EXPECT_NE(harness.RecordingText(*window).find("text"), std::string::npos);
    EXPECT_NE(harness.RecordingText(*window).find("rgba(0.8,0,0,1)"), std::string::npos);
}

TEST_F(TextViewTest, TextViewsAndMatricesReachTheAccessibilityBridge)
{
    text->SetString("hoop\nframe");
    auto matrix = Make<Matrix>(MakeRect(320, 10, 60, 40), MatrixMode::Radio);
    matrix->RenewRows(2, 1);
    // With two rows of one column, cell 1 is the cell in row 1, the one selected next.
    matrix->Cells()[1]->SetTitle("Satin");
    matrix->SelectCellAtRowColumn(1, 0);
    window->ContentView()->AddSubview(matrix);
    std::vector<std::pair<AccessibilityRole, std::string>> found;
    for (const auto& e : AccessibilityElements(*window))
        found.push_back({e.role, e.value});
    // An editable text view is reported as a text field with its whole text, and the matrix as a
    // group whose value is the title of its selected cell.
    EXPECT_NE(std::find(found.begin(), found.end(), std::pair(AccessibilityRole::TextField, std::string("hoop\nframe"))), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), std::pair(AccessibilityRole::Group, std::string("Satin"))), found.end());
    // Once it can't be edited the view is reported as static text, so the loop below looks for
    // that role.
    text->SetEditable(false);
    // Ten bytes more than the bridge passes on, so the value it reports has to be cut to the
    // limit.
    text->SetString(std::string(kMaxAccessibleTextBytes + 10, 'x'));
    for (const auto& e : AccessibilityElements(*window))
        if (e.role == AccessibilityRole::StaticText) {
            EXPECT_EQ(e.value.size(), kMaxAccessibleTextBytes);
        }
}

} // namespace
