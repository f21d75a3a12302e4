// The control panel against recording tabs: the first tab shown unasked, a switch with
// its tab calls, the same segment again, a refusal, a tab that does not conform, the
// segment control's width, the tabs measured once; and the Create tab.
#include "Apps/Embroidery/ControlPanels/AppliquePanelController.h"
#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/ControlPanels/CreatePanelController.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/EmbroideryView.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;

namespace {

using Log = std::vector<std::string>;
// A tool the view does not know, standing for any tool the user chose.
constexpr int kOtherTool = 4711;

// Stands in for a real tab and writes each call the panel makes into a log shared by all tabs of a
// test, so one comparison shows which calls came, to which tab and in what order. Its width and
// its answer to beforeSetActive are chosen by the test. Almost every test here builds a
// ControlPanelController from such tabs, clicks its segments and compares the log, the hosted view
// and the selected segment.
class RecordingTab : public ViewController, public BasePanelProtocol {
    QOR_OBJECT(RecordingTab, ViewController)
public:
    RecordingTab(std::string name, Log& log, double width, std::optional<bool> answer)
        : m_name(std::move(name)), m_log(log), m_width(width), m_answer(answer)
    {
    }
    // The panel takes its width from its tabs' views, so the given width is what it measures.
    void LoadView() override { SetView(Foundation::Make<View>(Foundation::MakeRect(0, 0, m_width, 100))); }
    void updateUI() override { m_log.push_back(m_name + ".updateUI"); }
    void setDocument(const std::shared_ptr<EmbroideryDocument>& document) override
    {
        m_log.push_back(m_name + ".setDocument");
        // Kept weakly like the real tabs, so that a tab does not keep a closed document alive.
        m_document = document;
    }
    std::string panelTitle() const override { return m_name; }
    std::shared_ptr<QorPlatform::Graphics::Image> panelIcon() override { return m_icon; }
    std::optional<bool> beforeSetActive() override
    {
        // A tab without an answer writes nothing, so the log shows the question only for tabs that
        // take part in it.
        if (m_answer)
            m_log.push_back(m_name + ".beforeSetActive");
        return m_answer;
    }
    bool setActive() override { return Record("setActive"); }
    bool killActive() override { return Record("killActive"); }
    std::weak_ptr<EmbroideryDocument> m_document;

private:
    bool Record(const char* what)
    {
        m_log.push_back(m_name + "." + what);
        return true;
    }
    std::string m_name;
    // Only a reference: the log must be declared before the panel in each test, so that it
    // outlives the tabs.
    Log& m_log;
    double m_width;
    std::optional<bool> m_answer;
    std::shared_ptr<QorPlatform::Graphics::Image> m_icon = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{16, 16});
};

// A tab that does not conform: only its view.
class PlainTab : public ViewController {
    QOR_OBJECT(PlainTab, ViewController)
public:
    void LoadView() override { SetView(Foundation::Make<View>(Foundation::MakeRect(0, 0, 150, 100))); }
};

// A tab whose becoming visible clicks another segment, as an impatient user might.
class ClickingTab : public RecordingTab {
public:
    ClickingTab(Log& log, std::function<void()> click) : RecordingTab("K", log, 100, true), m_click(std::move(click)) {}
    bool setActive() override
    {
        // The click comes before the call is recorded, while the panel is still in the middle of
        // switching to this tab.
        m_click();
        return RecordingTab::setActive();
    }

private:
    std::function<void()> m_click;
};

