// The splitter: the assistant's layout on opening, its kept and reset splits, the
// turnable hoops, the OK alerts and hand-over, the scale field and removing the split;
// the view's tools as event scripts; the options sheet's texts, best fit, locked
// controls and reset warning.
#include "SkeinhubUI1/SplitAssistants/tests/SplitTestSupport.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SplitProjectAssistant.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterAssistant.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterOptions.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace {

using namespace SplitTest;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Value;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::SplitAssistants::CSplitterProperties;
using QorSoftware::SplitAssistants::kMaxSplitterHoopsAlong;
using Point = QorPlatform::Foundation::Point;

// A context that records what is drawn and touches no pixel.
struct SplitterRecording {
    // The context draws into the memory of pixels, so pixels is declared first: it is sized before
    // the body runs and destroyed after the context. A copy of this struct would share a context
    // that still points at the first one's pixels.
    explicit SplitterRecording(int w, int h) : pixels(size_t(w) * size_t(h))
    {
        context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), w, h, 1);
        context->SetRecordOnly(true);
    }
    std::vector<uint32_t> pixels;
    std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context;
};

// Drives the splitter through Open, which plays the part of the stitch editor. The record belongs
// to the fixture and outlives the assistants, so a second Open shows the split the first one left
// behind, and a new record starts a new split.
class SplitterTest : public Fixture {
protected:
    // The stitch editor's calls 1-8 on a design of the size (0.1 mm).
    std::shared_ptr<QORSplitterAssistant> Open(int width, int height, std::shared_ptr<QORHoopIdentifier> turnable = nullptr,
                                               const char* savedHoop = "H100")
    {
        // Clearing the rotated sizes keeps a size from an earlier pass from replacing the
        // catalogue's. Passing null leaves the defaults as the last Open left them, as a test of
        // reopening needs.
        if (savedHoop) {
            Defaults().SetObject(QORSplitterAssistant::kDefaultHoopKey, Value(savedHoop));
            Defaults().SetObject(QORSplitterAssistant::kRotatedWidthKey, Value());
            Defaults().SetObject(QORSplitterAssistant::kRotatedHeightKey, Value());
        }
        auto a = Make<QORSplitterAssistant>();
        // The record goes in before the turnable hoop, because handing in a hoop compares it with
        // the record and may reset the split.
        a->setSplitterProperties(record);
        a->setSensitivity(160, 8, 0, 10);
        a->setMetric(true);
        a->setHoopDb(catalogue.get());
        // The editor also hands in "no turnable hoop" to a record without a hoop, which
        // forgets the saved hoop; these tests choose the saved hoop instead.
        if (turnable)
            a->setTurnableHoop(turnable);
        a->setGridSize(10, std::nullopt);
        const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs{CentredBlock(width, height, 100)};
        // The design comes after units, sensitivity, hoops and grid, so that laying out the
        // hoopings has these to work with.
        a->setDesign(&designs);
        parent = Make<Window>(QorPlatform::Foundation::MakeRect(0, 0, 1200, 900));
        parent->OrderFront();
        // Keeps the code of each sheet that ends: 1 after Cancel and 0 after removing the split.
        parent->BeginSheet(a->GetWindow(), [this](long code) { endCodes.push_back(code); });
        harness.RunUntilIdle();
        return a;
    }
    std::shared_ptr<QORHoopIdentifier> TypedHoop(const char* id, const wchar_t* type, bool natural = true) const
    {
        // Takes a hoop from the catalogue and overwrites its type. That gives types the catalogue
        // does not hold, such as MultipartMega on Stack1.
        auto hoop = CatalogueHoop(id, natural);
        // The letters are narrowed one by one, which is right for ASCII names like those used
        // here.
        std::wstring w = type;
        hoop->setDictionaryValue(Value(std::string(w.begin(), w.end())), kHoopTypeKey);
        return hoop;
    }
    // A layout point (0.1 mm, y down from the layout centre) in the view's coordinates.
    static Point ToView(const QORSplitterView& v, double x, double y)
    {
        // The layout centre is the middle of the bounds, and the view's y runs upwards. With
        // bounds of 400 x 300, the layout point (10, 20) becomes (210, 130).
        const auto b = v.Bounds().size;
        return {x + b.width / 2, b.height / 2 - y};
    }
    void RecordAlerts(int count = 1)
    {
        // Must be called before the action that raises the alert. Each queued answer is 1000, the
        // first button, and stores the message for the test to compare.
        for (int i = 0; i < count; ++i)
            harness.AnswerModal([this](ModalRequest& r) {
                if (r.alert)
                    alerts.push_back(r.alert->MessageText());
                return long(1000);
            });
    }

    std::shared_ptr<CSplitterProperties> record = std::make_shared<CSplitterProperties>();
    std::shared_ptr<Window> parent;
    std::vector<long> endCodes;
    std::vector<std::string> alerts;
};

// ---- the assistant

