// The Direve view: measuring, the four layouts, the handles, the tool's drags, the commit
// and what it does with bad settings, missing designs, shapes or hoop.
#include "EmbroideryEditing/DireveView.h"
#include "EmbroideryEditing/InterfaceTools/DireveTool.h"
#include "EmbroideryEditing/tests/support/FakeDireveView.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace QorTest;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::Databases::CBorderShape;
using EE::CDireveView;
using EE::DireveProperties;

constexpr double kPi = 3.14159265358979323846;

// Sets the two values that nearly every test varies and leaves the other settings at their
// defaults.
DireveProperties Props(int layout, int repeats = 6)
{
    DireveProperties p;
    p.layout = layout;
    p.repeats = repeats;
    return p;
}

PointF CentreOf(const std::shared_ptr<EE::IBaseElement>& e)
{
    const RectI r = e->GetDisplayRectangle();
    // The sum is made a float before halving, so an odd sum keeps its half unit.
    return {float(r.left + r.right) / 2, float(r.top + r.bottom) / 2};
}

float Radians(const std::shared_ptr<EE::IBaseElement>& e)
{
    // Casting to a reference throws for an element that cannot be rotated, so the test fails there
    // instead of going on with a null pointer.
    return dynamic_cast<EE::IRotatableDesignElement&>(*e).GetRotationRadians();
}

// Same direction, whatever the turn count.
void ExpectAngle(float radians, double degrees, const std::string& what)
{
    // Both checks are needed: cosine alone cannot tell 90 degrees from 270, and sine alone cannot
    // tell 0 from 180.
    EXPECT_NEAR(std::cos(radians), std::cos(degrees * kPi / 180), 1e-3) << what;
    EXPECT_NEAR(std::sin(radians), std::sin(degrees * kPi / 180), 1e-3) << what;
}

// Width serves as the mark of a source design: tests that use this give their sources different
// widths, so the list of widths shows which source each copy came from. It suits straight lines,
// where copies are not turned to other angles that would change their rectangles.
std::vector<int> Widths(const EE::CDesignElementList& list)
{
    std::vector<int> widths;
    for (unsigned long i = 0; i < list.GetCount(); ++i) {
        const RectI r = list.GetAt(i)->GetDisplayRectangle();
        widths.push_back(r.right - r.left);
    }
    return widths;
}

// A closed outline like the hoop's: the middle of the bottom edge, four corners
// clockwise from bottom left, the middle of the bottom edge again.
std::shared_ptr<CBorderShape> SquareShape(int half, size_t extraFlags = 0)
{
    auto shape = std::make_shared<CBorderShape>();
    // The y axis points down, so a positive y is the bottom edge. Index 1 is the bottom left
    // corner and index 3 the top right, which later tests rely on.
    shape->m_points = {{0, half}, {-half, half}, {-half, -half}, {half, -half}, {half, half}, {0, half}};
    // There is normally one corner flag per point. The extra flags make a shape whose two lists
    // differ in length.
    shape->m_corners.assign(shape->m_points.size() + extraFlags, 1);
    return shape;
}

TEST(DireveView, CircleRadiiFromTheWidestDesignAndTheCopyCount)
{
    DireveScene s;
    s.Add(SizedEmbroidery(300, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eCircle, 6)));
    // Six copies give each one a 60 degree sector. Half the width over the tangent of half the
    // sector is 150 / tan(30°) = 259.8, the distance at which neighbours just touch. Half the
    // height, 50, then leads to the middle radius and another 50 to the outer one.
    EXPECT_NEAR(s.view->InnerRadius(), 259.8, 0.05);
    EXPECT_NEAR(s.view->MiddleRadius(), 309.8, 0.05);
    EXPECT_NEAR(s.view->OuterRadius(), 359.8, 0.05);
    ASSERT_TRUE(s.view->HorizontalOuterRadius());
    // Until it is stretched, the circle has the same outer radius sideways as upwards.
    EXPECT_EQ(*s.view->HorizontalOuterRadius(), s.view->OuterRadius());
    EXPECT_EQ(s.view->ResultList()->GetCount(), 6u);
    EXPECT_TRUE(s.view->IsCircleMode());
}

