// Matrices of cells driven headless: each mode's clicks, selection by tag, index and
// value (and through bindings), the cell's action before the matrix's, arrow keys, and
// clamped sizes.
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/Foundation/Log.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;
using Foundation::Value;

namespace {

// Serves as both the bound model and the action target. The setters go through SetObserved so that
// a change to tag, index or name can reach a bound matrix; assigning the fields directly would
// skip that step.
class Choice : public Foundation::Object {
    QOR_OBJECT(Choice, Foundation::Object)
public:
    // The strings given here are the ones the tests hand to Bind and Sel, so a renamed property or
    // action has to be renamed there too.
    static void Describe(ClassBuilder<Choice>& c)
    {
        c.Property("tag", &Choice::TagValue, &Choice::SetTagValue)
            .Property("index", &Choice::Index, &Choice::SetIndex)
            .Property("name", &Choice::Name, &Choice::SetName)
            .Action("matrixChose:", &Choice::MatrixChose)
            .Action("cellChose:", &Choice::CellChose);
    }
    long long TagValue() const { return m_tag; }
    void SetTagValue(long long v) { Foundation::SetObserved(*this, "tag", m_tag, v); }
    long long Index() const { return m_index; }
    void SetIndex(long long v) { Foundation::SetObserved(*this, "index", m_index, v); }
    std::string Name() const { return m_name; }
    void SetName(std::string v) { Foundation::SetObserved(*this, "name", m_name, std::move(v)); }
    void MatrixChose(const std::shared_ptr<Object>&) { actions.push_back("matrix"); }
    void CellChose(const std::shared_ptr<Object>&) { actions.push_back("cell"); }
    // Keeps the order in which actions arrive and is never emptied by the class itself, so a test
    // that runs several cases on one model clears it between them.
    std::vector<std::string> actions;

private:
    long long m_tag = 0, m_index = 0;
    std::string m_name;
};

class MatrixTest : public Headless::HeadlessTest {
protected:
    MatrixTest()
    {
        window = Make<Window>(MakeRect(100, 100, 400, 300));
        window->MakeKeyAndOrderFront();
        model = Make<Choice>();
    }
    // Two rows of four cells 50 by 20 with 2 points between them, tags 10, 11 ... 17.
    std::shared_ptr<Matrix> Add(MatrixMode mode, ButtonType type = ButtonType::Radio)
    {
        // The 100 by 100 frame is provisional: SizeToCells replaces it once the cell size, spacing
        // and counts are known.
        auto m = Make<Matrix>(MakeRect(10, 10, 100, 100), mode);
        // The prototype goes in before RenewRows asks for the eight cells, so that they take the
        // button type the test wants.
        m->SetPrototype(Make<ButtonCell>("", type));
        m->SetCellSize({50, 20});
        m->SetIntercellSpacing({2, 2});
        m->RenewRows(2, 4);
        m->SizeToCells();
        // Cells are numbered along the rows, index = row * 4 + column. Row 1, column 2 is index 6,
        // with tag 16 and title "c6"; the numbers expected in the tests rest on this.
        for (std::size_t i = 0; i < m->Cells().size(); ++i) {
            m->Cells()[i]->SetTag(int64_t(10 + i));
            m->Cells()[i]->SetTitle("c" + std::to_string(i));
        }
        m->SetTarget(model);
        m->SetAction(Sel("matrixChose:"));
        window->ContentView()->AddSubview(m);
        return m;
    }
    // The centre of a cell in the matrix's coordinates.
    static Point Centre(const Matrix& m, std::size_t row, std::size_t column)
    {
        // Works from the laid-out frame, so it holds for whatever size and spacing are set. With
        // those from Add, row 0, column 1 has its frame at (52, 22) and its centre at (77, 32).
        const Rect f = m.CellFrameAtRowColumn(row, column);
        return {f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Choice> model;
};

TEST_F(MatrixTest, CellsAreLaidOutInRowsFromTheTopWithSpacing)
{
    auto m = Add(MatrixMode::Radio);
    // Spacing lies only between cells, not round the edge: 4 * 50 + 3 * 2 = 206 wide and 2 * 20 +
    // 2 = 42 high.
    EXPECT_EQ(m->Frame().size, (Size{206, 42}));
    // y grows upwards, so the last row sits at 0 and row 0 above it, at 20 + 2 = 22.
    EXPECT_EQ(m->CellFrameAtRowColumn(0, 0), MakeRect(0, 22, 50, 20));
    // Columns step by width plus spacing: 3 * (50 + 2) = 156.
    EXPECT_EQ(m->CellFrameAtRowColumn(1, 3), MakeRect(156, 0, 50, 20));
    struct Case {
        Point p;
        bool hit;
        std::size_t row, column;
    };
    // The misses lie just outside the cells: x 51 is in the gap from 50 to 52, y 21 in the gap
    // between the rows, and x 207 is past the 206 wide matrix. x 53 is a hit because column 1
    // starts at 52.
    const Case cases[] = {{{1, 41}, true, 0, 0}, {{51, 30}, false, 0, 0}, {{53, 30}, true, 0, 1},
                          {{60, 21}, false, 0, 0}, {{205, 1}, true, 1, 3}, {{207, 1}, false, 0, 0}};
    for (const auto& c : cases) {
        // 99 is no valid row or column here, so a hit that failed to fill them in would show.
        // After a miss they are not looked at.
        std::size_t r = 99, col = 99;
        EXPECT_EQ(m->GetRowColumnForPoint(c.p, r, col), c.hit) << c.p.x << "," << c.p.y;
        if (c.hit) {
            EXPECT_EQ(std::pair(r, col), std::pair(c.row, c.column));
        }
    }
}

TEST_F(MatrixTest, EachModeTreatsClicksItsOwnWay)
{
    // selected is a cell index, with -1 for none. All the clicks stay in row 0, which is why the
    // states of four cells are enough.
    struct Case {
        MatrixMode mode;
        ButtonType type;
        std::vector<std::pair<std::size_t, std::size_t>> clicks;
        long selected;
        std::vector<int> states; // of the first four cells
        std::size_t actions;
    };
    // In Radio mode a second click on the chosen cell leaves it on and still sends the action,
    // hence 2. In the Highlight case cell 1 is clicked twice and ends off, cell 2 once and ends
    // on, while the selection is the last cell clicked, 1. In the List case the momentary button
    // is selected with its state still 0.
    const Case cases[] = {
        {MatrixMode::Radio, ButtonType::Radio, {{0, 1}, {0, 2}}, 2, {0, 0, 1, 0}, 2},
        {MatrixMode::Radio, ButtonType::Radio, {{0, 2}, {0, 2}}, 2, {0, 0, 1, 0}, 2},
        // Highlight: each switch cell changes its own state.
        {MatrixMode::Highlight, ButtonType::Switch, {{0, 1}, {0, 2}, {0, 1}}, 1, {0, 0, 1, 0}, 3},
        {MatrixMode::List, ButtonType::MomentaryPushIn, {{0, 3}}, 3, {0, 0, 0, 0}, 1},
        // Track: cells act, nothing is selected.
        {MatrixMode::Track, ButtonType::Switch, {{0, 0}, {0, 3}}, -1, {1, 0, 0, 1}, 2},
    };
    for (const auto& c : cases) {
        // All the matrices report to the one model, so actions left from the case before would be
        // counted again.
        model->actions.clear();
        auto m = Add(c.mode, c.type);
        for (auto [r, col] : c.clicks)
            harness.ClickAt(m, Centre(*m, r, col));
        EXPECT_EQ(m->SelectedIndex(), c.selected) << int(c.mode);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(m->Cells()[i]->State(), c.states[i]) << int(c.mode) << " cell " << i;
        EXPECT_EQ(model->actions.size(), c.actions) << int(c.mode);
        // Add puts each matrix at the same place in the window; one left behind would share that
        // place with the next and could get in the way of its clicks.
        m->RemoveFromSuperview();
    }
}

TEST_F(MatrixTest, AMouseUpOnAnotherCellOrInTheSpacingChoosesNothing)
{
    auto m = Add(MatrixMode::Radio);
    // The press is in cell 0 and the release in cell 5, so neither counts as clicked. The click
    // after it falls at x 51, between columns 0 and 1.
    harness.Drag(m, Centre(*m, 0, 0), Centre(*m, 1, 1));
    harness.ClickAt(m, {51, 30});
    EXPECT_EQ(m->SelectedIndex(), -1);
    EXPECT_TRUE(model->actions.empty());
}

TEST_F(MatrixTest, ListModeSelectsTheRectangleDraggedAndShiftExtends)
{
    auto m = Add(MatrixMode::List, ButtonType::MomentaryPushIn);
    // The two ends are opposite corners of a block: rows 0 to 1 by columns 1 to 2, which is
    // indexes 1, 2, 5 and 6.
    harness.Drag(m, Centre(*m, 0, 1), Centre(*m, 1, 2));
    EXPECT_EQ(m->SelectedCells().size(), 4u);
    EXPECT_TRUE(m->IsCellSelected(1) && m->IsCellSelected(2) && m->IsCellSelected(5) && m->IsCellSelected(6));
    // The plain click drops the dragged block and leaves cell 0 alone. The shift click then takes
    // in everything up to cell 3, so the four cells are 0 to 3, and SelectedIndex gives the one
    // clicked last.
    harness.ClickAt(m, Centre(*m, 0, 0));
    harness.ClickAt(m, Centre(*m, 0, 3), 1, kShiftKeyMask);
    EXPECT_EQ(m->SelectedCells().size(), 4u);
    EXPECT_EQ(m->SelectedIndex(), 3);
}

TEST_F(MatrixTest, ACellsOwnActionGoesBeforeTheMatrixs)
{
    auto m = Add(MatrixMode::Radio);
    // "Before" means in place of, not followed by: the click on cell 1 records "cell" alone, and
    // the matrix's action goes out only for cell 0, which has none of its own.
    m->Cells()[1]->SetTarget(model);
    m->Cells()[1]->SetAction(Sel("cellChose:"));
    harness.ClickAt(m, Centre(*m, 0, 1));
    harness.ClickAt(m, Centre(*m, 0, 0));
    EXPECT_EQ(model->actions, (std::vector<std::string>{"cell", "matrix"}));
}

TEST_F(MatrixTest, SelectingByTagIndexAndValue)
{
    auto m = Add(MatrixMode::Radio);
    // Tag 15 is index 5, and 5 = 1 * 4 + 1 gives row 1, column 1.
    EXPECT_TRUE(m->SelectCellWithTag(15));
    EXPECT_EQ(m->SelectedRow(), 1);
    EXPECT_EQ(m->SelectedColumn(), 1);
    EXPECT_EQ(m->SelectedCell(), m->Cells()[5]);
    EXPECT_EQ(m->SelectedValue().AsString(), "c5");
    EXPECT_EQ(m->Cells()[5]->State(), kOnState);
    // A tag no cell has: nothing stays selected.
    EXPECT_FALSE(m->SelectCellWithTag(99));
    EXPECT_EQ(m->SelectedCell(), nullptr);
    // -1 stands for no selection here, so it would be a poor tag for a real cell.
    EXPECT_EQ(m->SelectedTag(), -1);
    EXPECT_EQ(m->Cells()[5]->State(), kOffState);
    // The value is matched against the cells' titles: "c2" is index 2, whose tag is 12.
    m->SetSelectedValue(Value("c2"));
    EXPECT_EQ(m->SelectedTag(), 12);
    // There are only eight cells. An index past the end clears the selection rather than keeping
    // cell 2.
    m->SetSelectedIndex(42);
    EXPECT_EQ(m->SelectedIndex(), -1);
    EXPECT_TRUE(model->actions.empty()); // selection by code sends nothing
}

TEST_F(MatrixTest, BindingsFollowTheModelAndCarryTheUsersChoice)
{
    auto m = Add(MatrixMode::Radio);
    Bind(m, "selectedTag", model, "tag");
    Bind(m, "selectedIndex", model, "index");
    Bind(m, "selectedValue", model, "name");
    // One model property is enough to move the selection: tag 13 belongs to index 3.
    model->SetTagValue(13);
    EXPECT_EQ(m->SelectedIndex(), 3);
    // A click goes the other way and has to write all three properties: row 1, column 2 is index
    // 6, tag 16, title "c6".
    harness.ClickAt(m, Centre(*m, 1, 2));
    EXPECT_EQ(model->TagValue(), 16);
    EXPECT_EQ(model->Index(), 6);
    EXPECT_EQ(model->Name(), "c6");
    model->SetName("c1");
    EXPECT_EQ(m->SelectedTag(), 11);
}

TEST_F(MatrixTest, ArrowKeysMoveInsideTheMatrixPastDisabledCells)
{
    auto m = Add(MatrixMode::Radio);
    m->Cells()[2]->SetEnabled(false);
    window->MakeFirstResponder(m);
    // The start is set by code, which sends no action, so the count at the end covers the key
    // presses alone.
    m->SelectCellAtRowColumn(0, 1);
    struct Step {
        uint16_t key;
        long selected;
    };
    // Right from 1 skips the disabled 2 and reaches 3; a second Right stays there, as rows do not
    // wrap. Down adds 4. Up does not look past a disabled cell as Left and Right do. Only the
    // moves to 3, 7, 6 and 5 send an action.
    const Step steps[] = {{KeyCode::kRightArrow, 3}, {KeyCode::kRightArrow, 3}, {KeyCode::kDownArrow, 7},
                          {KeyCode::kLeftArrow, 6}, {KeyCode::kUpArrow, 6}, {KeyCode::kLeftArrow, 5}};
    for (const auto& s : steps) {
        harness.PressKey(s.key);
        EXPECT_EQ(m->SelectedIndex(), s.selected);
    }
    // Up from 6 lands on disabled 2: the choice stays.
    EXPECT_EQ(model->actions.size(), 4u);
}

TEST_F(MatrixTest, BadSizesAndSpacingsAreClampedWithALogLine)
{
    auto m = Add(MatrixMode::Radio);
    std::vector<std::string> logs;
    // The sink refers to the local logs, so it must be taken out again before this test returns.
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    struct Case {
        Size cell, spacing, wantCell, wantSpacing;
        std::size_t lines;
    };
    // Each number that gets changed logs one line. The first case raises 0 and -5 to 1, and -1 and
    // NaN to 0, making four. In the second a NaN width becomes 100, not the 1 left by the case
    // before, and two sides are cut to their maximum, making three. The last is in range and logs
    // nothing.
    const Case cases[] = {
        {{0, -5}, {-1, std::nan("")}, {1, 1}, {0, 0}, 4},
        {{std::nan(""), 1e12}, {1e9, 3}, {100, Matrix::kMaxCellSide}, {Matrix::kMaxSpacing, 3}, 3},
        {{40, 16}, {4, 4}, {40, 16}, {4, 4}, 0},
    };
    for (const auto& c : cases) {
        logs.clear();
        m->SetCellSize(c.cell);
        m->SetIntercellSpacing(c.spacing);
        EXPECT_EQ(m->CellSize(), c.wantCell);
        EXPECT_EQ(m->IntercellSpacing(), c.wantSpacing);
        EXPECT_EQ(logs.size(), c.lines);
    }
    logs.clear();
    // A request for 1,000,000 * 1,000 = 1,000,000,000 cells has to be cut to kMaxCells, with one
    // line for the whole request.
    m->RenewRows(1'000'000, 1'000);
    EXPECT_LE(m->Cells().size(), Matrix::kMaxCells);
    EXPECT_EQ(logs.size(), 1u);
    Foundation::SetLogSinkForTesting(nullptr);
}

TEST_F(MatrixTest, CellsOfEachKindDraw)
{
    auto m = Make<Matrix>(MakeRect(10, 10, 200, 40), MatrixMode::Highlight);
    m->SetCellSize({60, 20});
    // The row is made first so that PutCell has three places to fill with cells of different
    // kinds.
    m->RenewRows(1, 3);
    m->PutCell(Make<ButtonCell>("push"), 0, 0);
    m->PutCell(Make<TextFieldCell>("text"), 0, 1);
    m->PutCell(Make<ImageCell>(), 0, 2);
    window->ContentView()->AddSubview(m);
    // Drawing is compared as recorded text. Both the selection and the new switch cell come
    // between the two recordings, so a difference does not tell which of them caused it.
    const auto before = harness.RecordingText(*window);
    m->SelectCellAtRowColumn(0, 0);
    m->PutCell(Make<ButtonCell>("push", ButtonType::Switch), 0, 0);
    EXPECT_NE(harness.RecordingText(*window), before);
}

} // namespace