TEST_F(SplitterTest, OpeningLaysTheHoopingsOutCentredOnTheDesign)
{
    // 150 mm under two 100 mm hoopings leaves 200 - 150 = 50 mm to share, hence the overlap of
    // 500. At 400 x 250 mm, three upright 200 x 260 mm hoopings beat the 2 x 2 that the turned
    // hoop needs. An overlap of 0 in a row means it is not checked.
    struct Row {
        int width, height;
        const char* hoop;
        int across, down, overlap;
    } rows[] = {
        {1500, 1000, "H100", 2, 1, 500}, // two hoopings, the overlap as large as half the hoop
        {4000, 2500, "UniLarge3", 3, 1, 0}, // three hoopings natural against four turned
        {800, 800, "H100", 1, 1, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        // Without a new record the second row would reopen the split of the first.
        record = std::make_shared<CSplitterProperties>();
        auto a = Open(row.width, row.height, nullptr, row.hoop);
        ASSERT_TRUE(record->hoop);
        EXPECT_EQ(record->hoop->hoopId(), row.hoop);
        EXPECT_TRUE(record->splitActive);
        EXPECT_TRUE(record->multiHoops.m_hoopRef);
        EXPECT_EQ(record->multiHoops.Across(), row.across);
        EXPECT_EQ(record->multiHoops.Down(), row.down);
        if (row.overlap) {
            EXPECT_EQ(record->multiHoops.Overlap(), row.overlap);
        }
        // One cut lies between neighbouring columns and one between neighbouring rows, so the
        // count is (across - 1) + (down - 1): 1, 2 and 0 for these rows.
        EXPECT_EQ(record->cuts.Count(), row.across + row.down - 2);
        // Two equal hoopings centred on the design meet at its middle, so the whole cut lies on x
        // = 0.
        if (row.width == 1500) {
            for (const auto& p : record->cuts.Cut(0).Points())
                EXPECT_EQ(p.x, 0);
        }
        EXPECT_FALSE(a->hasChangedPoints());
        // The bounds run from minus half to plus half of the design: 1500 x 1000 gives -750, -500,
        // 750, 500.
        EXPECT_EQ(a->bounds(), (RectI{-row.width / 2, -row.height / 2, row.width / 2, row.height / 2}));
        a->cancelAction(nullptr);
        harness.RunUntilIdle();
    }
    EXPECT_EQ(endCodes, (std::vector<long>{1, 1, 1}));
    // The last hoop is remembered for the next new split.
    EXPECT_EQ(Defaults().StringForKey(QORSplitterAssistant::kDefaultHoopKey), "H100");
}

TEST_F(SplitterTest, ReopeningShowsTheMovedPointsAndTheOptionsThenWarn)
{
    auto a = Open(1500, 1000);
    auto view = a->splitterView();
    ASSERT_TRUE(view);
    // Index 1 is an inner point. It is copied, as the drag below changes the cut itself.
    const PointI first = record->cuts.Cut(0).Points()[1];
    harness.Drag(view, ToView(*view, first.x, first.y), ToView(*view, first.x + 100, first.y), 4);
    EXPECT_TRUE(a->hasChangedPoints());
    const auto moved = record->cuts.Cut(0).Points();
    EXPECT_NE(moved[1], first);
    a->cancelAction(nullptr);
    harness.RunUntilIdle();

    // The same record goes in again, and null keeps the saved defaults untouched. The moved points
    // can therefore only come from the record.
    auto again = Open(1500, 1000, nullptr, nullptr);
    EXPECT_EQ(record->cuts.Cut(0).Points(), moved);
    EXPECT_TRUE(again->hasChangedPoints());
    // The options sheet warns before a changed overlap resets them; Cancel keeps them.
    again->hoopAndLayoutOptionsAction(nullptr);
    harness.RunUntilIdle();
    auto options = again->m_options;
    ASSERT_TRUE(options);
    // The options sheet counts in millimetres, so this asks for 30 mm. It differs from the 50 mm
    // of the opened layout and would lay the cuts out anew.
    options->setOverlap(30);
    harness.AnswerModal([this](ModalRequest& r) {
        alerts.push_back(r.alert ? r.alert->MessageText() : "");
        // 1001 is the alert's second button, Cancel.
        return long(1001);
    });
    options->OKAction(options->m_OKButton);
    harness.RunUntilIdle();
    EXPECT_EQ(alerts, (std::vector<std::string>{QORSplitterOptions::kResetQuestion}));
    EXPECT_EQ(record->cuts.Cut(0).Points(), moved);
    // The sheet stays up; its Cancel changes nothing.
    ASSERT_TRUE(again->m_options);
    options->cancelAction(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(again->m_options);
    EXPECT_EQ(record->cuts.Cut(0).Points(), moved);
}

TEST_F(SplitterTest, TurnableHoopsGetTheirFixedPositionsAndOverlap)
{
    // One position of a turnable hoop covers half of the divided side plus half the overlap. With
    // 1400 x 2000, side by side gives 700 + 150 = 850 x 2000, Maxi gives 1400 x 1150 and Mega,
    // with its overlap of 1200, 1400 x 1600.
    struct Row {
        const char* id;
        const wchar_t* type;
        bool natural;
        int across, down, overlap;
        bool sideBySide;
    } rows[] = {
        {"Side1", L"Multipart", true, 2, 1, 300, true},
        {"Side1", L"Multipart", false, 1, 2, 300, true},
        {"Stack1", L"MultipartMaxi", true, 1, 2, 300, false},
        {"Stack1", L"MultipartMega", true, 1, 2, 1200, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        record = std::make_shared<CSplitterProperties>();
        auto hoop = TypedHoop(row.id, row.type, row.natural);
        auto a = Open(2000, 2000, hoop);
        EXPECT_EQ(a->getDefaultOverlap(), row.overlap);
        EXPECT_EQ(record->multiHoops.Across(), row.across);
        EXPECT_EQ(record->multiHoops.Down(), row.down);
        EXPECT_EQ(record->multiHoops.Overlap(), row.overlap);
        const auto raw = hoop->rawHoopSize();
        auto expected = row.sideBySide ? QorPlatform::Graphics::SizeF{raw.width * 0.5 + row.overlap / 2, raw.height}
                                       : QorPlatform::Graphics::SizeF{raw.width, raw.height * 0.5 + row.overlap / 2};
        // rawHoopSize does not follow the orientation, so the expected size is swapped for a
        // turned hoop. The positions turn with it, from 2 x 1 to 1 x 2.
        if (!row.natural)
            std::swap(expected.width, expected.height);
        EXPECT_EQ(record->multiHoops.Hoop(), (SizeI{int(expected.width), int(expected.height)}));
        a->cancelAction(nullptr);
        harness.RunUntilIdle();
    }
}

TEST_F(SplitterTest, HandingInAnotherTurnableHoopResetsTheSplitAndTheSameKeepsIt)
{
    auto side = TypedHoop("Side1", L"Multipart");
    auto a = Open(2000, 2000, side);
    auto& cut = record->cuts.Cut(0);
    // A point has to be captured before MovePoint can move it. This does by hand what a mouse
    // press and drag do in the view.
    cut.PointCaptured(cut.Points()[1], 1);
    cut.MovePoint({cut.Points()[1].x + 40, cut.Points()[1].y}, true);
    const auto edited = cut.Points();
    a->cancelAction(nullptr);
    harness.RunUntilIdle();

    // A new hoop object with the same identifier, type and orientation keeps the edits, so the
    // match does not rest on the object being the same.
    Open(2000, 2000, TypedHoop("Side1", L"Multipart"));
    EXPECT_EQ(record->cuts.Cut(0).Points(), edited);

    // A saved hoop is put in place so that the check at the end can see it forgotten.
    Defaults().SetObject(QORSplitterAssistant::kDefaultHoopKey, Value("H100"));
    auto other = Make<QORSplitterAssistant>();
    other->setSplitterProperties(record);
    // Only the orientation differs here, and that is enough to count as another hoop. The split is
    // reset at once, before any design is handed in.
    other->setTurnableHoop(TypedHoop("Side1", L"Multipart", false));
    EXPECT_FALSE(record->splitActive);
    EXPECT_FALSE(record->hoop);
    EXPECT_TRUE(Defaults().ObjectForKey(QORSplitterAssistant::kDefaultHoopKey).IsNil());
}

TEST_F(SplitterTest, OkRefusesLayoutsThatDoNotNeedOrDoNotCoverASplit)
{
    // 80 x 80 mm fits the 100 mm hoop, so OK answers with the first of the two messages and hands
    // nothing over.
    auto a = Open(800, 800);
    RecordAlerts();
    a->OKAction(a->m_OKButton);
    harness.RunUntilIdle();
    a->cancelAction(nullptr);
    harness.RunUntilIdle();

    record = std::make_shared<CSplitterProperties>();
    a = Open(2500, 1000);
    ASSERT_EQ(record->multiHoops.Across(), 3);
    // Fewer hoops across than the design needs, though more than one down.
    record->multiHoops.Setup(record->multiHoops.Hoop(), 2, 2, record->multiHoops.Overlap());
    RecordAlerts();
    a->OKAction(a->m_OKButton);
    harness.RunUntilIdle();
    EXPECT_EQ(alerts, (std::vector<std::string>{
                          "The embroidery fits into the selected hoop and does not need to be split",
                          "The total area is not large enough to fit the embroidery"}));
    EXPECT_FALSE(a->splitProjectAssistant());
}

TEST_F(SplitterTest, OkHandsTheLayoutAndCopiedCutsToTheSplitProjectAssistant)
{
    auto a = Open(1500, 1000);
    auto& cut = record->cuts.Cut(0);
    // The cut is bent first, so the comparison below would fail if straight cuts were handed over.
    cut.PointCaptured(cut.Points()[1], 1);
    cut.MovePoint({cut.Points()[1].x + 60, cut.Points()[1].y}, true);
    a->OKAction(a->m_OKButton);
    harness.RunUntilIdle();
    ASSERT_TRUE(a->splitProjectAssistant());
    const auto* handed = a->lastHandOver();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->m_multiHoops.Across(), 2);
    EXPECT_EQ(handed->m_cuts.Cut(0).Points(), record->cuts.Cut(0).Points());
    // A copy by value: later edits of the record leave the hand-over alone.
    record->cuts.Cut(0).PointCaptured(record->cuts.Cut(0).Points()[1], 1);
    record->cuts.Cut(0).MovePoint({0, 0}, true);
    EXPECT_NE(handed->m_cuts.Cut(0).Points(), record->cuts.Cut(0).Points());
    EXPECT_EQ(a->splitProjectAssistant()->model()->filename(), "Splitter");
    // The sheets are stacked: the splitter stays on the editor's window and the project assistant
    // opens on the splitter. Ending the wrong one would leave the other without its parent.
    EXPECT_EQ(parent->AttachedSheet(), a->GetWindow());
    EXPECT_EQ(a->GetWindow()->AttachedSheet(), a->splitProjectAssistant()->GetWindow());
}

TEST_F(SplitterTest, TheScaleFieldZoomsAndLosesItsPercentSign)
{
    auto a = Open(1500, 1000);
    a->m_scaleTextBox->SetStringValue("150%");
    // Setting the text in code does not count as typing, so the change is reported by hand.
    a->controlTextDidChange(a->m_scaleTextBox);
    EXPECT_FLOAT_EQ(a->splitterView()->CurrentZoom(), 1.5f);
    EXPECT_EQ(a->m_scaleTextBox->StringValue(), "150");
    // A typed zoom leaves fit mode, and the button shows it.
    EXPECT_EQ(a->m_scaleToFitButton->State(), 0);
    // Zooms that are no zoom keep the view's limits.
    for (const char* text : {"0", "nan", "1000000000", "-5"}) {
        a->m_scaleTextBox->SetStringValue(text);
        a->controlTextDidChange(a->m_scaleTextBox);
        const float z = a->splitterView()->CurrentZoom();
        EXPECT_TRUE(std::isfinite(z) && z >= a->splitterView()->ZoomMin() && z <= a->splitterView()->ZoomMax()) << text;
    }
}

TEST_F(SplitterTest, NewBoundsInFitModeFitAgainAndShowTheFitScale)
{
    auto a = Open(1500, 1000);
    auto v = a->splitterView();
    ASSERT_EQ(v->GetZoomViewMode(), QORZoomView::kZoomFit);
    const float fit = v->CurrentZoom();
    const auto b = v->Bounds().size;
    // Bounds three times as large would by themselves show the layout at a third of the zoom. In
    // fit mode the view fits again, so the zoom comes back to its earlier value.
    v->SetBounds(Rect{{0, 0}, {b.width * 3, b.height * 3}});
    EXPECT_NEAR(v->CurrentZoom(), fit, fit * 1e-5f);
    char text[32];
    // The fit scale is shown as a whole percentage with its sign, while a typed value loses the
    // sign.
    std::snprintf(text, sizeof text, "%.0f%%", double(v->CurrentZoom()) * 100);
    EXPECT_EQ(a->m_scaleTextBox->StringValue(), text);
    // Zoomed freely, new bounds stay as they are.
    a->m_scaleTextBox->SetStringValue("150");
    a->controlTextDidChange(a->m_scaleTextBox);
    const auto free = v->Bounds().size;
    v->SetBounds(Rect{{0, 0}, {free.width * 2, free.height * 2}});
    // Twice the bounds in the same frame halves the zoom of 1.5, and nothing fits it again.
    EXPECT_NEAR(v->CurrentZoom(), 0.75f, 1e-4f);
}

TEST_F(SplitterTest, RemovingTheSplitLeavesStraightCutsAndStartsAfreshNextTime)
{
    auto a = Open(1500, 1000);
    auto& cut = record->cuts.Cut(0);
    cut.PointCaptured(cut.Points()[1], 1);
    cut.MovePoint({cut.Points()[1].x + 60, cut.Points()[1].y}, true);
    // The removal asks first. The recorded answer 1000 agrees to it; without that the split would
    // stay.
    RecordAlerts();
    a->removeSplitAction(a->m_removeSplitButton);
    harness.RunUntilIdle();
    EXPECT_FALSE(record->splitActive);
    for (const auto& p : record->cuts.Cut(0).Points())
        EXPECT_EQ(p.x, 0);
    // Removing the split also closes the sheet, with 0 where Cancel gives 1, so the caller can
    // tell the two apart.
    EXPECT_EQ(endCodes, (std::vector<long>{0}));
}

TEST_F(SplitterTest, LayoutsPastTheMaximumAreHeldToItWithoutOverrunningTheCuts)
{
    // A record asking 60 x 60 hoopings, as a damaged document might.
    auto a = Open(1500, 1000);
    // Both counts are cut down to kMaxSplitterHoopsAlong, separately for each direction. The cuts
    // follow from the held counts and not from the 60 that were asked for.
    a->setupCutsAcross(60, 60, 200, 1);
    EXPECT_EQ(record->multiHoops.Across(), kMaxSplitterHoopsAlong);
    EXPECT_EQ(record->multiHoops.Down(), kMaxSplitterHoopsAlong);
    EXPECT_EQ(record->cuts.Count(), 2 * kMaxSplitterHoopsAlong - 2);
    // The view draws and hit-tests every one.
    SplitterRecording rec(400, 300);
    QORSplitterView::drawWidgets(record, 1, *rec.context);
    // Each point leaves two entries in the recording. Taking the size of cut 0 for the total works
    // because the cuts of a fresh layout have equally many points.
    EXPECT_EQ(rec.context->Recording().size(), 2 * (record->cuts.Cut(0).Points().size() * record->cuts.Count()));
}

TEST_F(SplitterTest, StoredDefaultsOfTheWrongKindFallBack)
{
    Defaults().SetObject(QORSplitterAssistant::kRotatedWidthKey, Value("wide"));
    Defaults().SetObject(QORSplitterAssistant::kRotatedKey, Value("yes"));
    // A width of a million is no usable window size, so the frame opens at kDefaultWidth instead.
    Defaults().SetObject(QORSplitterAssistant::kWindowWidthKey, Value(1e6));
    Defaults().SetObject(QORSplitterAssistant::kWindowHeightKey, Value(0.0));
    auto a = Open(1500, 1000);
    ASSERT_TRUE(record->hoop);
    EXPECT_EQ(record->hoop->hoopSize().width, CatalogueHoop("H100")->hoopSize().width);
    EXPECT_EQ(record->hoop->hoopSize().height, CatalogueHoop("H100")->hoopSize().height);
    EXPECT_EQ(a->GetWindow()->Frame().size.width, QORSplitterAssistant::kDefaultWidth);
    a->cancelAction(nullptr);
    harness.RunUntilIdle();
    // A hoop the catalogue lost: its default hoop.
    record = std::make_shared<CSplitterProperties>();
    // The saved identifier is not in the catalogue. The record still gets a hoop, so the layout
    // does not have to cope with a null one.
    Open(1500, 1000, nullptr, "NoSuchHoop");
    EXPECT_TRUE(record->hoop);
    EXPECT_NE(record->hoop->hoopId(), "NoSuchHoop");
}

// ---- the view

TEST_F(SplitterTest, AClickWithinSixPixelsCapturesAPointAtAnyZoom)
{
    auto a = Open(1500, 1000);
    auto view = a->splitterView();
    for (const float zoom : {0.25f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        // These zooms are whole percentages (25, 50, 100, 200), so the typed text gives back the
        // exact value.
        a->m_scaleTextBox->SetStringValue(std::to_string(int(zoom * 100)));
        a->controlTextDidChange(a->m_scaleTextBox);
        ASSERT_FLOAT_EQ(view->CurrentZoom(), zoom);
        const PointI p = record->cuts.Cut(0).Points()[1];
        // Six pixels on the screen are 6 / zoom layout units: 24 at a zoom of 0.25 and 3 at 2. The
        // 0.01 keeps the test just inside the edge.
        const double reach = 6 / zoom - 0.01;
        // The third offset is full reach in both directions, about 8.5 pixels away in a straight
        // line, and it still hits. The reach is therefore a square around the point, not a circle.
        for (const auto& [dx, dy] : {std::pair{reach, 0.0}, {0.0, -reach}, {-reach, reach}}) {
            EXPECT_EQ(view->pointHit(0, {p.x + dx, p.y + dy}), 1);
        }
        // One unit past the reach misses, and -1 stands for no point.
        EXPECT_EQ(view->pointHit(0, {p.x + 6 / zoom + 1, double(p.y)}), -1);
    }
}

TEST_F(SplitterTest, TheDeleteToolSparesEndPointsAndInsertThenDragMovesTheNewPoint)
{
    auto a = Open(1500, 1000);
    auto view = a->splitterView();
    auto points = record->cuts.Cut(0).Points();
    // Two end points and at least one between them, or there would be nothing that the tool may
    // delete.
    ASSERT_GE(points.size(), 3u);
    a->removePointAction(nullptr);
    // The view is clicked on both end points first, and the count must not change. The click on an
    // inner point then removes exactly one.
    harness.ClickAt(view, ToView(*view, points.front().x, points.front().y));
    harness.ClickAt(view, ToView(*view, points.back().x, points.back().y));
    EXPECT_EQ(record->cuts.Cut(0).Points().size(), points.size());
    harness.ClickAt(view, ToView(*view, points[1].x, points[1].y));
    EXPECT_EQ(record->cuts.Cut(0).Points().size(), points.size() - 1);

    // Insert half way along the first segment, then drag it past the band: it stays inside.
    a->addPointAction(nullptr);
    // Read again, since the deletion changed which points are neighbours.
    points = record->cuts.Cut(0).Points();
    const double mx = (points[0].x + points[1].x) / 2.0, my = (points[0].y + points[1].y) / 2.0;
    const RectI band = record->cuts.Cut(0).GetLimitRect();
    // One gesture does both steps: the press inserts a point on the segment and the drag moves it.
    // The target lies 500 mm to the side, so the point stops at the band's right edge.
    harness.Drag(view, ToView(*view, mx, my), ToView(*view, mx + 5000, my + 20), 3);
    const auto after = record->cuts.Cut(0).Points();
    // The new point sits at index 1, between the two ends of the segment that was clicked, so the
    // order along the cut is kept.
    ASSERT_EQ(after.size(), points.size() + 1);
    EXPECT_EQ(after[1].x, band.right);
    EXPECT_TRUE(a->hasChangedPoints());
}

TEST_F(SplitterTest, EndPointsMoveOnlyAcrossTheCutAndInsideTheBand)
{
    auto a = Open(1500, 1000);
    auto view = a->splitterView();
    const PointI end = record->cuts.Cut(0).Points().front();
    const RectI band = record->cuts.Cut(0).GetLimitRect();
    harness.MouseDownAt(view, ToView(*view, end.x, end.y));
    // The drag goes sideways and along the cut at once. The end point must take the sideways part
    // and drop the rest, or the cut would no longer reach the edge of the design.
    harness.MouseDragTo(view, ToView(*view, end.x + 40, end.y + 150));
    harness.MouseDragTo(view, ToView(*view, end.x + 80, end.y + 300));
    // Checked before the button is released, while the drag still decides the cursor.
    EXPECT_EQ(harness.CurrentCursorName(), QORSplitterView::kHorizontalCursor);
    harness.MouseUpAt(view, ToView(*view, end.x + 80, end.y + 300));
    const PointI moved = record->cuts.Cut(0).Points().front();
    EXPECT_EQ(moved.y, end.y);
    EXPECT_NE(moved.x, end.x);
    EXPECT_GE(moved.x, band.left);
    EXPECT_LE(moved.x, band.right);
}

TEST_F(SplitterTest, SpaceDragDoesNotPanAtTheFitZoom)
{
    auto a = Open(1500, 1000);
    auto view = a->splitterView();
    Event space;
    space.type = EventType::KeyDown;
    space.characters = " ";
    // With the space key down a drag belongs to panning. At the fit zoom there is nothing to pan,
    // so the view stays where it is.
    view->KeyDown(space);
    EXPECT_TRUE(view->spaceDown());
    const auto before = view->VisibleRect();
    const auto points = record->cuts.Cut(0).Points();
    // The drag starts right on an inner point. Without the space key it would move that point.
    harness.Drag(view, ToView(*view, points[1].x, points[1].y), ToView(*view, points[1].x + 200, points[1].y), 4);
    EXPECT_EQ(view->VisibleRect(), before);
    EXPECT_EQ(record->cuts.Cut(0).Points(), points);
    view->KeyUp(space);
    EXPECT_FALSE(view->spaceDown());
    // Thousands of key repeats and bad mouse positions change nothing else.
    for (int i = 0; i < 5000; ++i)
        view->KeyDown(space);
    Event odd;
    odd.type = EventType::LeftMouseDown;
    // Neither value fits an int, and C++ leaves such a conversion undefined. A position like this
    // has to be dealt with before it is turned into layout units.
    odd.locationInWindow = {std::numeric_limits<double>::quiet_NaN(), 1e300};
    view->MouseDown(odd);
    view->MouseDragged(odd);
    view->MouseUp(odd);
    EXPECT_EQ(record->cuts.Cut(0).Points(), points);
}

TEST_F(SplitterTest, TheDesignPictureIsNeverLargerThanTwoThousandPixels)
{
    struct Row {
        int width, height;
        double scale;
    } rows[] = {{5000, 1000, 0.4}, {1000, 800, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        record = std::make_shared<CSplitterProperties>();
        auto a = Open(row.width, row.height, nullptr, "UniLarge3");
        a->splitterView()->getImage();
        EXPECT_DOUBLE_EQ(a->splitterView()->imageScale(), row.scale);
        a->cancelAction(nullptr);
        harness.RunUntilIdle();
    }
}

TEST_F(SplitterTest, TheScaledPictureCopyDrawsAsTheFullPictureScaled)
{
    auto a = Open(3000, 2000, nullptr, "UniLarge3");
    auto view = a->splitterView();
    // Draws the view into a buffer of its own, with or without the scaled copies. The rest is the
    // same both times, so a difference between two results comes from the copies.
    const auto draw = [&](bool copies, float zoom) {
        view->setScaledPictureCopies(copies);
        // Set before the zoom, because fit mode would bring its own zoom back.
        view->SetZoomViewMode(QORZoomView::kZoomFree);
        view->ZoomSet(zoom, true);
        const int w = 480, h = 360;
        std::vector<uint32_t> pixels(size_t(w) * h);
        auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), w, h, 1);
        // No window is involved here, so the zoom has to be put into the context by hand.
        context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Scaling(zoom, zoom));
        view->DrawRect(view->Bounds(), *context);
        // The drawing must be finished before the pixels are returned and compared.
        context->Flush();
        return pixels;
    };
    for (const float zoom : {0.1f, 0.25f, 0.6f}) {
        SCOPED_TRACE(zoom);
        const auto plain = draw(false, zoom), copied = draw(true, zoom);
        ASSERT_EQ(plain.size(), copied.size());
        // Two filters, one scaling each: a level or two apart on the picture's edges.
        double total = 0;
        int far = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            for (int shift : {0, 8, 16, 24}) {
                // Each pixel packs four channels of 8 bits, and these are compared one at a time.
                const int d = std::abs(int((plain[i] >> shift) & 0xFF) - int((copied[i] >> shift) & 0xFF));
                total += d;
                far += d > 48;
            }
        EXPECT_LT(total / double(plain.size() * 4), 1.5);
        // 480 x 360 is 172,800 pixels, so fewer than 1,728 channel values may differ by more than
        // 48. The average alone would let a small but badly wrong area through.
        EXPECT_LT(far, int(plain.size() / 100));
    }
}

TEST_F(SplitterTest, ControlClickShowsTheMenuWithTheCurrentToolChecked)
{
    auto a = Open(1500, 1000);
    auto view = a->splitterView();
    a->addPointAction(nullptr);
    // Queued before the click, because the menu asks for its choice while the click is being
    // handled.
    harness.AnswerContextMenu("Zoom to 200%");
    harness.ClickAt(view, ToView(*view, 0, 0), 1, kControlKeyMask);
    harness.RunUntilIdle();
    auto menu = view->lastContextMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->Items().size(), 12u);
    // Items 0 to 2 are the tools and item 1 is the one just chosen. The marks of this menu date
    // from when it was shown, so item 4 still has its mark although the zoom is now 2.
    EXPECT_EQ(menu->Items()[1]->State(), 1);
    EXPECT_EQ(menu->Items()[0]->State(), 0);
    EXPECT_TRUE(menu->Items()[3]->IsSeparatorItem());
    EXPECT_EQ(menu->Items()[4]->State(), 1); // fitted
    for (size_t i : {0u, 1u, 2u, 4u})
        EXPECT_TRUE(menu->Items()[i]->Image()) << i;
    EXPECT_FALSE(menu->Items()[5]->Image());
    EXPECT_FLOAT_EQ(view->CurrentZoom(), 2.0f);
    // A menu asked for now is marked for the new zoom.
    EXPECT_EQ(view->contextMenu()->Items()[6]->State(), 1);
}