TEST(DireveView, FourCircleCopiesSitAtTopRightBottomLeftTurnedByQuarters)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eCircle, 4)));
    auto& result = *s.view->ResultList();
    ASSERT_EQ(result.GetCount(), 4u);
    // Clockwise from the top, since y grows downwards. The radius is 50 / tan(45°) + 50 = 100, and
    // copy i is turned by i quarter turns.
    const PointF where[] = {{0, -100}, {100, 0}, {0, 100}, {-100, 0}};
    for (unsigned long i = 0; i < 4; ++i) {
        const PointF c = CentreOf(result.GetAt(i));
        EXPECT_NEAR(c.x, where[i].x, 1.0) << i;
        EXPECT_NEAR(c.y, where[i].y, 1.0) << i;
        ExpectAngle(Radians(result.GetAt(i)), 90.0 * i, "copy " + std::to_string(i));
    }
}

TEST(DireveView, StraightLineCentresCopiesWithTheSpacingBetweenThem)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    s.Add(SizedEmbroidery(200, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eLine, 3)));
    auto& result = *s.view->ResultList();
    ASSERT_EQ(result.GetCount(), 3u);
    EXPECT_EQ(s.view->Spacing(), 5);
    // The sources alternate, so the widths are 100, 200 and 100. With two gaps of 5 the line is
    // 410 long and runs from -205 to 205. The outer copies are centred 50 in from the ends, at
    // -155 and 155.
    const float centres[] = {-155, 0, 155};
    for (unsigned long i = 0; i < 3; ++i)
        EXPECT_NEAR(CentreOf(result.GetAt(i)).x, centres[i], 0.5) << i;
    EXPECT_EQ(s.view->HandleRectangle(), (RectI{-205, -50, 205, 50}));
}

TEST(DireveView, MirroredCopiesAreFlippedAndTurnedAFullTurn)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    auto p = Props(CDireveView::eLine, 4);
    // Despite its name, this setting turns on the mirroring of every second copy.
    p.position = true;
    ASSERT_TRUE(s.view->Preview(p));
    auto& result = *s.view->ResultList();
    for (unsigned long i = 0; i < 4; ++i) {
        auto& e = dynamic_cast<EE::CEmbroidery&>(*result.GetAt(i));
        EXPECT_EQ(e.IsFlipLeftRight(), i % 2 == 1) << i;
        // The angle check compares directions only, so it accepts a full turn and no turn alike.
        // The flip flag is what tells the odd copies from the even ones.
        ExpectAngle(e.GetRotationRadians(), i % 2 ? 360.0 : 0.0, "copy " + std::to_string(i));
    }
}

TEST(DireveView, CopiesCycleThroughTheSourcesAndGroupSimilarSortsThem)
{
    struct Case {
        bool groupSimilar;
        // Both cases hold three copies of each source. Grouping changes only their order, not how
        // many each source gets.
        std::vector<int> widths;
    } cases[] = {{false, {100, 200, 100, 200, 100, 200}}, {true, {100, 100, 100, 200, 200, 200}}};
    for (const auto& c : cases) {
        DireveScene s;
        s.Add(SizedEmbroidery(100, 100));
        s.Add(SizedEmbroidery(200, 100));
        auto p = Props(CDireveView::eLine, 6);
        p.groupSimilar = c.groupSimilar;
        ASSERT_TRUE(s.view->Preview(p));
        EXPECT_EQ(Widths(*s.view->ResultList()), c.widths) << c.groupSimilar;
    }
}

TEST(DireveView, CurvedLinesPutTheFirstCopyAtTheStartAndTheLastAtTheEnd)
{
    for (int type = 1; type <= 7; ++type) {
        DireveScene s;
        s.Add(SizedEmbroidery(100, 100));
        auto p = Props(CDireveView::eLine, 2);
        p.lineType = type;
        ASSERT_TRUE(s.view->Preview(p)) << type;
        auto& result = *s.view->ResultList();
        ASSERT_EQ(result.GetCount(), 2u) << type;
        const PointF first = CentreOf(result.GetAt(0)), last = CentreOf(result.GetAt(1));
        // Line width 4e (3e for type 7), e = total width / 5 = 40; type 7 ends at R - 16 W/20.
        const float halfWidth = type == 7 ? 60.0f : 80.0f;
        EXPECT_NEAR(first.x, -halfWidth, 3.0f) << type;
        EXPECT_NEAR(last.x, type == 7 ? halfWidth - 16 * 6 : halfWidth, 3.0f) << type;
    }
}

