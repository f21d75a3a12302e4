// The document window: the bar of controls over the work area and its two columns, the
// panels' widths, the actions pop-up, the background and view-mode segments across the
// stitch-edit switch, the real-size divider, design files dropped on the window, and
// what the work area draws around the designs in each view mode.
#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/ControlPanels/HoverThreadTable.h"
#include "Apps/Embroidery/Filmstrip/FilmstripView.h"
#include "Apps/Embroidery/Filmstrip/FilmstripViewController.h"
#include "Apps/Embroidery/Windows/EmbroideryViewController.h"
#include "Apps/Embroidery/Windows/WorkAreaDrawing.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Headless/ForeignClipboard.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/AppKit/EventMonitor.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Canvas2D.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SharedCode/tests/TestDesigns.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;

namespace {

namespace fs = std::filesystem;

// The work area shows the whole hoop, about as large as what the scroll view shows allows.
void ExpectHoopFits(const EmbroideryWindowsController& wc)
{
    auto view = wc.EditingView();
    auto clip = std::dynamic_pointer_cast<ClipView>(view->Superview());
    auto hoop = wc.getHoop();
    ASSERT_TRUE(clip && hoop);
    const auto size = hoop->hoopSize();
    const Rect shown = clip->DocumentVisibleRect();
    for (const Point corner : {Point{-size.width / 2, -size.height / 2}, Point{size.width / 2, size.height / 2}}) {
        const Point at = view->ViewPointForDesign(corner);
        EXPECT_TRUE(at.x >= shown.origin.x && at.x <= shown.origin.x + shown.size.width) << at.x;
        EXPECT_TRUE(at.y >= shown.origin.y && at.y <= shown.origin.y + shown.size.height) << at.y;
    }
    const Size room = clip->Frame().size;
    const double fit = std::min(room.width / size.width, room.height / size.height);
    EXPECT_GT(view->CurrentZoom(), 0.5 * fit);
    EXPECT_LE(view->CurrentZoom(), fit * 1.0001);
}

class EditorWindowTest : public Studio::Testing::EditorTest {
protected:
    std::shared_ptr<EmbroideryWindowsController> OpenFlower() { return LaunchWithCopyOf(QOR_SAMPLE_DESIGN); }
    static std::vector<std::string> Titles(const Menu& menu)
    {
        std::vector<std::string> titles;
        for (const auto& item : menu.Items())
            titles.push_back(item->Title());
        return titles;
    }
};

} // namespace

TEST_F(EditorWindowTest, TheWorkAreaSitsInAScrollViewBesideTheColumnsUnderTheBarOfControls)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto window = wc->GetWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->FrameAutosaveName(), "EmbroideryWindowSize");
    ASSERT_TRUE(wc->scrollView());
    EXPECT_EQ(wc->scrollView()->DocumentView(), wc->EditingView());
    // The hoop's area fits what the scroll view shows.
    ExpectHoopFits(*wc);

    // The columns at their widths to the right of the work area, which takes the rest.
    const double content = window->ContentView()->Bounds().size.width;
    EXPECT_EQ(wc->constraintPanelWidth()->Constant(), double(kControlPanelMaxWidth));
    EXPECT_EQ(wc->controlPanelView()->Frame().size.width, double(kControlPanelMaxWidth));
    EXPECT_EQ(wc->filmstripPanelView()->Frame().size.width, kFilmstripWidth);
    EXPECT_EQ(wc->scrollView()->Frame().size.width, content - kControlPanelMaxWidth - kFilmstripWidth);
    EXPECT_EQ(wc->controlPanelController()->currentDocument(), Document());
    EXPECT_TRUE(wc->filmstripViewController()->IsShown());
    EXPECT_TRUE(wc->filmstripViewController()->IsObserving());

    // The segments and their tags.
    struct Segments {
        std::shared_ptr<SegmentedControl> control;
        std::vector<int64_t> tags;
        const char* action;
    };
    const Segments segments[] = {
        {wc->zoomSegControl(), {0, 1, 2, 3}, "zoomSegmentControl:"},
        {wc->backgroundImageCtrl(), {0, 1, 2}, "backgroundSegmentedControl:"},
        {wc->previewSegControl(), {1, 2}, "previewToolChanged:"},
        {wc->viewSegControl(), {0, 1, 2}, "viewMode:"},
        {wc->panelsToolbarGroup(), {0, 1}, "clickPanelGroupSegmentedButton:"},
        {wc->toolControl(), {1, 2, 3, 4, 5, 6}, "selectionToolChanged:"},
        {wc->selectionModeControl(), {1, 2, 3}, "selectionModeChanged:"},
        {wc->groupControl(), {1, 2, 3}, "groupSegmentClicked:"},
    };
    for (const Segments& s : segments) {
        ASSERT_TRUE(s.control) << s.action;
        SCOPED_TRACE(s.action);
        ASSERT_EQ(s.control->SegmentCount(), s.tags.size());
        for (std::size_t i = 0; i < s.tags.size(); ++i)
            EXPECT_EQ(s.control->TagForSegment(i), s.tags[i]);
        EXPECT_EQ(s.control->Action(), Foundation::Sel(s.action));
        EXPECT_FALSE(s.control->HasExplicitTarget());
        // The window answers every control of its bar.
        EXPECT_TRUE(s.control->IsEnabled());
    }
    EXPECT_TRUE(wc->panelsToolbarGroup()->IsEnabledForSegment(0));
    ASSERT_TRUE(wc->zoomSlider());
    EXPECT_EQ(wc->zoomSlider()->MinValue(), kZoomSliderMin);
    EXPECT_EQ(wc->zoomSlider()->MaxValue(), kZoomSliderMax);
    EXPECT_TRUE(wc->zoomSlider()->IsEnabled());
    ASSERT_TRUE(wc->zoomLabel());
    ASSERT_TRUE(wc->actions());
    EXPECT_EQ(Titles(*wc->actions()->GetMenu()), std::vector<std::string>{"Actions"});
    EXPECT_EQ(Titles(*wc->actionMenu()).front(), "Align Left");
    EXPECT_EQ(Titles(*wc->embContextMenu()), (std::vector<std::string>{"Properties\u2026", "Group", "Ungroup"}));
    ASSERT_TRUE(wc->actionMenu());
    ASSERT_TRUE(wc->editContextMenu());
}

// A window moved and sized by the user: the next document's window takes its frame,
// and its work area fits the hoop in it.
TEST_F(EditorWindowTest, TheNextWindowOpensWithTheFrameTheUserGaveTheLast)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    const Rect moved = Foundation::MakeRect(40, 60, 1100, 760);
    wc->GetWindow()->SetFrame(moved);
    harness.RunUntilIdle();
    Document()->Close();
    wc.reset();
    harness.RunUntilIdle();
    ASSERT_TRUE(Documents().empty());

    auto reopened = OpenFile(Temp("Flower.qh4"));
    ASSERT_TRUE(reopened);
    auto next = reopened->mainWindowController();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetWindow()->Frame(), moved);
    ExpectHoopFits(*next);
}

TEST_F(EditorWindowTest, TheControlPanelWidthGoesToZeroAndBackAndTheWorkAreaFollows)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    const double full = wc->scrollView()->Frame().size.width;
    for (int round = 0; round < 2; ++round) {
        wc->showHideControlPanel();
        EXPECT_FALSE(wc->IsControlPanelShown());
        EXPECT_EQ(wc->constraintPanelWidth()->Constant(), 0);
        EXPECT_EQ(wc->scrollView()->Frame().size.width, full + kControlPanelMaxWidth);
        ExpectHoopFits(*wc);
        wc->showHideControlPanel();
        EXPECT_TRUE(wc->IsControlPanelShown());
        EXPECT_EQ(wc->constraintPanelWidth()->Constant(), double(kControlPanelMaxWidth));
        EXPECT_EQ(wc->scrollView()->Frame().size.width, full);
    }
}

TEST_F(EditorWindowTest, TheActionsPopUpKeepsOneTitleItemHoweverOftenAnyPopUpOpens)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    // Two items of the test's in place of the window's own.
    while (!wc->actionMenu()->Items().empty())
        wc->actionMenu()->RemoveItem(wc->actionMenu()->Items().back());
    wc->actionMenu()->AddItem("Centre", Foundation::Sel("centreDesigns:"));
    wc->actionMenu()->AddItem("Rotate", Foundation::Sel("rotateDesigns:"));
    auto other = Foundation::Make<PopUpButton>(Foundation::MakeRect(0, 0, 80, 24));
    for (int i = 0; i < 4; ++i) {
        Foundation::NotificationCenter::Default().Post(kPopUpButtonWillPopUpNotification,
                                                       i % 2 ? std::shared_ptr<Foundation::Object>(other)
                                                             : std::shared_ptr<Foundation::Object>(wc->actions()));
        EXPECT_EQ(Titles(*wc->actions()->GetMenu()), (std::vector<std::string>{"Actions", "Centre", "Rotate"}));
    }
    // Fresh copies: the pop-up's items are not actionMenu's own.
    EXPECT_NE(wc->actions()->GetMenu()->Items()[1], wc->actionMenu()->Items()[0]);
    EXPECT_EQ(wc->actions()->GetMenu()->Items()[1]->Action(), Foundation::Sel("centreDesigns:"));
    // AddItemsToMenu answers whether the target holds anything.
    auto empty = Foundation::Make<Menu>(), target = Foundation::Make<Menu>();
    EXPECT_FALSE(AddItemsToMenu(*target, *empty));
    EXPECT_TRUE(AddItemsToMenu(*target, *wc->actionMenu()));
    EXPECT_EQ(target->Items().size(), 2u);
}