TEST_F(SplitterTest, RecordsWithOddCutsDrawAndEditWithoutFault)
{
    auto a = Open(1500, 1000);
    std::vector<PointI> points{{0, 0}};
    for (int i = 0; i < 100000; ++i)
        points.push_back({i % 7, i});
    const RectI strips[] = {{0, 0, 0, 0}, {-10, -10, 10, 10}, {-10, -10, 10, 10}};
    std::vector<PointI> all = {{5, 5}};
    all.insert(all.end(), points.begin(), points.end());
    all.push_back({500, 500});
    // The first list holds running ends: cut 0 has one point, cut 1 has 100,001 and cut 2 has one
    // again. So there are cuts with no segment at all, a very long one, and points outside their
    // rectangle, such as (500, 500) in a strip of 10 either way.
    record->cuts.Create({1, int(all.size()) - 1, int(all.size())}, all, strips, 0);
    auto view = a->splitterView();
    // A set of positions, as the tools insert and delete points and indexes do not stay the same.
    // Points that start outside their rectangle are allowed to stay there untouched.
    std::set<std::pair<int, int>> before;
    for (int i = 0; i < record->cuts.Count(); ++i)
        for (const auto& p : record->cuts.Cut(i).Points())
            before.insert({p.x, p.y});
    for (const int tool : {0, 1, 2}) {
        view->setCurrentTool(tool);
        // The drags start on the first point of each cut and aim 40 mm away, beyond the strips.
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {5.0, 5.0}, {500.0, 500.0}})
            harness.Drag(view, ToView(*view, x, y), ToView(*view, x + 400, y + 400), 2);
    }
    // Every point that moved lies in its rectangle.
    for (int i = 0; i < record->cuts.Count(); ++i) {
        const RectI r = record->cuts.Cut(i).GetLimitRect();
        const auto& points = record->cuts.Cut(i).Points();
        for (size_t k = 0; k < points.size(); ++k) {
            const auto& p = points[k];
            if (before.count({p.x, p.y}))
                continue;
            // A position not seen before belongs to a point that was moved or inserted, and such a
            // point must be held inside the rectangle of its cut.
            ASSERT_TRUE(p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) << i << " " << k;
        }
    }
    // These drawing calls are static and take the record, so the same cuts are drawn without the
    // view's own state.
    SplitterRecording rec(200, 200);
    QORSplitterView::drawCuts(record, 0.5, *rec.context);
    QORSplitterView::drawWidgets(record, 0.5, *rec.context);
    QORSplitterView::drawPaintCutAreas(record, *rec.context);
    QORSplitterView::drawSplitsBounds(record, 0.5, {0, 0, 0, 1}, *rec.context);
    EXPECT_FALSE(rec.context->Recording().empty());
}

