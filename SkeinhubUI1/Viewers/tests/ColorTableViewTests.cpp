/*
 * Drives the thread table through a real window with a fake chooser in place of the picker. A
 * click on a row asks the installed factory for a chooser, gives it the row's thread and opens its
 * window as a sheet. When the sheet ends with response 1 and a thread, the table replaces the row
 * and then sends its action to the target. The factory, the effect icon function and the log sink
 * are set globally, so the fixture resets them after each test. The other tests cover columns,
 * tool tips and list sizes.
 */
#include "SkeinhubUI1/Viewers/ColorTableView.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/Image.h"
#include "Qh4Values/ColourEffect.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::MakeEmbThread;
using QorSoftware::Qh4::MaterialType;

namespace {

// The chooser as the pickers will give it: a window with the initial thread shown and
// the thread the test picks.
class FakeChooser : public IQorThreadChooser {
public:
    void setInitialThread(const QorSoftware::optional<CEmbThread>& thread) override { initial = thread; }
    QorSoftware::optional<CEmbThread> selectedThread() const override { return selected; }
    // Made on the first call and kept, so the sheet the table attaches is the same object that the
    // tests compare with and later end.
    std::shared_ptr<AppKit::Window> sheetWindow() override
    {
        if (!window)
            window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 200, 100));
        return window;
    }
    // The table fills initial when it opens the chooser. The test fills selected before it ends
    // the sheet, and an unset value stands for no choice.
    QorSoftware::optional<CEmbThread> initial, selected;
    std::shared_ptr<AppKit::Window> window;
    bool withEffects = false, isMetric = false;
};

// The host of the table: records each colour-changed action and the thread in the row then.
class Host : public Foundation::Object {
    QOR_OBJECT(Host, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<Host>& c)
    {
        // Reads the table from inside the action. The name recorded is the one in the row at that
        // moment, so it shows that the row was replaced before the action was sent. The index has
        // to be a valid row by then.
        c.Action(kColorTableChangedAction, [](Host& h, const std::shared_ptr<Foundation::Object>& sender) {
            const auto table = std::dynamic_pointer_cast<QorColorTableView>(sender);
            ASSERT_TRUE(table);
            h.changes.push_back((*table->colors())[std::size_t(table->lastModifiedColorIndex())].nickName);
        });
    }
    std::vector<std::string> changes;
};

// Red is i * 40 cut to 8 bits, so it wraps in long lists: i = 7 gives 280, stored as 24. Number
// and name stay distinct for each i, which is why the tests tell rows apart by nickName.
std::vector<CEmbThread> Threads(std::size_t n)
{
    std::vector<CEmbThread> threads;
    for (std::size_t i = 0; i < n; ++i)
        threads.push_back(MakeEmbThread(uint8_t(i * 40), 80, 160, 40, MaterialType::Rayon, "Maker",
                                        std::to_string(1000 + i), "Thread " + std::to_string(i)));
    return threads;
}

class ColorTableViewTest : public AppKit::Headless::HeadlessTest {
protected:
    ColorTableViewTest()
    {
        // Each opening makes a new chooser, so the member is the latest one and stays null until a
        // sheet has been asked for. The lambda captures this and must not outlive the fixture.
        SetQorThreadChooserFactory([this](bool effects, bool metric) {
            chooser = std::make_shared<FakeChooser>();
            chooser->withEffects = effects;
            chooser->isMetric = metric;
            return chooser;
        });
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 240, 200));
        table = Foundation::Make<QorColorTableView>(Foundation::MakeRect(0, 0, 240, 200));
        table->SetTarget(host);
        window->SetContentView(table);
        // Creates the columns, so options that decide about columns have to be set before it.
        table->awakeFromNib();
        window->MakeKeyAndOrderFront();
    }
    ~ColorTableViewTest() override
    {
        // The factory holds this fixture, and the icon function and log sink set by tests hold
        // references to their locals. Leaving them installed would let a later test call into dead
        // objects.
        SetQorThreadChooserFactory({});
        SetQorEffectIconForThread({});
        Foundation::SetLogSinkForTesting({});
    }
    // Takes the vertical middle of the row from the table itself, so the click lands right
    // whatever the row height is.
    void ClickRow(uint64_t row)
    {
        const auto r = table->RectOfRow(row);
        harness.ClickAt(table, {40, r.origin.y + r.size.height / 2});
    }

    // Initialised before the constructor body runs, which needs it as the table's target.
    std::shared_ptr<Host> host = Foundation::Make<Host>();
    std::shared_ptr<FakeChooser> chooser;
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorColorTableView> table;
};

