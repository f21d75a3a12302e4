// The thread display view, the colour table with the installed selector, and the
// scenario of the selector with effects as a sheet on a document window.
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadDisplayView.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Viewers/ColorTableView.h"

#include <gtest/gtest.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;
using namespace PickersTest;
using QorSoftware::Qh4::CE_TwinNeedle;

namespace {

// A property panel that owns a thread; with or without a window for the selector.
class Panel : public Foundation::Object {
    QOR_OBJECT(Panel, Foundation::Object)
public:
    // Registers the two messages the view sends its delegate by name: one asks for the thread, the
    // other hands a new one over.
    static void Describe(Foundation::ClassBuilder<Panel>& c)
    {
        c.Method(kThreadDataForView, [](Panel& p, const Value&) { return Value(NSQorEmbThread::fromEmbThread(p.thread)); })
            .Method(kSetThreadDataForView, [](Panel& p, const Value& args) {
                // The arguments come as a list of two with the wrapped thread second. A failed
                // assertion leaves the lambda at once, so nothing is read from a list of another
                // shape and the count stays as it was.
                const auto* list = args.Array();
                ASSERT_TRUE(list && list->size() == 2);
                p.thread = (*list)[1].As<NSQorEmbThread>()->embThread();
                ++p.handed;
            });
    }
    CEmbThread thread;
    int handed = 0;
};

// Adds the answer to the question for a window, without which the view opens no selector. The
// thread messages come from Panel.
class OwningPanel : public Panel {
    QOR_OBJECT(OwningPanel, Panel)
public:
    static void Describe(Foundation::ClassBuilder<OwningPanel>& c)
    {
        // Without a window, or once it is gone, lock() gives null, so this panel can answer and
        // still have no window to offer.
        c.Method(kWindowPopupOwnerForView, [](OwningPanel& p, const Value&) { return Value(p.window.lock()); });
    }
    std::weak_ptr<AppKit::Window> window;
};

// The colours are picked for the scenario below. From Aurora's A2 (30, 30, 190) the squared RGB
// distance to 1203 is 100 + 100 + 900 = 1100 and to 1003 it is 900 + 900 + 100 = 1900, so 1203 is
// the nearest blue. Changing either colour can change what the scenario expects.
std::vector<RangeSpec> Ranges()
{
    return {{"Rayon 40", false,
             {Thread("Rayon 40", "1001", Bgr(200, 0, 0), "Red"), Thread("Rayon 40", "1002", Bgr(0, 200, 0), "Green"),
              Thread("Rayon 40", "1003", Bgr(0, 0, 200), "Blue"), Thread("Rayon 40", "1203", Bgr(20, 20, 220), "Navy")},
             1},
            {"Aurora", false,
             {Thread("Aurora", "A1", Bgr(10, 10, 10), "Black"), Thread("Aurora", "A2", Bgr(30, 30, 190), "Deep blue"),
              Thread("Aurora", "A3", Bgr(10, 180, 20), "Grass")}}};
}

// The members are built in the order they are declared, so the databases are installed before the
// window and the view exist, and they are taken down last.
class DisplayViewTest : public AppKit::Headless::HeadlessTest {
protected:
    DisplayViewTest()
    {
        document->MakeKeyAndOrderFront();
        document->ContentView()->AddSubview(view);
    }
    ThreadDbFixture db{Ranges()};
    std::shared_ptr<AppKit::Window> document = Foundation::Make<AppKit::Window>(Foundation::MakeRect(50, 50, 800, 700));
    std::shared_ptr<QORThreadDisplayView> view = Foundation::Make<QORThreadDisplayView>(Foundation::MakeRect(20, 20, 116, 40));
};

} // namespace

TEST(ThreadDisplayView, PicturesFitTheirPartKeepingProportions)
{
    struct Case {
        Foundation::Size size;
        Foundation::Rect part, expected;
    };
    // The picture is scaled by the tighter side and centred on the other: 32 x 32 in a part of 30
    // x 20 becomes 20 x 20, moved right by (30 - 20) / 2 = 5 to x 15. 64 x 16 in 32 x 32 is halved
    // to 32 x 8 and moved by (32 - 8) / 2 = 12. A picture without width gives an empty rectangle
    // at the part's origin.
    const Case cases[] = {
        {{32, 32}, Foundation::MakeRect(10, 0, 30, 20), Foundation::MakeRect(15, 0, 20, 20)}, // taller part: height
        {{64, 16}, Foundation::MakeRect(0, 0, 32, 32), Foundation::MakeRect(0, 12, 32, 8)},  // wider picture: width
        {{0, 16}, Foundation::MakeRect(3, 4, 32, 32), Foundation::MakeRect(3, 4, 0, 0)},
    };
    for (const Case& c : cases) {
        const auto r = ThreadDisplayFit(c.size, c.part);
        EXPECT_EQ(r.origin.x, c.expected.origin.x);
        EXPECT_EQ(r.origin.y, c.expected.origin.y);
        EXPECT_EQ(r.size.width, c.expected.size.width);
        EXPECT_EQ(r.size.height, c.expected.size.height);
    }
}