TEST(DireveView, HoopOutlineCornersAndClampFollowTheMargin)
{
    DireveScene s(1000, 1000);
    s.Add(SizedEmbroidery(100, 100));
    auto p = Props(CDireveView::eHoop);
    // With similar copies grouped, the first four results are the corner copies, which lets the
    // loop below match them to angles by index.
    p.groupSimilar = true; // corner copies first
    ASSERT_TRUE(s.view->Preview(p));
    // The hoop reaches 500 from its centre. The outline lies 70 further in: 20 of margin and 50
    // for half the design, so that an upright copy centred on it ends at 480.
    const std::vector<PointI> outline{{0, 430}, {-430, 430}, {-430, -430}, {430, -430}, {430, 430}, {0, 430}};
    EXPECT_EQ(s.view->ShapePoints(), outline);
    auto& result = *s.view->ResultList();
    ASSERT_GT(result.GetCount(), 4u);
    // The corners run clockwise from bottom left, and each copy points away from the centre, with
    // 0 degrees at the top as in the circle. 405 is 45 degrees plus a full turn.
    const double turns[] = {225, 315, 405, 135};
    for (unsigned long i = 0; i < result.GetCount(); ++i) {
        const RectI r = result.GetAt(i)->GetDisplayRectangle();
        // A corner copy turned by 45 degrees reaches about 71 from its centre, and 430 + 71 would
        // pass 480. The bounds hold because copies are pushed back inside the margin.
        EXPECT_GE(r.left, -480) << i;
        EXPECT_LE(r.right, 480) << i;
        EXPECT_GE(r.top, -480) << i;
        EXPECT_LE(r.bottom, 480) << i;
        if (i < 4)
            ExpectAngle(Radians(result.GetAt(i)), turns[i], "corner " + std::to_string(i));
    }
}

TEST(DireveView, CatalogueShapeIsCentredAndFilledAlongItsEdges)
{
    DireveScene s;
    s.Add(SizedEmbroidery(60, 60));
    s.view->ShapeDatabase().AddShape(SquareShape(300));
    // The catalogue may already hold shapes, so the index of the added one is taken from the count
    // after adding it.
    const size_t index = s.view->ShapeDatabase().GetCount() - 1;
    auto p = Props(CDireveView::eShape);
    p.shapeIndex = int(index);
    p.gap = 20;
    ASSERT_TRUE(s.view->Preview(p));
    // Four corners and copies along each of the four edges.
    EXPECT_GT(s.view->ResultList()->GetCount(), 8u);
    EXPECT_EQ(s.view->ShapePoints()[1], (PointI{-300, 300}));
    const RectI h = s.view->HandleRectangle();
    // The outline itself is 600 wide. Copies are centred on it, so the handle rectangle that
    // encloses them reaches further out on both sides.
    EXPECT_GT(h.right - h.left, 600);
}

TEST(DireveView, SegmentGapBoundsAndNegativeGapsPackDensely)
{
    struct Case {
        int gap;
        // Four copies belong to the corners, so a count above four means that some were placed
        // along the edges. A gap of -30 leaves a step of 60 - 30 = 30, while -60 leaves a step of
        // 0, for which no edge copies are made. The huge gaps also leave just the corners.
        bool copiesOnEdges;
    } cases[] = {{20, true}, {-30, true}, {-60, false}, {-1000000, false}, {1000000, false}};
    size_t previous = 0;
    for (const auto& c : cases) {
        DireveScene s;
        s.Add(SizedEmbroidery(60, 60));
        s.view->ShapeDatabase().AddShape(SquareShape(300));
        auto p = Props(CDireveView::eShape);
        p.shapeIndex = int(s.view->ShapeDatabase().GetCount() - 1);
        p.gap = c.gap;
        ASSERT_TRUE(s.view->Preview(p)) << c.gap;
        const size_t count = s.view->ResultList()->GetCount();
        EXPECT_EQ(count > 4, c.copiesOnEdges) << c.gap;
        // Compares with the case just before it, the gap of 20, so these two cases must stay next
        // to each other in the table.
        if (c.gap == -30) {
            EXPECT_GT(count, previous) << "a negative gap packs more copies";
        }
        previous = count;
    }
}

