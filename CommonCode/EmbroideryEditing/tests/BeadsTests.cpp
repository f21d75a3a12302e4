/*
 * Checks bead decorations at three levels: one line prepared from one record, an element that owns
 * many records, and elements that are saved and loaded again. An element keeps its records
 * relative to its own centre, while added points, hit tests and the recreation parameters it hands
 * out use design coordinates, so many expected values come from moving between the two. The line
 * objects are built from the records when they are first needed, and they carry the selection.
 * Drawing goes to a recording context, which lets the tests compare calls and transforms instead
 * of pixels.
 */
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/DecorationTestSupport.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;
using Maths::AffineTransform;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;
using QorTest::CRecordingDrawContext;
using QorTest::TestBeadSettings;

namespace {

constexpr float kPi = 3.14159265358979f;

// The element's handle functions take and return ExtendedEnum, so plain tool values are wrapped
// here for calls and comparisons.
ExtendedEnum Tool(eEditingTools t) { return ExtendedEnum(t); }

// A single bead has element type 0 and takes its place from PtIndividual, not from the path
// points. The angle is in tenths of a degree, so 300 means 30 degrees.
BeadsElement Single(float x, float y, uint16_t angle = 0)
{
    BeadsElement e = TestBeadSettings();
    e.ElemType = 0;
    e.PtIndividual = {x, y};
    e.Rotation = angle;
    return e;
}

// A bead line has element type 1 and takes its path from points. The number beside each point is
// its type: 1 is drawn with a square handle and 0 with a round one.
BeadsElement Line(std::vector<std::pair<libQh4::Qh4PointF, uint8_t>> points, uint16_t spacing = 30)
{
    BeadsElement e = TestBeadSettings(spacing);
    e.ElemType = 1;
    e.points = std::move(points);
    return e;
}

// An element with a straight line of beads from (0, 0) to (300, 0) and one from
// (0, 100) over (150, 200) to (300, 100), in design coordinates.
std::unique_ptr<CBeads> TwoLines()
{
    auto e = CBeads::CreateElement();
    e->AddBeadsLine(TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
    e->AddBeadsLine(TestBeadSettings(), {{0, 100}, {150, 200}, {300, 100}}, {1, 0, 1});
    return e;
}

// The cast is to a reference, so a record of another kind throws instead of giving null. The
// result refers to the object held by the pointer: keep that pointer in a variable if the record
// is used beyond one expression.
const CEmbBeadParam& RecordOf(const std::shared_ptr<const libQh4::RecreationParameters>& p)
{
    return dynamic_cast<const CEmbBeadParam&>(*p);
}

// Some tests call this and drop the result, just to have the line list built before the next step.
std::vector<CBeads::LinePtr> LinesOf(CBeads& e)
{
    std::vector<CBeads::LinePtr> out;
    e.EnumerateBeadLines([&](const CBeads::LinePtr& l) { out.push_back(l); });
    return out;
}

// The drawing of an element as text: call names with their transforms, rounded.
std::string Recording(IBaseElement& e, float zoom)
{
    CRecordingDrawContext dc;
    e.Draw(dc);
    e.DrawSelectedEmbellishmentLines(dc, zoom);
    e.DrawTracker(dc, zoom);
    std::string out;
    // Values are rounded to tenths, so 12.34 becomes 123. This absorbs the small float differences
    // that saving and loading bring, while a visible shift still changes the text.
    auto num = [](float v) { return std::to_string(std::lround(v * 10.0f)); };
    for (const auto& c : dc.calls) {
        out += c.name;
        for (const auto& t : c.transforms)
            for (float v : {t.m0, t.m1, t.m2, t.m3, t.m4, t.m5})
                out += " " + num(v);
        for (const PointF p : c.points)
            out += " " + num(p.x) + "," + num(p.y);
        out += "\n";
    }
    return out;
}

} // namespace

// ---- bead line -----------------------------------------------------------------------

TEST(BeadsLine, SingleBeadGivesOneBoxAndNoHandles)
{
    CBeadsLine line;
    // A new line has no placements until PrepareLine has run, and NeedsPreparing tells the two
    // states apart.
    EXPECT_TRUE(line.NeedsPreparing());
    EXPECT_TRUE(line.PrepareLine(Single(100, 50)));
    EXPECT_FALSE(line.NeedsPreparing());
    ASSERT_EQ(line.Placements().size(), 1u);
    EXPECT_TRUE(line.Points().empty());
    // Anchor (2, 2) at 5 units a pixel: the 20-unit box starts 10 units before.
    EXPECT_EQ(line.Bounds(), (RectI{90, 40, 110, 60}));
    // The handle starts at 7 to show that a hit on a bead resets it to -1, so an old index cannot
    // be taken for a handle.
    int handle = 7;
    EXPECT_EQ(line.GetSelectedTracker({91, 41}, handle, 1.0f, true), CBeadsLine::kBeadHit);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(line.GetSelectedTracker({200, 41}, handle, 1.0f, true), 0);
}

TEST(BeadsLine, HandlesComeBeforeBeadsAndShrinkWithZoom)
{
    CBeadsLine line;
    line.PrepareLine(Line({{{0, 0}, 1}, {{300, 0}, 1}}));
    ASSERT_GT(line.Placements().size(), 2u);
    int handle = -5;
    // The point (3, 3) lies on both the first handle and the first bead. The handle wins while
    // handles are allowed; with the last argument false the same point finds the bead.
    EXPECT_EQ(line.GetSelectedTracker({3, 3}, handle, 1.0f, true), CBeadsLine::kHandleHit);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(line.GetSelectedTracker({3, 3}, handle, 1.0f, false), CBeadsLine::kBeadHit);
    // At zoom 2 the handle square is 8 units wide.
    EXPECT_EQ(line.GetSelectedTracker({303, 0}, handle, 2.0f, true), CBeadsLine::kHandleHit);
    EXPECT_EQ(handle, 1);
    EXPECT_EQ(line.GetSelectedTracker({305, 60}, handle, 2.0f, true), 0);
}

// Handles follow the record even when its bead picture has gone.
TEST(BeadsLine, HandlesFollowTheRecordWithoutAPicture)
{
    CBeadsLine line;
    auto record = Line({{{0, 0}, 1}, {{300, 0}, 1}});
    // The first preparation leaves a picture and handles at the old points. The second must
    // replace those handles even though the new type gives no picture.
    line.PrepareLine(record);
    record.BeadType = "not-a-bead-type";
    record.points = {{{500, 500}, 1}, {{800, 500}, 0}};
    line.Invalidate();
    line.PrepareLine(record);
    EXPECT_FALSE(line.HasBeadPicture());
    EXPECT_EQ(line.Points(), (std::vector<PointI>{{500, 500}, {800, 500}}));
    int handle = -1;
    EXPECT_EQ(line.GetSelectedTracker({2, 2}, handle, 1.0f, true), 0) << "the old handle is gone";
    // The bounds follow the new path too, whose leftmost point is at x = 500.
    EXPECT_GE(line.Bounds().left, 500);
    CRecordingDrawContext dc;
    line.Draw(AffineTransform{}, dc);
    // Without a picture the line draws nothing, so the call list stays empty instead of holding
    // beads without an image.
    EXPECT_TRUE(dc.calls.empty());
}

TEST(BeadsLine, DrawsOnePictureForAllBeadsAndItsTracker)
{
    CBeadsLine line;
    line.PrepareLine(Line({{{0, 0}, 1}, {{300, 0}, 0}}));
    const size_t n = line.Placements().size();
    CRecordingDrawContext dc;
    const AffineTransform move{1, 0, 0, 1, 1000, 0};
    line.Draw(move, dc);
    // The picture is made once and then drawn n times, which gives n + 1 calls.
    ASSERT_EQ(dc.calls.size(), n + 1);
    EXPECT_EQ(dc.calls[0].name, "GeneratePictureBitmap");
    EXPECT_EQ(dc.calls[0].stitches, 16u);
    EXPECT_EQ(dc.calls[1].image, dc.calls[0].image);
    const AffineTransform first = dc.calls[1].transforms[0];
    EXPECT_NEAR(first.m0, 5.0f, 1e-5f);
    // The transform takes picture pixels to the design. At 5 units a pixel the anchor pixel (2, 2)
    // has to land exactly on the bead's position, here shifted by the 1000 units of the move.
    const PointF anchor = first.Apply(PointF{2, 2});
    EXPECT_NEAR(anchor.x, 1000.0f + line.Placements()[0].position.x, 1e-3f);

    // Invalidate, then draw without preparing: a new picture from the old bead picture.
    line.Invalidate();
    dc.calls.clear();
    line.Draw(move, dc);
    EXPECT_EQ(dc.calls[0].name, "GeneratePictureBitmap");

    dc.calls.clear();
    line.DrawTracker(move, dc, 2.0f);
    // Each bead takes two calls, the curve takes one and the two path points take one handle each:
    // 2n + 3. The curve is therefore at index 2n, with the handles after it.
    ASSERT_EQ(dc.calls.size(), 2 * n + 3);
    EXPECT_EQ(dc.calls[0].rect, (CommonTypes::RectF{-1, -1, 5, 5}));
    EXPECT_EQ(dc.calls[2 * n].name, "DrawCurveShape");
    // The width of the curve is one unit divided by the zoom, 1 / 2 = 0.5.
    EXPECT_EQ(dc.calls[2 * n].numbers[1], 0.5f);
    EXPECT_EQ(dc.calls[2 * n + 1].name, "DrawSquareCenteredOnPoint");
    EXPECT_EQ(dc.calls[2 * n + 2].name, "DrawCircleCenteredOnPoint");
}

TEST(BeadsLine, OnePathPointDrawsItsHandleButNoCurve)
{
    CBeadsLine line;
    line.PrepareLine(Line({{{10, 10}, 1}}));
    CRecordingDrawContext dc;
    line.DrawTracker(AffineTransform{}, dc, 1.0f);
    // One point gives no length to put beads along, so neither bead boxes nor a curve appear, just
    // the handle by which the point can still be grabbed.
    EXPECT_EQ(dc.Names(), std::vector<std::string>{"DrawSquareCenteredOnPoint"});
}

// Bad records never crash nor loop without end.
TEST(BeadsLine, BadRecordsArePreparedSafely)
{
    struct Case {
        const char* what;
        BeadsElement record;
    };
    // The element is taken by value, so each case changes a copy and the shared line stays as it
    // is.
    auto sized = [](BeadsElement e, uint16_t size, uint16_t spacing) {
        e.Size = size;
        e.Spacing = spacing;
        return e;
    };
    const auto line = Line({{{0, 0}, 1}, {{300, 0}, 1}});
    const Case cases[] = {
        {"no path points", Line({})},
        {"one path point", Line({{{5, 5}, 0}})},
        {"size 0", sized(line, 0, 30)},
        {"spacing 0", sized(line, 20, 0)},
        {"size and spacing 0", sized(line, 0, 0)},
        {"largest size and spacing", sized(line, 0xFFFF, 0xFFFF)},
        {"unknown type", [&] {
             auto e = line;
             e.BeadType = "unknown";
             return e;
         }()},
        {"other element kind", [&] {
             auto e = line;
             e.ElemType = 7;
             return e;
         }()},
    };
    for (const auto& c : cases) {
        CBeadsLine l;
        // Even a record that gives no beads counts as prepared.
        EXPECT_TRUE(l.PrepareLine(c.record)) << c.what;
        // A 300-unit path at spacing 30 has room for about eleven beads, so 20 is a generous limit
        // that a runaway loop would soon break.
        EXPECT_LE(l.Placements().size(), 20u) << c.what;
        // With spacing 0 a walk along the path would never move on, so the line holds a single
        // bead instead.
        if (c.record.Spacing == 0 && !c.record.points.empty() && c.record.ElemType == 1) {
            EXPECT_EQ(l.Placements().size(), 1u) << c.what;
        }
        // Drawing and hit testing are run as well, since they read the placements and handles that
        // a bad record left behind.
        CRecordingDrawContext dc;
        l.Draw(AffineTransform{}, dc);
        l.DrawTracker(AffineTransform{}, dc, 1.0f);
        int handle = 0;
        (void)l.GetSelectedTracker({0, 0}, handle, 1.0f, true);
    }
}

// ---- beads element: records and lines ------------------------------------------------

TEST(Beads, NewElementDefaults)
{
    auto e = CBeads::CreateElement();
    EXPECT_EQ(e->GetColourCount(), 1u);
    // The element has one colour, and an index beyond it still answers with that colour instead of
    // reading outside a list.
    EXPECT_EQ(e->GetColour(5).colours, Qh4::MakeSoldierBlue().colours);
    EXPECT_EQ(e->GetUnderlyingDesignRectangle(), EmbellishmentGeometry::kEmptyRect);
    EXPECT_EQ(e->GetDisplayRectangle(), EmbellishmentGeometry::kEmptyRect);
    CRecordingDrawContext dc;
    const auto fn = e->MakeDrawDesignFn(dc);
    // With no beads there is no drawing function, so a caller has to test it before calling it.
    EXPECT_FALSE(fn.draw);
    EXPECT_EQ(fn.rectangle, (RectI{0, 0, 0, 0}));
    e->SetEnabled(false);
    e->SetSelected(false);
    // Switching the element off has no effect: it still reports itself as enabled.
    EXPECT_TRUE(e->IsEnabled());
    EXPECT_EQ(e->GetStitchCount(), 0u);
}

TEST(Beads, AddedLinesAreCentredLocallyAndHandedOutInDesignCoordinates)
{
    auto e = TwoLines();
    // One point is stored as a single bead of type 0, even though it was added as a line. The call
    // after it has no points and adds no record, so three remain.
    e->AddBeadsLine(TestBeadSettings(), {{400, 400}}, {0});
    e->AddBeadsLine(TestBeadSettings(), {}, {});
    ASSERT_EQ(e->Records().elements.size(), 3u);
    EXPECT_EQ(e->Records().elements[2].ElemType, 0);
    const RectI local = e->GetUnderlyingDesignRectangle();
    // The records are shifted so that their rectangle is centred on (0, 0). Rounding to whole
    // units may leave the two sides one unit apart.
    EXPECT_LE(std::abs(local.left + local.right), 1);
    EXPECT_LE(std::abs(local.top + local.bottom), 1);
    const auto p = e->GetRecreationParameters();
    const auto& record = RecordOf(p);
    // The handed-out record has the element's position added back, so the points read as they were
    // entered.
    EXPECT_NEAR(record.elements[0].points[1].first.x, 300, 1e-3f);
    EXPECT_NEAR(record.elements[1].points[1].first.y, 200, 1e-3f);
    EXPECT_NEAR(record.elements[2].PtIndividual.x, 400, 1e-3f);
    EXPECT_EQ(record.elements[1].points[1].second, 0);
}

TEST(Beads, RecordsOfAnotherKindAreRefused)
{
    auto e = TwoLines();
    EXPECT_FALSE(e->SetRecreationParameters(nullptr));
    EXPECT_FALSE(e->SetRecreationParameters(std::make_shared<Qh4::RecreationParams::CEmbRibbonParam>()));
    EXPECT_EQ(e->Records().elements.size(), 2u);
    // An empty bead record also answers false but, unlike the two refusals above, it does replace
    // the old records. A false answer therefore does not mean that the element is unchanged.
    EXPECT_FALSE(e->SetRecreationParameters(std::make_shared<CEmbBeadParam>()));
    EXPECT_TRUE(e->Records().elements.empty());
}

// The line list is built lazily: handle edits build it before using an index and
// refuse indexes outside it.
TEST(Beads, HandleEditsBuildTheLineListAndCheckIndexes)
{
    auto e = TwoLines();
    // Drops the line list, so the next edit has to build it again before it can use index 0.
    e->ClearCache();
    e->OffsetBeadsLineHandle(0, 1, SizeI{10, 5}, false);
    EXPECT_NEAR(RecordOf(e->GetRecreationParameters()).elements[0].points[1].first.x, 310, 1e-3f);
    // Line and handle are each tried just below, just above and far beyond their range. None of
    // these calls may move a point or remove a record.
    for (auto [line, handle] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}, {100000, 100000}}) {
        e->OffsetBeadsLineHandle(line, handle, SizeI{1, 1}, true);
        e->DeleteBeadsLineHandle(line, handle);
    }
    EXPECT_EQ(e->Records().elements.size(), 2u);
    e->ClearCache();
    // A two-point line loses its last-but-one point: the record and its line go.
    e->DeleteBeadsLineHandle(0, 0);
    EXPECT_EQ(e->Records().elements.size(), 1u);
    EXPECT_EQ(LinesOf(*e).size(), 1u);
    // The second line has moved up to index 0, so line indexes taken before a deletion no longer
    // fit.
    EXPECT_EQ(e->Records().elements[0].points.size(), 3u);
    e->DeleteBeadsLineHandle(0, 1);
    EXPECT_EQ(e->Records().elements[0].points.size(), 2u);
}