TEST_F(DisplayViewTest, ComposesTheSwatchOnlyWithADelegate)
{
    view->composeIfNeeded();
    EXPECT_FALSE(view->Image());
    auto panel = Foundation::Make<Panel>();
    panel->thread = Thread("Rayon 40", "1002", Bgr(0, 200, 0));
    view->setDelegate(panel);
    // Drawing the window is what composes the swatch; the test does not call composeIfNeeded()
    // again after setting the delegate.
    document->Display();
    ASSERT_TRUE(view->Image());
    EXPECT_EQ(view->Image()->Size().width, 116 - 2 * kThreadDisplayInset);
    EXPECT_EQ(view->Image()->Size().height, 40 - 2 * kThreadDisplayInset);
    // Kept until cleared.
    const auto first = view->Image();
    document->Display();
    EXPECT_EQ(view->Image(), first);
    // The unit is an optional that starts out empty. The comparison below is made with
    // optional(true), since testing the optional itself would tell that a value is there but not
    // which.
    EXPECT_FALSE(view->isMetric());
    view->ensureIsMetricIsOK();
    EXPECT_EQ(view->isMetric(), QorSoftware::optional<bool>(true));
}

// Goes through three ways of having no window: a delegate that does not know the question, one
// that answers null, and no delegate. The request to change the thread must then do nothing.
TEST_F(DisplayViewTest, WithoutAnOwnerWindowTheSelectorNeverOpens)
{
    auto panel = Foundation::Make<Panel>();
    view->setDelegate(panel);
    view->changeThread(nullptr);
    EXPECT_FALSE(view->openSelector());
    EXPECT_FALSE(document->AttachedSheet());
    auto owning = Foundation::Make<OwningPanel>(); // answers, but with no window
    view->setDelegate(owning);
    view->changeThreadWithEffects(nullptr);
    EXPECT_FALSE(view->openSelector());
    view->setDelegate(nullptr);
    view->changeThread(nullptr);
    EXPECT_FALSE(view->openSelector());
}

TEST_F(DisplayViewTest, CancelKeepsTheThreadOKHandsTheChoiceOverAndBothRecompose)
{
    auto panel = Foundation::Make<OwningPanel>();
    panel->window = document;
    panel->thread = Thread("Rayon 40", "1002", Bgr(0, 200, 0));
    view->setDelegate(panel);
    document->Display();
    // Holding the old picture keeps it alive, so a newly composed one cannot land at the same
    // address and the later comparison of pointers is sound.
    const auto composed = view->Image();
    ASSERT_TRUE(composed);

    view->changeThreadWithoutEffects(nullptr);
    ASSERT_TRUE(view->openSelector());
    EXPECT_FALSE(view->openSelector()->withEffects());
    EXPECT_EQ(view->openSelector()->initialThread()->serialNumber, "1002");
    ASSERT_EQ(document->AttachedSheet(), view->openSelector()->GetView()->GetWindow());
    // A different thread is chosen before Cancel, so the unchanged 1002 below shows that the
    // choice was dropped and not merely that none was made.
    view->openSelector()->setThreadIndexBySerialNumber("1003");
    view->openSelector()->clickCancel(nullptr);
    // The end of the sheet is worked off in the event loop; the view's selector is checked after
    // that has run dry.
    harness.RunUntilIdle();
    EXPECT_FALSE(view->openSelector());
    EXPECT_EQ(panel->handed, 0);
    EXPECT_EQ(panel->thread.serialNumber, "1002");
    document->Display();
    ASSERT_TRUE(view->Image());
    EXPECT_NE(view->Image(), composed) << "composed again";

    // Set before opening, because the selector is expected to take its unit from the view.
    view->setIsMetric(false);
    view->changeThreadWithEffects(nullptr);
    ASSERT_TRUE(view->openSelector());
    EXPECT_TRUE(view->openSelector()->withEffects());
    EXPECT_FALSE(view->openSelector()->isMetric());
    view->openSelector()->setThreadIndexBySerialNumber("1003");
    view->openSelector()->clickTwinNeedle(nullptr);
    view->openSelector()->clickOK(nullptr);
    harness.RunUntilIdle();
    // Still 1 after two rounds: OK hands the thread over once, and the cancelled round added
    // nothing.
    EXPECT_EQ(panel->handed, 1);
    EXPECT_EQ(panel->thread.serialNumber, "1003");
    ASSERT_TRUE(panel->thread.colourEffect);
    document->Display();
    // The swatch now shows the twin needle's icon beside the thread.
    ASSERT_TRUE(view->Image());
    EXPECT_TRUE(qorCeForThread(&panel->thread));
}

