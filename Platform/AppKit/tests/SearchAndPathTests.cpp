/*
 * Checks a search field that filters a list and a path control that shows, clicks and chooses
 * folders. One fixture puts both in a window and points their actions at a shared counter. Typed
 * text becomes a predicate, which a binding hands to the array controller, so the number of
 * arranged objects tells whether the filter arrived. Modal panels are answered by replies queued
 * before the call that opens them.
 */
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PathControl.h"
#include "Platform/AppKit/SearchField.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class Counter : public Object {
    QOR_OBJECT(Counter, Object)
public:
    static void Describe(ClassBuilder<Counter>& c)
    {
        // The text is kept only when the sender is a control; the count rises either way.
        c.Action("search:", [](Counter& k, const std::shared_ptr<Object>& sender) {
            ++k.count;
            if (auto f = std::dynamic_pointer_cast<Control>(sender))
                k.last = f->StringValue();
        });
    }
    int count = 0;
    std::string last;
};

class SearchTest : public Headless::HeadlessTest {
protected:
    // The counter and the array controller are built by their member initializers, which run
    // before this body, so they are ready to be wired here.
    SearchTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 300, 100));
        search = Make<SearchField>(Foundation::MakeRect(10, 60, 200, 22));
        path = Make<PathControl>(Foundation::MakeRect(10, 10, 280, 22));
        window->ContentView()->AddSubview(search);
        window->ContentView()->AddSubview(path);
        window->MakeKeyAndOrderFront();
        for (const auto& c : {std::static_pointer_cast<Control>(search), std::static_pointer_cast<Control>(path)}) {
            // Both controls feed one counter, so a test that used both would see the sum of their
            // actions.
            c->SetTarget(counter);
            c->SetAction(Foundation::Sel("search:"));
        }
        controller->SetContent(Value(ValueArray{Value("Rose"), Value("Navy"), Value("Rosé d'or"), Value("Moss")}));
        // $value stands for the typed text; [cd] ignores case and diacritics.
        search->SetPredicateFormat("SELF contains[cd] $value");
        Bind(search, "predicate", controller, "filterPredicate");
    }
    std::size_t Shown() const { return controller->ArrangedObjects().size(); }
    std::shared_ptr<Window> window;
    std::shared_ptr<SearchField> search;
    std::shared_ptr<PathControl> path;
    std::shared_ptr<Counter> counter = Make<Counter>();
    std::shared_ptr<ArrayController> controller = Make<ArrayController>();
};

TEST_F(SearchTest, FiltersOnEachChangeAndEscapeClears)
{
    harness.Click(search);
    // Each keystroke sends the action, hence 2. "ro" is found in "Rose" and "Rosé d'or" but not in
    // "Navy" or "Moss".
    harness.Type("ro");
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(counter->last, "ro");
    EXPECT_EQ(Shown(), 2u);
    harness.Type("se");
    EXPECT_EQ(Shown(), 2u); // "Rosé" matches without its mark
    harness.Type(" d'");     // a quote is text, never format
    EXPECT_EQ(Shown(), 1u);
    EXPECT_FALSE(Foundation::IsEmpty(search->CancelButtonRect()));
    // Clearing the text also drops the predicate to null, which lets all four names through again.
    harness.PressKey(KeyCode::kEscape);
    EXPECT_EQ(search->StringValue(), "");
    EXPECT_EQ(Shown(), 4u);
    EXPECT_TRUE(Foundation::IsEmpty(search->CancelButtonRect()));
    EXPECT_EQ(search->Predicate(), nullptr);
}

TEST_F(SearchTest, WholeStringOnReturnAndTheCancelButton)
{
    search->SetSendsWholeSearchString(true);
    harness.Click(search);
    harness.Type("navy");
    // Neither the action nor the filter moves until Return.
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(Shown(), 4u);
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(Shown(), 1u);
    // The rectangle is empty while there is no text, so it is read after typing.
    const Rect cancel = search->CancelButtonRect();
    harness.ClickAt(search, {cancel.origin.x + 8, cancel.origin.y + 8});
    EXPECT_EQ(search->StringValue(), "");
    EXPECT_EQ(Shown(), 4u);
    // The unclosed parenthesis makes the format fail to parse; the exception leaves the earlier
    // format in force.
    EXPECT_THROW(search->SetPredicateFormat("SELF contains[cd] ($value"), Foundation::PredicateError);
    EXPECT_EQ(search->PredicateFormat(), "SELF contains[cd] $value");
}

TEST_F(SearchTest, PathControlComponentsClicksAndChoosing)
{
    // The doubled slash yields no empty component, and the root counts as one, which makes five.
    // Each item's path runs from the root down to that item.
    path->SetPath("/home/ann//Designs/roses");
    std::vector<std::string> titles, paths;
    for (const auto& item : path->PathItems()) {
        titles.push_back(item.title);
        paths.push_back(item.path);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"/", "home", "ann", "Designs", "roses"}));
    EXPECT_EQ(paths.back(), "/home/ann/Designs/roses");
    EXPECT_EQ(paths[2], "/home/ann");
    const auto rects = path->ItemRects();
    ASSERT_EQ(rects.size(), 5u);
    for (std::size_t i = 1; i < rects.size(); ++i)
        EXPECT_DOUBLE_EQ(rects[i].origin.x, rects[i - 1].origin.x + rects[i - 1].size.width);
    // The small allowance takes up rounding from adding the widths.
    EXPECT_LE(rects.back().origin.x + rects.back().size.width, path->Bounds().size.width + 1e-9);
    // Index 3 is "Designs"; 4 points in from its left edge stays inside that cell.
    harness.ClickAt(path, {rects[3].origin.x + 4, 11});
    ASSERT_TRUE(path->ClickedPathItem().has_value());
    EXPECT_EQ(path->ClickedPathItem()->path, "/home/ann/Designs");
    EXPECT_EQ(counter->count, 1);

    path->SetAllowsChoosing(true);
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::OpenPanel);
        r.panel->SetURLs({"/srv/hoops"});
        // 1 accepts the panel and 0 cancels it. Accepting sets the path and sends the action once
        // more; cancelling leaves the path as it was.
        return 1L;
    });
    EXPECT_TRUE(path->ChooseFolder());
    EXPECT_EQ(path->Path(), "/srv/hoops");
    EXPECT_EQ(counter->count, 2);
    harness.AnswerModal(0);
    EXPECT_FALSE(path->ChooseFolder());
    EXPECT_EQ(path->Path(), "/srv/hoops");
    // The delegate adjusts the panel before it shows.
    struct Adjusting : PathControlDelegate {
        void WillDisplayOpenPanel(PathControl&, OpenPanel& panel) override
        {
            panel.SetPrompt("Take it");
            panel.SetCanCreateDirectories(false);
        }
    };
    auto adjusting = std::make_shared<Adjusting>();
    path->SetDelegate(adjusting);
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_EQ(r.panel->Prompt(), "Take it");
        EXPECT_FALSE(r.panel->CanCreateDirectories());
        // The panel opens at the path chosen earlier, which the cancelled run did not change.
        EXPECT_EQ(r.panel->DirectoryURL(), "/srv/hoops");
        return 0L;
    });
    EXPECT_FALSE(path->ChooseFolder());
    // A path that does not start at the root gives no items at all.
    path->SetPath("relative/path");
    EXPECT_TRUE(path->PathItems().empty());
}

} // namespace
