/*
 * Builds ribbon elements in memory, applies an operation to each and compares what comes back:
 * stored lines, placement, stitches, hit results or recorded drawing calls. Two views of the same
 * lines run through these tests: Ribbons() gives the element's local points, while
 * GetRecreationParameters() gives them with the placement applied. The finished design is derived
 * from both, so it is often fetched before a change and again after it. Drawing goes to a
 * recording context whose calls are then checked by order and numbers, so no screen is needed.
 */
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/DecorationTestSupport.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbRibbonParam;
using QorTest::CRecordingDrawContext;

namespace {

constexpr float kPi = 3.14159265358979f;

ExtendedEnum Tool(eEditingTools t) { return ExtendedEnum(t); }

// An element with one L-shaped ribbon of width 30 from (0, 0) over (300, 0) to
// (300, 200), in design coordinates.
std::unique_ptr<CRibbonElement> LRibbon()
{
    // The colour is (200, 100, 50), and each point carries the flag 1. Many expected numbers below
    // rest on this shape, such as the 300 wide rectangle and the corner at point 1, so changing it
    // here breaks tests far away.
    auto e = CRibbonElement::CreateElement();
    e->AddRibbonLine(200, 100, 50, 30, {{0, 0}, {300, 0}, {300, 200}}, {1, 1, 1});
    return e;
}

// Casting to a reference makes a record of another kind throw std::bad_cast instead of giving
// null, so such a test stops at once. The result lives only as long as the record, so the caller
// must hold the shared pointer while using it.
const CEmbRibbonParam& RecordOf(const std::shared_ptr<const libQh4::RecreationParameters>& p)
{
    return dynamic_cast<const CEmbRibbonParam&>(*p);
}

PointF DesignPoint(const CRibbonElement& e, size_t line, size_t point)
{
    // The pointer is kept in a local because q refers into the record. With the call written
    // inline the record could be gone before q is read.
    const auto p = e.GetRecreationParameters();
    const auto& q = RecordOf(p).ribbons.at(line).points.at(point).first;
    return PointF{q.x, q.y};
}

void ExpectPoint(PointF p, float x, float y, const char* what)
{
    // The tolerance absorbs float rounding from the transforms. Tests that want an exact match
    // compare the points directly instead.
    EXPECT_NEAR(p.x, x, 1e-3f) << what;
    EXPECT_NEAR(p.y, y, 1e-3f) << what;
}

} // namespace

