// The thread selector over thread databases made here: ranges, searches, nearest colours,
// effects, closing, the thread stock program and the thread display view.
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using namespace PickersTest;
using QorSoftware::Qh4::CE_CutworkNeedle;
using QorSoftware::Qh4::CE_DualNeedle;
using QorSoftware::Qh4::CE_FeltingNeedle;
using QorSoftware::Qh4::CE_TwinNeedle;
using QorSoftware::Qh4::MaterialType;

namespace {

// Takes the thread by value and gives the copy an effect object of its own, so no two threads of a
// range share one.
CEmbThread WithCutwork(CEmbThread t, uint8_t type)
{
    auto e = std::make_shared<CE_CutworkNeedle>();
    e->needleType = type;
    t.colourEffect = e;
    return t;
}

// The effect repeats the thread's first colour, which a later test reads back from the selected
// thread. The thread must have at least one colour, since front() of an empty list is undefined.
CEmbThread WithFelting(CEmbThread t)
{
    auto e = std::make_shared<CE_FeltingNeedle>();
    e->colour = t.colours.front().rgb;
    t.colourEffect = e;
    return t;
}

// The ranges of the selector tests: two ordinary system ranges (one chosen), a user
// range of the same name as a system one (chosen first), and the two needle ranges.
std::vector<RangeSpec> Ranges()
{
    // 1002 and 2001 have the same colour on purpose, for the tie between equal distances. The last
    // number holds a quote, a backslash and a percent sign, for the searches that must take such
    // characters literally.
    std::vector<CEmbThread> rayon = {Thread("Rayon 40", "1001", Bgr(200, 0, 0), "Red"),
                                     Thread("Rayon 40", "1002", Bgr(0, 200, 0), "Green"),
                                     Thread("Rayon 40", "1003", Bgr(0, 0, 200), "Blue"),
                                     Thread("Rayon 40", "2001", Bgr(0, 200, 0), "Green again"),
                                     Thread("Rayon 40", "O'Hara \\ 50%", Bgr(90, 90, 90), "Quoted")};
    // A2 and A3 lie close to the red and the greens of Rayon 40 without equalling them, so a
    // change of range has one clear nearest thread.
    std::vector<CEmbThread> aurora = {Thread("Aurora", "A1", Bgr(10, 10, 10), "Black"),
                                      Thread("Aurora", "A2", Bgr(190, 10, 10), "Dark red"),
                                      Thread("Aurora", "A3", Bgr(10, 180, 20), "Grass")};
    std::vector<CEmbThread> felt = {WithFelting(Thread(kFeltingNeedleRange, "1", Bgr(250, 250, 250), "Felting"))};
    std::vector<CEmbThread> cut;
    // The serial number and the needle type are the same figure here, and the first colour
    // component runs 60, 120, 180, 240, which keeps the four apart and below 256.
    for (uint8_t i = 1; i <= 4; ++i)
        cut.push_back(WithCutwork(Thread(kCutworkNeedleRange, std::to_string(i), Bgr(60 * i, 0, 0), "Cutwork"), i));
    // A code that begins with a letter gives type 0, so the effect stored here agrees with what
    // CutworkNeedleTypeFromCode returns for it.
    cut.push_back(WithCutwork(Thread(kCutworkNeedleRange, "X9", Bgr(1, 2, 3), "Lettered"), 0));
    // The last figure marks a range as chosen and gives its place: the user's Aurora has 1 and
    // comes before Rayon 40 with 2. Ranges without a figure appear only when all ranges are
    // listed.
    return {{"Rayon 40", false, rayon, 2},
            {"Aurora", false, aurora},
            {kFeltingNeedleRange, false, felt},
            {kCutworkNeedleRange, false, cut},
            {"Aurora", true, {Thread("Aurora", "U1", Bgr(5, 5, 250), "Mine")}, 1}};
}

// Each test gets a new fixture object and with it new databases. They exist before the test body
// runs, so a selector made by Open finds these ranges.
class SelectorTest : public AppKit::Headless::HeadlessTest {
protected:
    // The initial thread is set before GetView first asks for the view, so the view comes up with
    // that thread's range and effect. Without one the setter is not called at all.
    std::shared_ptr<ThreadSelectorViewController> Open(bool effects, const QorSoftware::optional<CEmbThread>& initial = {})
    {
        auto selector = ThreadSelectorViewController::initWithEffects(effects, true);
        if (initial)
            selector->setInitialThread(initial);
        selector->GetView();
        return selector;
    }
    // Joins maker and number, because a number alone does not tell which range the thread came
    // from; "none" stands for no selection.
    static std::string Selected(const ThreadSelectorViewController& s)
    {
        const auto t = s.selectedThread();
        return t ? t->manufacturerName + "/" + t->serialNumber : "none";
    }
    // Looks in the arranged list, so the result holds only until the next filter or change of
    // ranges. Aurora exists in both databases: whichDB 0 finds the system one, 1 the user's, and
    // the default of -1 takes the first of that name. Returns -1 when nothing matches.
    static int IndexOf(ThreadSelectorViewController& s, const std::string& name, int whichDB = -1)
    {
        const auto& arranged = s.manufacturersArrayController()->ArrangedObjects();
        for (std::size_t i = 0; i < arranged.size(); ++i)
            if (const auto m = arranged[i].As<Manufacturer>();
                m && m->description() == name && (whichDB < 0 || m->whichDB() == whichDB))
                return int(i);
        return -1;
    }
    // Counts the rows left after the thread filter, not the threads of the range.
    static std::size_t ThreadRows(const ThreadSelectorViewController& s)
    {
        return s.threadsArrayController()->ArrangedObjects().size();
    }

