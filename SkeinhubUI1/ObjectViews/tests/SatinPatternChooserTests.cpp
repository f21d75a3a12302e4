// The pattern chooser: the gallery's groups and their order, the soft check of a typed
// number, the jump to the user's first fill, pictures made once in the background, and a
// host view that opens the gallery popover, picks a pattern and gets its number.
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFillCommon.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFill.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace ShapeListObjects;
using Foundation::Value;
using Foundation::ValueDictionary;
using QorSoftware::optional;

// A system catalogue of 40 patterns in two groups, listed in the wrong order so that the gallery
// has to sort them. It has no bitmaps and no icon layouts, which makes the picture code fall back
// on what it can draw alone.
class NamedSystemFills : public ISystemFills {
public:
    int32_t count = 40;
    std::vector<std::string> categories{"Waves", "Bricks"};
    std::map<std::string, int> starts{{"Waves", 20}, {"Bricks", 1}};
    int GetNumberFillPatterns() override { return count; }
    const std::vector<std::string>& GetSystemFillsCategories() override { return categories; }
    // Looking up a name that is missing from starts adds it with the value 0, so a misspelt
    // category would appear to begin at 0 instead of failing.
    int GetSystemFillsCategoryValue(std::string name) override { return starts[name]; }
    std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int) override { return nullptr; }
    optional<FillIconLayout> LookupIconify(int, int, int) override { return {}; }
    void SetMock(std::function<FillMock::Result(const FillMock::Data&)>) override {}
};

// The user's own fills as a bare count. The caller supplies the base and gets base + 1 up to base
// + count, so a count of 3 over a base of 500 is 501, 502 and 503. A count of 0 gives an empty
// list, which is how a user without fills is played.
class CountedUserFills : public IUserFills {
public:
    int32_t count = 0;
    int GetNumberFillPatterns() override { return count; }
    std::vector<int32_t> GetUserFillNumbers(bool, int32_t base) const override
    {
        std::vector<int32_t> v;
        for (int32_t k = 1; k <= count; ++k)
            v.push_back(base + k);
        return v;
    }
    void BumpForPossibleFillDbChange() override {}
    std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int, bool) override { return nullptr; }
};

// A view owning a chooser, as the pattern fill and satin views do.
class PatternHost : public Foundation::Object, public SatinPatternFillCommonDelegate {
    QOR_OBJECT(PatternHost, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<PatternHost>& c)
    {
        // ShowHost gives the button the same selector text. The two must stay equal, because the
        // click finds this action by its name.
        c.Action("choosePattern:", [](PatternHost& h, const std::shared_ptr<Object>&) {
            h.chooser->showPatternPopoverFromView(h.button);
        });
    }
    void setPatternForSatinPatternFillCommonPattern(int32_t p, SatinPatternFillCommon&) override
    {
        pattern = p;
        // Counted as well as stored, so that a pattern reported twice for a single pick would be
        // noticed.
        ++chosen;
    }
    int32_t patternForSatinPatternFillCommonPattern(SatinPatternFillCommon&) override { return pattern; }
    std::shared_ptr<Window> windowForSatinPatternFillCommonPattern(SatinPatternFillCommon&) override { return window; }

    std::shared_ptr<SatinPatternFillCommon> chooser = Foundation::Make<SatinPatternFillCommon>();
    std::shared_ptr<Window> window;
    std::shared_ptr<Button> button;
    std::shared_ptr<TextField> field;
    // Lies in the Waves group, which starts at 20, so the gallery has something to select when it
    // first opens.
    int32_t pattern = 22;
    int chosen = 0;
};