TEST_F(EditorWindowTest, BackgroundSegmentsComeBackAsTheyWereAfterStitchEditAndThePictureShowsOnlyWhenOn)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto picture = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{40, 30});
    wc->setBackgroundImage(picture);
    EXPECT_FALSE(wc->getBackgroundImage());
    wc->setBackgroundOn(true);
    EXPECT_EQ(wc->getBackgroundImage(), picture);
    wc->setBackgroundOn(false);
    EXPECT_FALSE(wc->getBackgroundImage());

    auto background = wc->backgroundImageCtrl();
    auto viewMode = wc->viewSegControl();
    auto preview = wc->previewSegControl();
    struct Case {
        bool fade, move;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        wc->enableFadeBackgroundImageControl(c.fade);
        wc->setBackgroundOn(c.move);
        wc->enableForEditMode();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(background->IsEnabledForSegment(i));
            EXPECT_FALSE(viewMode->IsEnabledForSegment(i));
        }
        EXPECT_FALSE(preview->IsEnabledForSegment(0));
        EXPECT_FALSE(preview->IsEnabledForSegment(1));
        wc->enableForEmbroideryMode();
        EXPECT_TRUE(background->IsEnabledForSegment(0));
        EXPECT_EQ(background->IsEnabledForSegment(1), c.fade);
        EXPECT_EQ(background->IsEnabledForSegment(2), c.move);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(viewMode->IsEnabledForSegment(i));
        EXPECT_TRUE(preview->IsEnabledForSegment(0));
        EXPECT_TRUE(preview->IsEnabledForSegment(1));
    }
}

TEST_F(EditorWindowTest, AFilmstripHiddenByTheUserStaysHiddenWhenTheDesignViewComesBack)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto strip = wc->filmstripViewController();
    wc->toggleFilmstripVisibility();
    EXPECT_FALSE(wc->filmstripIsVisible());
    EXPECT_FALSE(strip->IsShown());
    EXPECT_EQ(wc->filmstripWidthConstraint()->Constant(), 0);
    wc->enableForEditMode();
    wc->enableForEmbroideryMode();
    wc->bumpFilmstripVisibility();
    EXPECT_FALSE(strip->IsShown());
    wc->toggleFilmstripVisibility();
    EXPECT_TRUE(strip->IsShown());
    EXPECT_EQ(wc->filmstripWidthConstraint()->Constant(), kFilmstripWidth);

    const auto reloads = strip->ReloadCount();
    wc->setFilmstripDisplayGroupContents(true);
    EXPECT_TRUE(wc->filmstripDisplayGroupContents());
    EXPECT_EQ(strip->ReloadCount(), reloads + 1);
    wc->GetWindow()->Close();
    harness.RunUntilIdle();
    EXPECT_FALSE(strip->IsObserving());
}

// A stored calibration of 0, below 0 or text is unusable: the divider stays the default
// 2.6 and never becomes 0 (zoom limits and the zoom label would stop being numbers).
TEST_F(EditorWindowTest, TheRealSizeDividerComesFromTheCalibrationAndIsNeverZero)
{
    struct Case {
        Foundation::Value stored;
        float divider;
    };
    const Case cases[] = {
        {Foundation::Value(200), 2.0f}, {Foundation::Value(130.0), 1.3f}, {Foundation::Value(0), 2.6f},
        {Foundation::Value(-50), 2.6f}, {Foundation::Value("abc"), 2.6f}, {Foundation::Value(), 2.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.AsString());
        Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
        if (c.stored.IsNil())
            suite.RemoveValue(QORConfigureSettingsBase::kRealSizeKey);
        else
            ASSERT_TRUE(suite.SetObject(QORConfigureSettingsBase::kRealSizeKey, c.stored));
        ASSERT_TRUE(suite.Synchronize());
        // As the preferences program's broadcast has it read.
        SharedData::Shared().configureSettings().HandleNotifications();
        EXPECT_FLOAT_EQ(SharedData::Shared().configureSettings().realSizeAsScale(), c.divider);
    }
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    EXPECT_FLOAT_EQ(wc->realSizeDivider(), 2.6f);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        wc->setRealSizeDivider(bad);
        EXPECT_FLOAT_EQ(wc->realSizeDivider(), 2.6f);
    }
}

TEST_F(EditorWindowTest, DesignFilesDroppedOnTheWindowOpenAndOtherFilesDoNot)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    ASSERT_EQ(Documents().size(), 1u);
    auto view = wc->EditingView();

    const std::string text = Temp("notes.txt");
    std::ofstream(text) << "not a design\n";
    const std::string pipe = Temp("waiting.dst");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& refused : {text, pipe}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(harness.DragFiles({refused}, view), unsigned(kDragOperationNone));
        EXPECT_EQ(Documents().size(), 1u);
    }

    // A web address is refused.
    {
        auto contents = std::make_shared<Headless::MimeData>();
        contents->Set(kMimeUriList, FormatUriList({Foundation::Url{"https", "//example.com/Rose.dst"}}));
        auto session = DraggingSession::BeginForeign(contents, kDragOperationCopy);
        ASSERT_TRUE(session);
        const Point at = view->ConvertPointToView(view->ViewPointForDesign({0, 0}), nullptr);
        session->MovedTo(wc->GetWindow(), at);
        EXPECT_EQ(session->Drop(), unsigned(kDragOperationNone));
        harness.RunUntilIdle();
        EXPECT_EQ(Documents().size(), 1u);
    }
    // A folder, a truncated file and 2,000 missing files named as designs go to the
    // reader, which says for each what is wrong; nothing opens.
    const std::string folder = Temp("Folder.dst");
    fs::create_directory(folder);
    const std::string truncated = Temp("Short.dst");
    std::ofstream(truncated) << "LA:Sho";
    std::vector<std::string> missing;
    for (int i = 0; i < 2000; ++i)
        missing.push_back(Temp("missing-" + std::to_string(i) + ".dst"));
    for (const std::vector<std::string>& bad : {std::vector<std::string>{folder}, std::vector<std::string>{truncated}, missing}) {
        SCOPED_TRACE(bad.front());
        std::size_t alerts = 0;
        for (std::size_t i = 0; i < bad.size(); ++i)
            harness.AnswerModal([&](ModalRequest& r) {
                alerts += r.alert && !r.alert->InformativeText().empty();
                return kAlertFirstButtonReturn;
            });
        EXPECT_NE(harness.DragFiles(bad, view), unsigned(kDragOperationNone));
        harness.RunUntilIdle();
        EXPECT_EQ(alerts, bad.size());
        EXPECT_EQ(Documents().size(), 1u);
    }

    const std::string dst = Temp("Rose.dst");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(dst, Services::Testing::Blocks(2)));
    EXPECT_NE(harness.DragFiles({text, dst}, view), unsigned(kDragOperationNone));
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Application::Shared()->Windows().size() >= 2, true);
    bool roseShown = false;
    for (const auto& doc : Documents())
        roseShown = roseShown || (doc->mainWindowController() && doc->mainWindowController()->GetWindow() &&
                                  doc->mainWindowController()->GetWindow()->Title().find("Rose") != std::string::npos);
    EXPECT_TRUE(roseShown);
}

// ---- the work area's drawing