    // Declared as a member so that the databases last as long as the test body that uses them.
    ThreadDbFixture db{Ranges()};
};

} // namespace

TEST(ThreadTexts, MaterialAndWeightNames)
{
    // The position in this table is the MaterialType value, so the order matters. The last value,
    // 11, has no name and gives an empty text.
    const char* materials[] = {"Cotton", "Cotton Mercerized", "Fluorescent", "Metallic", "Metallic Holographic",
                               "Metallic Sliver", "Metallic Sparkle", "Polyester", "Rayon", "Silk", "Wool", ""};
    for (int m = 0; m < 12; ++m) {
        CEmbThread t;
        t.materialType = MaterialType(m);
        EXPECT_EQ(ThreadMaterialNameFromEmbThread(t), materials[m]) << m;
    }
    struct Case {
        uint8_t weight;
        const char* text;
    };
    // Only the listed weights have a text. 45 lies between two of them and is not rounded to
    // either, and the ends of the byte, 0 and 255, give an empty text as well.
    for (const Case& c : {Case{12, "12"}, Case{18, "18"}, Case{25, "25"}, Case{30, "30"}, Case{35, "35"}, Case{40, "40"},
                          Case{50, "50"}, Case{60, "60"}, Case{80, "80"}, Case{45, ""}, Case{0, ""}, Case{255, ""}}) {
        CEmbThread t;
        t.threadWeight = c.weight;
        EXPECT_EQ(ThreadWeightNameFromEmbThread(t), c.text) << int(c.weight);
    }
}

TEST(ThreadTexts, CutworkNeedleTypeFromTheCode)
{
    struct Case {
        const char* code;
        int type;
    };
    // The leading number is read and its low byte kept: 260 gives 260 - 256 = 4, and -2 gives 254,
    // which is 0xFE. Blanks and a sign before the digits are accepted and text after them is
    // ignored. A number too long to hold gives 0, as does a code without leading digits.
    for (const Case& c : {Case{"3", 3}, Case{"A3", 0}, Case{"", 0}, Case{" 4", 4}, Case{"-2x", 0xFE}, Case{"260", 4},
                          Case{"1234567890123456789012345678901234567890", 0}, Case{"+1", 1}}) {
        // The cast makes a failure print the type as a number; a byte would be printed as a
        // character.
        EXPECT_EQ(int(QorSoftware::Qh4::CutworkNeedleTypeFromCode(c.code)), c.type) << c.code;
    }
}

TEST(ThreadSelectorPopupMenu, TheSeparatorEntryBecomesALine)
{
    auto menu = Foundation::Make<ThreadSelectorPopupMenu>();
    menu->addItem(Foundation::Make<AppKit::MenuItem>("Rayon", Foundation::Selector()));
    menu->addItem(Foundation::Make<AppKit::MenuItem>(kThreadRangeSeparatorText, Foundation::Selector()));
    // Both ways into the menu have to make the line: addItem with a finished item, and
    // insertItemWithTitle, which builds the item itself and must return the very object that
    // stands in the menu.
    const auto inserted = menu->insertItemWithTitle(kThreadRangeSeparatorText, Foundation::Sel("x:"), "", 0);
    // Index 99 is past the end and the item is appended, so the final order is line, Rayon, line,
    // Aurora.
    const auto plain = menu->insertItemWithTitle("Aurora", Foundation::Sel("x:"), "", 99);
    ASSERT_EQ(menu->Items().size(), 4u);
    EXPECT_TRUE(inserted->IsSeparatorItem());
    EXPECT_EQ(menu->Items()[0], inserted);
    EXPECT_FALSE(menu->Items()[1]->IsSeparatorItem());
    EXPECT_TRUE(menu->Items()[2]->IsSeparatorItem());
    EXPECT_EQ(plain->Title(), "Aurora");
    EXPECT_EQ(menu->Items()[3], plain);
}