// ---- the options sheet

class SplitterOptionsTest : public SplitterTest {
protected:
    // A sheet left showing ends as the assistant's Cancel would end it.
    ~SplitterOptionsTest() override
    {
        // Cancelling ends the sheet, and its handler writes to endCodes. That member belongs to
        // the base class and is still alive while this destructor runs. A sheet that a test has
        // already ended is cancelled a second time here.
        for (const auto& sheet : sheets)
            sheet->cancelAction(nullptr);
    }
    std::shared_ptr<QORSplitterOptions> Sheet(bool metric, std::shared_ptr<QORHoopIdentifier> turnable = nullptr)
    {
        auto o = Make<QORSplitterOptions>();
        o->setMetric(metric);
        o->setHoopDb(catalogue.get());
        // The sizes given here replace the catalogue's 130 x 180 mm, and the hoop reads as 160 x
        // 260 mm. The expected texts and limits below build on that.
        o->setHoop(QORHoopIdentifier::hoopWithIdentifier("H130", true, Value(2600.0), Value(1600.0), Value(), catalogue.get()));
        o->setTurnableHoop(turnable);
        o->setDesignSize({300, 150});
        o->setAcross(3);
        o->setDown(2);
        // Design size and overlap are in millimetres here, unlike the 0.1 mm of the hoop.
        o->setOverlap(20);
        // Tells the sheet that points have been moved, the state in which a changed layout needs a
        // warning.
        o->setHasChangedPoints(true);
        parent = Make<Window>(QorPlatform::Foundation::MakeRect(0, 0, 900, 700));
        parent->BeginSheet(o->GetWindow(), [this](long code) { endCodes.push_back(code); });
        harness.RunUntilIdle();
        sheets.push_back(o);
        return o;
    }
    std::vector<std::shared_ptr<QORSplitterOptions>> sheets;
};