TEST(WorkAreaDrawing, LayersFollowTheViewModeAndTheGrid)
{
    using L = WorkAreaLayer;
    struct Case {
        int32_t mode;
        bool grid;
        std::vector<L> layers;
    };
    const Case cases[] = {
        // Realistic: the fabric and the designs only, even with the grid switched on.
        {0, true, {L::Background, L::Texture, L::BackgroundPicture, L::Designs}},
        {0, false, {L::Background, L::Texture, L::BackgroundPicture, L::Designs}},
        {1, true, {L::Background, L::Texture, L::BackgroundPicture, L::HoopOutline, L::HoopAreas, L::Designs, L::Grid,
                   L::HoopMarkers, L::RibbonLimit}},
        {1, false, {L::Background, L::Texture, L::BackgroundPicture, L::HoopOutline, L::HoopAreas, L::Designs,
                    L::HoopMarkers, L::RibbonLimit}},
        // Flat: no texture and no hoop outline.
        {2, true, {L::Background, L::BackgroundPicture, L::Designs, L::Grid, L::HoopMarkers, L::RibbonLimit}},
        {2, false, {L::Background, L::BackgroundPicture, L::Designs, L::HoopMarkers, L::RibbonLimit}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkAreaLayers(c.mode, c.grid), c.layers) << c.mode << " " << c.grid;
}

TEST(WorkAreaDrawing, TheFabricIsTheHoopAndTwentyMillimetresAllRound)
{
    struct Case {
        QorPlatform::Graphics::SizeF hoop;
        double x, y, w, h;
    };
    const Case cases[] = {
        {{1300, 1800}, -850, -1100, 1700, 2200},
        {{100.7, 50.2}, -250, -225, 500, 450}, // each side truncated
        {{0, 0}, -200, -200, 400, 400},
        {{-30, 1e12}, -200, -(kMaxHoopSize + 400) / 2, 400, kMaxHoopSize + 400},
        {{std::nan(""), 100}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = FabricArea(c.hoop);
        EXPECT_EQ(r.x, c.x) << c.hoop.width;
        EXPECT_EQ(r.y, c.y) << c.hoop.width;
        EXPECT_EQ(r.width, c.w) << c.hoop.width;
        EXPECT_EQ(r.height, c.h) << c.hoop.width;
    }
}

// The fabric just outside the hoop: textured in the realistic mode, the plain
// background colour in the flat one.
TEST_F(EditorWindowTest, TheRealisticModeShowsTheFabricTextureAroundTheHoop)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto window = wc->GetWindow();
    auto view = wc->EditingView();
    const auto hoop = wc->getHoop()->hoopSize();
    // Inside the 20 mm margin on the left, at the hoop's middle height.
    const Point inWindow = view->ConvertPointToView(view->ViewPointForDesign({-hoop.width / 2 - 100, 0}), nullptr);
    const double height = window->ContentView()->Bounds().size.height;
    std::map<int32_t, std::size_t> distinct;
    for (int32_t mode : {0, 2}) {
        SharedData::Shared().configureSettings().setViewMode(mode);
        view->SetNeedsDisplay(true);
        harness.RunUntilIdle();
        const std::string png = Temp("mode" + std::to_string(mode) + ".png");
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, png));
        const auto image = QorPlatform::Graphics::LoadPng(png);
        ASSERT_TRUE(image);
        const double scale = double(image->width) / window->ContentView()->Bounds().size.width;
        const int cx = int(inWindow.x * scale), cy = int((height - inWindow.y) * scale);
        std::set<uint32_t> seen;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < image->width && y < image->height);
                seen.insert(image->pixels[size_t(y) * size_t(image->width) + size_t(x)]);
            }
        distinct[mode] = seen.size();
    }
    SharedData::Shared().configureSettings().setViewMode(kDefaultViewMode);
    EXPECT_GT(distinct[0], 4u);
    EXPECT_EQ(distinct[2], 1u);
}

// ---- gestures and keys over the flower

namespace {

CommonTypes::RectI FlowerRect(EmbroideryDocument& doc)
{
    return doc.getCommonDocument()->GetDesignList()->CShDesignAt(0)->GetDisplayRectangle();
}

std::string UndoMenuTitle()
{
    auto edit = Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu();
    edit->Update();
    return edit->Items()[0]->IsEnabled() ? edit->Items()[0]->Title() : "";
}

Event GestureEvent(EventType type, const std::shared_ptr<EmbroideryView>& view, double amount)
{
    Event e;
    e.type = type;
    e.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign({0, 0}), nullptr);
    if (type == EventType::Magnify)
        e.magnification = amount;
    else
        e.rotation = amount;
    return e;
}

} // namespace

TEST_F(EditorWindowTest, APinchOverTheSelectedFlowerScalesItInOneUndoStepAndArrowKeysNudgeIt)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto doc = Document();
    auto view = wc->EditingView();
    wc->GetWindow()->MakeKeyAndOrderFront();
    const auto before = FlowerRect(*doc);
    // Chosen with a click on its middle, which is what the pinch lands on.
    harness.ClickAt(view, view->ViewPointForDesign({0, 0}));
    harness.RunUntilIdle();
    const float zoom = view->DesignView()->GetCurrentZoom();

    harness.Magnify(view, 0.1);
    harness.Magnify(view, 0.1);
    harness.RunUntilIdle();
    EXPECT_EQ(view->CurrentGesture(), EmbroideryView::Gesture::Scaling);
    // A pinch that began by scaling never zooms, even where nothing is under it.
    Event away = GestureEvent(EventType::Magnify, view, 0.5);
    away.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign({before.left - 150.0, before.top - 150.0}), nullptr);
    view->MagnifyWithEvent(away);
    EXPECT_FLOAT_EQ(view->DesignView()->GetCurrentZoom(), zoom);
    // Nor does it turn the design.
    view->RotateWithEvent(GestureEvent(EventType::Rotate, view, 30));
    view->EndGestureWithEvent(GestureEvent(EventType::EndGesture, view, 0));
    harness.RunUntilIdle();
    const auto scaled = FlowerRect(*doc);
    EXPECT_GT(scaled.right - scaled.left, (before.right - before.left) * 1.15);
    EXPECT_EQ(UndoMenuTitle(), "Undo Scale");

    // A rotation is one step too.
    harness.Rotate(view, 10);
    harness.Rotate(view, 10);
    view->EndGestureWithEvent(GestureEvent(EventType::EndGesture, view, 0));
    harness.RunUntilIdle();
    EXPECT_EQ(UndoMenuTitle(), "Undo Rotate");
    // One step for the whole rotation: undoing it comes back to the scale.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Rotate"));
    harness.RunUntilIdle();
    EXPECT_EQ(UndoMenuTitle(), "Undo Scale");
    EXPECT_EQ(FlowerRect(*doc), scaled);
    // And the two pinch events were one step: undoing it gives the flower back.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Scale"));
    harness.RunUntilIdle();
    EXPECT_EQ(FlowerRect(*doc), before);
    auto edit = Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu();
    edit->Update();
    EXPECT_EQ(edit->Items()[1]->Title(), "Redo Scale");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo Scale"));
    harness.RunUntilIdle();
    EXPECT_EQ(FlowerRect(*doc), scaled);

    // An arrow key nudges the selection.
    const auto atRest = FlowerRect(*doc);
    harness.PressKey(KeyCode::kRightArrow);
    harness.RunUntilIdle();
    EXPECT_EQ(FlowerRect(*doc).left, atRest.left + 1);

    // A pinch over empty fabric zooms, though the flower stays selected; once zooming it
    // neither scales nor turns the flower under it, and its end adds no undo step.
    const auto nudged = FlowerRect(*doc);
    const std::string nudgeTitle = UndoMenuTitle();
    const float unzoomed = view->DesignView()->GetCurrentZoom();
    Event pinch = GestureEvent(EventType::Magnify, view, 0.2);
    pinch.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign({before.left - 150.0, before.top - 150.0}), nullptr);
    view->MagnifyWithEvent(pinch);
    EXPECT_EQ(view->CurrentGesture(), EmbroideryView::Gesture::Zooming);
    EXPECT_GT(view->DesignView()->GetCurrentZoom(), unzoomed * 1.1f);
    view->MagnifyWithEvent(GestureEvent(EventType::Magnify, view, 0.2));
    view->RotateWithEvent(GestureEvent(EventType::Rotate, view, 30));
    view->EndGestureWithEvent(GestureEvent(EventType::EndGesture, view, 0));
    harness.RunUntilIdle();
    EXPECT_GT(view->DesignView()->GetCurrentZoom(), unzoomed * 1.3f);
    EXPECT_EQ(FlowerRect(*doc), nudged);
    EXPECT_EQ(UndoMenuTitle(), nudgeTitle);
    EXPECT_EQ(view->CurrentGesture(), EmbroideryView::Gesture::None);

    // Pinches the engine cannot use leave the design, and the zoom stays within the limits;
    // a zoom-only gesture adds no undo step.
    harness.ClickAt(view, view->ViewPointForDesign({before.left - 150.0, before.top - 150.0}));
    harness.RunUntilIdle();
    const std::string undoTitle = UndoMenuTitle();
    const auto kept = FlowerRect(*doc);
    for (double m : {std::nan(""), -1.0, 1e6, -1e6}) {
        view->MagnifyWithEvent(GestureEvent(EventType::Magnify, view, m));
        const float z = view->DesignView()->GetCurrentZoom();
        EXPECT_GE(z, view->ZoomMin() * 0.999f) << m;
        EXPECT_LE(z, view->ZoomMax() * 1.001f) << m;
    }
    view->RotateWithEvent(GestureEvent(EventType::Rotate, view, 1e9));
    view->EndGestureWithEvent(GestureEvent(EventType::EndGesture, view, 0));
    harness.RunUntilIdle();
    EXPECT_EQ(FlowerRect(*doc), kept);
    EXPECT_EQ(UndoMenuTitle(), undoTitle);
    EXPECT_EQ(view->CurrentGesture(), EmbroideryView::Gesture::None);
}