TEST(Beads, SelectionHitTestAndSelectedEdits)
{
    auto e = TwoLines();
    e->Offset(1000, 1000, false);
    (void)LinesOf(*e);
    int line = -9, handle = -9;
    auto hit = e->BeadsLineHitTest({1300, 1000}, line, handle, 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(handle, 1);
    // A miss gives a null line and leaves the line index from the last hit, so the result has to
    // be tested before the indexes are used.
    EXPECT_FALSE(e->BeadsLineHitTest({5000, 5000}, line, handle, 1.0f));
    EXPECT_EQ(line, 0);
    hit->SetSelected(true);
    // The two flags choose what is counted: the first stands for single beads, the second for
    // lines.
    EXPECT_EQ(e->BeadsSelected(false, true), 1u);
    EXPECT_EQ(e->BeadsSelected(true, false), 0u);
    BeadsElement first;
    ASSERT_TRUE(e->GetFirstSelectedBeadsElement(first));
    EXPECT_EQ(first.points.size(), 2u);

    e->OffsetSelectedBeadsLine(SizeI{0, 50});
    // The line was at y = 0, moved by 1000 with the element and now by 50 on its own.
    EXPECT_NEAR(RecordOf(e->GetRecreationParameters()).elements[0].points[0].first.y, 1050, 1e-3f);

    // Spacing may not reach the size; angles wrap.
    auto s = TestBeadSettings();
    s.Spacing = 25;
    s.Rotation = 3550;
    e->UpdateSelectedBeadsProperties(s);
    // The two changes are judged separately. Spacing 25 - 5 = 20 would equal the bead size and is
    // refused. The angle step is in whole degrees: 3550 + 100 = 3650, which wraps to 50.
    e->IncreaseSelectedBeadsProperties(-5, 10);
    EXPECT_EQ(e->Records().elements[0].Spacing, 25);
    EXPECT_EQ(e->Records().elements[0].Rotation, 50);
    // 25 - 4 = 21 is still larger than the size of 20, so this step is taken.
    e->IncreaseSelectedBeadsProperties(-4, 0);
    EXPECT_EQ(e->Records().elements[0].Spacing, 21);

    BeadsElement to = TestBeadSettings();
    to.Size = 40;
    // This replaces one bead kind by another in all records, whether selected or not: the second
    // line changes too. The repeated call answers false because no bead of the old kind is left.
    EXPECT_TRUE(e->UpdateDecorationsProperties(TestBeadSettings(), to));
    EXPECT_EQ(e->Records().elements[1].Size, 40);
    EXPECT_FALSE(e->UpdateDecorationsProperties(TestBeadSettings(), to));
}

TEST(Beads, InsertingAHandleNearTheFirstPointMayAppendIt)
{
    auto e = CBeads::CreateElement();
    e->AddBeadsLine(TestBeadSettings(), {{0, 0}, {100, 0}, {100, 100}}, {1, 1, 1});
    (void)LinesOf(*e);
    e->SetAllBeadsSelected(true);
    const PointF position = e->GetPosition();
    // Nearest is the first point; the click lies toward the last (closing) point.
    e->InsertBeadsLineHandle(PointI{int(position.x) - 50 + 0, int(position.y) - 50 + 20}, true);
    const auto& points = e->Records().elements[0].points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[3].second, 1);
}

