// Pop-up buttons, segmented controls and colour wells: choosing by click, key, index,
// tag, title and value; list bindings both ways; tracking modes; the colour panel.
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Colour;
using Foundation::Value;
using Foundation::ValueArray;

namespace {

// Serves as action target, bound model and, in the colour test, application delegate. The counters
// show how often each of these paths was used.
class Settings : public Foundation::Object {
    QOR_OBJECT(Settings, Foundation::Object)
public:
    // The pop-up, segment and colour well tests bind to these property names, and "changeColor:"
    // has to be registered for the application delegate to answer it.
    static void Describe(ClassBuilder<Settings>& c)
    {
        c.Property("unit", &Settings::Unit, &Settings::SetUnit)
            .Property("units", &Settings::Units, &Settings::SetUnits)
            .Property("mode", &Settings::Mode, &Settings::SetMode)
            .Property("colour", &Settings::GetColour, &Settings::SetColour)
            .Action("chosen:", &Settings::Chosen)
            .Action("changeColor:", &Settings::ChangeColor);
    }
    Value Unit() const { return m_unit; }
    void SetUnit(Value v) { Foundation::SetObserved(*this, "unit", m_unit, std::move(v)); }
    Value Units() const { return m_units; }
    void SetUnits(Value v) { Foundation::SetObserved(*this, "units", m_units, std::move(v)); }
    long long Mode() const { return m_mode; }
    void SetMode(long long v) { Foundation::SetObserved(*this, "mode", m_mode, v); }
    Value GetColour() const { return m_colour; }
    // Counts before SetObserved, so a write of the value already held is counted too. The colour
    // test uses this to see how many writes the binding makes.
    void SetColour(Value v)
    {
        ++colourSets;
        Foundation::SetObserved(*this, "colour", m_colour, std::move(v));
    }
    void Chosen(const std::shared_ptr<Object>&) { ++actions; }
    void ChangeColor(const std::shared_ptr<Object>&) { ++changeColors; }
    int actions = 0, changeColors = 0, colourSets = 0;

private:
    // The starting unit is one of the starting units, so a pop-up bound to both has something to
    // show at once. The colour starts as an empty value.
    Value m_unit{"mm"}, m_units{ValueArray{Value("mm"), Value("in")}}, m_colour;
    long long m_mode = 0;
};

class ChooserTest : public Headless::HeadlessTest {
protected:
    ChooserTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 400, 200));
        window->MakeKeyAndOrderFront();
        settings = Make<Settings>();
    }
    // Any control type that takes a frame and has a target and action will do. They all send
    // "chosen:" to the same object, so its counter covers the control under test and any menu item
    // aimed at it.
    template <class T> std::shared_ptr<T> Add(Rect frame)
    {
        auto v = Make<T>(frame);
        v->SetTarget(settings);
        v->SetAction(Sel("chosen:"));
        window->ContentView()->AddSubview(v);
        return v;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Settings> settings;
};