// Puts the two fakes in place of the shared fill services for each test and owns the host. The
// services hold plain pointers to members of this fixture, so they must be withdrawn before the
// members are destroyed.
class SatinPatternChooserTest : public Headless::HeadlessTest {
protected:
    SatinPatternChooserTest()
    {
        // Starts from the current services so that those not replaced here stay as they were.
        FillPatternServices s = GetFillPatternServices();
        s.systemFills = &system;
        s.userFills = &user;
        SetFillPatternServices(s);
    }
    ~SatinPatternChooserTest() override
    {
        // The order matters: the popover is closed, then pictures still being made are waited for,
        // since their background work may read the fakes. Timers are stopped next, and the
        // services that point to this fixture go last.
        if (host->chooser->popover())
            host->chooser->popover()->Close();
        WaitForPictures();
        Foundation::RunLoop::Main().InvalidateAllTimers();
        SetFillPatternServices(FillPatternServices());
    }
    void ShowHost()
    {
        host->window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 300, 200));
        host->button = Foundation::Make<Button>(Foundation::MakeRect(20, 150, 120, 28));
        host->button->SetTitle("Pattern...");
        host->button->SetTarget(host);
        host->button->SetAction(Foundation::Sel("choosePattern:"));
        host->field = Foundation::Make<TextField>(Foundation::MakeRect(20, 100, 80, 22));
        auto numbers = Foundation::Make<NumberFormatter>();
        // The low maximum gives the field an entry it must refuse; a later test types 99 into it.
        numbers->SetMaximum(10);
        host->field->SetFormatter(numbers);
        host->window->ContentView()->AddSubview(host->button);
        host->window->ContentView()->AddSubview(host->field);
        host->window->MakeKeyAndOrderFront();
        // The chooser reads the current pattern from its delegate and reports picks to it, so
        // without this line the host would never hear of one.
        host->chooser->setDelegate(host);
        harness.RunUntilIdle();
    }
    // Every picture asked for has been made and stored.
    void WaitForPictures()
    {
        // The gallery controller and its view may not exist if no popover was opened; then no cell
        // has asked for a picture and there is nothing to wait for.
        auto gallery = host->chooser->galleryController();
        auto view = gallery ? gallery->galView() : nullptr;
        if (!view)
            return;
        // A promise nobody asked for is still in kNotMade and must not hold up the wait, so only
        // kBeingMade counts as unfinished. Returning made ends the walk at the first such item.
        const auto allMade = [&] {
            bool made = true;
            QorGalleryIterateItems(
                view->Sections(),
                [&](uint32_t, uint32_t, const Value& item) {
                    auto ip = item.Dictionary()->at("ip").As<SatinFillViewControllerImagePromise>();
                    made = made && ip->state() != SatinFillViewControllerImagePromise::kBeingMade;
                    return made;
                },
                EQorGalleryIterateFilter::AllContent);
            return made;
        };
        // The wait runs the main loop instead of sleeping, because finished pictures need the loop
        // to be stored. The limit of 60 seconds turns a hang into a failure.
        EXPECT_TRUE(Foundation::RunMainLoopUntil(allMade, std::chrono::seconds(60)));
    }
    // Where the gallery shows the pattern.
    std::optional<Foundation::IndexPath> PathOf(int32_t pattern)
    {
        std::optional<Foundation::IndexPath> found;
        // Walks the arranged objects, the ones shown, since an index path has to match the
        // positions in the collection view. The callback gets section then item, while ForItem
        // takes item then section.
        QorGalleryIterateItems(
            host->chooser->galleryController()->galView()->Sections(),
            [&](uint32_t s, uint32_t i, const Value& item) {
                if (item.Dictionary()->at("num").AsInteger() != pattern)
                    return true;
                // Returning false stops the walk at the first match; a pattern that is not shown
                // leaves the result empty.
                found = Foundation::IndexPath::ForItem(i, s);
                return false;
            },
            EQorGalleryIterateFilter::ArrangedObjects);
        return found;
    }

    NamedSystemFills system;
    CountedUserFills user;
    std::shared_ptr<PatternHost> host = Foundation::Make<PatternHost>();
};