TEST_F(SelectorTest, OpensEmptyAndChoosesRangesByIndexAndName)
{
    auto s = Open(false);
    EXPECT_TRUE(s->isMyThreadRangesAvailable());
    // With no initial thread there is no range to look for among the chosen ones, so the selector
    // opens on all ranges.
    EXPECT_EQ(s->isAllThreadRanges(), 1);
    EXPECT_FALSE(s->isPopoverStyle());
    EXPECT_EQ(s->cutworkNeedleType(), 0u);
    EXPECT_TRUE(s->isOkAvailable());
    EXPECT_EQ(s->cancelButtonText(), "Cancel");
    // No initial thread: the first entry, and no thread chosen yet.
    EXPECT_EQ(s->selectedManufacturerIndex(), 0);
    EXPECT_EQ(Selected(*s), "none");
    s->setSelectedManufacturerByName(std::string("Rayon 40"));
    EXPECT_EQ(s->selectedManufacturer()->description(), "Rayon 40");
    EXPECT_EQ(ThreadRows(*s), 5u);
    // Outside the list: nothing else changes.
    s->setSelectedManufacturerIndex(999);
    EXPECT_EQ(ThreadRows(*s), 5u);
    // An unknown name falls back to the first entry, unlike an index outside the list, which
    // leaves the choice as it was.
    s->setSelectedManufacturerByName(std::string("No such range"));
    EXPECT_EQ(s->selectedManufacturerIndex(), 0);
    // The range pop-up lists the arranged ranges with the separator as a line.
    const auto popup = s->manufacturerPopup();
    ASSERT_TRUE(popup);
    // The counts must agree, because an index in the pop-up is used as an index in the arranged
    // list. The separator therefore takes up a position in both.
    EXPECT_EQ(popup->NumberOfItems(), s->manufacturersArrayController()->ArrangedObjects().size());
    bool separator = false;
    for (std::size_t i = 0; i < popup->NumberOfItems(); ++i)
        separator = separator || popup->ItemAtIndex(i)->IsSeparatorItem();
    EXPECT_TRUE(separator);
}