TEST_F(ChooserTest, PopUpSelectionByIndexTagTitleSkipsSeparatorsAndHiddenItems)
{
    auto popup = Add<PopUpButton>(Foundation::MakeRect(10, 10, 150, 22));
    popup->AddItemsWithTitles({"Millimetres", "Inches"});
    popup->GetMenu()->AddItem(MenuItem::SeparatorItem());
    auto hidden = popup->AddItemWithTitle("Points");
    hidden->SetHidden(true);
    popup->ItemAtIndex(1)->SetTag(25);
    // Nothing was selected by hand: the first item added becomes the selection. The indices are
    // Millimetres 0, Inches 1, the separator 2 and the hidden Points 3.
    EXPECT_EQ(popup->IndexOfSelectedItem(), 0);
    struct Case {
        std::function<bool()> select;
        bool ok;
        long index;
    };
    // Rows run in order and start from the selection the last one left. The separator, the hidden
    // item, an index past the end and an unknown title all return false and leave index 1 in
    // place.
    const Case cases[] = {
        {[&] { return popup->SelectItemAtIndex(1); }, true, 1},
        {[&] { return popup->SelectItemAtIndex(2); }, false, 1},
        {[&] { return popup->SelectItemAtIndex(3); }, false, 1},
        {[&] { return popup->SelectItemAtIndex(99); }, false, 1},
        {[&] { return popup->SelectItemWithTitle("Millimetres"); }, true, 0},
        {[&] { return popup->SelectItemWithTag(25); }, true, 1},
        {[&] { return popup->SelectItemWithTitle("Furlongs"); }, false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.select(), c.ok);
        EXPECT_EQ(popup->IndexOfSelectedItem(), c.index);
    }
    EXPECT_EQ(popup->TitleOfSelectedItem(), "Inches");
    // The on state moves with the selection, so the item chosen earlier has to be off again.
    EXPECT_EQ(popup->ItemAtIndex(1)->State(), kOnState);
    EXPECT_EQ(popup->ItemAtIndex(0)->State(), kOffState);
    // Arrow keys on the focused pop-up step over the separator and the hidden item.
    ASSERT_TRUE(window->MakeFirstResponder(popup));
    // From index 1 there is just the separator and the hidden item below, so Down stays where it
    // is. Up then moves to 0.
    harness.PressKey(KeyCode::kDownArrow);
    EXPECT_EQ(popup->IndexOfSelectedItem(), 1);
    harness.PressKey(KeyCode::kUpArrow);
    EXPECT_EQ(popup->IndexOfSelectedItem(), 0);
    // One action in all: the Up key that moved the selection. Selecting from code and the Down key
    // that changed nothing send none.
    EXPECT_EQ(settings->actions, 1);
}

TEST_F(ChooserTest, APopUpClickPostsItsNoticeAndChoosesThroughTheMenu)
{
    auto popup = Add<PopUpButton>(Foundation::MakeRect(10, 10, 150, 22));
    // The list is bound before the selected value, so the titles already exist when "mm" is looked
    // for.
    Bind(popup, "content", settings, "units");
    Bind(popup, "selectedValue", settings, "unit");
    EXPECT_EQ(popup->NumberOfItems(), 2u);
    EXPECT_EQ(popup->TitleOfSelectedItem(), "mm");
    int notices = 0;
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        kPopUpButtonWillPopUpNotification, popup, [&](const Foundation::Notification&) { ++notices; });
    // The answer is queued before the click, because the menu opens and is answered while the
    // click is being handled.
    harness.AnswerContextMenu("in");
    harness.Click(popup);
    EXPECT_EQ(notices, 1);
    // The choice travels from the menu to the pop-up's selection and through the binding to the
    // model; the action is sent once besides.
    EXPECT_EQ(settings->Unit(), Value("in"));
    EXPECT_EQ(settings->actions, 1);
    // Dismissed: nothing changes.
    harness.AnswerContextMenu("");
    harness.Click(popup);
    EXPECT_EQ(settings->Unit(), Value("in"));
    EXPECT_EQ(settings->actions, 1);
    // The model drives the button: new content and a new selected value.
    settings->SetUnits(Value(ValueArray{Value("mm"), Value("in"), Value("pt")}));
    // The new list goes in first. "pt" is not among the old items, so the reverse order would name
    // a value the pop-up does not hold yet.
    settings->SetUnit(Value("pt"));
    EXPECT_EQ(popup->NumberOfItems(), 3u);
    EXPECT_EQ(popup->TitleOfSelectedItem(), "pt");
    // A pull-down keeps its first item as the title and still sends the choice.
    popup->SetPullsDown(true);
    harness.AnswerContextMenu("mm");
    harness.Click(popup);
    EXPECT_EQ(popup->IndexOfSelectedItem(), 0);
    // Three clicks were given three answers, the empty one included. None left over shows that
    // each click really opened the menu.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(ChooserTest, APopUpItemWhoseTitleHoldsASlashIsChosenByItsTag)
{
    auto popup = Add<PopUpButton>(Foundation::MakeRect(10, 10, 150, 22));
    popup->AddItemsWithTitles({"DST", "PES/PEC", "JEF"});
    popup->ItemAtIndex(1)->SetTag(7);
    popup->ItemAtIndex(2)->SetTag(9);
    // Answers by title read a slash as a step into a submenu, as in "Import/Camera", so this title
    // cannot be given that way and the tag picks the item.
    harness.AnswerMenuWithTag(7);
    harness.Click(popup);
    EXPECT_EQ(popup->TitleOfSelectedItem(), "PES/PEC");
    EXPECT_EQ(popup->SelectedTag(), 7);
}

