// Combo boxes (items or a data source, completion while typing, the pop-up list, the
// arrows, the selected item) and boxes (title positions, custom looks, margins).
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/RulerView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/Foundation/Log.h"

#include <gtest/gtest-spi.h>

#include <cstdlib>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;
using Foundation::Value;

namespace {

// A data source whose list a test can change at any time; the combo box reads it afresh and is not
// told of the change.
class Threads : public ComboBoxDataSource {
public:
    std::size_t NumberOfItemsInComboBox(ComboBox&) override { return names.size(); }
    // Has no range check, so the box must compare the index with the count first. The test asks
    // for index 4 of 4 and expects nil.
    Value ObjectValueForItemAtIndex(ComboBox&, std::size_t i) override { return Value(names[i]); }
    std::string CompletedString(ComboBox&, const std::string& partial) override
    {
        // An empty answer means no completion of its own, and the box then looks for an item that
        // begins with the text. No name begins with "z", so a completed "z" can come from nowhere
        // but here.
        return partial == "z" ? "Zigzag" : std::string();
    }
    std::vector<std::string> names{"Rayon 40", "Polyester", "Metallic", "Cotton"};
};

// Stands at both ends the box reports to: its name is bound to the box's value, and its action
// counts how often a choice was sent.
class Spool : public Foundation::Object {
    QOR_OBJECT(Spool, Foundation::Object)
public:
    static void Describe(ClassBuilder<Spool>& c)
    {
        // Makes the name and the action reachable by text, which Bind and Sel depend on; the
        // strings must match those used in the tests.
        c.Property("name", &Spool::Name, &Spool::SetName).Action("chose:", &Spool::Chose);
    }
    std::string Name() const { return m_name; }
    // Sets the field through the observing helper, so whoever watches "name" hears of the change.
    // Writing the field directly would leave a binding behind.
    void SetName(std::string n) { Foundation::SetObserved(*this, "name", m_name, std::move(n)); }
    void Chose(const std::shared_ptr<Object>&) { ++actions; }
    int actions = 0;

private:
    std::string m_name;
};

class ComboBoxTest : public Headless::HeadlessTest {
protected:
    ComboBoxTest()
    {
        window = Make<Window>(MakeRect(100, 100, 400, 300));
        window->MakeKeyAndOrderFront();
        box = Make<ComboBox>(MakeRect(10, 200, 200, 22));
        // The order matters to the tests: "Satin" comes before "Satin serif", so typing "Sa" has
        // to stop at the first, and just the space after "Satin" leads to the second.
        box->AddItemsWithObjectValues({Value("Satin"), Value("Running"), Value("Fill"), Value("Satin serif")});
        box->SetCompletes(true);
        spool = Make<Spool>();
        box->SetTarget(spool);
        box->SetAction(Sel("chose:"));
        window->ContentView()->AddSubview(box);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ComboBox> box;
    std::shared_ptr<Spool> spool;
};

TEST_F(ComboBoxTest, TypingCompletesFromTheFirstItemItBegins)
{
    struct Case {
        std::string typed;
        std::string text;
        TextRange selection;
        long selected;
    };
    // The selection is a start and a length and covers what was added, so further typing replaces
    // it: "Sa" gives "Satin" with {2, 3}. An item counts as selected when the whole text equals
    // it, case included, so "satin" gives -1. "Satin " is longer than item 0 and goes on to item
    // 3, with 6 typed and 5 added. "Fill" is complete already and leaves just a caret.
    const Case cases[] = {
        {"s", "satin", {1, 4}, -1},        // the typed part keeps its case
        {"Sa", "Satin", {2, 3}, 0},
        {"Satin ", "Satin serif", {6, 5}, 3},
        {"Ru", "Running", {2, 5}, 1},
        {"x", "x", {1, 0}, -1},
        {"Fill", "Fill", {4, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box->SetStringValue("");
        // Taking the focus starts editing, which is what gives the box an editor to look at.
        window->MakeFirstResponder(box);
        harness.Type(c.typed);
        auto editor = box->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Text(), c.text);
        EXPECT_EQ(editor->SelectedRange(), c.selection);
        EXPECT_EQ(box->IndexOfSelectedItem(), c.selected);
        // Handing the focus to the window ends the editing, so the next case sets its empty text
        // on a box at rest.
        window->MakeFirstResponder(window);
    }
    // Deleting never completes.
    window->MakeFirstResponder(box);
    // The box still holds "Fill" from the last case, and what is typed now takes its place.
    harness.Type("Sa");
    // Removes the selected "tin" and leaves the two typed letters. Completing again at this point
    // would put the letters straight back, and the user could never shorten the text.
    harness.PressKey(KeyCode::kDelete, 0, "\x7f");
    EXPECT_EQ(box->CurrentEditor()->Text(), "Sa");
    box->SetCompletes(false);
    harness.Type("t");
    EXPECT_EQ(box->CurrentEditor()->Text(), "Sat");
}

TEST_F(ComboBoxTest, TheListAndTheArrowsChooseAnItem)
{
    Bind(box, "value", spool, "name");
    // The choice is given ahead of the click, because the list opens and closes within it and
    // leaves no moment to answer in between.
    harness.AnswerContextMenu("Fill");
    // Five points into the button and at half the box's height of 22, so the click opens the list
    // rather than starting to edit.
    harness.ClickAt(box, {box->ButtonRect().origin.x + 5, 11});
    EXPECT_EQ(box->IndexOfSelectedItem(), 2);
    EXPECT_EQ(box->StringValue(), "Fill");
    EXPECT_EQ(spool->Name(), "Fill");
    // One choice changes the selection, the text and the bound name but sends the action a single
    // time.
    EXPECT_EQ(spool->actions, 1);
    harness.AnswerContextMenu(""); // dismissed
    // False reports that nothing was chosen, and the earlier selection stays.
    EXPECT_FALSE(box->PopUpList());
    EXPECT_EQ(box->IndexOfSelectedItem(), 2);
    // Arrows step through the items, stopping at the ends, while editing too.
    window->MakeFirstResponder(box);
    // Text that matches no item leaves nothing selected, so the first down arrow starts at item 0
    // and not after "Fill".
    harness.Type("xyz");
    harness.PressKey(KeyCode::kDownArrow);
    EXPECT_EQ(box->IndexOfSelectedItem(), 0);
    EXPECT_EQ(spool->Name(), "Satin");
    harness.PressKey(KeyCode::kUpArrow);
    EXPECT_EQ(box->IndexOfSelectedItem(), 0);
    // Two presses more than needed: three lead from item 0 to item 3 and the rest meet the end of
    // the list.
    for (int i = 0; i < 5; ++i)
        harness.PressKey(KeyCode::kDownArrow);
    EXPECT_EQ(box->IndexOfSelectedItem(), 3);
    EXPECT_EQ(box->CurrentEditor()->Text(), "Satin serif");
    // One from the list, one for the down arrow to item 0 and three for items 1 to 3. Presses at
    // either end change nothing and send no action.
    EXPECT_EQ(spool->actions, 5);
    // By code: the text follows, and a text of no item selects nothing.
    box->SelectItemAtIndex(1);
    EXPECT_EQ(box->ObjectValueOfSelectedItem().AsString(), "Running");
    // An index past the end clears the selection instead of failing or keeping the old one.
    box->SelectItemAtIndex(99);
    EXPECT_EQ(box->IndexOfSelectedItem(), -1);
    box->SetStringValue("Fill");
    EXPECT_EQ(box->IndexOfSelectedItem(), 2);
}

TEST_F(ComboBoxTest, ADataSourceGivesTheItemsAndMayComplete)
{
    // The box does not keep its source alive; this pointer is the owner, and the end of the test
    // makes use of that.
    auto source = std::make_shared<Threads>();
    box->SetUsesDataSource(true);
    box->SetDataSource(source);
    EXPECT_EQ(box->NumberOfItems(), 4u);
    // The box's own list has four items as well, so the count above cannot tell the two lists
    // apart. This name can.
    EXPECT_EQ(box->ItemObjectValueAtIndex(1).AsString(), "Polyester");
    EXPECT_TRUE(box->ItemObjectValueAtIndex(4).IsNil());
    // The source has no answer for "me", so the first name that begins with it is used, whatever
    // its case. In both results the typed letters stay as typed.
    EXPECT_EQ(box->CompletedString("me"), "metallic");
    EXPECT_EQ(box->CompletedString("z"), "zigzag");
    window->MakeFirstResponder(box);
    harness.Type("Co");
    EXPECT_EQ(box->CurrentEditor()->Text(), "Cotton");
    EXPECT_EQ(box->IndexOfSelectedItem(), 3);
    // A long list shows the stretch around the selected item.
    source->names.clear();
    // Enough names that listing them all would be wasteful, each telling its own index so that a
    // choice can be checked by number.
    for (int code = 0; code < 5000; ++code)
        source->names.push_back("item " + std::to_string(code));
    box->SelectItemAtIndex(3000);
    // Directly after the selected item 3000, hence within the stretch that is listed.
    harness.AnswerContextMenu("item 3001");
    EXPECT_TRUE(box->PopUpList());
    EXPECT_EQ(box->IndexOfSelectedItem(), 3001);
    harness.AnswerContextMenu("item 10"); // far from the selection: not listed
    // The harness reports an answer it cannot find as a test failure, and here that failure is
    // wanted. The macro accepts exactly one, so PopUpList must also return false, or the inner
    // check would add a second.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(box->PopUpList()), "no item 'item 10'");
    source.reset(); // the source goes: no items, nothing to choose
    EXPECT_EQ(box->NumberOfItems(), 0u);
    EXPECT_FALSE(box->PopUpList());
}

TEST_F(ComboBoxTest, BoxTitlePositionsPlaceTheTitleAndTheContent)
{
    auto b = Make<Box>(MakeRect(10, 10, 200, 120));
    window->ContentView()->AddSubview(b);
    b->SetTitle("Hoop");
    // The height depends on the font, so it is measured and the expected values are built from it.
    const double h = b->TitleRect().size.height;
    ASSERT_GT(h, 0);
    struct Case {
        TitlePosition position;
        double borderTop, borderBottom; // of the bounds' 120
        int title; // its middle: -1 outside the border, 0 on its line, 1 inside
    };
    // The y axis points up, so a title at the top lowers the border's top edge and one at the
    // bottom raises its lower edge. With a title 16 high, AboveTop gives 120 - 16 - 4 = 100, with
    // a gap of 4, and AtTop gives 112, where the line runs through the title's middle. BelowTop
    // and AboveBottom put the title inside and leave the border at full height.
    const Case cases[] = {
        {TitlePosition::NoTitle, 120, 0, 0},         {TitlePosition::AboveTop, 120 - h - 4, 0, -1},
        {TitlePosition::AtTop, 120 - h / 2, 0, 0},   {TitlePosition::BelowTop, 120, 0, 1},
        {TitlePosition::AboveBottom, 120, 0, 1},     {TitlePosition::AtBottom, 120, h / 2, 0},
        {TitlePosition::BelowBottom, 120, h + 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.position));
        b->SetTitlePosition(c.position);
        const Rect border = b->BorderRect(), content = b->ContentView()->Frame(), title = b->TitleRect();
        EXPECT_DOUBLE_EQ(border.MaxY(), c.borderTop);
        EXPECT_DOUBLE_EQ(border.origin.y, c.borderBottom);
        // The content stays inside the border and never under the title.
        EXPECT_TRUE(Foundation::Contains(border, content.origin));
        EXPECT_LE(content.MaxY(), border.MaxY());
        if (c.position != TitlePosition::NoTitle) {
            // Either the title is wholly below the content or wholly above it; touching edges are
            // allowed.
            EXPECT_TRUE(title.MaxY() <= content.origin.y || title.origin.y >= content.MaxY());
            const double mid = title.origin.y + title.size.height / 2;
            // Compares the middle with both border lines before asking whether it lies between
            // them. The comparison is exact, so a title on the line must be centred on it without
            // rounding.
            const int where = mid == border.MaxY() || mid == border.origin.y ? 0 : mid > border.origin.y && mid < border.MaxY() ? 1 : -1;
            EXPECT_EQ(where, c.title);
        }
    }
}

TEST_F(ComboBoxTest, CustomBoxesDrawTheirOwnLookAndBadValuesAreClamped)
{
    auto b = Make<Box>(MakeRect(10, 10, 200, 120));
    window->ContentView()->AddSubview(b);
    // Taken before any change, as the look that the custom box must differ from.
    const auto primary = harness.RecordingText(*window);
    b->SetBoxType(BoxType::Custom);
    b->SetBorderColor({1, 0, 0, 1});
    b->SetBorderWidth(3);
    b->SetFillColor({0, 0, 1, 1});
    b->SetCornerRadius(6);
    const auto custom = harness.RecordingText(*window);
    EXPECT_NE(custom, primary);
    EXPECT_NE(custom.find("rgba(1,0,0,1)"), std::string::npos) << custom;
    b->SetContentViewMargins({12, 3});
    // Margins count on both sides: 200 - 2 * 12 = 176 and 120 - 2 * 3 = 114. The border's width of
    // 3 is not added to them.
    EXPECT_EQ(b->ContentView()->Frame(), MakeRect(12, 3, 176, 114));
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    // The two lengths are judged separately: the negative one becomes 0, while the one that is not
    // a number falls back to the usual margin.
    b->SetContentViewMargins({-1, std::nan("")});
    EXPECT_EQ(b->ContentViewMargins(), (Size{0, Box::kContentMargin}));
    b->SetBorderWidth(1e9);
    EXPECT_EQ(b->BorderWidth(), Box::kMaxBorderWidth);
    b->SetCornerRadius(-4);
    EXPECT_EQ(b->CornerRadius(), 0);
    // One line for each bad value: two margins, the border width and the corner radius.
    EXPECT_EQ(logs.size(), 4u);
    // The sink refers to the local list, so it must not outlive this test.
    Foundation::SetLogSinkForTesting(nullptr);
    // A custom box without a border has no margins, as a borderless box.
    b->SetBorderWidth(0);
    EXPECT_EQ(b->ContentView()->Frame(), MakeRect(0, 0, 200, 120));
}

// The controls of this file with a matrix and a text view under rulers, in one window:
// drawn the same each time (QOR_LOOK_PICTURES names a folder for the picture).
TEST_F(ComboBoxTest, AWindowOfBoxesMatricesRulersAndTextDrawsTheSameEachTime)
{
    window->SetFrame(MakeRect(100, 100, 640, 400));
    auto content = window->ContentView();
    auto titled = Make<Box>(MakeRect(10, 250, 200, 100));
    titled->SetTitle("Hoop");
    auto custom = Make<Box>(MakeRect(220, 250, 150, 100));
    custom->SetBoxType(BoxType::Custom);
    custom->SetTitle("Frame");
    custom->SetTitlePosition(TitlePosition::BelowTop);
    custom->SetBorderColor({0.8, 0.2, 0.2, 1});
    custom->SetBorderWidth(2);
    custom->SetFillColor({1, 0.95, 0.9, 1});
    custom->SetCornerRadius(8);
    auto matrix = Make<Matrix>(MakeRect(20, 260, 100, 60), MatrixMode::Radio);
    // The prototype and the cell size come before the rows, as the cells are made from them; the
    // titles below need the cells to exist.
    matrix->SetPrototype(Make<ButtonCell>("", ButtonType::Radio));
    matrix->SetCellSize({80, 20});
    matrix->RenewRows(3, 1);
    for (std::size_t i = 0; i < 3; ++i)
        matrix->Cells()[i]->SetTitle(std::vector<std::string>{"Satin", "Fill", "Running"}[i]);
    matrix->SizeToCells();
    matrix->SelectCellAtRowColumn(1, 0);
    titled->ContentView()->AddSubview(matrix);
    // Relative to the titled box's content view, which the matrix has just joined, so this
    // replaces the origin it was made with.
    matrix->SetFrameOrigin({4, 4});
    std::shared_ptr<TextView> text;
    // Returns the scroll view to be placed in the window and hands out the text view inside it
    // through the second argument.
    auto scroll = MakeScrollableTextView(MakeRect(390, 10, 240, 380), &text);
    text->SetString("Thread colours for the hoop of this design, wrapped at the width of the view.\nSecond line");
    auto document = Make<ScrollView>(MakeRect(10, 10, 370, 200));
    document->SetHasVerticalScroller(true);
    document->SetHasHorizontalScroller(true);
    // Much larger than the scroll view's 370 by 200, so both scrollers and both rulers have a
    // range to show.
    document->SetDocumentView(Make<View>(MakeRect(0, 0, 1920, 1000)));
    document->SetHasHorizontalRuler(true);
    document->SetHasVerticalRuler(true);
    document->SetRulersVisible(true);
    document->HorizontalRulerView()->SetMeasurementUnits(kRulerUnitMillimetres);
    document->HorizontalRulerView()->AddMarker(Make<RulerMarker>(60.0));
    document->VerticalRulerView()->SetMeasurementUnits(kRulerUnitCentimetres);
    // The list is typed as views because its elements are of different classes, which could not be
    // deduced as one type.
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{titled, custom, scroll, document})
        content->AddSubview(v);
    box->SetFrame(MakeRect(220, 218, 160, 22));
    box->SetStringValue("Satin");
    // Gives the text view the focus, so that its selection of 40 characters from position 20 is
    // drawn as in use.
    window->MakeFirstResponder(text);
    text->SetSelectedRange({20, 40});
    const auto recording = harness.RecordingText(*window);
    // The pixels are kept before the second drawing, which would otherwise be compared with
    // itself.
    const auto pixels = window->BackingStore();
    EXPECT_EQ(harness.RecordingText(*window), recording);
    EXPECT_EQ(window->BackingStore(), pixels);
    // Writes the picture just when the variable is set; nothing is compared with the file, so an
    // ordinary run leaves none behind.
    if (const char* folder = std::getenv("QOR_LOOK_PICTURES"))
        harness.WriteSnapshotPng(*window, std::string(folder) + "/boxes-matrices-rulers-text.png");
}

} // namespace