TEST(RibbonElement, NewElementIsEmptyOutsideTheHoop)
{
    auto e = CRibbonElement::CreateElement();
    // The empty rectangle is inverted, with left at the largest integer and bottom at the
    // smallest. Code that takes a width from it without checking for emptiness would overflow.
    const RectI r = e->GetDisplayRectangle();
    EXPECT_EQ(r.left, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(r.bottom, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(e->GetColourCount(), 0u);
    EXPECT_EQ(e->IsInHoop(), IBaseElement::OutsideHoop);
    EXPECT_FALSE(e->IsInHoopAndRibbonLimit());
    // The 7 shows that a failed search still writes its output: the index becomes 0, so only the
    // return value tells "none" from "the first line".
    unsigned long index = 7;
    EXPECT_FALSE(e->GetFirstSelectedRibbonsElement(index));
    EXPECT_EQ(index, 0u);
    // Unlike the index above, a missed hit test leaves both outputs as they were, so a caller must
    // not read them without a result.
    int line = 3, point = 4;
    EXPECT_FALSE(e->RibbonsLineHitTest({0, 0}, line, point, 1.0f).has_value());
    EXPECT_EQ(line, 3);
    EXPECT_EQ(point, 4);
}

TEST(RibbonElement, LinesAreKeptLocalAndHandedOutInDesignCoordinates)
{
    // After Offset(10, 20) the corner (300, 0) reads as (310, 20) in design coordinates. A line
    // added later must have that placement taken off when it is stored, or (50, 60) would come
    // back as (60, 80).
    auto e = LRibbon();
    e->Offset(10, 20, false);
    ExpectPoint(DesignPoint(*e, 0, 1), 310, 20, "moved");
    // A line added now is given in design coordinates and comes back the same.
    e->AddRibbonLine(1, 2, 3, 0x10028, {{50, 60}, {90, 60}}, {0, 1});
    ExpectPoint(DesignPoint(*e, 1, 0), 50, 60, "added");
    // Only the low 16 bits of the width are kept: 0x10028 loses its top bit and becomes 0x28,
    // which is 40.
    EXPECT_EQ(e->Ribbons().ribbons[1].Width, 0x28);
    EXPECT_EQ(e->Ribbons().ribbons[1].points[0].second, 0);
    EXPECT_EQ(e->Ribbons().ribbons[1].points[1].second, 1);
    EXPECT_EQ(e->GetColourCount(), 2u);
    EXPECT_EQ(e->GetColour(1).colours.at(0).rgb,
              Qh4::MakeEmbellishmentThread(Qh4::EmbellishmentThreadType::Ribbon, 1, 2, 3).colours.at(0).rgb);

    // Finishing moves the placement into the points: local x goes from 300 to 310 while the
    // position returns to (0, 0), so the design coordinates stay the same. The source design made
    // from it carries the record along.
    e->CreateFinishedElement();
    ExpectPoint(e->GetPosition(), 0, 0, "baked position");
    EXPECT_NEAR(e->Ribbons().ribbons[0].points[1].first.x, 310, 1e-3f);
    ASSERT_TRUE(e->GetSourceDesign());
    EXPECT_TRUE(e->GetSourceDesign()->GetRecreationParams());
}

TEST(RibbonElement, RecordsOfAnotherKindOrNoneAreRefused)
{
    // The offset gives the element a placement that a refused record must not reset; position (5,
    // 5) and the single colour show that nothing was touched. For an empty ribbon record false
    // means something else: the old lines and the placement are gone.
    auto e = LRibbon();
    e->Offset(5, 5, false);
    EXPECT_FALSE(e->SetRecreationParameters(nullptr));
    EXPECT_FALSE(e->SetRecreationParameters(std::make_shared<Qh4::RecreationParams::CEmbBeadParam>()));
    ExpectPoint(e->GetPosition(), 5, 5, "unchanged");
    EXPECT_EQ(e->GetColourCount(), 1u);
    // An empty ribbon record is installed, and answered with false.
    EXPECT_FALSE(e->SetRecreationParameters(std::make_shared<CEmbRibbonParam>()));
    EXPECT_EQ(e->GetColourCount(), 0u);
    EXPECT_EQ(e->GetTransform(), AffineTransform{});
}

TEST(RibbonElement, ClonesShareLinesUntilOneSideEdits)
{
    // The source design is fetched before cloning, so the clone is taken from an element that
    // already has one. The clone must then answer with a design object of its own, although the
    // line record is still shared.
    auto e = LRibbon();
    (void)e->GetSourceDesign();
    // Clone hands back a pointer to a base type. Ownership is released from it and taken up at
    // once by the new unique_ptr, so the element is still deleted exactly once.
    auto clone = std::unique_ptr<CRibbonElement>(static_cast<CRibbonElement*>(e->Clone(false).release()));
    EXPECT_NE(clone->UniqueID(), e->UniqueID());
    EXPECT_EQ(&clone->Ribbons(), &e->Ribbons());
    ASSERT_TRUE(clone->GetSourceDesign());
    EXPECT_NE(clone->GetSourceDesign(), e->GetSourceDesign());
    // MutateRibbonData() is what separates the two records, so edits must go through it. Both
    // directions are tried: x = 99 in the clone leaves the original at 0, and clearing the
    // original leaves the clone its one line.
    clone->MutateRibbonData()->ribbons[0].points[0].first.x = 99;
    EXPECT_EQ(e->Ribbons().ribbons[0].points[0].first.x, 0.0f);
    e->MutateRibbonData()->ribbons.clear();
    EXPECT_EQ(clone->Ribbons().ribbons.size(), 1u);
}

// Every change of the placement is seen by the stitches that saving and the in-hoop
// test take.
TEST(RibbonElement, MovingOrRotatingRenewsTheFinishedDesign)
{
    struct Case {
        const char* what;
        std::function<void(CRibbonElement&)> change;
    };
    const Case cases[] = {
        {"Offset", [](CRibbonElement& e) { e.Offset(100, 0, false); }},
        {"SetPosition", [](CRibbonElement& e) { e.SetPosition(500, 500); }},
        {"CalculateRotation", [](CRibbonElement& e) { e.CalculateRotation(kPi / 2, nullptr); }},
        {"SetRotateAngle", [](CRibbonElement& e) { e.SetRotateAngle(kPi / 4, nullptr); }},
        {"ScaleOperation", [](CRibbonElement& e) { e.ScaleOperation(2.0f); }},
        {"Flip", [](CRibbonElement& e) { e.FlipLeftToRight(false); }},
    };
    // Each case starts from a new element, so the changes cannot add up or hide one another.
    for (const auto& c : cases) {
        auto e = LRibbon();
        // Taking the bounds first also makes the element build its design. Without this call a
        // design left over from before the change could never show up in the comparison below.
        const RectI before = Qh4::GetBounds(*e->GetSourceDesign(), Qh4::EGetBounds::Stitches);
        c.change(*e);
        const RectI expected = Qh4::GetBounds(*e->GetTemporaryFinishedDesign(), Qh4::EGetBounds::Stitches);
        const RectI after = Qh4::GetBounds(*e->GetSourceDesign(), Qh4::EGetBounds::Stitches);
        // Two checks are needed: the first fails if the change did not reach the design at all,
        // the second if it did so with a result that differs from the temporary design for the
        // present placement.
        EXPECT_NE(before, after) << c.what;
        EXPECT_EQ(after, expected) << c.what;
        EXPECT_EQ(e->GetRectangleForInHoopTest(), expected) << c.what;
    }
}

TEST(RibbonElement, StitchCountsAndBoundsCheck)
{
    auto e = LRibbon();
    // With false and no design built yet there is nothing to measure, so even a rectangle of 1 by
    // 1 passes. An answer of true therefore does not prove that the stitches fit.
    EXPECT_TRUE(e->CheckStitchesWithinBounds(RectI{0, 0, 1, 1}, false)) << "no cached design";
    const RectI b = Qh4::GetBounds(*e->GetTemporaryFinishedDesign(), Qh4::EGetBounds::Stitches);
    // A stitch lying on b.right or b.bottom counts as outside, so the exact bounds fail and a
    // rectangle one unit larger on those two sides passes.
    EXPECT_FALSE(e->CheckStitchesWithinBounds(b, true)) << "right and bottom edges are outside";
    EXPECT_TRUE(e->CheckStitchesWithinBounds(RectI{b.left, b.top, b.right + 1, b.bottom + 1}, false));
    EXPECT_EQ(e->GetStitchCount(), e->GetSourceDesign()->GetStitchCount());
    EXPECT_GT(e->GetRibbonStitchesCount(false), 0u);
    // The argument true restricts the count to selected lines. None is selected at first, which
    // gives 0; once lineFlag is 1 on the only line, both counts agree.
    EXPECT_EQ(e->GetRibbonStitchesCount(true), 0u);
    e->MutateRibbonData()->ribbons[0].lineFlag = 1;
    EXPECT_EQ(e->GetRibbonStitchesCount(true), e->GetRibbonStitchesCount(false));
    unsigned long index = 9;
    EXPECT_TRUE(e->GetFirstSelectedRibbonsElement(index));
    EXPECT_EQ(index, 0u);
}

TEST(RibbonElement, ContextMenuOffersOneEntry)
{
    // The flag picks the entry: several selected elements offer combining, a single one its
    // properties. A new builder in each pass keeps the count of one entry meaningful.
    for (bool several : {true, false}) {
        auto e = LRibbon();
        QorTest::CTestMenuBuilder builder;
        EXPECT_TRUE(e->BuildContextMenu(builder, several));
        ASSERT_EQ(builder.TopMostItems().size(), 1u);
        const auto& item = builder.TopMostItems()[0];
        EXPECT_EQ(item.command, several ? ContextMenuCommand::CombineSelected : ContextMenuCommand::ShowProperties);
        EXPECT_EQ(item.text, several ? L"Combine Selected" : L"Properties");
        EXPECT_TRUE(builder.MainItems().empty());
        // The element offers the entry but does not carry it out: LaunchCommand answers false for
        // the very command it listed, leaving the work to the caller.
        EXPECT_FALSE(e->LaunchCommand(nullptr, item.command, nullptr));
    }
}

TEST(RibbonElement, MergingAppendsTheOtherLinesInDesignCoordinates)
{
    auto a = LRibbon();
    a->Offset(10, 0, false);
    a->SetDesignNotes(L"first");
    auto b = CRibbonElement::CreateElement();
    b->AddRibbonLine(0, 0, 255, 20, {{-100, -100}, {-50, -100}}, {1, 1});
    b->CalculateRotation(kPi, nullptr);
    // Read before the merge, with the half turn applied, this is where the line must end up.
    // Copying the local points of b instead would lose its rotation.
    const PointF bFirst = DesignPoint(*b, 0, 0);
    a->MergeInRibbons(b.get(), false);
    ASSERT_EQ(a->Ribbons().ribbons.size(), 2u);
    // The receiving element bakes its own placement too, 300 becoming 310, because lines from two
    // elements can share one record only under a common transform. The notes of the receiver stay,
    // and b keeps its line.
    EXPECT_EQ(a->GetTransform(), AffineTransform{});
    EXPECT_NEAR(a->Ribbons().ribbons[0].points[1].first.x, 310, 1e-3f);
    EXPECT_NEAR(a->Ribbons().ribbons[1].points[0].first.x, bFirst.x, 1e-2f);
    EXPECT_NEAR(a->Ribbons().ribbons[1].points[0].first.y, bFirst.y, 1e-2f);
    EXPECT_EQ(a->GetDesignNotes(), L"first");
    EXPECT_EQ(b->Ribbons().ribbons.size(), 1u);
}

TEST(RibbonElement, RecordRoundTripsThroughTheContainer)
{
    auto e = LRibbon();
    // The middle point has the flag 0, so both flag values make the trip through the container.
    // Colour, width and points are compared line by line, which also fixes the order of the lines.
    e->AddRibbonLine(10, 20, 30, 40, {{0, 300}, {100, 350}, {200, 300}}, {1, 0, 1});
    e->Offset(-50, 25, false);
    const auto loaded = QorTest::SaveAndLoad(*e);
    ASSERT_TRUE(loaded);
    auto back = CRibbonElement::CreateElement();
    ASSERT_TRUE(back->SetRecreationParameters(loaded->GetRecreationParams()));
    ASSERT_EQ(back->Ribbons().ribbons.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& x = e->Ribbons().ribbons[i];
        const auto& y = back->Ribbons().ribbons[i];
        EXPECT_EQ(x.Colour, y.Colour);
        EXPECT_EQ(x.Width, y.Width);
        EXPECT_EQ(x.points, y.points);
    }
    // A design built anew from the loaded record must have as many stitches as the one that was
    // saved.
    EXPECT_EQ(back->GetSourceDesign()->GetStitchCount(), loaded->GetStitchCount());
}

// ---- transforms and handles ------------------------------------------------------

TEST(RibbonElement, RotationRefusesTinyAnglesAndSetsAbsoluteAngles)
{
    auto e = LRibbon();
    // An angle this close to zero is refused with false, and the rotation stays the identity.
    EXPECT_FALSE(e->CalculateRotation(1e-9f, nullptr));
    EXPECT_EQ(e->GetRotate(), AffineTransform{});
    e->SetRotateAngle(kPi / 2, nullptr);
    const AffineTransform once = e->GetRotate();
    const PointF position = e->GetPosition();
    // SetRotateAngle takes an absolute angle: asking for 90 degrees twice leaves 90, not 180, and
    // the position does not drift. The expected m1 = 1 and m2 = -1 are the sine and its negative.
    e->SetRotateAngle(kPi / 2, nullptr);
    EXPECT_EQ(e->GetRotate(), once);
    ExpectPoint(e->GetPosition(), position.x, position.y, "second call");
    EXPECT_NEAR(once.m1, 1.0f, 1e-6f);
    EXPECT_NEAR(once.m2, -1.0f, 1e-6f);
}

TEST(RibbonElement, UserRotationPointSurvivesUnforcedResets)
{
    auto e = LRibbon();
    // Moving the point by hand pins it. Shifting, selecting and ending a rotation or scaling must
    // then leave it alone, while adding a line changes the extent and puts it somewhere else.
    e->OffsetRotatePoint(7, 9);
    const PointF placed = e->GetRotatePoint();
    e->Offset(30, 0, false);
    e->SetPosition(40, 0);
    e->SetSelected(true);
    e->CalculateRotationEnd();
    e->EndScaleOp();
    ExpectPoint(e->GetRotatePoint(), placed.x, placed.y, "kept");
    e->AddRibbonLine(0, 0, 0, 10, {{0, 0}, {10, 0}}, {1, 1});
    EXPECT_NE(e->GetRotatePoint().x, placed.x);
}

TEST(RibbonElement, MirroringAndScaling)
{
    auto e = LRibbon();
    e->SetFlipLeftRight(true);
    const auto mirrored = e->Ribbons().ribbons[0].points;
    // The setter describes a state, not an action, so a second true must not mirror back. The
    // mirroring is written into the points themselves: point 0 started left of point 1 and now
    // lies to its right.
    e->SetFlipLeftRight(true);
    EXPECT_TRUE(e->IsFlipLeftRight());
    EXPECT_EQ(e->Ribbons().ribbons[0].points, mirrored) << "mirrored once";
    EXPECT_GT(mirrored[0].first.x, mirrored[1].first.x);

    const auto before = e->Ribbons().ribbons[0].points;
    // Dragging scales only from the corner handles. Any other tool, here the rotate handle, leaves
    // the points as they are.
    e->ScaleOperation(500, 500, Tool(eEditingTools::RotateHandle), false, false);
    EXPECT_EQ(e->Ribbons().ribbons[0].points, before) << "not a corner";

    // Turned by 90 degrees, a design-space scale of (2, 1) doubles the local y extent.
    auto r = LRibbon();
    r->SetRotateAngle(kPi / 2, nullptr);
    const RectI a = r->GetUnderlyingDesignRectangle();
    // At 90 degrees the local y axis lies along the design x axis, so the factor 2 for x must
    // reach the local height while the width stays. The margin of 2 allows for rounding in the
    // integer rectangles.
    r->ScaleOperation(PointF{0, 0}, 2.0f, 1.0f);
    const RectI b = r->GetUnderlyingDesignRectangle();
    EXPECT_NEAR(b.right - b.left, a.right - a.left, 2);
    EXPECT_NEAR(b.bottom - b.top, 2 * (a.bottom - a.top), 2);
}

TEST(RibbonElement, TrackerHandlesInOrder)
{
    auto e = LRibbon();
    const RectI r = e->GetUnderlyingDesignRectangle();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(e->GetTrackerPoints({r.left, r.top}, 1.0f, false), Tool(eEditingTools::TrackerBody));
    EXPECT_EQ(e->GetTrackerPoints({-50, -50}, 1.0f, false), Tool(eEditingTools::Nothing));
    // The reach of a handle is fixed on the screen, so it shrinks in design units as the zoom
    // grows. Being 7 units off hits at zoom 1 but misses at zoom 2, where 3 units off still hits.
    // Handles are found only when the last argument is true.
    EXPECT_EQ(e->GetTrackerPoints({r.left - 7, r.top - 7}, 1.0f, true), Tool(eEditingTools::TopLeftHandle));
    EXPECT_EQ(e->GetTrackerPoints({r.left - 7, r.top - 7}, 2.0f, true), Tool(eEditingTools::Nothing));
    EXPECT_EQ(e->GetTrackerPoints({r.left - 3, r.top - 3}, 2.0f, true), Tool(eEditingTools::TopLeftHandle));
    EXPECT_EQ(e->GetTrackerPoints({r.right, (r.top + r.bottom) / 2}, 1.0f, true), Tool(eEditingTools::RotateHandle));
    EXPECT_EQ(e->GetHitPoint(Tool(eEditingTools::BottomRightHandle)), (PointI{r.right, r.bottom}));
    // The rotate handle has no corner to report and gives (0, 0), which must not be taken for its
    // place at the middle of the right edge.
    EXPECT_EQ(e->GetHitPoint(Tool(eEditingTools::RotateHandle)), (PointI{0, 0}));
}

TEST(RibbonElement, LineHitTestSelectsThroughTheProxy)
{
    auto e = LRibbon();
    e->Offset(1000, 0, false);
    int line = -5, point = -5;
    // The test point is in design coordinates: 1150 less the offset of 1000 is 150, halfway along
    // the first stretch. Hitting alone selects nothing; the proxy does so by writing lineFlag in
    // the element's record.
    auto proxy = e->RibbonsLineHitTest({1150, 0}, line, point, 1.0f);
    ASSERT_TRUE(proxy.has_value());
    EXPECT_EQ(line, 0);
    EXPECT_FALSE(proxy->isSelected());
    proxy->select(true);
    EXPECT_TRUE(proxy->isSelected());
    EXPECT_EQ(e->Ribbons().ribbons[0].lineFlag, 1);
    // Locally this is (300, 2), two units from the corner, so the point index is reported as 1.
    auto atCorner = e->RibbonsLineHitTest({1300, 2}, line, point, 1.0f);
    ASSERT_TRUE(atCorner.has_value());
    EXPECT_EQ(point, 1);
}

// ---- drawing ---------------------------------------------------------------------

TEST(RibbonElement, DrawingAnEmptyElement)
{
    auto e = CRibbonElement::CreateElement();
    CRecordingDrawContext dc;
    EXPECT_TRUE(e->Draw(dc));
    // An element without lines yields an empty function, so fn.draw must be tested before it is
    // called. Drawing nothing still counts as success.
    const auto fn = e->MakeDrawDesignFn(dc);
    EXPECT_FALSE(fn.draw);
    EXPECT_EQ(fn.rectangle, (RectI{0, 0, 0, 0}));
    EXPECT_TRUE(e->DrawSelectedEmbellishmentLines(dc, 1.0f));
    EXPECT_TRUE(dc.calls.empty());
}

TEST(RibbonElement, SelectedLinesAreDrawnWithTheirPoints)
{
    auto e = LRibbon();
    // This one-point line is selected below as well, yet adds no call: the four expected calls are
    // one curve and the three points of the first line.
    e->AddRibbonLine(0, 0, 0, 10, {{5, 5}}, {1});
    e->Offset(100, 0, false);
    auto record = e->MutateRibbonData();
    record->ribbons[0].lineFlag = 1;
    record->ribbons[1].lineFlag = 1;
    // The point flag chooses the marker, 1 a square and 0 an ellipse, so the middle marker differs
    // from its neighbours. The curve comes first and the markers lie on top of it.
    record->ribbons[0].points[1].second = 0;
    CRecordingDrawContext dc;
    EXPECT_TRUE(e->DrawSelectedEmbellishmentLines(dc, 2.0f));
    ASSERT_EQ(dc.Names(), (std::vector<std::string>{"DrawCurveShape", "DrawSquareCenteredOnPoint",
                                                    "DrawEllipseCenteredOnPoint", "DrawSquareCenteredOnPoint"}));
    EXPECT_EQ(dc.calls[0].numbers[1], 0.5f) << "one screen pixel at zoom 2";
    EXPECT_EQ(dc.calls[0].kinds, (std::vector<int32_t>{1, 0, 1}));
    ExpectPoint(dc.calls[0].points[1], 400, 0, "mapped");
    EXPECT_EQ(dc.calls[2].numbers, (std::vector<float>{2.0f, 4.5f, 4.5f}));
}

TEST(RibbonElement, DrawingGoesThroughTheContextAndAFunctionKeepsTheOldPlace)
{
    auto e = LRibbon();
    CRecordingDrawContext direct;
    EXPECT_TRUE(e->Draw(direct));
    ASSERT_FALSE(direct.calls.empty());
    EXPECT_EQ(direct.calls[0].name, "DrawCurveShape");
    EXPECT_EQ(direct.calls[0].numbers[1], 30.0f) << "the band at the ribbon width";

    const auto fn = e->MakeDrawDesignFn(direct);
    ASSERT_TRUE(fn.draw);
    EXPECT_EQ(fn.rectangle, e->GetDisplayRectangle());
    // The element moves after the function was made, and the function must not notice. At view
    // scale 2 the old place reaches about x = 600, below the limit of 700, while the new place
    // would start near 2000.
    e->Offset(1000, 0, false);
    CRecordingDrawContext later;
    fn.draw(later, AffineTransform{2, 0, 0, 2, 0, 0});
    ASSERT_FALSE(later.calls.empty());
    EXPECT_EQ(later.calls[0].numbers[1], 60.0f) << "width follows the view scale";
    for (const PointF p : later.calls[0].points)
        EXPECT_LT(p.x, 700.0f) << "drawn where the element was";
}

TEST(RibbonElement, TrackersAreDrawnAroundTheUnderlyingRectangle)
{
    auto e = LRibbon();
    e->SetInHoop(IBaseElement::InHoop);
    CRecordingDrawContext dc;
    e->DrawTracker(dc, 1.0f);
    ASSERT_EQ(dc.calls.size(), 1u);
    EXPECT_EQ(dc.calls[0].kind, 4);
    EXPECT_EQ(dc.calls[0].corners, "square");
    EXPECT_EQ(dc.calls[0].rect.width, 300.0f);
    // Clearing the record lets the indices below start again at 0 for the second tracker.
    dc.calls.clear();
    e->DrawRotateTracker(dc, 1.0f);
    ASSERT_EQ(dc.Names(), (std::vector<std::string>{"DrawRectangleTrackerLine", "DrawCircleCenteredOnPoint",
                                                    "DrawCircleAndCrossCenteredOnPoint"}));
    EXPECT_EQ(dc.calls[1].numbers[1], 4.5f);
    EXPECT_EQ(dc.calls[2].numbers[1], 5.5f);
}

TEST(RibbonDrawParams, CallbacksMapThroughTheView)
{
    CRecordingDrawContext dc;
    // The first transform is only passed on in params.transform. The callbacks apply the second:
    // point (2, 2) becomes (2 * 2 + 1, 4 * 2 + 1) = (5, 9), and the 10 by 5 bitmap becomes 20 by
    // 20.
    const auto params = MakeDrawRibbonParams(dc, AffineTransform{1, 0, 0, 1, 5, 5}, AffineTransform{2, 0, 0, 4, 1, 1});
    EXPECT_EQ(params.transform, (AffineTransform{1, 0, 0, 1, 5, 5}));
    EXPECT_EQ(params.mode, 2u);
    params.line({{1, 1}, {2, 2}}, 255, 0, 0, 255, Qh4::RecreationParams::DrawLineStyle{2, 0, 0});
    params.bitmap({0u, 0u}, CommonTypes::SizeI{2, 1}, 0, 0, 10, 5);
    params.fill({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0, 0, 255, 128);
    ASSERT_EQ(dc.Names(), (std::vector<std::string>{"DrawCurveShape", "DrawBitmap", "FillPolyCubicBezier"}));
    // A line has one width although x and y scale differently. The mean of 2 and 4 is 3, so width
    // 2 becomes 6.
    EXPECT_EQ(dc.calls[0].numbers[1], 6.0f);
    ExpectPoint(dc.calls[0].points[1], 5, 9, "line");
    EXPECT_EQ(dc.calls[0].colours[0], (IDrawContext::dcRGBA{1, 0, 0, 1}));
    EXPECT_EQ(dc.calls[1].rect, (CommonTypes::RectF{1, 1, 20, 20}));
    EXPECT_NEAR(dc.calls[2].colours[0].alpha, 128.0f / 255.0f, 1e-6f);
}

// Lines without points or with one point, and very many lines, are no trouble.
TEST(RibbonElement, BadRecordsAreHandledSafely)
{
    struct Case {
        const char* what;
        std::vector<std::vector<PointI>> lines;
        unsigned width;
        // Stitches, hit test and drawing too (slow for a huge record).
        bool stitched = true;
    };
    std::vector<std::vector<PointI>> many(100000, std::vector<PointI>{{0, 0}, {20, 0}});
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {{int(i % 1000) * 10, int(i / 1000) * 10}, {int(i % 1000) * 10 + 5, int(i / 1000) * 10}};
    const Case cases[] = {
        {"no points", {{}}, 30},
        {"one point", {{{5, 5}}}, 30},
        {"zero width", {{{0, 0}, {100, 0}}}, 0},
        {"widest", {{{0, 0}, {100, 0}}}, 0xFFFF},
        {"100,000 lines", many, 10, false},
    };
    for (const auto& c : cases) {
        CEmbRibbonParam record;
        for (const auto& points : c.lines) {
            Qh4::RecreationParams::RibbonObject line;
            line.Width = uint16_t(c.width);
            for (const PointI p : points)
                line.points.emplace_back(libQh4::Qh4PointF{float(p.x), float(p.y)}, uint8_t(1));
            record.ribbons.push_back(std::move(line));
        }
        auto e = CRibbonElement::CreateElement();
        // A record with a line in it is accepted with true even if that line has no points; only a
        // record without lines is answered with false.
        EXPECT_TRUE(e->SetRecreationParameters(std::make_shared<CEmbRibbonParam>(std::move(record)))) << c.what;
        (void)e->GetUnderlyingDesignRectangle();
        (void)e->GetTrackerPoints({5, 5}, 1.0f, true);
        e->FlipLeftToRight(true);
        e->ScaleOperation(2.0f);
        // Mirroring and scaling have already run for the huge record, so only the slow part is
        // skipped.
        if (!c.stitched)
            continue;
        (void)e->GetSourceDesign();
        int line = 0, point = 0;
        (void)e->RibbonsLineHitTest({5, 5}, line, point, 1.0f);
        CRecordingDrawContext dc;
        EXPECT_TRUE(e->Draw(dc)) << c.what;
    }
}