TEST(SatinFillCategories, OrderAndRanges)
{
    using Info = FillPatternCatalogue::FillsInformation;
    // Each side is given as single numbers, group starts and group names. Starts and names pair up
    // by position, so in the third row the 99 has no name and is dropped. The end is one past the
    // last number: Bricks starting at 1 ends at 13, which is twelve patterns. User fills 501, 502
    // and 505 become one group from 501 to 506 that also spans the two missing numbers.
    const struct {
        const char* name;
        Info system, user;
        bool hasPattern0;
        std::vector<SatinFillCategory> expected;
    } cases[] = {
        {"plain satin first, B before W, twelve numbers from each start",
         {{}, {20, 1}, {"Waves", "Bricks"}},
         {},
         true,
         {{0, "No Pattern", 0, 1}, {1, "Bricks", 1, 13}, {1, "Waves", 20, 32}}},
        {"the user's fills last, every number between the first and the last",
         {{}, {1}, {"Zigzag"}},
         {{501, 502, 505}, {}, {}},
         false,
         {{1, "Zigzag", 1, 13}, {0, "My Patterns", 501, 506}}},
        {"a prefix first, then byte order; names and starts walked together",
         {{}, {40, 30, 10, 99}, {"\xC3\x81rboles", "Abc", "Ab"}},
         {},
         false,
         {{1, "Ab", 10, 22}, {1, "Abc", 30, 42}, {1, "\xC3\x81rboles", 40, 52}}},
        {"a start at the end of the range does not wrap", {{}, {INT32_MAX}, {"Last"}}, {}, false,
         {{1, "Last", INT32_MAX, int64_t(INT32_MAX) + 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = SatinFillViewController::categories(c.system, c.user, c.hasPattern0);
        // Stops the test on a wrong number of groups, since the loop below reads both lists by the
        // same index.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].kind, c.expected[k].kind) << k;
            EXPECT_EQ(got[k].name, c.expected[k].name) << k;
            EXPECT_EQ(got[k].first, c.expected[k].first) << k;
            EXPECT_EQ(got[k].end, c.expected[k].end) << k;
        }
    }
}

TEST_F(SatinPatternChooserTest, TypedNumbersThatNameNoPatternBecomeTheDefault)
{
    // Makes 501 the one user fill, so that 502 falls just outside, as 41 does for the 40 system
    // patterns.
    user.count = 1;
    const struct {
        Value typed;
        int32_t defaultPattern;
        // Empty means that the value was left as typed; true means that it was replaced by the
        // default and accepted. No row expects false, because a wrong number is corrected and not
        // refused. Text and an empty value are left alone, and 3.7 stays 3.7.
        std::optional<bool> answer;
        Value after;
    } cases[] = {
        {Value(int64_t(3)), 3, std::nullopt, Value(int64_t(3))},
        {Value(3.7), 3, std::nullopt, Value(3.7)},
        {Value(int64_t(501)), 3, std::nullopt, Value(int64_t(501))},
        {Value(int64_t(0)), 3, true, Value(int64_t(3))},
        {Value(int64_t(0)), 0, true, Value(int64_t(0))},
        {Value(int64_t(-3)), 3, true, Value(int64_t(3))},
        {Value(int64_t(41)), 3, true, Value(int64_t(3))},
        {Value(int64_t(502)), 0, true, Value(int64_t(0))},
        // 2^32 + 3 is no pattern, not pattern 3.
        {Value(int64_t(4294967299)), 3, true, Value(int64_t(3))},
        {Value(std::string("abc")), 3, std::nullopt, Value(std::string("abc"))},
        {Value(), 3, std::nullopt, Value()},
    };
    for (const auto& c : cases) {
        // The check changes its argument in place, so it gets a copy and the row keeps what was
        // typed.
        Value io = c.typed;
        EXPECT_EQ(host->chooser->softValidatePatternWithIoValue(io, c.defaultPattern), c.answer) << c.typed.AsString();
        EXPECT_TRUE(io == c.after) << c.typed.AsString();
    }
    // Both kinds give the same error.
    for (FillSatin kind : {FillSatin::Fill, FillSatin::Satin}) {
        const InvalidPatternError e = ErrorForInvalidPattern(kind);
        EXPECT_EQ(e.domain, "blah");
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.localizedDescription, "Invalid Pattern");
        EXPECT_EQ(e.localizedRecoverySuggestion, "Please type a valid pattern.");
    }
}

TEST_F(SatinPatternChooserTest, MyFillsJumpsTo501OnlyWhenTheUserHasFills)
{
    ShowHost();
    // The fake starts with no user fills, so the jump is off both through the method and through
    // the key that a control would be bound to.
    EXPECT_FALSE(host->chooser->canClickMyFills());
    EXPECT_FALSE(host->chooser->ValueForKey("canClickMyFills").AsBool());
    // A click that comes through anyway must leave the host alone, which the count of 0 confirms.
    host->chooser->clickMyFills(nullptr);
    EXPECT_EQ(host->chooser->ValueForKey("canClickMyFills").AsBool(), false);
    EXPECT_EQ(host->chosen, 0);
    EXPECT_FALSE(SatinFillViewController::isPatternAvailable(501));

    // The fake's count changes without a notice, so the right answer below shows that the number
    // of fills is asked for again each time.
    user.count = 2;
    EXPECT_TRUE(host->chooser->canClickMyFills());
    EXPECT_TRUE(SatinFillViewController::isPatternAvailable(502));
    // The system catalogue does have a pattern 3, and the answer is still false: this function
    // cannot be used to ask about system patterns.
    EXPECT_FALSE(SatinFillViewController::isPatternAvailable(3));
    host->chooser->clickMyFills(nullptr);
    EXPECT_EQ(host->pattern, 501);
}

TEST_F(SatinPatternChooserTest, APromiseMakesItsPictureOnceInTheBackground)
{
    auto promise = Foundation::Make<SatinFillViewControllerImagePromise>();
    // Atomic because the maker runs on a background thread while the test reads the count on the
    // main one.
    std::atomic<int> made{0};
    const auto picture = std::make_shared<Graphics::Image>(Graphics::SizeF{200, 50});
    // The maker captures locals of this test by reference, so it has to be finished before the
    // test ends; the wait below sees to that.
    promise->setImageMaker([&] {
        ++made;
        return picture;
    });
    EXPECT_EQ(promise->state(), SatinFillViewControllerImagePromise::kNotMade);
    // The first request starts the work and returns at once with a blank picture one unit wide, so
    // a cell is never held up by the drawing.
    const auto blank = promise->image();
    ASSERT_TRUE(blank);
    EXPECT_DOUBLE_EQ(blank->Size().width, 1);
    EXPECT_EQ(promise->state(), SatinFillViewControllerImagePromise::kBeingMade);
    // Asking again during the work gives the same blank and must not start the maker a second
    // time; made is checked for 1 at the end.
    EXPECT_EQ(promise->image(), blank);
    int seen = 0;
    // Observing starts before the main loop runs, so the notice of the finished picture is not
    // missed. Cells rely on that notice to replace the blank.
    auto token = Foundation::Observe(promise, "image", 0, [&](const Foundation::ObservedChange&) { ++seen; });
    ASSERT_TRUE(Foundation::RunMainLoopUntil(
        [&] { return promise->state() == SatinFillViewControllerImagePromise::kMade; }, std::chrono::seconds(10)));
    EXPECT_EQ(promise->image(), picture);
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(seen, 1);
}

TEST_F(SatinPatternChooserTest, PlainSatinAndPatternPictures)
{
    // Pattern 0 has two pictures of the same width: 70 high for the gallery and 80 high for a
    // view.
    const struct {
        const char* name;
        std::shared_ptr<Graphics::Image> image;
        double height;
    } cases[] = {
        {"plain satin of the gallery", SatinFillViewController::pictureOfPattern(0), 70},
        {"plain satin of a view", SatinFillViewController::createSatinPattern0(), 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image);
        EXPECT_DOUBLE_EQ(c.image->Size().width, 200);
        EXPECT_DOUBLE_EQ(c.image->Size().height, c.height);
    }
    // A pattern without its picture, and a user fill that is not there, still show.
    for (int32_t pattern : {7, 501}) {
        const auto image = SatinFillViewController::pictureOfPattern(pattern);
        ASSERT_TRUE(image);
        EXPECT_DOUBLE_EQ(image->Size().width, 200) << pattern;
        EXPECT_GE(image->Size().height, 1) << pattern;
    }
}

TEST(SatinFillRoundedBox, FillsThenStrokesInTheHighlightColours)
{
    auto box = Foundation::Make<SatinFillViewControllerRoundedBox>(Foundation::MakeRect(0, 0, 54, 54));
    // The context draws into this buffer without owning it, so the buffer is declared first and
    // outlives the context. Its size must match the 54 by 54 passed below.
    std::vector<uint32_t> pixels(54 * 54);
    auto ctx = Graphics::GraphicsContext::WithPixels(pixels.data(), 54, 54, 1);
    // Switched on before drawing, since the checks read the recorded operations and not the
    // pixels.
    ctx->SetRecording(true);
    box->DrawRect(box->Bounds(), *ctx);
    const auto& ops = ctx->Recording();
    // Exactly two operations, in this order: a fill after the stroke would cover the inner half of
    // the outline.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, Graphics::DrawOperation::Kind::FillPath);
    EXPECT_DOUBLE_EQ(ops[0].colour.red, 245 / 255.0);
    EXPECT_DOUBLE_EQ(ops[0].colour.green, 175 / 255.0);
    EXPECT_DOUBLE_EQ(ops[0].colour.blue, 90 / 255.0);
    // The fill lets some of the background through, while the outline is opaque.
    EXPECT_DOUBLE_EQ(ops[0].colour.alpha, 0.8);
    EXPECT_EQ(ops[1].kind, Graphics::DrawOperation::Kind::StrokePath);
    EXPECT_DOUBLE_EQ(ops[1].colour.green, 155 / 255.0);
    EXPECT_DOUBLE_EQ(ops[1].colour.blue, 45 / 255.0);
    EXPECT_DOUBLE_EQ(ops[1].colour.alpha, 1);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 1);
}