TEST(DireveView, ShapesComeFromTheKeyedCatalogueFileAndAShortFileGivesNone)
{
    QorSoftware::Databases::CBorderDatabase catalogue;
    catalogue.AddShape(SquareShape(300));
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> archiver;
    // Saving returns 0 on success. The bytes then serve for both files, the second one cut off at
    // half its length.
    ASSERT_EQ(catalogue.Save(archiver, QorSoftware::Databases::kBorderVersion0300), 0);
    const auto bytes = archiver.GetBytes();
    QorTest::ScratchFolder folder;
    folder.write("Whole.bdr", std::string(bytes.begin(), bytes.end()));
    folder.write("Short.bdr", std::string(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
    auto p = Props(CDireveView::eShape);
    struct Case {
        const char* file;
        bool preview;
    } cases[] = {{"Whole.bdr", true}, {"Short.bdr", false}, {"Missing.bdr", false}};
    for (const auto& c : cases) {
        // The path has to be in the settings before the scene is made, as nothing else tells the
        // new view which catalogue to read.
        QorTest::InstallSettings({{"DireveShapes", folder.wpath(c.file)}});
        DireveScene s;
        s.Add(SizedEmbroidery(60, 60));
        EXPECT_EQ(s.view->Preview(p), c.preview) << c.file;
        EXPECT_EQ(s.view->ResultList()->GetCount() > 4, c.preview) << c.file;
    }
    // The settings outlive the test, so the catalogue path is cleared for those that follow. The
    // loop uses EXPECT and not ASSERT, so a failed check does not skip this line.
    QorTest::InstallSettings({});
}

TEST(DireveView, ShapeWithMoreFlagsThanPointsIsRefused)
{
    DireveScene s;
    s.Add(SizedEmbroidery(60, 60));
    // Three extra flags make nine flags for six points. Such a shape is refused as a whole and no
    // copies are made.
    s.view->ShapeDatabase().AddShape(SquareShape(300, 3));
    auto p = Props(CDireveView::eShape);
    p.shapeIndex = int(s.view->ShapeDatabase().GetCount() - 1);
    EXPECT_FALSE(s.view->Preview(p));
    EXPECT_EQ(s.view->ResultList()->GetCount(), 0u);
}

TEST(DireveView, BadSettingsNeitherCrashNorTouchTheDocument)
{
    struct Case {
        const char* what;
        DireveProperties p;
        // Whether the preview succeeds. An unknown layout or line type still gives one, but a
        // shape index outside the catalogue does not. A circle needs at least two copies, while a
        // line or curve accepts one.
        bool ok;
    };
    // Starts from default settings and applies one change, so a case shows just the values that
    // differ. The cases that set no layout run as a circle, the default.
    auto with = [](auto change) {
        DireveProperties p;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"layout past the table", with([](auto& p) { p.layout = 9; }), true},
        {"negative layout", with([](auto& p) { p.layout = -1; }), true},
        {"line type past the table", with([](auto& p) { p.layout = 1; p.lineType = 8; }), true},
        {"shape index past the catalogue", with([](auto& p) { p.layout = 2; p.shapeIndex = 1 << 20; }), false},
        {"shape index -1", with([](auto& p) { p.layout = 2; p.shapeIndex = -1; }), false},
        {"margin beyond half the hoop", with([](auto& p) { p.layout = 3; p.hoopMargin = 900; }), true},
        {"circle of no copies", with([](auto& p) { p.repeats = 0; }), false},
        {"circle of one copy", with([](auto& p) { p.repeats = 1; }), false},
        {"line of one copy", with([](auto& p) { p.layout = 1; p.repeats = 1; }), true},
        {"curve of one copy", with([](auto& p) { p.layout = 1; p.lineType = 3; p.repeats = 1; }), true},
        {"circle of 10000 copies", with([](auto& p) { p.repeats = 10000; }), true},
        {"hoop with gap -10^6", with([](auto& p) { p.layout = 3; p.gap = -1000000; }), true},
        {"hoop with gap 10^6", with([](auto& p) { p.layout = 3; p.gap = 1000000; }), true},
    };
    for (const auto& c : cases) {
        DireveScene s;
        s.Add(SizedEmbroidery(100, 100));
        // Puts one known entry in the undo history. A preview that wrote to the document would
        // show up as a second entry or as a changed design count.
        s.document->AddUndo(L"Base", false);
        EXPECT_EQ(s.view->Preview(c.p), c.ok) << c.what;
        EXPECT_EQ(s.document->GetDesignList()->GetCount(), 1u) << c.what;
        EXPECT_EQ(s.document->undoNames.size(), 1u) << c.what;
        // Handles with runaway positions.
        s.view->InflateDireve(std::numeric_limits<int>::max(), 0, true);
        s.view->InflateDireve(0, std::numeric_limits<int>::min(), true);
        s.view->OffsetDireve(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
        s.view->TrackerHitTest({std::numeric_limits<int>::max(), std::numeric_limits<int>::min()});
    }
}

TEST(DireveView, NoHoopNoSelectionOrNoDocumentMakeNoPreview)
{
    {
        // The last argument leaves the scene without a hoop, which even the circle layout
        // requires.
        DireveScene s(1000, 1000, false);
        s.Add(SizedEmbroidery(100, 100));
        EXPECT_FALSE(s.view->Preview(Props(CDireveView::eCircle)));
    }
    {
        DireveScene s;
        // The design is in the document but not selected, so there is nothing to repeat. The view
        // stays inactive, and Finish refuses as well.
        s.Add(SizedEmbroidery(100, 100), false);
        EXPECT_FALSE(s.view->Preview(Props(CDireveView::eCircle)));
        EXPECT_FALSE(s.view->IsActive());
        EXPECT_FALSE(s.view->Finish(Props(CDireveView::eCircle)));
    }
    // Made without a scene, this view has no document. Hit testing must still answer, with 0 for
    // no hit.
    CFakeDireveView orphan;
    EXPECT_FALSE(orphan.Preview(Props(CDireveView::eCircle)));
    EXPECT_FALSE(orphan.Finish(Props(CDireveView::eCircle)));
    EXPECT_EQ(orphan.TrackerHitTest({0, 0}), 0);
}

TEST(DireveView, FiftySelectedDesignsRepeatTheFirstOnes)
{
    DireveScene s;
    for (int i = 0; i < 50; ++i)
        s.Add(SizedEmbroidery(100 + 2 * i, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eLine, 6)));
    EXPECT_EQ(s.view->SourceList()->GetCount(), 50u);
    // The repeat count is the total number of copies, not a number per source. All 50 designs are
    // taken as sources, but six copies use just the first six, whose widths rise in steps of 2.
    EXPECT_EQ(Widths(*s.view->ResultList()), (std::vector<int>{100, 102, 104, 106, 108, 110}));
}

TEST(DireveView, FinishAfterAFailedPreviewCommitsNothing)
{
    DireveScene s;
    auto design = s.Add(SizedEmbroidery(100, 100));
    s.document->AddUndo(L"Base", false);
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eCircle, 6)));
    // The next preview fails (one copy makes no circle): nothing may be committed.
    EXPECT_FALSE(s.view->Finish(Props(CDireveView::eCircle, 1)));
    EXPECT_EQ(s.document->GetDesignList()->GetCount(), 1u);
    EXPECT_EQ(s.document->GetDesignList()->GetAt(0), design);
    EXPECT_EQ(s.document->undoNames, (std::vector<std::wstring>{L"Base"}));
}

