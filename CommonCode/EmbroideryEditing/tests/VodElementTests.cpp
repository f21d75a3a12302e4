/*
 * Checks the VOD element as an editor uses it: rectangles, rotation, drawing, trackers, menu and
 * conversion to plain embroidery. The stitches come from the object behind Base(); the element
 * adds an image that Draw makes once and then places by passing the transform along. A recording
 * draw context takes the place of the screen, so tests read the sequence of its calls, while the
 * static stitch counter shows when stitches were made anew. Order matters for some calls:
 * DrawTracker shows nothing until Draw has run.
 */
#include "EmbroideryEditing/DesignElements/VodElement.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

constexpr float kPi = 3.14159265358979f;

std::shared_ptr<CVodElement> Element(std::vector<uint8_t> bytes = QorTest::TwoColourVod())
{
    auto e = std::make_shared<CVodElement>();
    EXPECT_TRUE(e->Base().InitializeFromVodFileBytes(std::move(bytes)));
    return e;
}

struct Builder : CContextMenuBuilder {
    std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
    bool LaunchCommand(CEmbroideryViewBase*, int32_t, optional<ContextMenuCommand>&) override { return false; }
};

} // namespace

TEST(VodElement, StateQueriesAndRectangles)
{
    auto e = Element();
    e->SetPosition(1000, 0);
    EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{0, 0, 200, 100}));
    EXPECT_EQ(e->GetRealSizeDesignRectangle(), (RectI{0, 0, 200, 100}));
    // The position shifts only the display rectangles: 0 to 200 becomes 1000 to 1200. The two
    // rectangles before these stay in the design's own coordinates.
    EXPECT_EQ(e->GetDisplayStitchesRectangle(), (RectI{1000, 0, 1200, 100}));
    EXPECT_EQ(e->GetDisplayRectangle(), (RectI{1000, 0, 1200, 100}));
    EXPECT_EQ(e->GetRotatePoint(), (PointF{1100, 50}));
    EXPECT_EQ(e->GetColourCount(), 2u);
    EXPECT_GT(e->GetStitchCount(), 0u);
    EXPECT_EQ(e->GetDesignNotes(), L"notes");
    // The wide text is kept as UTF-8 in the state, where U+00E9 takes the two bytes C3 A9.
    e->SetDesignSettings(L"s\u00e9");
    EXPECT_EQ(e->Base().State().settings, "s\xc3\xa9");

    EXPECT_FALSE(e->IsEnabled());
    e->SetSelected(false);
    EXPECT_TRUE(e->IsEnabled());
    e->SetInHoop(IBaseElement::OutsideAttachmentArea);
    EXPECT_EQ(e->IsInHoop(), IBaseElement::OutsideHoop);
    e->SetInHoop(IBaseElement::InHoop);
    EXPECT_EQ(e->IsInHoop(), IBaseElement::InHoop);
    EXPECT_FALSE(e->CanEditApplique());
    EXPECT_FALSE(e->IsProportionalOnly());

    CVodElement empty;
    // Without a design the rectangles are 1 by 1 and not zero-sized, Draw returns false, and
    // resetting the rotate point leaves it where it was.
    EXPECT_EQ(empty.GetUnderlyingDesignRectangle(), (RectI{0, 0, 1, 1}));
    EXPECT_EQ(empty.GetDisplayStitchesRectangle(), (RectI{0, 0, 1, 1}));
    EXPECT_EQ(empty.GetStitchCount(), 0u);
    QorTest::CRecordingDrawContext dc;
    EXPECT_FALSE(empty.Draw(dc));
    EXPECT_TRUE(dc.calls.empty());
    const PointF before = empty.GetRotatePoint();
    empty.ResetRotationPoint(true);
    EXPECT_EQ(empty.GetRotatePoint(), before);
}