TEST_F(SelectorTest, NearestThreadPrefersTheSameThreadThenTheFirstOfEqualColours)
{
    auto s = Open(false);
    s->setSelectedManufacturerByName(std::string("Rayon 40"));
    struct Case {
        const char* what;
        CEmbThread wanted;
        const char* expected;
    };
    // The first case has two threads at distance 0, and maker plus number decide for 2001 although
    // 1002 comes earlier. In the second neither maker nor number fits, so the earlier 1002 wins.
    // In the third, (10, 10, 180) is only 10, 10 and 20 away from 1003. In the last the number
    // 1001 exists in this range, but the maker differs, so the blue colour decides.
    const Case cases[] = {
        {"same code and maker beats an earlier thread of equal colour", Thread("Rayon 40", "2001", Bgr(0, 200, 0)), "2001"},
        {"two of the same distance: the first listed", Thread("Other", "9", Bgr(0, 200, 0)), "1002"},
        {"nearest by colour", Thread("Other", "9", Bgr(10, 10, 180)), "1003"},
        {"a code of another maker is only a colour", Thread("Aurora", "1001", Bgr(0, 0, 200)), "1003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->setThreadIndexFromColourData(&c.wanted);
        EXPECT_EQ(s->selectedThreadItem()->serialNumber(), c.expected);
        EXPECT_EQ(s->strThreadNumber(), c.expected);
    }
    EXPECT_EQ(s->strThreadMaterial(), "Rayon");
    EXPECT_EQ(s->strThreadWeight(), "40");
    // An empty list changes nothing.
    s->setThreadFilterText("no such number");
    ASSERT_EQ(ThreadRows(*s), 1u); // only the chosen thread stays
    s->setSelectedManufacturerByName(std::string(kFeltingNeedleRange));
    // Taken before the list is emptied, so the comparison below covers both the emptying and the
    // search over no rows.
    const std::string before = Selected(*s);
    s->threadsArrayController()->SetContent(Foundation::Value(Foundation::ValueArray{}));
    const CEmbThread any = Thread("x", "y", 0);
    s->setThreadIndexFromColourData(&any);
    EXPECT_EQ(Selected(*s), before);
}

TEST_F(SelectorTest, AnotherRangeSelectsTheColourNearestToThePreviousChoice)
{
    auto s = Open(false, Thread("Rayon 40", "1001", Bgr(200, 0, 0)));
    EXPECT_EQ(Selected(*s), "Rayon 40/1001");
    // Rayon 40 is a chosen range, so the selector opened on the chosen ones, where the system
    // Aurora is missing. The flag is set first and threadRangesDidChange then applies it; only
    // after both can IndexOf find that range.
    s->setIsAllThreadRanges(1);
    s->threadRangesDidChange(nullptr);
    EXPECT_EQ(Selected(*s), "Rayon 40/1001");
    s->setSelectedManufacturerIndex(IndexOf(*s, "Aurora", 0));
    // A2 is 10 away from (200, 0, 0) in each component, while A1 and A3 are 190 away in the first
    // one alone.
    EXPECT_EQ(Selected(*s), "Aurora/A2"); // dark red is nearest to red
    s->setSelectedManufacturerIndex(IndexOf(*s, "Rayon 40"));
    // On the way back 1001 is again the closest, 10 away from A2 in each component, so the round
    // trip ends where it began.
    EXPECT_EQ(Selected(*s), "Rayon 40/1001");
}

TEST_F(SelectorTest, AnInitialThreadOfAChosenRangeOpensOnTheUsersRanges)
{
    auto s = Open(false, Thread("Rayon 40", "1003", Bgr(0, 0, 200)));
    EXPECT_EQ(s->isAllThreadRanges(), 0);
    EXPECT_EQ(s->selectedManufacturer()->description(), "Rayon 40");
    EXPECT_EQ(Selected(*s), "Rayon 40/1003");
    // Chosen ranges in their display order: the user's Aurora first.
    const auto& arranged = s->manufacturersArrayController()->ArrangedObjects();
    // Only the user's Aurora and Rayon 40 carry a place among the chosen ranges.
    ASSERT_EQ(arranged.size(), 2u);
    EXPECT_EQ(arranged[0].As<Manufacturer>()->whichDB(), 1);
    // Back to all ranges: the same range stays chosen.
    s->setIsAllThreadRanges(1);
    s->threadRangesDidChange(nullptr);
    EXPECT_EQ(s->selectedManufacturer()->description(), "Rayon 40");
    EXPECT_GT(s->manufacturersArrayController()->ArrangedObjects().size(), 2u);

    // The range is looked up by name alone: A1 belongs to the system Aurora, and the user's range
    // of that name holds only U1.
    auto other = Open(false, Thread("Aurora", "A1", Bgr(10, 10, 10)));
    EXPECT_EQ(other->isAllThreadRanges(), 0) << "the user's Aurora is a chosen range of that name";
    // No chosen range has this name, so the selector has to list all ranges for the thread's own
    // range to appear.
    auto unchosen = Open(false, Thread(kCutworkNeedleRange, "2", Bgr(120, 0, 0)));
    EXPECT_EQ(unchosen->isAllThreadRanges(), 1);
}

TEST_F(SelectorTest, ARangeSearchKeepsTheChosenRangeAndTakesItsTextLiterally)
{
    auto s = Open(false, Thread("Aurora", "A3", Bgr(10, 180, 20)));
    s->setIsAllThreadRanges(1);
    s->threadRangesDidChange(nullptr);
    s->setSelectedManufacturerIndex(IndexOf(*s, "Aurora", 0));
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Aurora is expected in each result because it is the chosen range, not because it matches.
    // Letter case is ignored. In the last three cases quotes, percent sign and backslash are
    // ordinary characters that no range name contains, so nothing else is found.
    const Case cases[] = {
        {"rayon", {"Aurora", "Rayon 40"}},             // the chosen range stays
        {"RAY*40", {"Aurora", "Rayon 40"}},             // "*" any run
        {"R?yon", {"Aurora", "Rayon 40"}},              // "?" one character
        {"needle", {"Aurora", kCutworkNeedleRange, kFeltingNeedleRange}},
        {"' OR 1=1 --", {"Aurora"}},
        {"\"\\%", {"Aurora"}},
        {"*?%\"\\'", {"Aurora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s->setManufacturerFilterText(c.text);
        std::vector<std::string> names;
        // The user's Aurora is kept along with the system one and would appear here as a second
        // entry of the same name; whichDB 0 leaves it out.
        for (const auto& v : s->manufacturersArrayController()->ArrangedObjects())
            if (const auto m = v.As<Manufacturer>(); m->whichDB() == 0)
                names.push_back(m->description());
        // Sorted so that the comparison is about which ranges are found and not about their
        // display order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(s->selectedManufacturer()->description(), "Aurora");
        EXPECT_EQ(s->selectedManufacturer()->whichDB(), 0);
    }
    // Kept by name: the user's range of the same name stays too.
    s->setManufacturerFilterText(std::string(10000, 'q'));
    EXPECT_EQ(s->manufacturersArrayController()->ArrangedObjects().size(), 2u);
    s->setManufacturerFilterText("");
    // An empty text lifts the filter, and the arranged list is as long as the full list again.
    EXPECT_EQ(s->manufacturersArrayController()->ArrangedObjects().size(), s->threadManufacturers().size());
}

TEST_F(SelectorTest, AThreadSearchMatchesNumbersLiterallyAndKeepsTheChosenThread)
{
    auto s = Open(false, Thread("Rayon 40", "1002", Bgr(0, 200, 0)));
    struct Case {
        const char* text;
        std::size_t rows;
    };
    // The chosen 1002 is counted in each result. "100" finds 1001, 1002 and 1003, so it adds
    // nothing there; "20" finds only 2001 and makes two rows with it; "1?03" finds 1003 and also
    // makes two; "zzz" finds nothing and leaves 1002 alone.
    const Case cases[] = {{"100", 3},   {"20", 2},  {"o'hara", 2}, {"\\ 50%", 2}, {"1?03", 2},
                          {"*?%\"\\'", 1}, {"zzz", 1}, {"", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s->setThreadFilterText(c.text);
        EXPECT_EQ(ThreadRows(*s), c.rows);
        EXPECT_EQ(Selected(*s), "Rayon 40/1002");
    }
    // Without a chosen thread nothing is kept.
    s->threadsArrayController()->SetSelectionIndexes({});
    s->setThreadFilterText(std::string(10000, '9'));
    EXPECT_EQ(ThreadRows(*s), 0u);
    s->setThreadFilterText("*?%\"\\'x");
    EXPECT_EQ(ThreadRows(*s), 0u);
    s->setThreadFilterText("2001");
    ASSERT_EQ(ThreadRows(*s), 1u);
    // The filter leaves 2001 as the only row but does not select it by this test's account, so the
    // selection is made by number. The unknown number after it must leave that selection standing.
    s->setThreadIndexBySerialNumber("2001");
    EXPECT_EQ(Selected(*s), "Rayon 40/2001");
    s->setThreadIndexBySerialNumber("nothing");
    EXPECT_EQ(Selected(*s), "Rayon 40/2001");
    // Range and number are parted by U+2028, the Unicode line separator, so the tip shows two
    // lines within one paragraph. The filtered list has a single row, which makes both -1 and 5
    // rows that do not exist.
    EXPECT_EQ(s->toolTipForRow(0), "Rayon 40\u20282001 Green again");
    EXPECT_EQ(s->toolTipForRow(-1), "");
    EXPECT_EQ(s->toolTipForRow(5), "");
}

TEST_F(SelectorTest, TheColourPanelSelectsTheNearestThreadOfTheRange)
{
    auto s = Open(false, Thread("Aurora", "A1", Bgr(10, 10, 10)));
    s->setIsAllThreadRanges(1);
    s->threadRangesDidChange(nullptr);
    s->setSelectedManufacturerIndex(IndexOf(*s, "Aurora", 0));
    // On a scale of 255 this colour is about (13, 179, 26), next to A3 with (10, 180, 20). The
    // selector is not called directly; the panel's change reaches it as a notification.
    AppKit::ColorPanel::Shared()->SetColorFromUser(Foundation::Colour{0.05, 0.7, 0.1, 1});
    EXPECT_EQ(Selected(*s), "Aurora/A3");
    // A notice without a panel is ignored.
    Foundation::NotificationCenter::Default().Post(AppKit::kColorPanelColorDidChangeNotification, nullptr);
    EXPECT_EQ(Selected(*s), "Aurora/A3");
    // The same search with plain components from 0 to 255: A2 with (190, 10, 10) is nearest to
    // (200, 0, 0).
    s->setThreadIndexFromColourWithRed(200, 0, 0);
    EXPECT_EQ(Selected(*s), "Aurora/A2");
}

TEST_F(SelectorTest, OKCancelAndThePopoverStyle)
{
    auto document = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 700, 700));
    document->MakeKeyAndOrderFront();
    struct Case {
        const char* what;
        const char* action;
        long code;
    };
    for (const Case& c : {Case{"ok", "clickOK:", 1}, Case{"cancel", "clickCancel:", 0}}) {
        SCOPED_TRACE(c.what);
        auto s = Open(false, Thread("Rayon 40", "1002", Bgr(0, 200, 0)));
        auto sheet = s->makeSheetWindow();
        // Neither end code is -1, so the value still shows -1 if the sheet's handler was never
        // called.
        long ended = -1;
        document->BeginSheet(sheet, [&](long code) { ended = code; });
        // The view's width is the smallest the sheet can be given, so its controls are not cut off
        // at the side.
        EXPECT_EQ(sheet->MinSize().width, s->GetView()->Bounds().size.width);
        // Sent by action name, as a button would do it, so the test also fails if the name is no
        // longer registered with the selector.
        s->Perform(Foundation::Sel(c.action), Foundation::Value());
        harness.RunUntilIdle();
        EXPECT_EQ(ended, c.code);
        EXPECT_FALSE(document->AttachedSheet());
        // The choice stays in sheet style; callers read it after code 1 only.
        EXPECT_EQ(Selected(*s), "Rayon 40/1002");
    }
    // There is no sheet and so no end code in this style. The selection itself carries the answer:
    // OK leaves the thread, Cancel clears it.
    auto pop = Open(false, Thread("Rayon 40", "1002", Bgr(0, 200, 0)));
    pop->setIsPopoverStyle(true);
    pop->clickOK(nullptr);
    EXPECT_EQ(Selected(*pop), "Rayon 40/1002");
    pop->clickCancel(nullptr);
    EXPECT_EQ(Selected(*pop), "none");
}

TEST_F(SelectorTest, TheSheetSessionRunsOneSheetAndCallsBackOnlyForAChosenThreadOnOK)
{
    auto document = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 700, 700));
    document->MakeKeyAndOrderFront();
    struct Case {
        const char* what;
        bool effects;
        const char* choose; // a serial number of "Rayon 40" picked before the end, or none
        long code;
        const char* called; // the chosen thread handed back, or none
    };
    // The callback depends on two things together, code 1 and a selected thread. The last case
    // ends with 1 but opens without an initial thread and picks none, so nothing may be handed
    // back.
    for (const Case& c : {Case{"ok", false, "1003", 1, "Rayon 40/1003"}, Case{"ok with effects", true, "1003", 1, "Rayon 40/1003"},
                          Case{"cancel", false, "1003", 0, "none"}, Case{"ok without a thread", false, nullptr, 1, "none"}}) {
        SCOPED_TRACE(c.what);
        ThreadSelectorSheet session;
        std::string called = "none";
        int calls = 0;
        const auto chosen = [&](const CEmbThread& t) {
            called = t.manufacturerName + "/" + t.serialNumber;
            ++calls;
        };
        // A refused begin must leave the session unused, because the same object opens a sheet
        // just below.
        EXPECT_FALSE(session.begin(nullptr, c.effects, true, {}, chosen)) << "no window";
        EXPECT_FALSE(session.isOpen());
        ASSERT_TRUE(session.begin(document, c.effects, false, c.choose ? QorSoftware::optional<CEmbThread>(Thread("Rayon 40", "1002", Bgr(0, 200, 0))) : QorSoftware::optional<CEmbThread>(), chosen));
        EXPECT_TRUE(session.isOpen());
        const auto selector = session.selector();
        ASSERT_TRUE(selector);
        EXPECT_EQ(selector->withEffects(), c.effects);
        EXPECT_FALSE(selector->isMetric());
        EXPECT_EQ(document->AttachedSheet(), session.window());
        // The refusal must not disturb the sheet that is already open; the checks after it still
        // work on the first selector.
        EXPECT_FALSE(session.begin(document, c.effects, true, {}, chosen)) << "one sheet at a time";
        if (c.choose) {
            ASSERT_TRUE(selector->initialThread());
            EXPECT_EQ(selector->initialThread()->serialNumber, "1002");
            selector->setSelectedManufacturerByName(std::string("Rayon 40"));
            selector->setThreadIndexBySerialNumber(c.choose);
        } else {
            EXPECT_FALSE(selector->initialThread());
        }
        // Ended through the window and not through the selector's buttons, so the session has to
        // act on the end code alone.
        document->EndSheet(document->AttachedSheet(), c.code);
        harness.RunUntilIdle();
        EXPECT_FALSE(document->AttachedSheet());
        // The session lets go of selector and window once the sheet has ended, so callers cannot
        // rely on either after the callback.
        EXPECT_FALSE(session.isOpen());
        EXPECT_FALSE(session.selector());
        EXPECT_FALSE(session.window());
        EXPECT_EQ(called, c.called);
        // The count is checked besides the text, since a callback made twice would leave the same
        // text.
        EXPECT_EQ(calls, std::string(c.called) == "none" ? 0 : 1);
    }
    // A session that goes before its sheet ends leaves the end harmless.
    int calls = 0;
    {
        // The session is destroyed at the end of this block while its sheet is still attached to
        // the document. Ending that sheet afterwards must not reach the session or its callback.
        ThreadSelectorSheet session;
        ASSERT_TRUE(session.begin(document, false, true, {}, [&](const CEmbThread&) { ++calls; }));
    }
    document->EndSheet(document->AttachedSheet(), 1);
    harness.RunUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(document->AttachedSheet());
}