TEST_F(SplitterOptionsTest, TheHoopAndTotalAreaReadInMillimetresOrInches)
{
    auto o = Sheet(true);
    EXPECT_EQ(o->m_hoopSizeTextBox->StringValue(), "160 mm x 260 mm - Natural");
    // Overlapping hoopings cover less than their sum: 3 x 160 - 2 x 20 = 440 across and 2 x 260 -
    // 20 = 500 down. In inches that is 440 / 25.4 = 17.32 and 500 / 25.4 = 19.69.
    EXPECT_EQ(o->m_totalAreaTextBox->StringValue(), "440 mm x 500 mm");
    o->cancelAction(nullptr);
    auto inches = Sheet(false);
    EXPECT_EQ(inches->m_totalAreaTextBox->StringValue(), "17.32\" x 19.69\"");
    EXPECT_EQ(inches->m_hoopSizeTextBox->StringValue(), "6.30\" x 10.24\" - Natural");
}

TEST_F(SplitterOptionsTest, TheOverlapIsBoundAndHeldToHalfTheShorterSide)
{
    auto o = Sheet(true);
    EXPECT_TRUE(o->overlapIsBound());
    // 160 x 260 mm: at most 80 mm.
    EXPECT_DOUBLE_EQ(o->m_overlapClicker->MaxValue(), 80);
    // The value reaches the stepper and the field through the binding, which is why the harness
    // runs before they are read.
    o->setOverlap(35);
    harness.RunUntilIdle();
    EXPECT_DOUBLE_EQ(o->m_overlapClicker->DoubleValue(), 35);
    // Compares the first two characters, so the way the rest of the number is written does not
    // matter.
    EXPECT_EQ(o->m_overlapTextBox->StringValue().substr(0, 2), "35");
    o->setOverlap(500);
    // Brings the 500 down to the limit of 80. The binding has to survive this, or later edits
    // would no longer show.
    o->calcMaxOverlap();
    EXPECT_FLOAT_EQ(o->overlap(), 80);
    EXPECT_TRUE(o->overlapIsBound());
    // Ending the sheet takes the binding apart, so the controls no longer follow the sheet's
    // values.
    o->cancelAction(nullptr);
    EXPECT_FALSE(o->overlapIsBound());
}