class ControlPanelTest : public Studio::Testing::EditorTest {
protected:
    std::shared_ptr<EmbroideryWindowsController> OpenFlower() { return LaunchWithCopyOf(QOR_SAMPLE_DESIGN); }
    // Tabs A (enters), B (refuses), C (does not answer beforeSetActive), D (plain).
    std::shared_ptr<ControlPanelController> MakePanel(Log& log)
    {
        // The widths 200, 240, 220 and the plain tab's 150 differ on purpose, so that the widest,
        // 240, can belong to one tab only.
        auto panel = Foundation::Make<ControlPanelController>(std::vector<std::shared_ptr<ViewController>>{
            Foundation::Make<RecordingTab>("A", log, 200, true), Foundation::Make<RecordingTab>("B", log, 240, false),
            Foundation::Make<RecordingTab>("C", log, 220, std::nullopt), Foundation::Make<PlainTab>()});
        panel->setCurrentDocument(Document());
        // Asking for the view loads it, and with it the segment control and the label. No tab is
        // shown yet; that happens in ViewDidAppear.
        panel->GetView();
        return panel;
    }
    // Names the tab whose view is in the host. Anything but exactly one view there gives its count
    // instead, so a tab left behind by a switch shows up in the failure text.
    static std::string HostedTitle(const ControlPanelController& panel)
    {
        auto host = panel.hostView();
        if (!host || host->Subviews().size() != 1)
            return "(" + std::to_string(host ? host->Subviews().size() : 0) + " views)";
        // A tab whose view is not loaded is passed over, because asking for the view would load it
        // and change what is being tested.
        for (const Studio::Panel& p : panel.availablePanels())
            if (p.controller->IsViewLoaded() && p.controller->GetView() == host->Subviews()[0])
                return p.protocol.lock() ? p.protocol.lock()->panelTitle() : "plain";
        return "?";
    }
};

TEST_F(ControlPanelTest, SwitchingTabsCallsTheirOperationsInOrderAndARefusalLeavesTheOldTabShowing)
{
    auto wc = OpenFlower();
    ASSERT_NE(wc, nullptr);
    Log log;
    auto panel = MakePanel(log);
    auto view = Document()->getCommonDocument()->GetCurrentView();
    ASSERT_NE(view, nullptr);
    panel->ViewDidAppear();
    EXPECT_EQ(log, (Log{"A.setDocument", "A.setActive", "A.updateUI"})) << "the first tab is not asked";
    EXPECT_EQ(panel->selectedPanel(), 0);

    struct Case {
        const char* name;
        std::size_t segment;
        Log calls;
        int64_t selected;
        const char* label;
        const char* hosted;
    };
    // Each case starts where the one before it ended, so their order matters. The plain tab has no
    // title, so the label keeps "C", and it takes no calls, so leaving it logs no killActive. The
    // first tab is asked beforeSetActive on the way back; only its first showing goes unasked.
    const Case cases[] = {
        {"the same segment again", 0, {"A.updateUI"}, 0, "A", "A"},
        {"a refusing tab", 1, {"B.setDocument", "B.beforeSetActive"}, 0, "A", "A"},
        {"a tab without an answer", 2, {"C.setDocument", "A.killActive", "C.setActive", "C.updateUI"}, 2, "C", "C"},
        {"a plain tab", 3, {"C.killActive"}, 3, "C", "plain"},
        {"back to the first", 0, {"A.setDocument", "A.beforeSetActive", "A.setActive", "A.updateUI"}, 0, "A", "A"},
    };
    for (const Case& c : cases) {
        log.clear();
        // The switch was refused when the selected tab is not the one clicked, which in this table
        // is tab B alone.
        const bool refused = c.selected != int64_t(c.segment);
        // Makes a foreign tool current before each click. Without it the selection tool would be
        // current anyway and its being set could not be seen.
        view->AddCurrentTool(kOtherTool, std::shared_ptr<EmbroideryEditing::Tool>());
        const auto updates = wc->UpdateCount();
        ASSERT_TRUE(panel->ctrlButtons()->PerformClickOnSegment(c.segment)) << c.name;
        EXPECT_EQ(log, c.calls) << c.name;
        EXPECT_EQ(panel->selectedPanel(), c.selected) << c.name;
        // The click itself has already moved the segment, so after a refusal the panel has to move
        // it back.
        EXPECT_EQ(panel->ctrlButtons()->SelectedSegment(), long(c.selected)) << c.name;
        EXPECT_EQ(panel->ctrlLabel()->StringValue(), c.label) << c.name;
        EXPECT_EQ(HostedTitle(*panel), c.hosted) << c.name;
        // A switch (or the same tab again) makes the selection tool current and redraws.
        EXPECT_EQ(view->GetCurrentToolID(), refused ? kOtherTool : view->DefaultToolIdentifier()) << c.name;
        EXPECT_EQ(wc->UpdateCount() > updates, !refused) << c.name;
        // Nothing reset the tool after a refusal, so the test takes its own one off again before
        // the next case.
        if (refused)
            view->ResetToolToPreviousOrSelection(true);
    }
    auto hosted = panel->availablePanels()[0].controller->GetView();
    EXPECT_EQ(hosted->Frame(), panel->hostView()->Bounds());
    // Only the height follows the host when it is resized; the tab keeps its width.
    EXPECT_EQ(hosted->GetAutoresizingMask(), unsigned(kViewHeightSizable));
}