TEST_F(DisplayViewTest, TheColourTableOpensTheInstalledSelectorAndShowsEffectIcons)
{
    // Installs the selector and the effect icons for the whole program, so the end of the test has
    // to take both out again.
    InstallThreadSelector();
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 240, 120));
    auto table = Foundation::Make<QorColorTableView>(Foundation::MakeRect(0, 0, 240, 120));
    window->SetContentView(table);
    table->awakeFromNib();
    window->MakeKeyAndOrderFront();
    std::vector<CEmbThread> threads = {Thread("Rayon 40", "1001", Bgr(200, 0, 0)), Thread("Aurora", "A3", Bgr(10, 180, 20))};
    auto twin = std::make_shared<CE_TwinNeedle>();
    twin->width = 20;
    threads[1].colourEffect = twin;
    table->setColors(&threads);
    // The column comes first and the row second: row 1 holds the thread with the twin needle and
    // shows its icon, while row 0 has no effect and gives nil.
    const auto icon = table->ObjectValueAt(2, 1).As<AppKit::ImageValue>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Image(), qorCeTwinNeedle());
    EXPECT_TRUE(table->ObjectValueAt(2, 0).IsNil());

    const auto r = table->RectOfRow(0);
    // A click in the middle of row 0 goes the way a user would, through the table to the installed
    // factory, which puts the selector up as a sheet on the window.
    harness.ClickAt(table, {40, r.origin.y + r.size.height / 2});
    const auto sheet = window->AttachedSheet();
    ASSERT_TRUE(sheet);
    // The table does not hand out its selector here, so it is reached through the view controller
    // of the sheet's content view.
    const auto selector = std::dynamic_pointer_cast<ThreadSelectorViewController>(sheet->ContentView()->GetViewController());
    ASSERT_TRUE(selector);
    EXPECT_TRUE(selector->withEffects());
    EXPECT_EQ(selector->selectedThread()->serialNumber, "1001");
    selector->setThreadIndexBySerialNumber("1002");
    selector->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ((*table->colors())[0].serialNumber, "1002");
    // Empty functions undo InstallThreadSelector(), so later tests in the same process do not meet
    // this selector.
    SetQorThreadChooserFactory({});
    SetQorEffectIconForThread({});
}