TEST(VodElement, ClonesShareTheStateUntilOneChanges)
{
    auto e = Element();
    e->GetStitchCount();
    std::unique_ptr<IBaseElement> cloned = e->Clone(false);
    auto& clone = static_cast<CVodElement&>(*cloned);
    // The argument of Clone decides about the id: false keeps it, true gives a new one. The state
    // stays shared until e is changed below.
    EXPECT_EQ(clone.UniqueID(), e->UniqueID());
    EXPECT_NE(e->Clone(true)->UniqueID(), e->UniqueID());
    EXPECT_EQ(&clone.Base().State(), &e->Base().State());

    e->SetColour(0, QorTest::TestThread(90, 0, 0));
    e->SetScale(2, 2);
    e->Offset(5, -3, false);
    EXPECT_EQ(clone.GetColour(0).serialNumber, "10");
    EXPECT_EQ(clone.GetScale(), AffineTransform{});
    EXPECT_EQ(clone.GetPosition(), (PointF{0, 0}));
    EXPECT_EQ(e->GetColour(0).serialNumber, "90");
    EXPECT_EQ(e->GetPosition(), (PointF{5, -3}));

    // An undo snapshot of a list keeps what it captured.
    CDesignElementList list;
    list.Add(std::shared_ptr<IBaseElement>(Element()));
    const auto snapshot = list.CloneDesigns(true, false);
    list.EnumerateLeafNodes([](std::shared_ptr<IBaseElement> leaf) {
        auto* v = dynamic_cast<CVodElement*>(leaf.get());
        v->SetColour(1, QorTest::TestThread(91, 0, 0));
        v->SetScale(3, 3);
        return true;
    });
    snapshot->EnumerateLeafNodes([](std::shared_ptr<IBaseElement> leaf) {
        auto* v = dynamic_cast<CVodElement*>(leaf.get());
        EXPECT_EQ(v->GetColour(1).serialNumber, "11");
        EXPECT_EQ(v->GetScale(), AffineTransform{});
        return true;
    });
}

TEST(VodElement, DrawsFromOneImageUntilScaleOrFlipsChange)
{
    QorTest::CRecordingDrawContext dc;
    auto e = Element();
    const uint64_t start = CVodElementBase::StitchGenerationCount();
    EXPECT_TRUE(e->Draw(dc));
    EXPECT_TRUE(e->Draw(dc));
    e->Offset(10, 0, false);
    e->CalculateRotation(0.5f, nullptr);
    EXPECT_TRUE(e->Draw(dc));
    const uint64_t afterDrawing = CVodElementBase::StitchGenerationCount();
    // Moving and turning go into the transform that is passed at drawing time, so a hundred of
    // them must not make any stitches.
    for (int i = 0; i < 100; ++i) {
        e->Offset(1, 1, false);
        e->CalculateRotation(0.01f, nullptr);
    }
    e->GetStitchCount();
    EXPECT_EQ(CVodElementBase::StitchGenerationCount(), afterDrawing);
    EXPECT_LE(afterDrawing - start, 2u); // the scaled stitches and the untransformed design

    // The other hoop side drops the image but not the stitches, so the next Draw makes a bitmap
    // while the counter stands still.
    e->SetHoopSide(Qh4::EmbHoopSide::Second);
    EXPECT_FALSE(e->HasImage());
    EXPECT_TRUE(e->Draw(dc));
    EXPECT_EQ(CVodElementBase::StitchGenerationCount(), afterDrawing);

    // The argument is no target value: passing true twice turns the flip on and off again.
    e->FlipLeftToRight(true);
    EXPECT_TRUE(e->IsFlipLeftRight());
    EXPECT_FALSE(e->HasImage());
    e->FlipLeftToRight(true);
    EXPECT_FALSE(e->IsFlipLeftRight());
    e->SetScale(2, 1);
    EXPECT_EQ(e->GetScale(), (AffineTransform{2, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(e->Draw(dc));
    // The first three draws share a bitmap despite the move and the turn. The hoop side calls for
    // a second one and the new scale for a third; the flips add none of their own because nothing
    // is drawn between them and SetScale.
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "DrawDesignBitmap", "DrawDesignBitmap",
                                                    "DrawDesignBitmap", "GenerateDesignBitmap", "DrawDesignBitmap",
                                                    "GenerateDesignBitmap", "DrawDesignBitmap"}));
    EXPECT_EQ(dc.calls.back().transforms[0], e->GetTransform());
    // Unusable factors are refused.
    e->SetScale(0, 1);
    e->SetScale(std::nanf(""), 1);
    EXPECT_EQ(e->GetScale(), (AffineTransform{2, 0, 0, 1, 0, 0}));
}