namespace {

// A fake thread stock program on a PATH of its own: it writes a marker file.
struct FakeSpoolery {
    // PATH is replaced, not extended, so that a copy installed on the machine cannot be found;
    // XDG_DATA_DIRS points to a folder that is not created, for the same reason. The old values
    // are read before they are overwritten. Environment variables belong to the process, so only
    // one object of this kind should live at a time.
    explicit FakeSpoolery(const std::string& folder, bool present) : bin(folder + "/bin"), marker(folder + "/started")
    {
        std::filesystem::create_directories(bin);
        if (present) {
            const std::string program = bin + "/" + kSpooleryProgramName;
            // The script uses only the shell's built-in ":" with a redirection, since the reduced
            // PATH offers no other tools. The temporary stream closes at the end of the statement,
            // so the file is complete before it is made executable and started.
            std::ofstream(program) << "#!/bin/sh\n: > '" << marker << "'\n";
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        const char* data = std::getenv("XDG_DATA_DIRS");
        savedData = data ? data : "";
        ::setenv("PATH", bin.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (folder + "/nothing").c_str(), 1);
    }
    // Restores the environment even when a failed assertion leaves the block early.
    ~FakeSpoolery()
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", savedData.c_str(), 1);
    }
    // The program runs as a process of its own and may write its marker after clickManage has
    // returned. Polls up to 200 times with 10 ms between, about two seconds, and stops as soon as
    // the marker is there.
    bool Started() const
    {
        for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(marker);
    }
    std::string bin, marker, savedPath, savedData;
};

} // namespace