TEST(Beads, InsertPlaceFollowsTheLargerProjection)
{
    const std::vector<std::pair<libQh4::Qh4PointF, unsigned char>> square{{{0, 0}, 1}, {{100, 0}, 1}, {{100, 100}, 1}};
    const std::vector<std::pair<libQh4::Qh4PointF, unsigned char>> repeated{{{0, 0}, 1}, {{0, 0}, 1}, {{0, 0}, 1}};
    struct Case {
        const std::vector<std::pair<libQh4::Qh4PointF, unsigned char>>* points;
        PointI p;
        int nearest;
        // The answer is the index of the point after which the new one goes.
        int expected;
    };
    // In the first case the pointer seen from (0, 0) reaches about 28 units towards the last point
    // and -10 towards the second, so it goes after index 2. Points that coincide give no
    // direction, and the nearest index is used; a division by their zero distance must not happen.
    const Case cases[] = {
        {&square, {-10, 50}, 0, 2}, // toward the last point: after it
        {&square, {50, -5}, 0, 0},  // toward the second: after the first
        {&square, {100, 50}, 1, 1}, // toward the third from the second
        {&repeated, {5, 5}, 1, 1},  // no direction: after the nearest
    };
    for (const auto& c : cases)
        EXPECT_EQ(BeadsRibbon_PlaceInsertPointBeforeAfterForCurve(c.points->data(), c.points->size(), c.p, c.nearest),
                  c.expected)
            << c.p.x << "," << c.p.y;
}