TEST_F(ControlPanelTest, SegmentsGetTheTitlesAsTipsAndTheControlIsNeverNarrowerThanPlannedOrFitted)
{
    Log log;
    auto panel = MakePanel(log);
    auto buttons = panel->ctrlButtons();
    ASSERT_EQ(buttons->SegmentCount(), 4u);
    const double w = buttons->WidthForSegment(0);
    EXPECT_GT(w, 0);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(buttons->WidthForSegment(i), w) << i;
    EXPECT_EQ(buttons->ToolTipForSegment(0), "A");
    EXPECT_EQ(buttons->ToolTipForSegment(2), "C");
    EXPECT_EQ(buttons->ToolTipForSegment(3), "") << "a plain tab gets no tip";
    EXPECT_NE(buttons->ImageForSegment(1), nullptr);
    EXPECT_EQ(buttons->ImageForSegment(3), nullptr);
    // The planned width is the sum of the segments cut to a whole number, plus a tenth: four
    // segments of 30.3 make 121.2, then 121, then 133.1. The control may be wider if its fitted
    // size asks for more, so this is a lower bound.
    EXPECT_GE(buttons->Frame().size.width, double(uint64_t(w * 4)) * 1.1);
    EXPECT_GE(buttons->Frame().size.width, buttons->FittingWidth());
    EXPECT_EQ(panel->selectedPanel(), -1) << "nothing is shown before the view appears";

    // Nine tabs: the fitted size (nine fixed widths) is below the plan, which wins.
    std::vector<std::shared_ptr<ViewController>> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(Foundation::Make<RecordingTab>(std::string(1, char('a' + i)), log, 100, true));
    auto wide = Foundation::Make<ControlPanelController>(nine);
    wide->GetView();
    // Here the plan is the larger of the two, so the width can be compared exactly.
    EXPECT_DOUBLE_EQ(wide->ctrlButtons()->Frame().size.width, double(uint64_t(w * 9)) * 1.1);
}

TEST_F(ControlPanelTest, TheWidestTabIsMeasuredOnceAndBadIndicesChangeNothing)
{
    Log log;
    auto panel = MakePanel(log);
    EXPECT_EQ(panel->maxWidth(), 240u);
    // Widens a tab past the largest one and sets up the buttons again. The maximum stays at 240,
    // so a tab resized later does not change the panel's width.
    panel->availablePanels()[0].controller->GetView()->SetFrameSize({500, 100});
    panel->initializeButtons();
    EXPECT_EQ(panel->maxWidth(), 240u) << "measured once";

    panel->ViewDidAppear();
    log.clear();
    // With four tabs, 4 is the first index past the end, and size_t(-1) is the largest value there
    // is. Both are turned down before any tab is called.
    EXPECT_FALSE(panel->setupPanelByIndex(4));
    EXPECT_FALSE(panel->setupPanelByIndex(size_t(-1)));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(panel->selectedPanel(), 0);
    EXPECT_EQ(HostedTitle(*panel), "A");

    // Without a document a switch still refreshes the new tab.
    panel->setCurrentDocument(nullptr);
    ASSERT_TRUE(panel->ctrlButtons()->PerformClickOnSegment(2));
    EXPECT_EQ(log, (Log{"C.setDocument", "A.killActive", "C.setActive", "C.updateUI"}));

    // A panel with no tabs must survive loading and appearing, with a width of 0 and nothing
    // selected.
    auto empty = Foundation::Make<ControlPanelController>(std::vector<std::shared_ptr<ViewController>>{});
    empty->GetView();
    empty->ViewDidAppear();
    EXPECT_EQ(empty->maxWidth(), 0u);
    EXPECT_EQ(empty->selectedPanel(), -1);
}