TEST_F(EditorWindowTest, TheZoomLimitsFollowTheRealSizeCalibration)
{
    QorPlatform::Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
    ASSERT_TRUE(suite.SetObject(QORConfigureSettingsBase::kRealSizeKey, QorPlatform::Foundation::Value(200)));
    ASSERT_TRUE(suite.Synchronize());
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    EXPECT_FLOAT_EQ(wc->EditingView()->ZoomMin(), 0.04f);
    EXPECT_FLOAT_EQ(wc->EditingView()->ZoomMax(), 16.0f);
    // Unusable limits are refused.
    wc->EditingView()->SetZoomMin(0);
    wc->EditingView()->SetZoomMax(std::nanf(""));
    EXPECT_FLOAT_EQ(wc->EditingView()->ZoomMin(), 0.04f);
    EXPECT_FLOAT_EQ(wc->EditingView()->ZoomMax(), 16.0f);
}

// A window point becomes a design point as the zoom view gives it: into the view,
// CorrectPointToView, minus half the document, truncated toward zero.
TEST_F(EditorWindowTest, WindowPointsBecomeDesignPointsThroughTheZoomViewsSteps)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto view = wc->EditingView();
    struct Case {
        Point design;
        int32_t x, y;
    };
    for (const Case c : {Case{{0.25, -0.25}, 0, 0}, Case{{10.7, -10.7}, 10, -10}, Case{{-0.9, 0.9}, 0, 0},
                         Case{{-399.5, 250.5}, -399, 250}, Case{{1e9, -1e9}, 32767, -32767}}) {
        const auto p = view->DesignPoint(view->ConvertPointToView(view->ViewPointForDesign(c.design), nullptr));
        ASSERT_TRUE(p) << c.design.x;
        EXPECT_EQ(p->x, c.x) << c.design.x;
        EXPECT_EQ(p->y, c.y) << c.design.y;
    }
    EXPECT_FALSE(view->DesignPoint({std::nan(""), 10}));
    EXPECT_FALSE(view->DesignPoint({10, HUGE_VAL}));

    // The engine's zoom to a rectangle fits it into what shows, around its middle.
    view->DesignView()->ZoomInToRectangle({-100, -50, 300, 150});
    auto clip = std::dynamic_pointer_cast<ClipView>(view->Superview());
    ASSERT_TRUE(clip);
    const Size room = clip->Frame().size;
    EXPECT_NEAR(view->CurrentZoom(), std::min(room.width / 400, room.height / 200), 1e-3);
    const Rect shown = clip->DocumentVisibleRect();
    const Point middle = view->ViewPointForDesign({100, 50});
    EXPECT_NEAR(shown.origin.x + shown.size.width / 2, middle.x, 1);
    EXPECT_NEAR(shown.origin.y + shown.size.height / 2, middle.y, 1);
    // One without area is a click: a step in.
    const float zoom = view->CurrentZoom();
    view->DesignView()->ZoomInToRectangle({5, 5, 5, 90});
    EXPECT_NEAR(view->CurrentZoom(), zoom * kEmbroideryZoomClickIn, 1e-3);
}

namespace {

// A design view that writes down the presses it is given.
class PressLog : public EmbroideryEditing::CEmbroideryViewWindow {
public:
    using CEmbroideryViewWindow::CEmbroideryViewWindow;
    bool OnLButtonDown(EmbroideryEditing::ModifiersFlag, CommonTypes::PointI p) override { return Note("down", p); }
    bool OnLButtonUp(EmbroideryEditing::ModifiersFlag, CommonTypes::PointI p) override { return Note("up", p); }
    bool OnLButtonDblClick(EmbroideryEditing::ModifiersFlag, CommonTypes::PointI p) override { return Note("dblclick", p); }
    bool OnMouseMove(EmbroideryEditing::ModifiersFlag, CommonTypes::PointI p) override { return Note("move", p); }
    bool Note(const char* what, CommonTypes::PointI p)
    {
        log.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        return false;
    }
    std::vector<std::string> log;
};

// An embroidery view alone in the scroll view of a 500 x 300 window, showing a
// document of 1000 x 600 units fitted (half a point a unit).
struct LoneEmbroideryView {
    std::shared_ptr<EmbroideryEditing::CEditingWindowDocument> document =
        std::make_shared<EmbroideryEditing::CEditingWindowDocument>();
    std::shared_ptr<PressLog> design;
    std::shared_ptr<Window> window = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 500, 300));
    std::shared_ptr<EmbroideryView> view;

    explicit LoneEmbroideryView(Headless::Harness& harness)
    {
        document->SetEmbroiderySettings(
            std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
        design = std::make_shared<PressLog>(document);
        auto scroll = Foundation::Make<ScrollView>(Foundation::MakeRect(0, 0, 500, 300));
        window->ContentView()->AddSubview(scroll);
        view = QORZoomView::Make<EmbroideryView>(Foundation::MakeRect(0, 0, 500, 300), design);
        design->SetEditingView(view);
        document->SetView(design);
        scroll->SetDocumentView(view);
        window->MakeFirstResponder(view);
        window->MakeKeyAndOrderFront();
        view->SetDocumentSize({1000, 600});
        harness.RunUntilIdle();
    }
};

} // namespace

// The zoom view hands its presses to the engine's editing core: a double click is one
// down, one up and one double-click up, at the design point under the pointer.
TEST_F(EditorWindowTest, TheEmbroideryViewsDoubleClickIsOneDownOneUpAndOneDoubleClickUp)
{
    LoneEmbroideryView lone(harness);
    auto& view = lone.view;
    EXPECT_NEAR(view->CurrentZoom(), 0.5, 0.01);
    const Point at = view->ViewPointForDesign({-120.6, 40.6});
    harness.ClickAt(view, at, 1);
    harness.ClickAt(view, at, 2);
    EXPECT_EQ(lone.design->log, (std::vector<std::string>{"down -120,40", "up -120,40", "dblclick -120,40"}));
}

// A drag held past the edge of what shows scrolls the scroll view after a fifth of a
// second, and the tool hears of the point now under the pointer.
TEST_F(EditorWindowTest, ADragPastTheEdgeScrollsTheWorkAreaAfterAFifthOfASecond)
{
    LoneEmbroideryView lone(harness);
    auto& view = lone.view;
    view->ZoomSet(2, true);
    auto clip = std::dynamic_pointer_cast<ClipView>(view->Superview());
    ASSERT_TRUE(clip);
    const Rect before = clip->DocumentVisibleRect();
    const Point middle{before.origin.x + before.size.width / 2, before.origin.y + before.size.height / 2};
    harness.MouseDownAt(view, middle);
    // 20 points past the right edge: 10 units at this zoom.
    harness.MouseDragTo(view, {before.origin.x + before.size.width + 10, middle.y});
    EXPECT_TRUE(view->AutoScrollPending());
    lone.design->log.clear();
    harness.Advance(0.19);
    EXPECT_TRUE(lone.design->log.empty());
    harness.Advance(0.02);
    EXPECT_NEAR(clip->DocumentVisibleRect().origin.x, before.origin.x + 10, 0.01);
    EXPECT_EQ(lone.design->log.size(), 1u);
    harness.MouseUpAt(view, middle);
    EXPECT_FALSE(view->AutoScrollPending());
}

// ---- the design view's controller

TEST_F(EditorWindowTest, TheDesignViewControllerIsMadeOnceAndHandsItsViewStateToTheNext)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto first = wc->currentViewController();
    ASSERT_TRUE(first);
    EXPECT_TRUE(wc->embViewControllerSet());
    EXPECT_FALSE(wc->isInZudizoRuzodeMode());
    EXPECT_FLOAT_EQ(first->imageOpacity(), kDefaultImageOpacity);
    EXPECT_TRUE(wc->isBackgroundImageVisible());
    EXPECT_EQ(first->currentSelectionTool(), 0);

    // Asking for the view shown already: no new controller, no change to the bar.
    wc->viewSegControl()->SetEnabled(1, false);
    wc->setEmbViewController();
    EXPECT_EQ(wc->currentViewController(), first);
    EXPECT_FALSE(wc->viewSegControl()->IsEnabledForSegment(1));

    // Zoom and the middle of what shows carry over to another controller of the view.
    auto view = wc->EditingView();
    first->zoomInWithDocumentCentering();
    first->zoomInWithDocumentCentering();
    view->ScrollCentreAsPoint(view->ViewPointForDesign({120, -80}));
    const Point centre = view->CentrePoint();
    const float zoom = first->currentZoom();
    const auto state = first->getViewSyncObj();
    EmbroideryViewController next(wc, view);
    next.setDocumentSize(Document()->documentSize());
    EXPECT_NE(next.currentZoom(), zoom);
    next.applyViewSyncObj(state);
    EXPECT_NEAR(next.currentZoom(), zoom, zoom * 1e-4);
    EXPECT_NEAR(view->CentrePoint().x, centre.x, 1);
    EXPECT_NEAR(view->CentrePoint().y, centre.y, 1);
    // A state without numbers changes nothing.
    next.applyViewSyncObj({{"zoom", Foundation::Value("big")}, {"zoomViewMode", Foundation::Value()}});
    EXPECT_NEAR(next.currentZoom(), zoom, zoom * 1e-4);

    // The picture's opacity stays within 0 ... 1; at 0 the picture is not visible.
    struct Case {
        float set, expect;
    };
    for (const Case c : {Case{0.25f, 0.25f}, Case{std::nanf(""), 0.25f}, Case{2, 1}, Case{-1, 0}}) {
        first->setImageOpacity(c.set);
        EXPECT_FLOAT_EQ(first->imageOpacity(), c.expect) << c.set;
    }
    EXPECT_FALSE(wc->isBackgroundImageVisible());
}