TEST(Beads, ConvertingALineGivesSelectedSingleBeadsLastFirst)
{
    auto e = TwoLines();
    // Selection belongs to the line objects, so they are built and marked before the element is
    // told to convert.
    auto lines = LinesOf(*e);
    lines[0]->SetSelected(true);
    // This is a copy, because the conversion replaces the line that owns the placements.
    const auto placements = lines[0]->Placements();
    ASSERT_GT(placements.size(), 2u);
    e->ConvertSelectedBeadsLinesToIndividual();
    // The n single beads take the place of the first record, in reverse order, and the untouched
    // second line moves to index n.
    ASSERT_EQ(e->Records().elements.size(), placements.size() + 1);
    EXPECT_EQ(e->BeadsSelected(true, false), placements.size());
    EXPECT_EQ(e->Records().elements[0].PtIndividual.x, placements.back().position.x);
    EXPECT_EQ(e->Records().elements[placements.size()].ElemType, 1);
    // The new beads are left selected, so deleting the selection removes all of them and keeps the
    // other line.
    e->DeleteSelectedBeadsLines();
    EXPECT_EQ(e->Records().elements.size(), 1u);
}

TEST(Beads, ContextMenuAndDecorationPanel)
{
    auto e = TwoLines();
    {
        // With the flag true the element offers just the entry for combining, and with false it
        // offers its own properties. Each call gets a fresh builder so that the entries do not add
        // up.
        QorTest::CTestMenuBuilder builder;
        EXPECT_TRUE(e->BuildContextMenu(builder, true));
        ASSERT_EQ(builder.TopMostItems().size(), 1u);
        EXPECT_EQ(builder.TopMostItems()[0].command, ContextMenuCommand::CombineSelected);
    }
    QorTest::CTestMenuBuilder builder;
    EXPECT_TRUE(e->BuildContextMenu(builder, false));
    ASSERT_EQ(builder.TopMostItems().size(), 1u);
    EXPECT_EQ(builder.TopMostItems()[0].text, L"Properties");
    EXPECT_TRUE(builder.MainItems().empty()) << "bead kinds without resources are left out";

    std::vector<BeadsElement> opened;
    // The hook stands in for the properties window and notes the bead kind it was asked to open.
    // Only a call with both a view and a bead kind gets that far.
    SetEditDecorationPropertiesHook([&](const BeadsElement& kind, bool) { opened.push_back(kind); });
    auto view = reinterpret_cast<CEmbroideryViewBase*>(e.get());
    EXPECT_FALSE(e->LaunchCommand(nullptr, {}, std::make_shared<BeadsElement>(Single(0, 0))));
    EXPECT_FALSE(e->LaunchCommand(view, {}, nullptr));
    EXPECT_TRUE(e->LaunchCommand(view, {}, std::make_shared<BeadsElement>(Single(3, 4))));
    // The hook holds a reference to a local list, so it has to be removed before the test ends.
    SetEditDecorationPropertiesHook({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].PtIndividual.x, 3.0f);
}