TEST_F(ControlPanelTest, ASegmentClickedWhileASwitchRunsIsSetBackAndTheSwitchCompletes)
{
    Log log;
    // The tab is made before the panel it clicks, so the pointer is filled in afterwards. It is
    // weak because the panel owns the tab, and a strong one would make a cycle that is never
    // freed.
    std::weak_ptr<ControlPanelController> weak;
    auto clicking = Foundation::Make<ClickingTab>(log, [&] {
        if (auto panel = weak.lock())
            panel->ctrlButtons()->PerformClickOnSegment(0);
    });
    auto panel = Foundation::Make<ControlPanelController>(std::vector<std::shared_ptr<ViewController>>{
        Foundation::Make<RecordingTab>("A", log, 200, true), clicking});
    weak = panel;
    panel->GetView();
    panel->ViewDidAppear();
    log.clear();
    ASSERT_TRUE(panel->ctrlButtons()->PerformClickOnSegment(1));
    EXPECT_EQ(panel->selectedPanel(), 1);
    EXPECT_EQ(panel->ctrlButtons()->SelectedSegment(), 1);
    EXPECT_EQ(panel->ctrlLabel()->StringValue(), "K");
    // The click on segment 0 leaves no trace: A is neither asked nor activated again. The running
    // switch goes through all its steps, and the segment ends up on the tab that is shown.
    EXPECT_EQ(log, (Log{"K.setDocument", "K.beforeSetActive", "A.killActive", "K.setActive", "K.updateUI"}));
}

TEST_F(ControlPanelTest, TabsHoldTheDocumentWeaklySoAClosedWindowLeavesNoneBehind)
{
    auto wc = OpenFlower();
    ASSERT_NE(wc, nullptr);
    Log log;
    auto panel = MakePanel(log);
    panel->ViewDidAppear();
    auto tab = std::dynamic_pointer_cast<RecordingTab>(panel->availablePanels()[0].controller);
    EXPECT_EQ(tab->m_document.lock(), Document());
    std::weak_ptr<EmbroideryDocument> weak = Document();
    Document()->Close();
    // The test's own pointer to the window controller has to go as well, and the loop has to run
    // once more, before the document can be expected to be gone.
    wc.reset();
    harness.RunUntilIdle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(tab->m_document.lock(), nullptr);
    // The tab's document is gone by now; a switch must still work without it.
    EXPECT_TRUE(panel->ctrlButtons()->PerformClickOnSegment(2));
    EXPECT_EQ(panel->selectedPanel(), 2);
}

TEST_F(ControlPanelTest, TheNineTabPicturesAreShippedAsSmallTemplates)
{
    Launch({});
    // The table also has rows for tabs that cannot be made yet, and their pictures are checked
    // here like the others.
    ASSERT_EQ(ControlPanelTabTable().size(), 9u);
    for (const ControlPanelTabRow& row : ControlPanelTabTable()) {
        auto picture = ImageNamed(row.picture);
        ASSERT_NE(picture, nullptr) << row.picture;
        EXPECT_EQ(picture->Size().width, 16) << row.picture;
        EXPECT_EQ(picture->Size().height, 16) << row.picture;
        EXPECT_TRUE(IsTemplateImage(*picture)) << row.picture;
    }
}