TEST_F(SelectorTest, TheThreadStockProgramStartsOrAWarningSaysItCannot)
{
    auto document = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 700, 700));
    document->MakeKeyAndOrderFront();
    {
        FakeSpoolery fake(db.folder().path("with"), true);
        auto s = Open(false);
        auto sheet = s->makeSheetWindow();
        long ended = -1;
        document->BeginSheet(sheet, [&](long code) { ended = code; });
        s->clickManage(nullptr);
        EXPECT_TRUE(fake.Started());
        EXPECT_EQ(ended, 0) << "closed as Cancel";
    }
    {
        FakeSpoolery fake(db.folder().path("without"), false);
        auto s = Open(false);
        auto sheet = s->makeSheetWindow();
        long ended = -1;
        document->BeginSheet(sheet, [&](long code) { ended = code; });
        std::string message;
        // Has to be set before clickManage, which raises the alert as a modal one and needs its
        // answer while the call is still running. The text is read inside the handler, while the
        // alert is at hand.
        harness.AnswerModal([&](AppKit::ModalRequest& r) {
            if (r.alert)
                message = r.alert->MessageText();
            return long(AppKit::kAlertFirstButtonReturn);
        });
        s->clickManage(nullptr);
        harness.RunUntilIdle();
        EXPECT_EQ(message, kSpooleryLaunchFailed);
        EXPECT_EQ(ended, -1) << "the selector stays open";
        EXPECT_EQ(document->AttachedSheet(), sheet);
        // The failed start left the sheet open, so it is closed here before the document goes
        // away.
        s->clickCancel(nullptr);
    }
}