TEST_F(DisplayViewTest, ScenarioTwinNeedleWithASecondThreadInTheSecondSheet)
{
    auto panel = Foundation::Make<OwningPanel>();
    panel->window = document;
    panel->thread = Thread("Aurora", "A1", Bgr(10, 10, 10));
    view->setDelegate(panel);
    view->changeThreadWithEffects(nullptr);
    const auto s = view->openSelector();
    ASSERT_TRUE(s);
    const auto sheet = document->AttachedSheet();
    ASSERT_TRUE(sheet);
    // Makes the sheet the key window before anything is typed into its search field.
    sheet->MakeKeyAndOrderFront();
    EXPECT_EQ(s->selectedThread()->serialNumber, "A1");

    // A number search typed into its field.
    const auto search = harness.ViewWithIdentifier(*sheet, "threadSearch");
    harness.Click(search);
    harness.Type("2");
    harness.RunUntilIdle();
    EXPECT_EQ(s->threadFilterText(), "2");
    // The filter "2" matches A2 in the Aurora range. A1 does not match but stays listed because it
    // is the selected thread.
    EXPECT_EQ(s->threadsArrayController()->ArrangedObjects().size(), 2u) << "A2 and the chosen A1";
    s->setThreadIndexBySerialNumber("A2");
    EXPECT_EQ(s->selectedThread()->serialNumber, "A2");

    // Another range: the colour nearest to deep blue.
    const auto ranges = s->manufacturerPopup();
    ASSERT_TRUE(ranges);
    // The index is looked up by title, since the list also holds other entries. It stays -1 when
    // the range is missing, and the assertion then ends the test before the menu is used.
    long rayon = -1;
    for (std::size_t i = 0; i < ranges->NumberOfItems(); ++i)
        if (ranges->ItemAtIndex(i)->Title() == "Rayon 40")
            rayon = long(i);
    ASSERT_GE(rayon, 0);
    // The answer is set up first, because the click on the button opens the menu that needs it.
    harness.AnswerContextMenu("Rayon 40");
    harness.Click(ranges);
    harness.RunUntilIdle();
    EXPECT_EQ(ranges->IndexOfSelectedItem(), rayon);
    EXPECT_EQ(s->selectedThread()->manufacturerName, "Rayon 40");
    EXPECT_EQ(s->selectedThread()->serialNumber, "1203");

    // The twin needle, then its second thread in the second selector's sheet.
    harness.Click(harness.ViewWithIdentifier(*sheet, "clickTwinNeedle:"));
    EXPECT_TRUE(s->isTwinNeedle());
    // The second thread starts out as the thread selected when the effect is switched on, here
    // 1203.
    EXPECT_EQ(s->ctrlTwinNeedleColor()->embThread().serialNumber, "1203");
    harness.Click(harness.ViewWithIdentifier(*sheet, "twinNeedleColorButton"));
    const auto second = s->secondThreadSelector();
    ASSERT_TRUE(second);
    // The second selector hangs on the first sheet and not on the document, so the two form a
    // chain and the first stays open beneath.
    const auto secondSheet = sheet->AttachedSheet();
    ASSERT_TRUE(secondSheet);
    EXPECT_FALSE(second->withEffects());
    EXPECT_EQ(second->selectedThread()->serialNumber, "1203");
    second->setThreadIndexBySerialNumber("1001");

    const auto folder = db.folder().path("snapshots");
    std::filesystem::create_directories(folder);
    const std::string firstPng = folder + "/selector.png", secondPng = folder + "/second.png";
    // Both pictures are taken here because this is the point where both sheets are open. They go
    // into the fixture's scratch folder.
    ASSERT_TRUE(harness.WriteSnapshotPng(*sheet, firstPng));
    ASSERT_TRUE(harness.WriteSnapshotPng(*secondSheet, secondPng));

    harness.Click(harness.ControlWithTitle(*secondSheet, "OK"));
    harness.RunUntilIdle();
    // OK in the second sheet closes that one alone and passes 1001 to the first selector, which
    // goes on.
    EXPECT_FALSE(sheet->AttachedSheet());
    EXPECT_FALSE(s->secondThreadSelector());
    EXPECT_EQ(s->ctrlTwinNeedleColor()->embThread().serialNumber, "1001");

    // Another thread of the list: the second thread stays.
    s->setThreadIndexBySerialNumber("1002");
    harness.Click(harness.ControlWithTitle(*sheet, "OK"));
    harness.RunUntilIdle();
    EXPECT_FALSE(document->AttachedSheet());
    // One handover in total: the OK of the second sheet did not reach the panel.
    ASSERT_EQ(panel->handed, 1);
    EXPECT_EQ(panel->thread.serialNumber, "1002");
    // The pointer is borrowed from the panel's thread and stays good as long as that thread keeps
    // its effect.
    const auto* twin = dynamic_cast<const CE_TwinNeedle*>(panel->thread.colourEffect.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->secondThread.serialNumber, "1001");
    // The test sets no width, so 16 is what a newly switched on twin needle carries.
    EXPECT_EQ(twin->width, 16);
    // The second selector was opened without effects, so its thread must not bring an effect of
    // its own into the twin needle.
    EXPECT_FALSE(twin->secondThread.colourEffect);

    for (const std::string& png : {firstPng, secondPng}) {
        // The size catches an empty or nearly empty picture on machines without pngcheck; where
        // the tool is present it also checks the file's structure, and its error output is caught
        // for the failure message.
        ASSERT_GT(std::filesystem::file_size(png), 1000u) << png;
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck -q '" + png + "' 2>&1");
            EXPECT_EQ(check.status, 0) << check.output;
        }
    }
}