TEST(VodElement, SetRotateAngleTurnsByTheDifference)
{
    auto e = Element();
    e->SetPosition(100, 0);
    PointF origin{0, 0};
    // The angle is a target, so the second call turns by a further 45 degrees. Adding the angles
    // up would end at 135.
    e->SetRotateAngle(kPi / 4, &origin);
    e->SetRotateAngle(kPi / 2, &origin);
    const AffineTransform r = e->GetRotate();
    EXPECT_NEAR(r.m0, 0, 1e-6);
    EXPECT_NEAR(r.m1, 1, 1e-6);
    // Two steps that add up to a quarter turn about the origin: (100, 0) to (0, 100).
    EXPECT_NEAR(e->GetPosition().x, 0, 1e-3);
    EXPECT_NEAR(e->GetPosition().y, 100, 1e-3);

    // A tiny angle is no rotation at all.
    {
        auto f = Element();
        f->SetRotateAngle(kPi / 4, nullptr);
        f->SetRotateAngle(1e-9f, nullptr);
        EXPECT_EQ(f->GetRotate(), AffineTransform{});
    }

    // A moved rotate point survives EndScaleOp, but SetRotateAngle without an origin puts it back
    // to the centre, which is (100, 50) in a design of 200 by 100, taken through the transform.
    e->OffsetRotatePoint(7, 7);
    const PointF moved = e->GetRotatePoint();
    e->EndScaleOp();
    EXPECT_EQ(e->GetRotatePoint(), moved);
    e->SetRotateAngle(kPi / 2, nullptr);
    EXPECT_FALSE(e->Base().State().rotatePointMoved);
    const PointF centre = e->GetTransform().Apply(PointF{100, 50});
    EXPECT_NEAR(e->GetRotatePoint().x, centre.x, 1e-3);
    EXPECT_NEAR(e->GetRotatePoint().y, centre.y, 1e-3);
}

TEST(VodElement, TrackersAndHandles)
{
    QorTest::CRecordingDrawContext dc;
    auto e = Element();
    e->DrawTracker(dc, 1);
    EXPECT_TRUE(dc.calls.empty());
    e->Draw(dc);
    e->DrawTracker(dc, 1);
    const auto& tracker = dc.calls.back();
    EXPECT_EQ(tracker.name, "DrawRectTrackers");
    EXPECT_EQ(tracker.kind, 5);
    EXPECT_EQ(tracker.rect, (CommonTypes::RectF{0, 0, 200, 100}));
    EXPECT_EQ(e->GetTrackerPoints(PointI{205, 50}, 1, true).As<eEditingTools>(), eEditingTools::RotateHandle);
    dc.hideHandles = true;
    // The hit test follows what the tracker showed: once it is drawn with hidden handles, the
    // rotate handle is no longer found, while the corner still is.
    e->DrawTracker(dc, 1);
    EXPECT_EQ(e->GetTrackerPoints(PointI{205, 50}, 1, true).As<eEditingTools>(), eEditingTools::Nothing);
    EXPECT_EQ(e->GetTrackerPoints(PointI{200, 100}, 1, true).As<eEditingTools>(), eEditingTools::BottomRightHandle);
    EXPECT_EQ(e->GetHitPoint(ExtendedEnum(eEditingTools::BottomRightHandle)), (PointI{200, 100}));

    QorTest::CRecordingDrawContext rotate;
    e->DrawRotateTracker(rotate, 1);
    ASSERT_EQ(rotate.calls.size(), 3u);
    EXPECT_EQ(rotate.calls[1].point, (PointF{200, 50}));
}