// Rebuilds its submenu at each opening and notes the item the pointer rests on.
class SubmenuFiller : public Foundation::Object {
    QOR_OBJECT(SubmenuFiller, Foundation::Object)
public:
    static void Describe(ClassBuilder<SubmenuFiller>& c)
    {
        // The menu calls its delegate by these names, with the menu or the item as the value.
        c.Method("menuNeedsUpdate:",
                 [](SubmenuFiller& f, const Value& v) {
                     auto menu = v.As<Menu>();
                     // Walks a copy of the list, since RemoveItem changes the menu's own while the
                     // loop runs.
                     for (const auto& item : std::vector(menu->Items()))
                         menu->RemoveItem(item);
                     for (const char* title : {"Scanner", "Camera"}) {
                         auto item = Make<MenuItem>(title, Sel("chosen:"));
                         // The items are new at each update, so their target has to be set here
                         // each time.
                         item->SetTarget(f.target);
                         menu->AddItem(item);
                     }
                 })
            .Method("menu:willHighlightItem:", [](SubmenuFiller& f, const Value& v) {
                // The value may hold no item, and the last title noted is then kept.
                if (auto item = v.As<MenuItem>())
                    f.highlighted = item->Title();
            });
    }
    std::shared_ptr<Object> target;
    std::string highlighted;
};

TEST_F(ChooserTest, APopUpSubmenuItemSendsItsOwnActionThroughItsMenu)
{
    auto popup = Add<PopUpButton>(Foundation::MakeRect(10, 10, 150, 22));
    popup->SetPullsDown(true);
    popup->AddItemsWithTitles({"Sources", "Paste"});
    auto sub = Make<Menu>("Import");
    auto filler = Make<SubmenuFiller>();
    // Set before Update, because the items take their target from here at the moment they are
    // built.
    filler->target = settings;
    sub->SetDelegate(filler);
    popup->GetMenu()->AddItem("Import", {})->SetSubmenu(sub);
    sub->Update(); // the desktop fills a submenu as the pop-up opens
    // Remembered before the click so that the check at the end can show the selection did not
    // move.
    const long selected = popup->IndexOfSelectedItem();
    harness.AnswerContextMenu("Import/Camera");
    harness.Click(popup);
    // The pop-up has the same target and action as the submenu item. A count of one therefore
    // means the item sent its action and the pop-up did not add its own.
    EXPECT_EQ(settings->actions, 1);
    EXPECT_EQ(filler->highlighted, "Camera");
    EXPECT_EQ(popup->IndexOfSelectedItem(), selected) << "a submenu item is not the pop-up's choice";
}

// A cell that shows segment 1 as never selected and lets segment 2 send nothing.
class OverridingSegmentedCell : public SegmentedCell {
    QOR_OBJECT(OverridingSegmentedCell, SegmentedCell)
public:
    // Changes the look alone: the control's own selection is still on for segment 1. The other
    // segments follow the base cell.
    bool IsSelectedForSegment(const SegmentedControl& control, std::size_t segment) const override
    {
        return segment != 1 && SegmentedCell::IsSelectedForSegment(control, segment);
    }
    bool SendsActionForSegment(const SegmentedControl&, std::size_t segment) const override { return segment != 2; }
};