TEST_F(ColorTableViewTest, RowsShowTheirNumberSwatchAndEffectIcon)
{
    auto icon = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{16, 16});
    // Returns an icon for every thread, so an empty effect cell in row 0 can only come from the
    // thread having no effect.
    SetQorEffectIconForThread([&](const CEmbThread&) { return icon; });
    auto threads = Threads(3);
    threads[1].colourEffect = std::make_shared<QorSoftware::Qh4::CE_WingNeedle>();
    table->setColors(&threads);
    ASSERT_EQ(table->TableColumns().size(), 3u);
    EXPECT_EQ(table->TableColumns()[0]->Identifier(), kColorTableNumberColumn);
    EXPECT_EQ(table->TableColumns()[0]->Width(), kColorTableSmallColumnWidth);
    EXPECT_EQ(table->GetColumnAutoresizingStyle(), AppKit::ColumnAutoresizingStyle::ReverseSequential);
    EXPECT_EQ(table->NumberOfRows(), 3u);
    // The arguments are column, then row. Numbers count from one and end in a space, so row 2
    // gives "3 ".
    EXPECT_EQ(table->ObjectValueAt(0, 0), Value("1 "));
    EXPECT_EQ(table->ObjectValueAt(0, 2), Value("3 "));
    const auto swatch = table->ObjectValueAt(1, 0).As<AppKit::ImageValue>();
    ASSERT_TRUE(swatch && swatch->Image());
    EXPECT_EQ(swatch->Image()->Size().width, kColorTableSwatchWidth);
    EXPECT_EQ(swatch->Image()->Size().height, kColorTableSwatchHeight);
    EXPECT_TRUE(table->ObjectValueAt(2, 0).IsNil()); // no effect
    const auto effect = table->ObjectValueAt(2, 1).As<AppKit::ImageValue>();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Image(), icon);
}

// Runs without the fixture because the effect column has to be turned off before awakeFromNib,
// which the fixture has already called. It therefore needs its own harness.
TEST(ColorTableView, WithoutEffectsThereIsNoEffectColumn)
{
    AppKit::Headless::Harness harness;
    auto table = Foundation::Make<QorColorTableView>(Foundation::MakeRect(0, 0, 200, 100));
    table->setShowEffects(false);
    table->awakeFromNib();
    EXPECT_EQ(table->TableColumns().size(), 2u);
    EXPECT_EQ(table->ColumnWithIdentifier(kColorTableEffectColumn), -1);
    // Nothing was set here, so these are the starting values: metric, and index 0 before any row
    // was edited.
    EXPECT_TRUE(table->isMetric());
    EXPECT_EQ(table->lastModifiedColorIndex(), 0);
}

TEST_F(ColorTableViewTest, EachRowRegistersItsToolTipOncePerReloadAndShowsItAfterTheDelay)
{
    auto threads = Threads(4);
    table->setColors(&threads);
    // Asks for the swatch value of each row twice. Eight calls must leave four registrations,
    // since drawing asks for the same cells again and again.
    for (int pass = 0; pass < 2; ++pass)
        for (uint64_t r = 0; r < 4; ++r)
            table->ObjectValueAt(1, r);
    EXPECT_EQ(table->registeredToolTipCount(), 4u);
    // The reload forgets the registrations, and the next drawing brings them back, one for each
    // row.
    table->reloadData();
    EXPECT_EQ(table->registeredToolTipCount(), 0u);
    harness.RunUntilIdle();
    window->Display();
    EXPECT_EQ(table->registeredToolTipCount(), 4u);

    const auto r = table->FrameOfCellAtColumnRow(1, 2);
    harness.MoveMouseTo(table, {r.origin.x + 20, r.origin.y + r.size.height / 2});
    // After 0.5 seconds nothing shows; after 1.1 in total the tip of row 2 does. The delay lies
    // between the two.
    harness.Advance(0.5);
    EXPECT_EQ(AppKit::VisibleToolTip(), "");
    harness.Advance(0.6);
    EXPECT_EQ(AppKit::VisibleToolTip(), tooltipStringFromEmbThread(&threads[2]));
    AppKit::HideToolTip();
}