namespace {

// A stitch-edit controller that keeps what the window hands it.
class HandOverProbe final : public ViewProtocol {
public:
    void deleteAction() override {}
    void setSelectionTool(int32_t) override {}
    void addSelectionTool(int32_t) override {}
    void endSelectionTool() override {}
    void modifyFlagsChanged(const Event&) override {}
    int32_t currentSelectionTool() override { return 0; }
    float currentZoom() override { return 2.5f; }
    void zoomFit() override {}
    void zoomInWithDocumentCentering() override {}
    void zoomOutWithDocumentCentering() override {}
    void zoomSetWithDocumentCentering(float) override {}
    void setDocumentSize(Size) override { ++documentSizes; }
    void setNeedsDisplay(bool) override {}
    void setZoomRange() override { ++zoomRanges; }
    Foundation::ValueDictionary getViewSyncObj() override { return state; }
    std::shared_ptr<EmbroideryEditing::IBaseElement> getCurrentSelection() override { return nullptr; }
    std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> getCommonView() override { return nullptr; }
    float imageOpacity() const override { return 0.5f; }
    void setImageOpacity(float) override {}
    bool answersFinalizeMethod() const override { return true; }
    void finalizeMethod() override { ++finalized; }
    void applyViewSyncObj(const Foundation::ValueDictionary& s) override { applied = s; }
    void setupViewWithSize(Size size) override { setUpWith = size; }

    Foundation::ValueDictionary state, applied;
    Size setUpWith;
    int documentSizes = 0, zoomRanges = 0, finalized = 0;
};

} // namespace

// The stitch-edit controller takes over the design view's state and gives it back;
// asking for the controller shown already changes nothing.
TEST_F(EditorWindowTest, TheViewStateGoesBetweenTheDesignAndStitchEditControllers)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    // Without stitch editing plugged in the design view stays.
    wc->setEditViewController();
    EXPECT_FALSE(wc->isInZudizoRuzodeMode());

    auto probe = std::make_shared<HandOverProbe>();
    int made = 0;
    EmbroideryWindowsController::SetEditViewControllerMaker([&](EmbroideryWindowsController&) {
        ++made;
        return probe;
    });
    wc->currentViewController()->zoomInWithDocumentCentering();
    const auto designState = wc->currentViewController()->getViewSyncObj();
    const Size shown = wc->scrollView()->ContentView()->Bounds().size;
    wc->setEditViewController();
    wc->setEditViewController();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(wc->currentViewController(), probe);
    EXPECT_TRUE(wc->isInZudizoRuzodeMode());
    EXPECT_FALSE(wc->embViewControllerSet());
    EXPECT_EQ(probe->applied.size(), designState.size());
    EXPECT_EQ(probe->applied.at("zoom").AsDouble(), designState.at("zoom").AsDouble());
    EXPECT_EQ(probe->setUpWith, shown);
    EXPECT_EQ(probe->zoomRanges, 1);
    EXPECT_FALSE(wc->viewSegControl()->IsEnabledForSegment(0));
    EXPECT_FALSE(wc->filmstripViewController()->IsShown());

    // Back to the design view: the probe is finalised once and its state is applied.
    probe->state = designState;
    wc->setEmbViewController();
    EXPECT_EQ(probe->finalized, 1);
    EXPECT_FALSE(wc->isInZudizoRuzodeMode());
    EXPECT_TRUE(wc->embViewControllerSet());
    EXPECT_NE(wc->currentViewController(), probe);
    EXPECT_NEAR(wc->currentViewController()->currentZoom(), designState.at("zoom").AsDouble(), 1e-3);
    EXPECT_TRUE(wc->viewSegControl()->IsEnabledForSegment(0));
    EXPECT_TRUE(wc->filmstripViewController()->IsShown());
    EmbroideryWindowsController::SetEditViewControllerMaker({});
}

// The window's Direve requests reach the design view only while it is shown; while a
// preview runs the Direve view takes the input, and after a cancel the design view again.
TEST_F(EditorWindowTest, DireveRequestsGoToTheDesignViewOnlyWhileItIsShown)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto view = wc->EditingView();
    harness.ClickAt(view, view->ViewPointForDesign({0, 0}));
    harness.RunUntilIdle();
    ASSERT_TRUE(wc->getCurrentSelection());
    EmbroideryEditing::DireveProperties p;
    p.repeats = 6;
    ASSERT_TRUE(wc->previewDireve(p));
    ASSERT_TRUE(view->Direve());
    EXPECT_EQ(&view->CurrentView(), static_cast<EmbroideryEditing::CEmbroideryViewBase*>(view->Direve().get()));
    EXPECT_TRUE(wc->cancelDireve());
    EXPECT_FALSE(view->Direve());
    EXPECT_EQ(&view->CurrentView(), static_cast<EmbroideryEditing::CEmbroideryViewBase*>(view->DesignView().get()));
    EXPECT_FALSE(wc->finishDireve(p));

    auto probe = std::make_shared<HandOverProbe>();
    EmbroideryWindowsController::SetEditViewControllerMaker([&](EmbroideryWindowsController&) { return probe; });
    wc->setEditViewController();
    ASSERT_TRUE(wc->isInZudizoRuzodeMode());
    EXPECT_FALSE(wc->previewDireve(p));
    EXPECT_FALSE(wc->finishDireve(p));
    EXPECT_FALSE(wc->cancelDireve());
    EXPECT_FALSE(view->Direve());
    wc->setEmbViewController();
    EmbroideryWindowsController::SetEditViewControllerMaker({});

    const std::size_t designs = wc->getDesignsList()->GetCount();
    ASSERT_TRUE(wc->previewDireve(p));
    ASSERT_TRUE(wc->finishDireve(p));
    EXPECT_FALSE(view->Direve());
    EXPECT_EQ(wc->getDesignsList()->GetCount(), designs);
    EXPECT_EQ(UndoMenuTitle(), "Undo Create Direve");
}

TEST_F(EditorWindowTest, TheContextMenuShowsTheWindowsItemsAboveTheDesignViewsEntries)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto doc = Document();
    auto view = wc->EditingView();
    harness.ClickAt(view, view->ViewPointForDesign({0, 0}));
    harness.RunUntilIdle();
    Event right;
    right.type = EventType::RightMouseDown;
    right.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign({0, 0}), nullptr);
    auto menu = view->MenuForEvent(right);
    ASSERT_TRUE(menu);
    ASSERT_GT(menu->Items().size(), 4u);
    const auto titles = Titles(*menu);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 3),
              (std::vector<std::string>{"Properties\u2026", "Group", "Ungroup"}));
    EXPECT_TRUE(menu->Items()[3]->IsSeparatorItem());
    // Copies each time: the window's own menu keeps its items.
    EXPECT_NE(menu->Items()[0], wc->embContextMenu()->Items()[0]);
    EXPECT_EQ(view->MenuForEvent(right)->Items().size(), menu->Items().size());
    // Over empty fabric the window's items still come.
    harness.ClickAt(view, view->ViewPointForDesign({FlowerRect(*doc).left - 150.0, FlowerRect(*doc).top - 150.0}));
    right.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign({FlowerRect(*doc).left - 150.0, FlowerRect(*doc).top - 150.0}), nullptr);
    auto empty = view->MenuForEvent(right);
    ASSERT_TRUE(empty);
    EXPECT_EQ(Titles(*empty)[0], "Properties\u2026");
}

// ---- keys through the application's monitor

namespace {

// Answers "probeKey:" from a menu item and counts it.
class KeyProbe : public Foundation::Object {
    QOR_OBJECT(KeyProbe, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<KeyProbe>& c)
    {
        c.Action("probeKey:", [](KeyProbe& p, const std::shared_ptr<Foundation::Object>&) { ++p.taken; });
    }
    int taken = 0;
};

} // namespace