// One entry per bead kind (type, colour and size) that the bead resources describe.
TEST(Beads, ContextMenuListsEachBeadKindOnce)
{
    QorTest::ScratchFolder folder;
    folder.write("beads/b.qorres",
                 QorTest::Descriptor("bead", QorTest::kTestBeadType, "Crystal", {},
                                     ",\"tooltip\":{\"en\":\"Shiny\"}\n,\"beadType\":\"stone\"\n"
                                     ",\"defaultRGB\":\"FF8000\"\n,\"defaultSize\":\"20\"\n"
                                     ",\"displayOrder\":\"1\"\n,\"materialParameters\":{\"surfaceImage\":\"s\","
                                     "\"blendMultiplyOverlay\":\"1\",\"blendSolid\":\"1\"}\n"));
    // The bead kind is described by a file in a scratch folder, and this setting makes the lookup
    // read from there.
    QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("beads")}});
    auto e = TwoLines();
    auto other = TestBeadSettings();
    other.Size = 30;
    other.BeadType = "unknown-kind";
    e->AddBeadsLine(other, {{500, 500}}, {0});
    CRecordingDrawContext dc;
    // The menu entry shows the line's picture, so the element is drawn once before the menu is
    // built.
    e->Draw(dc);
    QorTest::CTestMenuBuilder builder;
    EXPECT_TRUE(e->BuildContextMenu(builder, false));
    // The settings are put back before the checks, because a failed ASSERT leaves the test at once
    // and would carry them into the next one.
    QorTest::InstallSettings({});
    ASSERT_EQ(builder.MainItems().size(), 1u) << "two lines of one kind, one kind without a resource";
    const auto& item = builder.MainItems()[0];
    // Searching backwards from position 0 finds the text only at the very start, so this tests a
    // prefix. The entry uses the tooltip, not the name Crystal.
    EXPECT_EQ(item.text.rfind(L"Shiny ", 0), 0u);
    EXPECT_TRUE(item.image) << "the line's picture";
    EXPECT_EQ(item.support, static_cast<IContextMenuSupport*>(e.get()));
    ASSERT_TRUE(item.userData);
    EXPECT_EQ(static_cast<const BeadsElement*>(item.userData.get())->Size, 20);
}