TEST(DireveView, ChangingOnlyMirrorOrGapKeepsTheMovedCentre)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    auto p = Props(CDireveView::eLine, 3);
    ASSERT_TRUE(s.view->Preview(p));
    s.view->OffsetDireve(40, -20);
    p.position = true;
    // Mirroring and the gap leave the moved centre alone, whereas the changed repeat count further
    // down sends the arrangement back to the origin.
    p.gap = 55;
    ASSERT_TRUE(s.view->Preview(p));
    EXPECT_EQ(s.view->Centre(), (PointI{40, -20}));
    // With three copies, the one at index 1 is in the middle of the line, so its x equals that of
    // the centre.
    EXPECT_NEAR(CentreOf(s.view->ResultList()->GetAt(1)).x, 40, 0.5);
    p.repeats = 4;
    ASSERT_TRUE(s.view->Preview(p));
    EXPECT_EQ(s.view->Centre(), (PointI{0, 0}));
}

// ---- handles ----------------------------------------------------------------------------

TEST(DireveHandles, HitToleranceFollowsTheZoom)
{
    // The handle reaches 8 / zoom document units each way, including the lower end but not the
    // upper. At zoom 2 that is -4 up to but not including 4, so 3 hits and 4 misses; at zoom 0.5
    // it is -16 up to but not including 16. Expected values are 3 for the width handle, 1 for the
    // body and 0 for nothing.
    struct Case {
        float zoom;
        int dx; // from the width handle at (R, middle)
        int dy;
        int hit;
    } cases[] = {
        {2.0f, 3, 0, 3},  {2.0f, 4, 0, 0},  {2.0f, -4, 3, 3},  {2.0f, -5, 0, 1}, {2.0f, -1, 4, 1},
        {0.5f, 15, 0, 3}, {0.5f, 16, 0, 0}, {0.5f, -16, 15, 3}, {0.5f, -1, -17, 1}, {0.5f, 0, -16, 3},
        {1.0f, 0, 0, 3}, // on the right edge itself: the width handle, not the body
    };
    for (const auto& c : cases) {
        DireveScene s;
        s.Add(SizedEmbroidery(100, 100));
        ASSERT_TRUE(s.view->Preview(Props(CDireveView::eLine, 3)));
        s.view->zoom = c.zoom;
        const RectI h = s.view->HandleRectangle();
        EXPECT_EQ(s.view->TrackerHitTest({h.right + c.dx, (h.top + h.bottom) / 2 + c.dy}), c.hit)
            << c.zoom << " " << c.dx << "," << c.dy;
    }
}