TEST_F(EditorWindowTest, ArrowKeysNudgeOnlyWithoutASheetAndAlwaysReachTheMenus)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto doc = Document();
    auto view = wc->EditingView();
    auto window = wc->GetWindow();
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(view->HasKeyMonitor());
    harness.ClickAt(view, view->ViewPointForDesign({0, 0}));
    harness.RunUntilIdle();
    // A menu item on the right arrow: it takes the key after the tools had it.
    auto probe = Foundation::Make<KeyProbe>();
    auto probeMenu = Foundation::Make<Menu>("Probe");
    const std::string rightArrow = "\xEF\x9C\x83"; // U+F703
    auto item = probeMenu->AddItem("Right", Foundation::Sel("probeKey:"), rightArrow);
    item->SetTarget(probe);
    item->SetKeyEquivalentModifierMask(0);
    Application::Shared()->MainMenu()->AddItem("Probe", Foundation::Selector())->SetSubmenu(probeMenu);
    // Whoever is first responder: the monitor, not the responder chain, brings the key.
    window->MakeFirstResponder(nullptr);

    const auto start = FlowerRect(*doc);
    const std::size_t updates = wc->ControlPanelUpdateCount();
    harness.PressKey(KeyCode::kRightArrow, 0, rightArrow);
    harness.RunUntilIdle();
    EXPECT_EQ(FlowerRect(*doc).left, start.left + 1);
    EXPECT_EQ(probe->taken, 1);
    EXPECT_GT(wc->ControlPanelUpdateCount(), updates);

    // Key repeats in the thousands while a sheet comes and goes: none reaches the design
    // while the sheet is up, every one reaches the menus.
    auto sheet = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
    int nudges = 0;
    int pressed = 0;
    for (int round = 0; round < 4; ++round) {
        const bool withSheet = round % 2 == 0;
        const int presses = withSheet ? 1000 : 20;
        if (withSheet)
            window->BeginSheet(sheet, [](long) {});
        // Key even under the sheet: the sheet alone keeps the keys from the design.
        window->MakeKeyWindow();
        const auto before = FlowerRect(*doc);
        for (int i = 0; i < presses; ++i)
            harness.PressKey(KeyCode::kRightArrow, 0, rightArrow);
        pressed += presses;
        harness.RunUntilIdle();
        EXPECT_EQ(FlowerRect(*doc).left, before.left + (withSheet ? 0 : presses)) << round;
        nudges += withSheet ? 0 : presses;
        if (withSheet)
            window->EndSheet(sheet, 0);
    }
    EXPECT_EQ(FlowerRect(*doc).left, start.left + 1 + nudges);
    EXPECT_EQ(probe->taken, 1 + pressed);

    // A window that is not key leaves the design alone.
    auto other = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
    other->MakeKeyAndOrderFront();
    const auto atRest = FlowerRect(*doc);
    harness.PressKey(KeyCode::kLeftArrow);
    harness.RunUntilIdle();
    EXPECT_EQ(FlowerRect(*doc), atRest);
}

TEST_F(EditorWindowTest, ThePointerLeavingTheWorkAreaShowsTheArrow)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    Cursor::Crosshair()->Set();
    Event exit;
    exit.type = EventType::MouseExited;
    wc->EditingView()->MouseExited(exit);
    EXPECT_EQ(Cursor::Current(), Cursor::Arrow());
}

TEST(WorkAreaDrawing, TheSixMultiPositionHoopsShowNoRibbonLimit)
{
    struct Case {
        const char* type;
        bool without;
    };
    const Case cases[] = {{"Multipart", true},     {"MultipartLarge", true}, {"MultipartMaxi", true},
                          {"MultipartMega", true}, {"MultipartGiga", true},  {"TurnableMultipart", true},
                          {"Standard", false},     {"multipart", false},     {"", false}};
    for (const Case& c : cases) {
        auto hoop = Foundation::Make<QORHoopIdentifier>();
        hoop->setDictionaryValue(Foundation::Value(c.type), kHoopTypeKey);
        EXPECT_EQ(HoopWithoutRibbonLimit(hoop.get()), c.without) << c.type;
    }
    EXPECT_FALSE(HoopWithoutRibbonLimit(nullptr));
}

// ---- the design view's controller: selection, tracker, colour notices

TEST_F(EditorWindowTest, TheControllerSelectsByRectangleAndFindsTheSelectionsInside)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto doc = Document();
    auto controller = std::dynamic_pointer_cast<EmbroideryViewController>(wc->currentViewController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->document(), doc);
    const auto flower = FlowerRect(*doc);
    auto list = wc->getDesignsList();
    list->SetAllDesignsSelected(false);
    std::shared_ptr<EmbroideryEditing::IBaseElement> hit;
    EXPECT_EQ(controller->getSelectedDesignTracker({0, 0}, hit), 0);
    EXPECT_FALSE(hit);

    // A rectangle short of the flower selects nothing; one around it selects it.
    controller->selectDesignsWithRectangle(Foundation::MakeRect(flower.left + 10.0, flower.top + 10.0, 20, 20), 0);
    EXPECT_FALSE(controller->getCurrentSelection());
    controller->selectDesignsWithRectangle(
        Foundation::MakeRect(flower.left - 10.5, flower.top - 10.5, flower.right - flower.left + 21.9,
                             flower.bottom - flower.top + 21.9),
        0);
    ASSERT_TRUE(controller->getCurrentSelection());

    // Where the pinch scenario lands: the flower's inside.
    EXPECT_EQ(controller->getSelectedDesignTracker({0, 0}, hit), 1);
    EXPECT_EQ(hit, controller->getCurrentSelection());
    hit.reset();
    EXPECT_EQ(controller->getSelectedDesignTracker({flower.left - 400.0, flower.top - 400.0}, hit), 0);
    EXPECT_FALSE(hit);
    EXPECT_EQ(controller->getSelectedDesignTracker({std::nan(""), 0}, hit), 0);
    // Rectangles that are not numbers select within the engine's coordinates.
    controller->selectDesignsWithRectangle(Foundation::MakeRect(std::nan(""), 1e300, -1e300, 5), 0);
}

TEST_F(EditorWindowTest, TheControllerScalesAndTurnsTheSelectionForTheViewsGestures)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto doc = Document();
    auto view = wc->EditingView();
    auto controller = std::dynamic_pointer_cast<EmbroideryViewController>(wc->currentViewController());
    ASSERT_TRUE(controller);
    const auto before = FlowerRect(*doc);
    const Foundation::Point away{before.left - 400.0, before.top - 400.0};
    wc->getDesignsList()->SetAllDesignsSelected(false);
    // Nothing selected: nothing to scale or turn, and no pinch to end.
    EXPECT_FALSE(controller->scaleSelectedDesign(0.5f, {0, 0}));
    EXPECT_FALSE(controller->rotateSelectedDesign(10, {0, 0}));
    EXPECT_FALSE(controller->EndScaleSelectedDesign());

    harness.ClickAt(view, view->ViewPointForDesign({0, 0}));
    harness.RunUntilIdle();
    ASSERT_TRUE(controller->getCurrentSelection());
    auto rotatable = std::dynamic_pointer_cast<EmbroideryEditing::IRotatableDesignElement>(controller->getCurrentSelection());
    ASSERT_TRUE(rotatable);
    // Only the selection's inside counts, and only usable factors and points.
    for (const Foundation::Point p : {away, Foundation::Point{std::nan(""), 0}})
        EXPECT_FALSE(controller->scaleSelectedDesign(0.5f, p));
    for (float m : {std::nanf(""), -1.0f, -2.0f})
        EXPECT_FALSE(controller->scaleSelectedDesign(m, {0, 0})) << m;
    EXPECT_FALSE(controller->EndScaleSelectedDesign());
    EXPECT_EQ(FlowerRect(*doc), before);

    // Each turn adds its own degrees times the factor, in double, then float.
    const auto sameAngle = [](double a, double b) { return std::abs(std::remainder(a - b, 2 * std::numbers::pi)) < 1e-5; };
    const float angle = rotatable->GetRotationRadians();
    EXPECT_FALSE(controller->rotateSelectedDesign(10, away));
    ASSERT_TRUE(controller->rotateSelectedDesign(10, {0, 0}));
    EXPECT_TRUE(sameAngle(rotatable->GetRotationRadians(),
                          angle + float(10 * EmbroideryEditing::kGestureDegreesToRadians)));
    ASSERT_TRUE(controller->rotateSelectedDesign(-10, {0, 0}));
    EXPECT_TRUE(sameAngle(rotatable->GetRotationRadians(), angle));

    // The view's pinch scales through the controller, which holds the element until
    // the gesture ends: one EndScaleOp.
    harness.Magnify(view, 0.1);
    harness.RunUntilIdle();
    EXPECT_GT(FlowerRect(*doc).right - FlowerRect(*doc).left, before.right - before.left);
    EXPECT_TRUE(controller->EndScaleSelectedDesign());
    EXPECT_FALSE(controller->EndScaleSelectedDesign());
    harness.Magnify(view, 0.1);
    view->EndGestureWithEvent(GestureEvent(EventType::EndGesture, view, 0));
    harness.RunUntilIdle();
    EXPECT_FALSE(controller->EndScaleSelectedDesign());
    EXPECT_EQ(UndoMenuTitle(), "Undo Scale");
}