TEST(Beads, CloneAndMerge)
{
    auto a = TwoLines();
    (void)a->GetSourceDesign();
    // Clone returns a pointer to a base type, so ownership is released and taken up again as the
    // concrete type.
    auto clone = std::unique_ptr<CBeads>(static_cast<CBeads*>(a->Clone(false).release()));
    EXPECT_NE(clone->UniqueID(), a->UniqueID());
    EXPECT_EQ(clone->Records().elements, a->Records().elements);
    // The original's design was already built before cloning, so this shows that the clone makes
    // its own instead of sharing that one.
    EXPECT_NE(clone->GetSourceDesign(), a->GetSourceDesign());

    auto b = CBeads::CreateElement();
    b->AddBeadsLine(TestBeadSettings(), {{-500, -500}}, {0});
    // The merged bead was centred in its own element and has to be converted to this element's
    // frame. Read back in design coordinates it is still at (-500, -500). The source element keeps
    // its ownership and is only read.
    a->MergeInBeads(b.get(), false);
    ASSERT_EQ(a->Records().elements.size(), 3u);
    EXPECT_NEAR(RecordOf(a->GetRecreationParameters()).elements[2].PtIndividual.x, -500, 1e-2f);
}

TEST(Beads, RecordRoundTripsThroughTheContainer)
{
    auto e = TwoLines();
    e->Offset(40, -20, false);
    e->SetRotateAngle(kPi / 6, nullptr);
    const auto loaded = QorTest::SaveAndLoad(*e);
    ASSERT_TRUE(loaded);
    auto back = CBeads::CreateElement();
    ASSERT_TRUE(back->SetRecreationParameters(loaded->GetRecreationParams()));
    EXPECT_EQ(back->Records().elements.size(), 2u);
    // Neither element has selected lines, so both recordings hold the same kinds of calls and can
    // be compared as text.
    EXPECT_EQ(Recording(*back, 1.0f), Recording(*e, 1.0f));
    EXPECT_EQ(back->GetSourceDesign()->GetStitchCount(), loaded->GetStitchCount());
}

// ---- transforms --------------------------------------------------------------------

TEST(Beads, RotationAndScaleAboutAPivot)
{
    auto e = TwoLines();
    // A turn this small counts as none and answers false, so the caller can tell that nothing
    // changed.
    EXPECT_FALSE(e->CalculateRotation(1e-9f, nullptr));
    const PointF centre = e->GetRotatePoint();
    e->SetPosition(centre.x + 100, centre.y);
    PointF c = centre;
    EXPECT_TRUE(e->CalculateRotation(kPi / 2, &c));
    // The element sits 100 units to the right of the pivot, and a quarter turn takes it 100 units
    // below. Y grows downwards and the sine entry m1 becomes 1.
    EXPECT_NEAR(e->GetPosition().x, centre.x, 1e-3f);
    EXPECT_NEAR(e->GetPosition().y, centre.y + 100, 1e-3f);
    EXPECT_NEAR(e->GetRotate().m1, 1.0f, 1e-6f);

    auto s = CBeads::CreateElement();
    s->AddBeadsLine(TestBeadSettings(), {{90, 40}, {110, 60}}, {1, 1});
    s->SetPosition(100, 50);
    const auto before = s->Records().elements[0].points;
    s->ScaleOperation(PointF{120, 70}, 2, 3);
    // The position is scaled about the pivot (120, 70): 120 + 2 * (100 - 120) = 80 and 70 + 3 *
    // (50 - 70) = 10. The points are relative to the centre, so they are simply multiplied by 2
    // and 3.
    EXPECT_NEAR(s->GetPosition().x, 80, 1e-3f);
    EXPECT_NEAR(s->GetPosition().y, 10, 1e-3f);
    EXPECT_NEAR(s->Records().elements[0].points[1].first.x, 2 * before[1].first.x, 1e-3f);
    EXPECT_NEAR(s->Records().elements[0].points[1].first.y, 3 * before[1].first.y, 1e-3f);

    const auto unchanged = s->Records().elements;
    // The rotate handle does not resize, so a drag with it must leave the records exactly as they
    // were.
    s->ScaleOperation(0, 0, Tool(eEditingTools::RotateHandle), false, true);
    EXPECT_EQ(s->Records().elements, unchanged);
}