TEST_F(ControlPanelTest, TheCreateTabEntersAlwaysAndMakesItsFallbackPictureOnce)
{
    Launch({});
    auto tab = Foundation::Make<CreatePanelController>();
    EXPECT_EQ(tab->panelTitle(), "Create");
    EXPECT_EQ(tab->beforeSetActive(), std::optional<bool>(true));
    auto shipped = tab->panelIcon();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped, ImageNamed(kCreatePanelIcon));
    // Without the shipped picture: the action picture at 16 x 16, made once and found by
    // the name from then on.
    auto icon = CreatePanelController::FallbackPanelIcon();
    // The fallback takes over the picture's name, so the lookup and the tab itself then give the
    // fallback, and a second call returns the same object.
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, shipped);
    EXPECT_EQ(icon->Size().width, 16);
    EXPECT_TRUE(IsTemplateImage(*icon));
    EXPECT_EQ(CreatePanelController::FallbackPanelIcon(), icon);
    EXPECT_EQ(ImageNamed(kCreatePanelIcon), icon);
    EXPECT_EQ(tab->panelIcon(), icon);
    // Gives the name back to the shipped picture, so that later tests find that one again.
    SetImageName(shipped, kCreatePanelIcon);
    // The buttons are made when the view loads and would still be null before this.
    tab->GetView();
    ASSERT_NE(tab->btnInsertDigitizer(), nullptr);
    ASSERT_NE(tab->btnOpenTapestrix(), nullptr);
    EXPECT_EQ(tab->btnInsertDigitizer()->Action(), Foundation::Sel("insertDigitizer:"));
    EXPECT_EQ(tab->btnOpenTapestrix()->Action(), Foundation::Sel("insertStitcher:"));
    EXPECT_FALSE(tab->btnOpenTapestrix()->HasExplicitTarget()) << "up the responder chain";
}

} // namespace

namespace {

TEST_F(ControlPanelTest, AnOpenedDesignsWindowShowsTheLandedTabsAndChoosingCreateResetsTheTool)
{
    auto wc = OpenFlower();
    ASSERT_NE(wc, nullptr);
    auto panel = wc->controlPanelController();
    ASSERT_NE(panel, nullptr);
    // One segment per landed tab, in the table's order.
    std::vector<std::string> landed;
    // Rows without a make function have no tab yet and get no segment, so the expected titles are
    // gathered from the rows that have one.
    for (const ControlPanelTabRow& row : ControlPanelTabTable())
        if (row.make)
            landed.push_back(row.title);
    EXPECT_EQ(landed, (std::vector<std::string>{"Create", kAppliquePanelTitleKey, "Embellish"}));
    auto buttons = panel->ctrlButtons();
    ASSERT_EQ(buttons->SegmentCount(), landed.size());
    for (std::size_t i = 0; i < landed.size(); ++i)
        EXPECT_EQ(buttons->ToolTipForSegment(i), landed[i]);
    EXPECT_EQ(buttons->ImageForSegment(0), ImageNamed(kCreatePanelIcon)) << "the shipped picture";
    EXPECT_EQ(panel->selectedPanel(), 0) << "the first tab shows with the window";
    EXPECT_EQ(panel->ctrlLabel()->StringValue(), landed[0]);
    EXPECT_EQ(panel->GetView()->Superview(), wc->controlPanelView());
    // The window's column for the panel takes the width of the widest tab.
    EXPECT_EQ(wc->controlPanelView()->Frame().size.width, double(panel->maxWidth()));

    auto view = Document()->getCommonDocument()->GetCurrentView();
    // The Create tab is already showing, so this is a click on the selected segment. It must still
    // put the selection tool back in place of the foreign one.
    view->AddCurrentTool(kOtherTool, std::shared_ptr<EmbroideryEditing::Tool>());
    ASSERT_EQ(view->GetCurrentToolID(), kOtherTool);
    const auto segment = buttons->SegmentRect(0);
    harness.ClickAt(buttons, {segment.origin.x + 4, segment.origin.y + 4});
    harness.RunUntilIdle();
    EXPECT_EQ(panel->ctrlLabel()->StringValue(), "Create");
    EXPECT_EQ(view->GetCurrentToolID(), view->DefaultToolIdentifier());

    // The Create tab's buttons follow what the responder chain answers.
    auto create = std::dynamic_pointer_cast<CreatePanelController>(panel->availablePanels()[0].controller);
    ASSERT_NE(create, nullptr);
    // The document reached the tab through the window's panel; the test has not set it.
    EXPECT_EQ(create->document(), Document());
    EXPECT_TRUE(create->btnOpenTapestrix()->IsEnabled());
    EXPECT_FALSE(create->btnInsertDigitizer()->IsEnabled()) << "nothing answers insertDigitizer: yet";
}

} // namespace