TEST(DireveHandles, StraightLineWidthDragWidensEveryGap)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eLine, 6)));
    const RectI h = s.view->HandleRectangle();
    const PointI handle{h.right, (h.top + h.bottom) / 2};
    EXPECT_TRUE(s.view->OnLButtonDown({}, handle));
    EXPECT_TRUE(s.view->OnMouseMove({}, {handle.x + 10, handle.y}));
    EXPECT_TRUE(s.view->OnLButtonUp({}, {handle.x + 10, handle.y}));
    // The line stays centred, so pulling one end by 10 adds 20 to the width. That is shared over
    // the six copies, not the five gaps: 20 / 6 rounds to 3. Neighbouring centres are then 100 + 8
    // = 108 apart.
    EXPECT_EQ(s.view->Spacing(), 5 + 3); // round(20 / 6)
    EXPECT_NEAR(CentreOf(s.view->ResultList()->GetAt(1)).x - CentreOf(s.view->ResultList()->GetAt(0)).x, 108, 0.5);
}

TEST(DireveHandles, ShapeWidthDragBelowTheMeasuredWidthIsRefused)
{
    DireveScene s;
    s.Add(SizedEmbroidery(60, 60));
    s.view->ShapeDatabase().AddShape(SquareShape(300));
    auto p = Props(CDireveView::eShape);
    p.shapeIndex = int(s.view->ShapeDatabase().GetCount() - 1);
    ASSERT_TRUE(s.view->Preview(p));
    const RectI before = s.view->HandleRectangle();
    const auto points = s.view->ShapePoints();
    const int W = before.right - before.left;
    // Too narrow: 4 x dx taken off the width leaves less than the measured 120.
    s.view->InflateDireve(-(W - 100) / 4, 0, false);
    EXPECT_EQ(s.view->HandleRectangle(), before);
    EXPECT_EQ(s.view->ShapePoints(), points);
    // Wider: the outline scales in x only.
    s.view->InflateDireve(25, 0, false);
    // Index 3 is the top right corner. Its x grows while its y stays, because the last argument
    // turns off keeping proportions.
    EXPECT_GT(s.view->ShapePoints()[3].x, points[3].x);
    EXPECT_EQ(s.view->ShapePoints()[3].y, points[3].y);
}

TEST(DireveHandles, ZeroSizeHandleRectangleRefusesTheDrag)
{
    DireveScene s;
    s.Add(SizedEmbroidery(60, 60));
    // Too small for any copy, and without corners: no copies, a rectangle of no size.
    s.view->ShapeDatabase().AddShape(SquareShape(10));
    auto p = Props(CDireveView::eShape);
    p.shapeIndex = int(s.view->ShapeDatabase().GetCount() - 1);
    p.removeCorners = true;
    // A preview without copies still counts as a success here; only the count tells that nothing
    // was placed.
    ASSERT_TRUE(s.view->Preview(p));
    ASSERT_EQ(s.view->ResultList()->GetCount(), 0u);
    const auto points = s.view->ShapePoints();
    // There is no width or height to scale from, so a drag on either axis leaves the outline
    // unchanged, even with proportions kept.
    s.view->InflateDireve(10, 0, true);
    s.view->InflateDireve(0, -10, true);
    EXPECT_EQ(s.view->ShapePoints(), points);
    EXPECT_EQ(s.view->HandleRectangle(), RectI{});
}

TEST(DireveHandles, KeepingProportionsInLineModeScalesTheHeightToo)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    auto p = Props(CDireveView::eLine, 3);
    // A curved type is needed because the straight line has no height to adjust.
    p.lineType = 1;
    ASSERT_TRUE(s.view->Preview(p));
    const int width = s.view->LineWidth(), height = s.view->LineHeight();
    // The vertical movement is 0, so any growth in height comes from keeping the proportions.
    s.view->InflateDireve(20, 0, true);
    EXPECT_GT(s.view->LineWidth(), width);
    EXPECT_GT(s.view->LineHeight(), height);
}