TEST_F(EditorWindowTest, ColourNoticesLightTheSelectionOnlyForTheirOwnDocument)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto doc = Document();
    auto view = wc->EditingView();
    harness.ClickAt(view, view->ViewPointForDesign({0, 0}));
    harness.RunUntilIdle();
    auto highlight = std::dynamic_pointer_cast<EmbroideryEditing::IDesignColourHighlight>(doc->getCurrentSelection());
    ASSERT_TRUE(highlight);
    ASSERT_FALSE(highlight->IsHighLightOn());

    // Another document's table, no document, an object of another kind: nothing lights.
    auto stranger = MakeEmbroideryDocument();
    NotifyShouldHighlightDesignColour(0, HoverTableIdentifier::makeWithDocument(stranger));
    NotifyShouldHighlightDesignColour(0, HoverTableIdentifier::makeWithDocument(nullptr));
    Foundation::NotificationCenter::Default().Post(
        kHighLightDesignColourNotification, Foundation::Make<KeyProbe>(),
        Foundation::Value(Foundation::ValueDictionary{{kColourIndexKey, Foundation::Value(0)}}));
    EXPECT_FALSE(highlight->IsHighLightOn());
    // A colour the design does not have changes nothing.
    NotifyShouldHighlightDesignColour(100000, HoverTableIdentifier::makeWithDocument(doc));
    EXPECT_FALSE(highlight->IsHighLightOn());

    NotifyShouldHighlightDesignColour(0, HoverTableIdentifier::makeWithDocument(doc));
    EXPECT_TRUE(highlight->IsHighLightOn());
    NotifyShouldUnhighlightDesignColour(0, HoverTableIdentifier::makeWithDocument(stranger));
    EXPECT_TRUE(highlight->IsHighLightOn());
    NotifyShouldUnhighlightDesignColour(0, HoverTableIdentifier::makeWithDocument(doc));
    EXPECT_FALSE(highlight->IsHighLightOn());
}

TEST_F(EditorWindowTest, AppearanceChangesRedrawAndAnUnusableCalibrationKeepsTheZoomLimitsNumbers)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto settings = wc->configureSettingsBase();
    auto view = wc->EditingView();
    struct Case {
        Foundation::Value realSize;
        float min, max;
    };
    const float d = 2.6f;
    const Case cases[] = {{Foundation::Value(200), 0.04f, 16.0f}, {Foundation::Value(0), 0.08f / d, 32.0f / d},
                          {Foundation::Value(200), 0.04f, 16.0f}, {Foundation::Value(-5), 0.08f / d, 32.0f / d},
                          {Foundation::Value(200), 0.04f, 16.0f}, {Foundation::Value("big"), 0.08f / d, 32.0f / d}};
    for (const Case& c : cases) {
        const std::size_t redraws = wc->UpdateCount();
        settings->SetRealSize(c.realSize);
        EXPECT_FLOAT_EQ(view->ZoomMin(), c.min) << c.realSize.AsString();
        EXPECT_FLOAT_EQ(view->ZoomMax(), c.max) << c.realSize.AsString();
        EXPECT_GT(wc->UpdateCount(), redraws);
    }
    // Each of the other observed settings redraws too.
    std::size_t redraws = wc->UpdateCount();
    settings->SetTextureName("None");
    EXPECT_GT(wc->UpdateCount(), redraws);
    redraws = wc->UpdateCount();
    settings->SetGridColour(QORConfigureSettingsBase::Color{1, 0, 0, 1});
    EXPECT_GT(wc->UpdateCount(), redraws);
    EXPECT_EQ(EmbroideryWindowsController::importantConfigKeys().size(), 5u);
}

TEST_F(EditorWindowTest, TheZoomLabelAndSliderFollowTheWorkAreasZoomAndTheCalibration)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto view = wc->EditingView();
    const auto expectShown = [&](double percent, const char* why) {
        EXPECT_EQ(wc->zoomLabel()->StringValue(), std::to_string(std::lround(percent)) + "%") << why;
        EXPECT_EQ(wc->zoomSlider()->IntegerValue(),
                  int64_t(QORZoomPercentageTransformer().PercentageToSlider(float(percent))))
            << why;
    };
    // The fitted window already shows its zoom.
    expectShown(double(view->DesignView()->GetCurrentZoom()) * 100 * 2.6, "fitted");
    // A zoom by any route (here the pinch's) moves both.
    view->EditingZoomAboutCentre(1 / 2.6);
    expectShown(100, "real size");
    EXPECT_GT(wc->zoomSlider()->IntegerValue(), 1900);
    EXPECT_LT(wc->zoomSlider()->IntegerValue(), 2100);
    view->EditingZoomAboutCentre(4 / 2.6);
    expectShown(400, "zoomed in");
    // A new calibration shows the same zoom as another percentage; an unusable one the
    // default's.
    const double zoom = view->DesignView()->GetCurrentZoom();
    wc->configureSettingsBase()->SetRealSize(Foundation::Value(200));
    expectShown(zoom * 100 * 2, "calibrated 200");
    wc->configureSettingsBase()->SetRealSize(Foundation::Value("big"));
    expectShown(zoom * 100 * 2.6, "unusable calibration");
}

TEST_F(EditorWindowTest, TheFilmstripGetsTheDesignViewsContextMenuOfItsOwnWindowOnly)
{
    auto& centre = FilmstripView::getFilmstripMenuGetterNotification();
    const auto count = [&] { return centre([](FilmstripMenuGetterCentre& c) { return c.ObserverCount(); }); };
    const std::size_t before = count();
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    EXPECT_EQ(count(), before + 1);
    // The design view again: no second registration.
    wc->setEmbViewController();
    EXPECT_EQ(count(), before + 1);

    Event right;
    right.type = EventType::RightMouseDown;
    right.locationInWindow = wc->EditingView()->ConvertPointToView(wc->EditingView()->ViewPointForDesign({0, 0}), nullptr);
    std::vector<std::pair<std::shared_ptr<Menu>, std::shared_ptr<View>>> replies;
    const FilmstripMenuReply reply = [&](std::shared_ptr<Menu> menu, std::shared_ptr<View> view) {
        replies.emplace_back(std::move(menu), std::move(view));
    };
    auto other = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 100, 100));
    centre([&](FilmstripMenuGetterCentre& c) {
        c.Notify(other, right, reply);
        c.Notify(nullptr, right, reply);
    });
    EXPECT_TRUE(replies.empty());
    centre([&](FilmstripMenuGetterCentre& c) { c.Notify(wc->GetWindow(), right, reply); });
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_TRUE(replies[0].first);
    EXPECT_EQ(Titles(*replies[0].first)[0], "Properties\u2026");
    EXPECT_EQ(replies[0].second, wc->EditingView());
}

namespace {

// A 16 x 12 picture whose every pixel differs from its neighbours.
std::shared_ptr<QorPlatform::Graphics::Image> StripedTexture()
{
    std::vector<uint32_t> argb(16 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            argb[size_t(y * 16 + x)] = 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 20) << 8 | uint32_t((x + y) % 2) * 0xFF;
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(16, 12, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    rep->FromPremultipliedARGB32(argb.data(), 16);
    rep->SetSize({16, 12});
    auto image = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{16, 12});
    image->AddRepresentation(rep);
    return image;
}

// The pixels of a 200 x 150 surface with the fabric filled at the zoom about the middle.
std::vector<uint32_t> TexturedFabric(double zoom, const std::function<void(QorPlatform::Graphics::RectF)>& fill)
{
    std::vector<uint32_t> pixels(200 * 150, 0);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 200, 150, 1);
    context->ConcatTransform({zoom, 0, 0, zoom, 100, 75});
    const QorPlatform::Graphics::CurrentContextScope current(context);
    fill(FabricArea({1000, 600}));
    context->Flush();
    return pixels;
}

} // namespace

TEST(WorkAreaDrawing, TheFabricTextureKeepsItsSizeOnScreenAndMatchesThePlainTiling)
{
    const auto texture = StripedTexture();
    FabricTextureTile tile;
    const auto fast = [&](QorPlatform::Graphics::RectF fabric) {
        DrawFabricTexture(*QorPlatform::Graphics::GraphicsContext::CurrentContext(), texture, fabric, tile);
    };
    // The plain tiling at the picture's own size, unturned.
    const auto plain = [&](QorPlatform::Graphics::RectF fabric) { QorHelpers::DrawTiledInRect(*texture, fabric, 0, {}, {0, 0}, 1); };
    for (double zoom : {0.1, 0.2, 1.0}) {
        const auto a = TexturedFabric(zoom, fast), b = TexturedFabric(zoom, plain);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto channel = [](uint32_t p, int shift) { return int(p >> shift & 0xFF); };
            for (int shift : {0, 8, 16, 24})
                if (std::abs(channel(a[i], shift) - channel(b[i], shift)) > 2) {
                    ++differing;
                    break;
                }
        }
        EXPECT_EQ(differing, 0u) << zoom;
    }
    // Where both zooms cover the surface, the same pixels: the texture does not scale.
    EXPECT_EQ(TexturedFabric(0.2, fast), TexturedFabric(1.0, fast));
    EXPECT_EQ(tile.picture, texture);
    // Nothing for no picture or an empty fabric.
    const auto none = TexturedFabric(1.0, [&](QorPlatform::Graphics::RectF fabric) {
        auto& context = *QorPlatform::Graphics::GraphicsContext::CurrentContext();
        DrawFabricTexture(context, nullptr, fabric, tile);
        DrawFabricTexture(context, texture, {0, 0, 0, 10}, tile);
    });
    EXPECT_EQ(std::count(none.begin(), none.end(), 0u), std::ptrdiff_t(none.size()));
}