// A mirror reflects the angle of beads that keep their own angle.
TEST(Beads, MirroringReflectsFixedBeadAngles)
{
    struct Case {
        bool leftRight;
        uint16_t angle;
        uint16_t expected;
    };
    // Left to right, the angle a becomes 1800 - a: 300 gives 1500, and 2700 gives -900, which
    // wraps to 2700. Top to bottom, it becomes 3600 - a: 300 gives 3300, and 0 stays 0.
    const Case cases[] = {
        {true, 0, 1800}, {true, 300, 1500}, {true, 1800, 0}, {true, 2700, 2700},
        {false, 0, 0},   {false, 300, 3300}, {false, 900, 2700}, {false, 1800, 1800},
    };
    for (const auto& c : cases) {
        auto e = CBeads::CreateElement();
        auto s = TestBeadSettings();
        s.Rotation = c.angle;
        e->AddBeadsLine(s, {{10, 10}}, {0});
        auto follow = s;
        // A bead that follows the line takes its direction from the path. The mirrored path
        // already turns it, so changing its own angle as well would turn it twice.
        follow.FollowLine = true;
        e->AddBeadsLine(follow, {{0, 0}, {200, 0}}, {1, 1});
        e->FlipLeftToRight(c.leftRight);
        EXPECT_EQ(e->Records().elements[0].Rotation, c.expected) << c.leftRight << " " << c.angle;
        EXPECT_EQ(e->Records().elements[1].Rotation, c.angle) << "following the path";
        EXPECT_EQ(c.leftRight ? e->IsFlipLeftRight() : e->IsFlipTopBottom(), true);
    }
    auto e = TwoLines();
    // This sets the mirrored state instead of toggling it, so asking for the same state twice
    // changes the records once. FlipLeftToRight mirrors on each call, and its argument chooses the
    // axis.
    e->SetFlipLeftRight(true);
    const auto once = e->Records().elements;
    e->SetFlipLeftRight(true);
    EXPECT_EQ(e->Records().elements, once);
}

// A bead turned by 30 degrees and mirrored left and right is drawn along the mirrored
// direction, so a symmetric bead looks as its mirror image should.
TEST(Beads, MirroredBeadsKeepTheirLook)
{
    auto e = CBeads::CreateElement();
    auto s = TestBeadSettings();
    s.Rotation = 300;
    e->AddBeadsLine(s, {{100, 40}}, {0});
    auto frame = [&] {
        CRecordingDrawContext dc;
        e->Draw(dc);
        // Call 0 makes the picture and call 1 draws the bead. Using at() turns a missing call into
        // an exception instead of a read past the end.
        return dc.calls.at(1).transforms.at(0);
    };
    const AffineTransform before = frame();
    e->FlipLeftToRight(true);
    const AffineTransform after = frame();
    // The angle goes from 30 to 150 degrees: the cosine in m0 changes sign and the sine in m1
    // stays. The second mirror gives 210 degrees, where both are negative.
    EXPECT_NEAR(after.m0, -before.m0, 1e-4f);
    EXPECT_NEAR(after.m1, before.m1, 1e-4f);
    e->FlipLeftToRight(false);
    const AffineTransform both = frame();
    EXPECT_NEAR(both.m0, -before.m0, 1e-4f);
    EXPECT_NEAR(both.m1, -before.m1, 1e-4f);
}