TEST_F(ChooserTest, ASegmentWithAMenuPopsItUpAndTheCellDecidesWhatDrawsSelectedAndWhatSends)
{
    auto seg = Add<SegmentedControl>(Foundation::MakeRect(10, 10, 300, 24));
    seg->SetSegmentCount(3);
    auto menu = Make<Menu>("Levels");
    for (int64_t tag : {7, 8}) {
        auto item = menu->AddItem("Level " + std::to_string(tag), Sel("chosen:"));
        item->SetTag(tag);
        item->SetTarget(settings);
    }
    seg->SetMenu(1, menu);
    EXPECT_EQ(seg->MenuForSegment(1), menu);
    EXPECT_FALSE(seg->MenuForSegment(0));
    // An index past the last segment gives no menu, just like a segment without one.
    EXPECT_FALSE(seg->MenuForSegment(9));
    // The menu's item acts; the control sends nothing and selects nothing.
    harness.AnswerContextMenu("Level 8");
    EXPECT_TRUE(seg->PerformClickOnSegment(1));
    EXPECT_EQ(settings->actions, 1);
    // Opening a menu is not a choice of the segment, so the control still reports -1 for no
    // selection although the click returned true.
    EXPECT_EQ(seg->SelectedSegment(), -1);
    harness.AnswerContextMenu("");
    seg->PerformClickOnSegment(1);
    EXPECT_EQ(settings->actions, 1);

    // In this mode each click turns its own segment on or off, so all three can be selected
    // together below.
    seg->SetTrackingMode(SegmentSwitchTracking::SelectAny);
    seg->SetCell(Make<OverridingSegmentedCell>());
    // With its menu gone, segment 1 is clicked like any other.
    seg->SetMenu(1, nullptr);
    for (std::size_t i = 0; i < 3; ++i)
        seg->PerformClickOnSegment(i);
    // One action came from the menu item earlier, and segments 0 and 1 add one each.
    EXPECT_EQ(settings->actions, 3) << "segments 0 and 1 send, 2 does not";
    // Segment 2 is selected although its action was held back, and segment 1 although it is not
    // drawn so: neither answer of the cell changes the selection.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(seg->IsSelectedForSegment(i));
    EXPECT_TRUE(seg->DrawsSelectedForSegment(0));
    EXPECT_FALSE(seg->DrawsSelectedForSegment(1));
    EXPECT_TRUE(seg->DrawsSelectedForSegment(2));
}