namespace {

using DrawOp = QorPlatform::Graphics::DrawOperation;

bool SameColour(const QorPlatform::Graphics::Color& a, const QORConfigureSettingsBase::Color& b)
{
    return std::abs(a.red - b.red) < 1e-3 && std::abs(a.green - b.green) < 1e-3 && std::abs(a.blue - b.blue) < 1e-3 &&
           std::abs(a.alpha - b.alpha) < 1e-3;
}

// What a drawing call records, drawing nothing.
std::vector<DrawOp> Recorded(const std::function<void(QorPlatform::Graphics::GraphicsContext&)>& draw)
{
    std::vector<uint32_t> pixels(16 * 16);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 16, 16, 1);
    context->SetRecordOnly(true);
    const QorPlatform::Graphics::CurrentContextScope current(context);
    draw(*context);
    return context->Recording();
}

// An operation by kind, colour and place (tenths of a device pixel).
std::vector<long> Signature(const DrawOp& op)
{
    const auto byte = [](double c) { return std::lround(c * 255); };
    const auto tenth = [](double v) { return std::lround(v * 10); };
    return {long(op.kind), byte(op.colour.red), byte(op.colour.green), byte(op.colour.blue), byte(op.colour.alpha),
            tenth(op.deviceBounds.x), tenth(op.deviceBounds.y), tenth(op.deviceBounds.width), tenth(op.deviceBounds.height)};
}

} // namespace

// The work area's drawing as recorded, each run of operations named by its layer: the
// background colour, the texture's fill of the fabric, the 123 x 77 picture, the grid in
// its colour and the hoop as the hoop alone records it where the view draws it; the rest
// is the engine's drawing of the flower and its selection.
TEST_F(EditorWindowTest, TheWorkAreaDrawsItsLayersInOrderForEachViewMode)
{
    auto wc = OpenFlower();
    ASSERT_TRUE(wc);
    auto view = wc->EditingView();
    auto settings = wc->configureSettingsBase();
    const QORConfigureSettingsBase::Color background{1, 0, 1, 1}, grid{0, 1, 0, 1};
    settings->SetBackgroundColour(background);
    settings->SetGridColour(grid);
    auto picture = StripedTexture();
    wc->setBackgroundImage(picture);
    wc->setBackgroundSize({123, 77});
    wc->setBackgroundImagePoint({0, 0});
    wc->setBackgroundOn(true);
    ASSERT_EQ(wc->getBackgroundImage(), picture);

    // The ribbon limit's green, its width 2 points on screen.
    const QORConfigureSettingsBase::Color ribbon{64 / 255.0, 192 / 255.0, 64 / 255.0, 1};
    const auto layers = [&] {
        const float zoom = view->DesignView()->GetCurrentZoom();
        auto hoop = wc->getHoop();
        std::set<std::vector<long>> hoopOps;
        for (int type : {0, 1, 2})
            for (const DrawOp& op : Recorded([&](auto& context) {
                     view->CorrectDrawForZooming(context);
                     view->ContextToHoop00(context);
                     hoop->drawHoopForDrawType(type, zoom);
                 }))
                hoopOps.insert(Signature(op));
        EXPECT_FALSE(hoopOps.empty());
        const auto fabric = FabricArea(hoop->hoopSize());
        std::vector<std::string> names;
        for (const DrawOp& op : Recorded([&](auto& context) { view->DrawRect(view->Bounds(), context); })) {
            using K = DrawOp::Kind;
            if (op.kind == K::ClipRect || op.kind == K::ClipPath)
                continue;
            std::string name = "designs";
            if (hoopOps.count(Signature(op)))
                name = "hoop";
            else if (op.kind == K::FillRect && SameColour(op.colour, background))
                name = "background";
            else if (op.kind == K::FillPath && std::abs(op.deviceBounds.width - fabric.width) < 1 &&
                     std::abs(op.deviceBounds.height - fabric.height) < 1)
                name = "texture";
            else if (op.kind == K::Image && std::abs(op.deviceBounds.width - 123) < 1 &&
                     std::abs(op.deviceBounds.height - 77) < 1)
                name = "picture";
            else if (op.kind == K::StrokePath && SameColour(op.colour, grid))
                name = "grid";
            else if (op.kind == K::StrokePath && SameColour(op.colour, ribbon)) {
                name = "ribbon";
                EXPECT_NEAR(op.lineWidth * zoom, 2, 1e-3);
            }
            if (names.empty() || names.back() != name)
                names.push_back(name);
        }
        return names;
    };
    using V = std::vector<std::string>;
    struct Case {
        int32_t mode;
        bool grid;
        V layers;
    };
    const Case cases[] = {
        // Realistic: no hoop, grid or ribbon limit even with the grid on.
        {0, true, V{"background", "texture", "picture", "designs"}},
        {0, false, V{"background", "texture", "picture", "designs"}},
        // The outline and filled areas under the designs, the markers over the grid.
        {1, true, V{"background", "texture", "picture", "hoop", "designs", "grid", "hoop"}},
        {1, false, V{"background", "texture", "picture", "hoop", "designs", "hoop"}},
        // Flat: no texture and no hoop outline.
        {2, true, V{"background", "picture", "designs", "grid", "hoop"}},
        {2, false, V{"background", "picture", "designs", "hoop"}},
    };
    for (const Case& c : cases) {
        SharedData::Shared().configureSettings().setViewMode(c.mode);
        wc->setDrawGrid(c.grid);
        const V got = layers();
        std::string shown;
        for (const auto& name : got)
            shown += name + " ";
        EXPECT_EQ(got, c.layers) << c.mode << " " << c.grid << ": " << shown;
    }

    // A ribbon tool in a hoop long enough for ribbons: the limit comes last in the
    // standard modes, and not in the realistic one.
    Document()->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(3000, 3000));
    view->DesignView()->SetRibbonTool(EmbroideryEditing::CEmbroideryView::eAddByTablet, {200, 40, 40, 30}, {}, {});
    for (const auto& [mode, last] : std::vector<std::pair<int32_t, std::string>>{{0, "designs"}, {1, "ribbon"}, {2, "ribbon"}}) {
        SharedData::Shared().configureSettings().setViewMode(mode);
        const V got = layers();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), last) << mode;
        EXPECT_EQ(std::count(got.begin(), got.end(), "ribbon"), mode == 0 ? 0 : 1) << mode;
    }
    SharedData::Shared().configureSettings().setViewMode(kDefaultViewMode);
}

TEST_F(EditorWindowTest, AWindowClosedDuringAPinchAndADragLeavesNoTimerMonitorOrObserverBehind)
{
    const std::size_t monitors = LocalMonitorCount();
    auto& centre = FilmstripView::getFilmstripMenuGetterNotification();
    const auto filmstripObservers = [&] { return centre([](FilmstripMenuGetterCentre& c) { return c.ObserverCount(); }); };
    const std::size_t observers = filmstripObservers();
    {
        auto wc = OpenFlower();
        ASSERT_TRUE(wc);
        std::weak_ptr<EmbroideryView> weakView = wc->EditingView();
        auto view = weakView.lock();
        wc->GetWindow()->MakeKeyAndOrderFront();
        EXPECT_EQ(LocalMonitorCount(), monitors + 1);
        harness.ClickAt(view, view->ViewPointForDesign({0, 0}));
        harness.Magnify(view, 0.1);
        EXPECT_EQ(view->CurrentGesture(), EmbroideryView::Gesture::Scaling);
        // A drag past the edge: the scroll check waits.
        const auto right = view->Bounds().origin.x + view->Bounds().size.width + 40;
        harness.MouseDownAt(view, view->ViewPointForDesign({0, 0}));
        harness.MouseDragTo(view, view->ViewPointForDesign({right, 0}));
        EXPECT_TRUE(view->AutoScrollPending());

        Document()->Close();
        wc.reset();
        harness.Advance(0.5);
        // The gesture's end and more events reach a view whose window has gone.
        view->EndGestureWithEvent(GestureEvent(EventType::EndGesture, view, 0));
        view->MagnifyWithEvent(GestureEvent(EventType::Magnify, view, 0.2));
        Event up = GestureEvent(EventType::LeftMouseUp, view, 0);
        up.clickCount = 1;
        view->MouseUp(up);
        view.reset();
        harness.RunUntilIdle();
        EXPECT_TRUE(weakView.expired());
    }
    EXPECT_EQ(LocalMonitorCount(), monitors);
    EXPECT_EQ(filmstripObservers(), observers);
    EXPECT_TRUE(Documents().empty());
}