TEST_F(SatinPatternChooserTest, HostOpensTheGalleryPicksAPatternAndGetsItsNumber)
{
    // Adds 501 to 503, so there is a third group to show and a user pattern to reopen the gallery
    // on.
    user.count = 3;
    ShowHost();
    harness.Click(host->button);
    harness.RunUntilIdle();
    auto popover = host->chooser->popover();
    ASSERT_TRUE(popover && popover->IsShown());
    EXPECT_EQ(popover->Behavior(), PopoverBehavior::Transient);
    EXPECT_EQ(popover->ActualEdge(), RectEdge::MaxX);
    EXPECT_EQ(popover->PositioningView(), host->button);
    auto gallery = host->chooser->galleryController();
    ASSERT_TRUE(gallery);
    // This host offers no plain satin, which is why the gallery has three groups and no "No
    // Pattern" in front.
    EXPECT_FALSE(gallery->hasPattern0());
    // A pick travels in two steps: the gallery sends this action to the chooser, and the chooser
    // hands the number to the host as its delegate.
    EXPECT_EQ(gallery->action(), Foundation::Sel("popoverClicked:"));
    EXPECT_EQ(gallery->target(), host->chooser);

    // Bricks, Waves, then the user's fills; the host's pattern is selected.
    auto view = gallery->galView();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Sections().size(), 3u);
    EXPECT_EQ(view->Sections()[0]->Name(), "Bricks");
    EXPECT_EQ(view->Sections()[1]->Name(), "Waves");
    EXPECT_EQ(view->Sections()[2]->Name(), "My Patterns");
    EXPECT_EQ(view->Sections()[2]->Items()->ArrangedObjects().size(), 3u);
    // The chooser asked the host for its pattern on opening; 22 is the value the host starts with.
    EXPECT_EQ(view->SelectedItem().Dictionary()->at("num").AsInteger(), 22);
    EXPECT_EQ(view->SelectedItem().Dictionary()->at("tooltip").AsString(), "22");

    // Cells show a blank picture at once and the pattern's own once it is made.
    WaitForPictures();
    harness.RunUntilIdle();
    auto cv = view->GetCollectionView();
    // The path is looked up by number instead of being written out, so the test does not depend on
    // how the groups are laid out.
    const auto at25 = PathOf(25);
    ASSERT_TRUE(at25);
    auto cell = std::dynamic_pointer_cast<SatinFillCVI>(cv->ItemAt(*at25));
    ASSERT_TRUE(cell && cell->imageView() && cell->imageView()->Image());
    EXPECT_DOUBLE_EQ(cell->imageView()->Image()->Size().width, 200);
    EXPECT_EQ(cell->GetView()->ToolTip(), "25");
    // 22 is still selected at this point, so the highlight of 25 has to be hidden. The same cell
    // is checked again after the click.
    EXPECT_TRUE(cell->highlightBox()->IsHidden());

    const Rect f = cv->FrameForItemAt(*at25);
    // A click in the middle of the cell goes through the collection view as a user's would, and
    // does not set the selection directly.
    harness.ClickAt(cv, {f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2});
    harness.Advance(0.3);
    EXPECT_EQ(host->pattern, 25);
    // One pick gives one report, and the popover stays open so that the user can try another
    // pattern.
    EXPECT_EQ(host->chosen, 1);
    EXPECT_EQ(gallery->selectedIndex(), 25);
    EXPECT_FALSE(cell->highlightBox()->IsHidden());
    EXPECT_TRUE(popover->IsShown());

    // A click elsewhere closes it; the next showing is a new popover over the same gallery.
    harness.ClickAt(host->window->ContentView(), {250, 20});
    harness.RunUntilIdle();
    EXPECT_FALSE(popover->IsShown());
    // Changed behind the chooser's back. The second showing has to ask the host again and move the
    // selection from 25 to 503.
    host->pattern = 503;
    harness.Click(host->button);
    harness.RunUntilIdle();
    ASSERT_TRUE(host->chooser->popover()->IsShown());
    EXPECT_NE(host->chooser->popover(), popover);
    // Keeping the gallery keeps the pictures already made, and it is why the view fetched earlier
    // can still be read below.
    EXPECT_EQ(host->chooser->galleryController(), gallery);
    EXPECT_EQ(view->SelectedItem().Dictionary()->at("num").AsInteger(), 503);
}

TEST_F(SatinPatternChooserTest, AFieldThatRefusesItsEntryKeepsThePopoverClosed)
{
    ShowHost();
    harness.Click(host->field);
    // 99 is above the formatter's maximum of 10, so the field will not give up its entry.
    harness.Type("99");
    // Queued before the call, because the refused entry brings up a modal alert that would
    // otherwise wait for an answer.
    harness.AnswerModal(1000);
    host->chooser->showPatternPopoverFromView(host->button);
    harness.RunUntilIdle();
    // The chooser ends the window's editing before it shows anything, and a refusal stops it
    // there: no popover is made, and the field keeps the focus so that the entry can be corrected.
    EXPECT_FALSE(host->chooser->popover());
    EXPECT_TRUE(host->field->IsEditing());
}

} // namespace