TEST(DireveHandles, DrawsRectangleAndHandlesOrTheBandEllipses)
{
    {
        DireveScene s;
        s.Add(SizedEmbroidery(100, 100));
        ASSERT_TRUE(s.view->Preview(Props(CDireveView::eLine, 3)));
        CRecordingDrawContext dc;
        s.view->DrawTrackers(dc);
        ASSERT_EQ(dc.calls.size(), 2u); // line type 0: no height handle
        EXPECT_EQ(dc.calls[0].name, "DrawRectangleTrackerLine");
        EXPECT_EQ(dc.calls[1].name, "DrawSquareCenteredOnPoint");
    }
    {
        DireveScene s;
        s.Add(SizedEmbroidery(100, 100));
        ASSERT_TRUE(s.view->Preview(Props(CDireveView::eCircle, 4)));
        CRecordingDrawContext dc;
        s.view->DrawTrackers(dc);
        ASSERT_EQ(dc.calls.size(), 3u);
        EXPECT_EQ(dc.calls[2].name, "DrawEllipseCenteredOnPoint");
        // The third call marks the radius handle at the right end of the outer ellipse. Four
        // copies of 100 give 50 + 50 + 50 = 150.
        EXPECT_NEAR(dc.calls[2].point.x, 150, 1e-3);
    }
}

// ---- tool -------------------------------------------------------------------------------

TEST(DireveTool, BandDragOutwardsRaisesEveryRadiusByTheDistance)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eCircle, 4)));
    ASSERT_NEAR(s.view->MiddleRadius(), 100, 1e-3);
    EXPECT_EQ(s.view->TrackerHitTest({0, -100}), CDireveView::eHitBand);
    // Pressed on the middle radius, at the top. Moving from distance 100 to 110 adds 10 to all the
    // radii, so 50, 100 and 150 become 60, 110 and 160.
    EXPECT_TRUE(s.view->OnLButtonDown({}, {0, -100}));
    EXPECT_TRUE(s.view->OnMouseMove({}, {0, -110}));
    EXPECT_TRUE(s.view->OnLButtonUp({}, {0, -110}));
    EXPECT_NEAR(s.view->InnerRadius(), 60, 1e-3);
    EXPECT_NEAR(s.view->MiddleRadius(), 110, 1e-3);
    EXPECT_NEAR(s.view->OuterRadius(), 160, 1e-3);
    EXPECT_NEAR(*s.view->HorizontalOuterRadius(), 160, 1e-3);
    EXPECT_NEAR(CentreOf(s.view->ResultList()->GetAt(0)).y, -110, 1.0);
}

TEST(DireveTool, RadiusHandleStretchesTheCircleIntoAnEllipse)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eCircle, 4)));
    EXPECT_EQ(s.view->TrackerHitTest({150, 0}), CDireveView::eHitRadius);
    EXPECT_TRUE(s.view->OnLButtonDown({}, {150, 0}));
    EXPECT_TRUE(s.view->OnMouseMove({}, {300, 0}));
    EXPECT_TRUE(s.view->OnLButtonUp({}, {300, 0}));
    // The horizontal radius follows the pointer itself. Copies keep their distance of 50 from the
    // outer edge, which puts the right-hand one at 250.
    EXPECT_NEAR(*s.view->HorizontalOuterRadius(), 300, 1e-3);
    // The right-hand copy sits at a = 300 - (middle - inner) = 250.
    EXPECT_NEAR(CentreOf(s.view->ResultList()->GetAt(1)).x, 250, 1.5);
    // A press closer than the tallest design plus one stops at that least radius.
    EXPECT_TRUE(s.view->OnLButtonDown({}, {300, 0}));
    EXPECT_TRUE(s.view->OnMouseMove({}, {20, 0}));
    EXPECT_NEAR(*s.view->HorizontalOuterRadius(), 101, 1e-3);
}

TEST(DireveTool, CentreDragMovesTheArrangement)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eCircle, 4)));
    EXPECT_TRUE(s.view->OnLButtonDown({}, {0, 0}));
    EXPECT_TRUE(s.view->OnMouseMove({}, {5, -3}));
    // Checked before any button release: the centre and the copies follow during the move. The top
    // copy ends at y = -100 - 3 = -103.
    EXPECT_EQ(s.view->Centre(), (PointI{5, -3}));
    EXPECT_NEAR(CentreOf(s.view->ResultList()->GetAt(0)).x, 5, 1.0);
    EXPECT_NEAR(CentreOf(s.view->ResultList()->GetAt(0)).y, -103, 1.0);
}