TEST_F(SplitterOptionsTest, TypedCountsAreHeldToTheSteppersRange)
{
    auto o = Sheet(true);
    // Counts run from 1 to 40. Zero, negative numbers and text that is no number become 1, and 999
    // becomes 40.
    for (const auto& [typed, shown] : {std::pair{"0", "1"}, {"-3", "1"}, {"999", "40"}, {"x", "1"}}) {
        o->m_downTextBox->SetStringValue(typed);
        o->controlTextDidChange(o->m_downTextBox);
        EXPECT_EQ(o->m_downTextBox->StringValue(), shown) << typed;
    }
}

TEST_F(SplitterOptionsTest, AlignmentOrConnectionChangesNeverWarnButTheOverlapDoes)
{
    auto o = Sheet(true);
    o->alignRadioAction(o->m_AlignmentBasteRadioButton);
    o->connectionRadioAction(o->m_DivivirionRunningStitchRadioButton);
    // A sender from outside the group changes nothing, so the compensation stays at 1.
    o->compensationRadioAction(o->m_OKButton); // none of the group's buttons
    EXPECT_EQ(o->stitchAlignment(), 2);
    EXPECT_EQ(o->connection(), 1);
    EXPECT_EQ(o->compensation(), 1);
    // The points are marked as moved, yet no answer is queued. The sheet ends with 1, so these
    // choices closed it without a question.
    o->OKAction(o->m_OKButton);
    harness.RunUntilIdle();
    EXPECT_EQ(endCodes, (std::vector<long>{1}));
}