TEST_F(ColorTableViewTest, AConfirmedChoiceReplacesTheRowBeforeTheActionArrives)
{
    auto threads = Threads(3);
    table->setColors(&threads);
    // The table starts as metric, so false can reach the chooser only if the table passes its own
    // setting on.
    table->setIsMetric(false);
    ClickRow(1);
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->withEffects);
    EXPECT_FALSE(chooser->isMetric);
    ASSERT_TRUE(chooser->initial);
    EXPECT_EQ(chooser->initial->nickName, "Thread 1");
    EXPECT_EQ(table->lastModifiedColorIndex(), 1);
    ASSERT_EQ(window->AttachedSheet(), chooser->window);

    // Has to be set before EndSheet, because the table reads the choice when the sheet has ended.
    chooser->selected = MakeEmbThread(1, 2, 3, 40, MaterialType::Silk, "Other", "77", "Chosen");
    window->EndSheet(chooser->window, 1);
    harness.RunUntilIdle();
    // Comparing the whole list also shows that the action was sent only once.
    EXPECT_EQ(host->changes, std::vector<std::string>{"Chosen"});
    EXPECT_EQ((*table->colors())[1].nickName, "Chosen");
    EXPECT_EQ(table->lastModifiedColorIndex(), 1);
}

TEST_F(ColorTableViewTest, ACancelOrNoChoiceSendsNothing)
{
    auto threads = Threads(3);
    table->setColors(&threads);
    struct Case {
        const char* what;
        long response;
        bool withThread;
    };
    // The first case has a thread but the wrong response, the second the right response but no
    // thread. Both are needed for a change, and without it the last modified index goes to -1.
    for (const Case& c : {Case{"cancel", 0, true}, Case{"ok without a thread", 1, false}}) {
        SCOPED_TRACE(c.what);
        // Opens a new chooser on each pass, so the thread set in the first case does not carry
        // over into the second.
        ClickRow(2);
        ASSERT_TRUE(chooser);
        if (c.withThread)
            chooser->selected = MakeEmbThread(1, 2, 3, 40, MaterialType::Silk, "Other", "77", "Chosen");
        window->EndSheet(chooser->window, c.response);
        harness.RunUntilIdle();
        EXPECT_TRUE(host->changes.empty());
        EXPECT_EQ(table->lastModifiedColorIndex(), -1);
        EXPECT_EQ((*table->colors())[2].nickName, "Thread 2");
    }
}

// The host gave a shorter list while the sheet was up: the choice has no row to go to.
TEST_F(ColorTableViewTest, AChoiceForARowThatIsGoneIsDropped)
{
    std::vector<std::string> log;
    Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    auto threads = Threads(3);
    table->setColors(&threads);
    ClickRow(2);
    ASSERT_TRUE(chooser);
    // The sheet was opened for row 2, and the new list has only row 0. The index is therefore out
    // of range when the choice arrives and must be checked then, not when the sheet opens.
    const auto shorter = Threads(1);
    table->setColors(&shorter);
    chooser->selected = MakeEmbThread(1, 2, 3, 40, MaterialType::Silk, "Other", "77", "Chosen");
    window->EndSheet(chooser->window, 1);
    harness.RunUntilIdle();
    EXPECT_TRUE(host->changes.empty());
    EXPECT_EQ(table->colors()->size(), 1u);
    EXPECT_EQ(table->lastModifiedColorIndex(), -1);
    // Guards the call to back() below, which needs at least one line.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("dropped"), std::string::npos);
}

TEST_F(ColorTableViewTest, EmptyAndLargeLists)
{
    // Null counts as an empty list, so a click finds no row to edit.
    table->setColors(nullptr);
    EXPECT_EQ(table->NumberOfRows(), 0u);
    ClickRow(0);
    EXPECT_FALSE(chooser); // nothing opens
    const auto many = Threads(10000);
    table->setColors(&many);
    EXPECT_EQ(table->NumberOfRows(), 10000u);
    EXPECT_EQ(table->ObjectValueAt(0, 9999), Value("10000 "));
    // There is nothing to compare here; drawing a table of 10000 rows only has to come to an end.
    window->Display();
    harness.RunUntilIdle();
}

} // namespace