TEST_F(SelectorTest, TheTwinNeedleTogglesAndKeepsItsSecondThread)
{
    auto s = Open(true, Thread("Rayon 40", "1001", Bgr(200, 0, 0)));
    ASSERT_TRUE(s->ctrlTwinNeedlePopup());
    EXPECT_EQ(s->ctrlTwinNeedlePopup()->NumberOfItems(), 7u);
    EXPECT_EQ(s->ctrlTwinNeedlePopup()->ItemAtIndex(0)->Tag(), 16);
    EXPECT_EQ(s->ctrlPuffyFoamPopup()->NumberOfItems(), 5u);
    EXPECT_EQ(s->ctrlPuffyFoamPopup()->ItemAtIndex(4)->Tag(), 60);
    // Selected before the click, because turning the effect on reads the gap from the pop-up; the
    // effect then has the width 25.
    s->ctrlTwinNeedlePopup()->SelectItemWithTag(25);
    s->clickTwinNeedle(nullptr);
    EXPECT_TRUE(s->isTwinNeedle());
    auto chosen = s->selectedThread();
    ASSERT_TRUE(chosen);
    // Points into the effect held by chosen, so it must be fetched again whenever chosen is
    // assigned, as is done after the next selection.
    const auto* twin = dynamic_cast<const CE_TwinNeedle*>(chosen->colourEffect.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->width, 25);
    // On turning on, the current thread becomes its own second thread. It is stored without an
    // effect, so effects do not nest.
    EXPECT_EQ(twin->secondThread.serialNumber, "1001");
    EXPECT_FALSE(twin->secondThread.colourEffect);
    // Another thread of the list keeps the first as the second thread.
    s->setThreadIndexBySerialNumber("1003");
    chosen = s->selectedThread();
    twin = dynamic_cast<const CE_TwinNeedle*>(chosen->colourEffect.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(chosen->serialNumber, "1003");
    EXPECT_EQ(twin->secondThread.serialNumber, "1001");
    EXPECT_EQ(s->ctrlTwinNeedleColor()->embThread().serialNumber, "1001");
    // The gap follows the pop-up.
    s->ctrlTwinNeedlePopup()->SelectItemWithTag(40);
    // The test makes this call itself after choosing the item, and the effect takes the new width
    // from the pop-up here.
    s->updateThreadEffect(nullptr);
    EXPECT_EQ(dynamic_cast<const CE_TwinNeedle*>(s->selectedThread()->colourEffect.get())->width, 40);
    // Twice: off again.
    s->clickTwinNeedle(nullptr);
    EXPECT_FALSE(s->isTwinNeedle());
    EXPECT_FALSE(s->selectedThread()->colourEffect);
    // One effect at a time.
    s->clickDualThread(nullptr);
    // Turning on one effect replaces the one before it; the thread holds a single effect object,
    // whose type follows the last button.
    EXPECT_TRUE(s->isDualThread());
    EXPECT_FALSE(s->isTwinNeedle());
    EXPECT_TRUE(dynamic_cast<const CE_DualNeedle*>(s->selectedThread()->colourEffect.get()));
    s->clickWingNeedle(nullptr);
    EXPECT_TRUE(s->isWingNeedle());
    s->clickPuffyFoam(nullptr);
    EXPECT_TRUE(s->isPuffyFoam());
    EXPECT_FALSE(s->isWingNeedle());
}

TEST_F(SelectorTest, FeltingAndCutworkNeedlesLiveInTheirRanges)
{
    auto s = Open(true, Thread("Aurora", "A2", Bgr(190, 10, 10)));
    s->setIsAllThreadRanges(1);
    s->threadRangesDidChange(nullptr);
    s->setSelectedManufacturerIndex(IndexOf(*s, "Aurora", 0));
    // This is the range to go back to when a needle effect is turned off. The needle ranges must
    // not be recorded in it, or switching off would lead back to the needle range itself.
    ASSERT_EQ(s->lastSelectedManufacturer(), "Aurora");
    s->clickFeltingNeedle(nullptr);
    EXPECT_TRUE(s->isFeltingNeedle());
    EXPECT_EQ(s->selectedManufacturer()->description(), kFeltingNeedleRange);
    EXPECT_EQ(s->lastSelectedManufacturer(), "Aurora");
    const auto felt = s->selectedThread();
    ASSERT_TRUE(felt && felt->colourEffect);
    EXPECT_EQ(dynamic_cast<const CE_FeltingNeedle*>(felt->colourEffect.get())->colour, Bgr(250, 250, 250));
    // A thread of an ordinary range clears the felting effect.
    s->setSelectedManufacturerIndex(IndexOf(*s, "Rayon 40"));
    EXPECT_FALSE(s->threadEffect());
    EXPECT_FALSE(s->selectedThread()->colourEffect);

    s->clickCutworkNeedle(nullptr);
    EXPECT_TRUE(s->isCutworkNeedle());
    EXPECT_EQ(s->selectedManufacturer()->description(), kCutworkNeedleRange);
    // Selecting a thread sets the type from its number: "3" gives type 3, both in the field and in
    // the effect.
    s->setThreadIndexBySerialNumber("3");
    EXPECT_EQ(s->cutworkNeedleType(), 3u);
    EXPECT_EQ(dynamic_cast<const CE_CutworkNeedle*>(s->selectedThread()->colourEffect.get())->needleType, 3);
    // The type typed in the field picks the needle of that number.
    s->setCutworkNeedleType(2);
    s->updateThreadEffect(nullptr);
    EXPECT_EQ(s->selectedThreadItem()->serialNumber(), "2");
    // Off: back to the last ordinary range.
    s->clickCutworkNeedle(nullptr);
    EXPECT_FALSE(s->isCutworkNeedle());
    EXPECT_EQ(s->selectedManufacturer()->description(), "Rayon 40");
    // A code that begins with a letter names no needle.
    s->clickCutworkNeedle(nullptr);
    s->setThreadIndexBySerialNumber("X9");
    EXPECT_EQ(s->cutworkNeedleType(), 0u);
}

TEST_F(SelectorTest, WithoutADatabaseTheListsAreEmpty)
{
    // While it lives, this second fixture takes the place of the databases made by the test class,
    // so the initial thread's range cannot be found.
    ThreadDbFixture none({}, false);
    auto s = Open(true, Thread("Rayon 40", "1", 0));
    EXPECT_FALSE(s->isMyThreadRangesAvailable());
    // One entry remains in the range list even with no ranges, so its size cannot be used to tell
    // whether there are any.
    EXPECT_EQ(s->manufacturersArrayController()->ArrangedObjects().size(), 1u);
    EXPECT_EQ(ThreadRows(*s), 0u);
    EXPECT_EQ(Selected(*s), "none");
    // The effect buttons must work without a selected thread: the state changes, and there is
    // still no thread to hand out.
    s->clickTwinNeedle(nullptr);
    EXPECT_TRUE(s->isTwinNeedle());
    EXPECT_EQ(Selected(*s), "none");
}

TEST_F(SelectorTest, AnInitialThreadsEffectIsHeldAndASelectorCanBeOpenedAgain)
{
    CEmbThread initial = Thread("Rayon 40", "1001", Bgr(200, 0, 0));
    auto twin = std::make_shared<CE_TwinNeedle>();
    twin->width = 30;
    twin->SetSecondThread(Thread("Aurora", "A1", Bgr(10, 10, 10)));
    initial.colourEffect = twin;
    auto s = Open(true, initial);
    EXPECT_TRUE(s->isTwinNeedle());
    // The selector works on a copy, so a change made in it, such as another gap, does not reach
    // the effect owned by the caller.
    EXPECT_NE(s->threadEffect().get(), twin.get()) << "a clone";
    const auto* held = dynamic_cast<const CE_TwinNeedle*>(s->selectedThread()->colourEffect.get());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->width, 30);
    EXPECT_EQ(held->secondThread.serialNumber, "A1");
    // The pop-up has to take over the held width of 30, since later updates read the gap from it.
    EXPECT_EQ(s->ctrlTwinNeedlePopup()->SelectedTag(), 30);

    // Reused with a plain thread: the effect goes, the new thread is chosen.
    s->setInitialThread(Thread("Rayon 40", "1003", Bgr(0, 0, 200)));
    EXPECT_FALSE(s->threadEffect());
    EXPECT_FALSE(s->isTwinNeedle());
    EXPECT_EQ(Selected(*s), "Rayon 40/1003");
    EXPECT_FALSE(s->selectedThread()->colourEffect);
}

TEST_F(SelectorTest, TheThreadListShowsEachRowsToolTip)
{
    auto s = Open(false, Thread("Rayon 40", "1002", Bgr(0, 200, 0)));
    auto window = s->makeSheetWindow();
    window->MakeKeyAndOrderFront();
    // The window has to be laid out and drawn before the row's rectangle and the mouse position
    // mean anything.
    harness.RunUntilIdle();
    window->Display();
    const auto table = s->tableView();
    ASSERT_TRUE(table);
    // Rows count from 0, so row 2 is the third thread, 1003. The mouse goes to half the row's
    // height, well away from its neighbours.
    const auto r = table->RectOfRow(2);
    harness.MoveMouseTo(table, {100, r.origin.y + r.size.height / 2});
    // Moves the harness's clock past the delay of the tool tip without a real wait.
    harness.Advance(1.1);
    EXPECT_EQ(AppKit::VisibleToolTip(), "Rayon 40\u20281003 Blue");
    // The visible tool tip is shared by the process and would otherwise remain for the next test.
    AppKit::HideToolTip();
}