TEST(Beads, TrackersDrawingAndRectangles)
{
    auto e = TwoLines();
    const RectI r = e->GetUnderlyingDesignRectangle();
    const AffineTransform t = e->GetTransform();
    // The rectangle is in the element's own frame and the hit test expects design coordinates, so
    // the corner goes through the transform first.
    const PointF lt = t.Apply(PointF{float(r.left), float(r.top)});
    // With the last argument false the corner is treated as part of the body, so a drag there
    // would move the element instead of resizing it.
    EXPECT_EQ(e->GetTrackerPoints(PointI{int(lt.x), int(lt.y)}, 1.0f, true), Tool(eEditingTools::TopLeftHandle));
    EXPECT_EQ(e->GetTrackerPoints(PointI{int(lt.x), int(lt.y)}, 1.0f, false), Tool(eEditingTools::TrackerBody));
    EXPECT_EQ(e->GetHitPoint(Tool(eEditingTools::TopRightHandle)), (PointI{r.right, r.top}));
    const RectI d = e->GetDisplayRectangle();
    EXPECT_LE(d.left, int(lt.x));
    EXPECT_GT(d.right, d.left);

    CRecordingDrawContext dc;
    e->DrawRotateTracker(dc, 1.0f);
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"DrawRectangleTrackerLine", "DrawCircleCenteredOnPoint",
                                                    "DrawCircleAndCrossCenteredOnPoint"}));
    // A function made now keeps drawing the element as it was.
    const auto fn = e->MakeDrawDesignFn(dc);
    ASSERT_TRUE(fn.draw);
    CRecordingDrawContext now;
    fn.draw(now, AffineTransform{});
    e->Offset(500, 0, false);
    CRecordingDrawContext later;
    fn.draw(later, AffineTransform{});
    // The captured lines made their pictures on the first call and keep them.
    EXPECT_EQ(later.calls.size() + 2, now.calls.size());
    EXPECT_EQ(later.calls.back().transforms, now.calls.back().transforms);
}

// Two bead lines and a ribbon line drawn in code, a bead corner handle dragged, both
// elements turned and mirrored, then saved and loaded: they draw the same.
TEST(Decorations, EditSaveAndReloadDrawTheSame)
{
    auto beads = TwoLines();
    auto ribbon = CRibbonElement::CreateElement();
    ribbon->AddRibbonLine(200, 0, 0, 30, {{0, 300}, {200, 350}, {400, 300}}, {1, 0, 1});

    const RectI r = beads->GetUnderlyingDesignRectangle();
    // The handle is grabbed in design coordinates, so the local corner is transformed before the
    // drag of 60 and 30 units is added.
    const PointF corner = beads->GetTransform().Apply(PointF{float(r.right), float(r.bottom)});
    beads->ScaleOperation(int(corner.x) + 60, int(corner.y) + 30, Tool(eEditingTools::BottomRightHandle), false,
                          false);
    // Ends the drag before the element is turned, so that the new size is settled first.
    beads->EndScaleOp();
    EXPECT_GT(beads->GetUnderlyingDesignRectangle().right, r.right);

    // Both elements go through the same steps by way of their interfaces. The casts are checked,
    // since an element need not be rotatable or resizable.
    for (IBaseElement* e : {static_cast<IBaseElement*>(beads.get()), static_cast<IBaseElement*>(ribbon.get())}) {
        auto* rot = dynamic_cast<IRotatableDesignElement*>(e);
        auto* res = dynamic_cast<IResizableDesignElement*>(e);
        ASSERT_TRUE(rot && res);
        EXPECT_TRUE(rot->CalculateRotation(kPi / 3, nullptr));
        rot->CalculateRotationEnd();
        res->SetFlipLeftRight(true);
    }
    ribbon->MutateRibbonData()->ribbons[0].lineFlag = 1;

    auto loadedBeads = QorTest::SaveAndLoad(*beads);
    auto loadedRibbon = QorTest::SaveAndLoad(*ribbon);
    ASSERT_TRUE(loadedBeads && loadedRibbon);
    auto beadsBack = CBeads::CreateElement();
    auto ribbonBack = CRibbonElement::CreateElement();
    ASSERT_TRUE(beadsBack->SetRecreationParameters(loadedBeads->GetRecreationParams()));
    ASSERT_TRUE(ribbonBack->SetRecreationParameters(loadedRibbon->GetRecreationParams()));
    // Finishing for the save rebuilt the bead lines, so their selection is set again.
    beads->EnumerateBeadLines([](const CBeads::LinePtr& l) { l->SetSelected(true); });
    beadsBack->EnumerateBeadLines([](const CBeads::LinePtr& l) { l->SetSelected(true); });
    // The flag is set on the loaded ribbon just as it was on the first one, so that both record
    // the same selected drawing.
    ribbonBack->MutateRibbonData()->ribbons[0].lineFlag = 1;
    EXPECT_EQ(Recording(*beadsBack, 1.0f), Recording(*beads, 1.0f));
    EXPECT_EQ(Recording(*ribbonBack, 1.0f), Recording(*ribbon, 1.0f));
    // Two empty texts would also be equal, so this makes sure that something was really compared.
    EXPECT_FALSE(Recording(*beads, 1.0f).empty());
}

TEST(Beads, HugeRecordsArePrepared)
{
    CEmbBeadParam record;
    record.elements.assign(100000, Single(0, 0));
    // The beads form a grid of 1000 columns and 100 rows, 25 units apart. Bead 1001, for example,
    // is at (25, 25).
    for (size_t i = 0; i < record.elements.size(); ++i)
        record.elements[i].PtIndividual = {float(i % 1000) * 25.0f, float(i / 1000) * 25.0f};
    auto e = CBeads::CreateElement();
    ASSERT_TRUE(e->SetRecreationParameters(std::make_shared<CEmbBeadParam>(record)));
    // A single bead gets a line object of its own, so the list is as long as the records.
    EXPECT_EQ(LinesOf(*e).size(), 100000u);
}