TEST(DireveTool, PressOutsideStartsNoDragAndCursorsFollowTheHandles)
{
    DireveScene s;
    s.Add(SizedEmbroidery(100, 100));
    ASSERT_TRUE(s.view->Preview(Props(CDireveView::eLine, 3)));
    // In the line layout a press is reported as handled even when it hits nothing, so the return
    // value does not tell whether a drag began. The test asks the tool instead. The circle layout
    // further down returns false for the same press.
    EXPECT_TRUE(s.view->OnLButtonDown({}, {2000, 2000}));
    auto* tool = dynamic_cast<EE::DireveTool*>(s.view->GetCurrentTool().get());
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->IsDragging());
    EXPECT_TRUE(s.view->OnLButtonUp({}, {2000, 2000}));
    s.view->OnSetCursor({}, {0, 0});
    EXPECT_EQ(s.view->shown, CDireveView::eCursorMove);
    const RectI h = s.view->HandleRectangle();
    s.view->OnSetCursor({}, {h.right, (h.top + h.bottom) / 2});
    EXPECT_EQ(s.view->shown, CDireveView::eCursorLeft2Right);

    DireveScene c;
    c.Add(SizedEmbroidery(100, 100));
    ASSERT_TRUE(c.view->Preview(Props(CDireveView::eCircle, 4)));
    EXPECT_FALSE(c.view->OnLButtonDown({}, {2000, 2000}));
}

// ---- commit -----------------------------------------------------------------------------

TEST(DireveView, ScenarioPreviewDragSwitchFinishAndUndo)
{
    DireveScene s;
    auto a = s.Add(SizedEmbroidery(100, 100, -300, 0));
    auto b = s.Add(SizedEmbroidery(80, 60, 300, 0));
    s.document->AddUndo(L"Base", false);
    auto p = Props(CDireveView::eCircle, 6);
    ASSERT_TRUE(s.view->Preview(p));
    const float middle = s.view->MiddleRadius();
    // Mouse points are whole numbers, so the press can be up to half a unit off the radius. The
    // drag adds the distance moved and does not snap to the pointer: with a middle radius of
    // 136.6, a move from 137 to 147 gives 146.6.
    const PointI band{0, -int(std::lround(middle))};
    EXPECT_TRUE(s.view->OnLButtonDown({}, band));
    EXPECT_TRUE(s.view->OnMouseMove({}, {band.x, band.y - 10}));
    EXPECT_TRUE(s.view->OnLButtonUp({}, {band.x, band.y - 10}));
    EXPECT_NEAR(s.view->MiddleRadius(), middle + 10, 1e-3);
    // Read after the band drag, because that drag has already moved the radius handle outwards.
    const float r2 = *s.view->HorizontalOuterRadius();
    EXPECT_TRUE(s.view->OnLButtonDown({}, {int(r2), 0}));
    EXPECT_TRUE(s.view->OnMouseMove({}, {int(r2) + 40, 0}));
    EXPECT_TRUE(s.view->OnLButtonUp({}, {int(r2) + 40, 0}));
    p.layout = CDireveView::eLine;
    p.lineType = 3;
    ASSERT_TRUE(s.view->Preview(p));
    s.view->ShapeDatabase().AddShape(SquareShape(400));
    p.layout = CDireveView::eShape;
    p.shapeIndex = int(s.view->ShapeDatabase().GetCount() - 1);
    ASSERT_TRUE(s.view->Preview(p));
    // Kept from the last preview, since the commit below uses the same settings and must produce
    // as many copies.
    const size_t copies = s.view->ResultList()->GetCount();
    ASSERT_GT(copies, 4u);
    // Only the designs not being repeated are drawn from the document.
    CRecordingDrawContext dc;
    s.view->OnDraw(dc);

    ASSERT_TRUE(s.view->Finish(p));
    EXPECT_EQ(s.document->undoNames.back(), L"Create Direve");
    auto list = s.document->GetDesignList();
    // The two source designs are gone from the list, replaced by the group.
    ASSERT_EQ(list->GetCount(), 1u); // one group of copies
    size_t leaves = 0;
    // The walk goes down into the group, and the group itself is not counted, so the total can be
    // compared with the number of copies.
    list->EnumerateElements(true, [&](std::shared_ptr<EE::IBaseElement>&) {
        ++leaves;
        return true;
    });
    EXPECT_EQ(leaves, copies);

    s.document->UndoAction();
    // Fetched again, as the earlier list was taken before the undo. One undo step brings back both
    // sources, with their selection and their places.
    auto restored = s.document->GetDesignList();
    ASSERT_EQ(restored->GetCount(), 2u);
    for (unsigned long i = 0; i < 2; ++i)
        EXPECT_TRUE(restored->GetAt(i)->IsSelected(EE::AnySelected)) << i;
    EXPECT_NEAR(CentreOf(restored->GetAt(0)).x, -300, 0.5);
}

} // namespace