TEST(VodElement, ContextMenu)
{
    auto e = Element();
    // Turns the menu into pairs of command and text, with -1 for an item without a command.
    // Comparing the vectors checks the order as well.
    auto texts = [&](bool several) {
        Builder b;
        EXPECT_TRUE(e->BuildContextMenu(b, several));
        std::vector<std::pair<int, std::wstring>> items;
        for (const auto& item : b.TopMostItems())
            items.push_back({item.command ? int(*item.command) : -1, item.text});
        return items;
    };
    EXPECT_EQ(texts(false), (std::vector<std::pair<int, std::wstring>>{
                                {2, L"Properties"}, {4, L"Edit in Dorizazara"}, {3, L"Fix as Stitches"}}));
    // With several elements selected, combining takes the place of properties and editing; fixing
    // is offered in both cases.
    EXPECT_EQ(texts(true),
              (std::vector<std::pair<int, std::wstring>>{{1, L"Combine Selected"}, {3, L"Fix as Stitches"}}));
}

TEST(VodElement, FixesIntoPlainEmbroideryWithTheSameStitches)
{
    auto e = Element();
    e->SetPosition(300, 200);
    e->SetGroupID("g");
    e->SetSelected(true);
    // Stitch count, shown rectangle and rotate point are taken before the conversion, since the
    // fixed element must match them although it keeps no record from which the stitches could be
    // made again.
    const uint64_t stitches = e->GetStitchCount();
    const RectI shown = e->GetDisplayStitchesRectangle();
    const PointF centre = e->GetRotatePoint();
    const std::unique_ptr<CEmbroidery> fixed = e->CreateFixedEmbroideryElement();
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->GetStitchCount(), stitches);
    EXPECT_EQ(fixed->GetDisplayStitchesRectangle(), shown);
    EXPECT_EQ(fixed->GroupID(), "g");
    EXPECT_TRUE(fixed->IsSelected(AnySelected));
    EXPECT_EQ(fixed->GetDesignNotes(), L"notes");
    EXPECT_EQ(fixed->GetRotatePoint(), centre);
    EXPECT_FALSE(fixed->GetSourceDesign()->GetRecreationParams());
    // The element itself is unchanged.
    EXPECT_TRUE(e->Base().State().shapeList);

    e->OffsetRotatePoint(2000000, 0);
    const auto reset = e->CreateFixedEmbroideryElement();
    EXPECT_LT(reset->GetRotatePoint().x, 1000000);
}

TEST(VodElement, DeferredDrawingOutlivesTheList)
{
    auto list = std::make_unique<CDesignElementList>();
    list->Add(std::shared_ptr<IBaseElement>(Element()));
    std::shared_ptr<IBaseElement> element;
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        element = e;
        return false;
    });
    QorTest::CRecordingDrawContext dc;
    const BaseElementDrawFunction step = element->MakeDrawDesignFn(dc);
    // The position is set after the function was made, yet the drawing uses 40, so the transform
    // is not frozen at creation. The function must also keep alive what it needs, because the
    // element and the list are released before it runs.
    dynamic_cast<IMovableDesignElement&>(*element).SetPosition(40, 0);
    element.reset();
    list.reset();
    ASSERT_TRUE(step.draw);
    QorTest::CRecordingDrawContext later;
    step.draw(later, AffineTransform{});
    // A first Draw records a bitmap being made and then drawn. A single call here means that no
    // bitmap had to be made through the later context.
    ASSERT_EQ(later.calls.size(), 1u);
    EXPECT_EQ(later.calls[0].transforms[0], (AffineTransform{1, 0, 0, 1, 40, 0}));
}