TEST_F(SplitterOptionsTest, ATurnableHoopLocksTheLayoutAndShowsItsOwnArea)
{
    auto o = Sheet(true, TypedHoop("Side1", L"Multipart"));
    // The layout of a turnable hoop is fixed by the hoop, so the controls that would change
    // counts, overlap or fit are off.
    EXPECT_FALSE(o->m_acrossTextBox->IsEnabled());
    EXPECT_FALSE(o->m_overlapClicker->IsEnabled());
    EXPECT_FALSE(o->m_bestFitButton->IsEnabled());
    EXPECT_EQ(o->m_tabView->IndexOfSelectedTabViewItem(), 1);
    // The counts of 3 x 2 set in Sheet play no part here. The area is the hoop's own 160 x 260 mm
    // and not the 440 x 500 mm they would give.
    EXPECT_EQ(o->m_totalAreaTextBox->StringValue(), "160 mm x 260 mm");
}

TEST_F(SplitterOptionsTest, BestFitAnsweredNoKeepsTheOrientationAndFillsTheCounts)
{
    auto o = Sheet(true);
    // 300 x 150 mm fits better across a turned 130 x 180 mm hoop.
    o->setDesignSize({300, 120});
    const bool natural = o->portrait();
    // The first call reports that there is a better fit and leaves the orientation alone.
    EXPECT_TRUE(o->autoSelect(false, true));
    EXPECT_EQ(o->portrait(), natural);
    // The second call fills in the counts for the orientation that was kept.
    o->autoSelect(true, false);
    EXPECT_EQ(o->portrait(), natural);
    // One hooping is 160 mm wide, so a 300 mm design needs at least two across. std::stoi throws
    // on text without a number, so an empty field fails the test as well.
    EXPECT_GE(std::stoi(o->m_acrossTextBox->StringValue()), 2);
}

} // namespace