TEST_F(ChooserTest, SegmentsTrackSelectOneSelectAnyAndMomentary)
{
    auto seg = Add<SegmentedControl>(Foundation::MakeRect(10, 10, 300, 24));
    seg->SetSegmentCount(3);
    for (std::size_t i = 0; i < 3; ++i) {
        seg->SetLabel(i, std::string("S") + char('0' + i));
        seg->SetTag(i, int64_t(10 + i));
    }
    seg->SetEnabled(2, false);
    // The point is in the control's own coordinates, the same ones SegmentRect and ClickAt use.
    auto centre = [&](std::size_t i) {
        const Rect r = seg->SegmentRect(i);
        return Point{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    };
    struct Case {
        SegmentSwitchTracking mode;
        std::vector<std::size_t> clicks;
        std::vector<bool> selected;
        long selectedSegment;
        int actions;
    };
    // Clicking the selected segment again in SelectOne sends once more, so 0, 1, 1 gives three
    // actions. In SelectAny, 0, 1, 0 turns 0 on, 1 on and 0 off, which leaves 1. Momentary sends
    // and keeps nothing, and the disabled segment 2 does neither.
    const Case cases[] = {
        {SegmentSwitchTracking::SelectOne, {0, 1, 1}, {false, true, false}, 1, 3},
        {SegmentSwitchTracking::SelectOne, {2}, {false, false, false}, -1, 0},
        {SegmentSwitchTracking::SelectAny, {0, 1, 0}, {false, true, false}, 1, 3},
        {SegmentSwitchTracking::SelectAny, {0, 1}, {true, true, false}, 1, 2},
        {SegmentSwitchTracking::Momentary, {0, 1}, {false, false, false}, -1, 2},
    };
    for (const auto& c : cases) {
        seg->SetTrackingMode(c.mode);
        // Clears what the last row left on. The third row ends with segment 1 selected, and in the
        // fourth the click on it would otherwise turn it off.
        seg->SetSelectedSegment(-1);
        settings->actions = 0;
        for (auto i : c.clicks)
            harness.ClickAt(seg, centre(i));
        EXPECT_EQ((std::vector<bool>{seg->IsSelectedForSegment(0), seg->IsSelectedForSegment(1), seg->IsSelectedForSegment(2)}),
                  c.selected);
        EXPECT_EQ(seg->SelectedSegment(), c.selectedSegment);
        EXPECT_EQ(settings->actions, c.actions);
    }
    // Bound by tag both ways.
    seg->SetTrackingMode(SegmentSwitchTracking::SelectOne);
    // Tags are 10 plus the index, so mode 11 selects segment 1 and a click on segment 0 writes 10
    // back.
    Bind(seg, "selectedTag", settings, "mode");
    settings->SetMode(11);
    EXPECT_EQ(seg->SelectedSegment(), 1);
    harness.ClickAt(seg, centre(0));
    EXPECT_EQ(settings->Mode(), 10);
    // A segment with a menu shows it and sends the chosen item's action.
    auto menu = Make<Menu>();
    auto item = menu->AddItem("Reset", Sel("chosen:"));
    item->SetTarget(settings);
    seg->SetMenu(1, menu);
    settings->actions = 0;
    harness.AnswerContextMenu("Reset");
    harness.ClickAt(seg, centre(1));
    EXPECT_EQ(settings->actions, 1);
    // The menu click leaves the selection on segment 0, chosen by the click before it.
    EXPECT_EQ(seg->SelectedSegment(), 0);
    // Fixed widths take their share first.
    seg->SetWidth(0, 100);
    // Of the 300 points, 100 are fixed for segment 0. The other two share the remaining 200, so
    // segment 1 starts at 100 and is 100 wide.
    EXPECT_EQ(seg->SegmentRect(1), Foundation::MakeRect(100, 0, 100, 24));
}

TEST_F(ChooserTest, ColourWellsAndThePanel)
{
    auto well = Add<ColorWell>(Foundation::MakeRect(10, 10, 44, 24));
    auto second = Add<ColorWell>(Foundation::MakeRect(60, 10, 44, 24));
    Bind(well, "value", settings, "colour", BindingOptions{{}, nullptr, true, {}});
    // Both wells work with this one shared panel, so activating one has to release the other.
    auto panel = ColorPanel::Shared();
    EXPECT_FALSE(panel->IsVisible());
    harness.Click(well);
    EXPECT_TRUE(well->IsActive());
    EXPECT_TRUE(panel->IsVisible());
    // Continuous changes reach the model while dragging in the panel; out-of-range
    // components are clamped.
    settings->colourSets = 0;
    panel->SetColorFromUser(Colour{0.2, 0.4, 0.6, 1}, false);
    // The components are brought into 0 to 1 one by one: 1.5 becomes 1, -0.2 becomes 0, the value
    // that is not a number becomes 0, and an alpha of 2 becomes 1.
    panel->SetColorFromUser(Colour{1.5, -0.2, std::nan(""), 2}, true);
    EXPECT_EQ(settings->colourSets, 2);
    EXPECT_EQ(settings->GetColour(), Value(Colour{1, 0, 0, 1}));
    EXPECT_EQ(well->Color(), (Colour{1, 0, 0, 1}));
    // Not continuous: only the final choice.
    panel->SetContinuous(false);
    // The last argument says whether the choice is final. With continuous off, a change that is
    // not final stays in the panel and the model's count remains 2.
    panel->SetColorFromUser(Colour{0, 1, 0, 1}, false);
    EXPECT_EQ(settings->colourSets, 2);
    // Another well takes over; the first keeps its colour.
    harness.Click(second);
    EXPECT_FALSE(well->IsActive());
    EXPECT_TRUE(second->IsActive());
    // Without the argument the choice counts as final, so it reaches the active well even though
    // the panel is no longer continuous.
    panel->SetColorFromUser(Colour{0, 0, 1, 1});
    EXPECT_EQ(second->Color(), (Colour{0, 0, 1, 1}));
    EXPECT_EQ(well->Color(), (Colour{1, 0, 0, 1}));
    // No active well: "changeColor:" goes up the responder chain to the delegate.
    harness.Click(second);
    EXPECT_FALSE(second->IsActive());
    Application::Shared()->SetDelegate(settings);
    panel->SetColorFromUser(Colour{0.5, 0.5, 0.5, 1});
    EXPECT_EQ(settings->changeColors, 1);
    // The model drives the well.
    settings->SetColour(Value(Colour{0, 0, 0, 0.5}));
    EXPECT_EQ(well->Color(), (Colour{0, 0, 0, 0.5}));
}

} // namespace
