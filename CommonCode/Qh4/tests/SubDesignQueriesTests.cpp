/*
 * Checks queries and edits on embroidery sub-designs: bounds, affine transforms, copying,
 * stitching out to a point, colour lists and text processing. Most cases build a design from a
 * list of points, run a function on it and read the positions back through the stitch visitor.
 * Designs are local to their test, so the tests need no order among themselves, but some steps
 * reuse a design that earlier steps changed.
 */
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include "RichDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

std::shared_ptr<CEmbSubDesign> Design(std::initializer_list<PointI> points)
{
    return Qh4Test::MakeStitchedDesign(points);
}

void ExpectRect(const RectI& r, int32_t l, int32_t t, int32_t rr, int32_t b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

std::vector<PointI> Points(const IEmbSubDesign& d)
{
    std::vector<PointI> out;
    StitchAlgorithms::VisitAllStitches(d, [&](const CEmbStitch& s, unsigned, unsigned) { out.push_back(s.pt); });
    return out;
}

// Records what each mutation reported.
class SpyDesign : public CEmbSubDesign {
public:
    // Wraps the callback instead of replacing the walk: the base class still edits the stitches
    // and receives the same verdict that is recorded, so results follow the visiting order.
    void MutateStitches(const MutateFn& f) override
    {
        CEmbSubDesign::MutateStitches([&](CEmbStitch& s, unsigned i, unsigned c) {
            results.push_back(f(s, i, c));
            return results.back();
        });
    }
    std::vector<MutateDidChange> results;
};

} // namespace

TEST(SubDesignQueries, BoundsOfEmptyAndSingleStitchDesigns)
{
    // With no stitch to widen it, the rectangle stays inverted, left and top above right and
    // bottom. An empty list of designs gives four zeros instead.
    ExpectRect(GetBounds(CEmbSubDesign(), EGetBounds::Stitches), 536870911, 536870911, -536870912, -536870912);
    ExpectRect(GetBounds(*Design({{10, 20}}), EGetBounds::Stitches), 10, 20, 10, 20);
}

TEST(SubDesignQueries, AppliquePositionNeverCountsItsShapesOnlyWhenAsked)
{
    auto d = Design({{0, 0}, {100, 100}});
    CEmbStitch a(PointI{1000, 1000}, EmbStitchType::Applique, true, true);
    auto data = std::make_unique<AppliqueData>();
    data->shapes = {{{{200, 0}, true}, {{300, 0}, true}, {{300, 50}, true}}};
    a.stitchData = std::move(data);
    // The stitch's own position (1000, 1000) must widen neither result. Without the shapes right
    // stays 100; with them it is 300, the largest x among the shape points.
    d->AddStitch(a);
    ExpectRect(GetBounds(*d, EGetBounds::Stitches), 0, 0, 100, 100);
    const RectI withShapes = GetBounds(*d, EGetBounds::StitchesAndApplique);
    EXPECT_EQ(withShapes.right, 300);
    EXPECT_LT(withShapes.right, 1000);
}

TEST(SubDesignQueries, ListBoundsKeepAFirstDesignOnOneLine)
{
    // The straight first sub-design counts: the union, in either order.
    auto line = Design({{0, 0}, {100, 0}});
    // The line has no height, yet must not be taken for an empty rectangle: it supplies left, top
    // and right of the union, and the box supplies bottom 60.
    auto box = Design({{50, 50}, {60, 60}});
    ExpectRect(GetBounds({line, box}, EGetBounds::Stitches), 0, 0, 100, 60);
    ExpectRect(GetBounds({box, line}, EGetBounds::Stitches), 0, 0, 100, 60);
    ExpectRect(GetBounds(std::vector<std::shared_ptr<IEmbSubDesign>>{}, EGetBounds::Stitches), 0, 0, 0, 0);
    // A sub-design without stitches changes nothing.
    ExpectRect(GetBounds({box, std::make_shared<CEmbSubDesign>()}, EGetBounds::Stitches), 50, 50, 60, 60);
}

TEST(SubDesignQueries, TransformRoundsHalfAwayFromZeroAndReportsChanges)
{
    auto d = Design({{0, 0}, {3, 4}});
    CEmbStitch stop(PointI{5, 5}, EmbStitchType::Stop, true, true);
    stop.stitchData = std::make_unique<StopData>("x");
    d->AddStitch(stop);
    // (0, 0) moves to (0.5, -0.5) and becomes (1, -1); (5, 5) moves to (5.5, 4.5) and becomes (6,
    // 5). Rounding by floor(v + 0.5) would turn -0.5 into 0 and fail here.
    StitchAlgorithms::Transform(*d, Maths::AffineTransform{1, 0, 0, 1, 0.5f, -0.5f});
    EXPECT_EQ(Points(*d), (std::vector<PointI>{{1, -1}, {4, 4}, {6, 5}}));

    // Identity: positions stay, and only the stitch with data reports a change.
    SpyDesign e;
    e.AddColourStitch(MakeSoldierBlue(), {0, 0});
    e.AddStitch(stop);
    // The spy sees verdicts only when the edit goes through the virtual MutateStitches; a
    // Transform that bypassed it would leave the results empty.
    StitchAlgorithms::Transform(e, Maths::AffineTransform{});
    EXPECT_EQ(Points(e), (std::vector<PointI>{{0, 0}, {5, 5}}));
    EXPECT_EQ(e.results, (std::vector<MutateDidChange>{MutateDidChange::Unchanged, MutateDidChange::Changed}));
}

TEST(SubDesignQueries, CopyKeepsTargetGroupAndOptionallyTexts)
{
    auto src = Design({{0, 0}, {10, 10}});
    src->SetDesignText(EmbTextType::Notes, optional<std::string>("a\nb"));
    src->SetType(EmbSubDesignType::AlignmentLast);
    src->SetHoopSide(EmbHoopSide::Second);
    CEmbSubDesign target;
    target.SetGroupId("0123456789abcdef0123456789abcdef");
    target.SetDesignText(EmbTextType::Settings, optional<std::string>("old"));
    // Even without copying texts the target loses its own: the old Settings entry goes and Notes
    // is not brought over. Type and hoop side come from the source.
    StitchAlgorithms::Copy(*src, target, false);
    EXPECT_TRUE(target.EnumerateTextTypes().empty());
    EXPECT_EQ(target.GetGroupId(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Points(target), Points(*src));
    EXPECT_EQ(target.GetColourCount(), 1u);
    EXPECT_EQ(target.GetType(), EmbSubDesignType::AlignmentLast);
    EXPECT_EQ(target.GetHoopSide(), EmbHoopSide::Second);

    StitchAlgorithms::Copy(*src, target, true);
    EXPECT_EQ(target.GetDesignText(EmbTextType::Notes, optional<std::wstring>(std::wstring(L"|"))), "a|b");

    CEmbSubDesign empty;
    StitchAlgorithms::CopyTexts(empty, target);
    EXPECT_TRUE(target.EnumerateTextTypes().empty());
}

TEST(SubDesignQueries, StitchOutPutSplitsTowardsThePoint)
{
    struct Case {
        int32_t toX;
        std::vector<PointI> added;
    };
    for (const Case& c :
         {Case{200, {{80, 0}, {160, 0}, {200, 0}}}, Case{165, {{80, 0}, {165, 0}}}, Case{70, {{70, 0}}}, Case{0, {}}}) {
        SCOPED_TRACE(c.toX);
        auto d = Design({{0, 0}});
        // The walk starts at the last stitch, (0, 0). For 200 the legs are 80, 80 and 40; for 165
        // they are 80 and 85, so the last leg may exceed 80. A target equal to the start adds
        // nothing.
        StitchAlgorithms::StitchOutPut({c.toX, 0}, EmbStitchType::Trim, EmbStitchType::Stitch, 80, *d);
        auto pts = Points(*d);
        pts.erase(pts.begin());
        EXPECT_EQ(pts, c.added);
        for (size_t i = 1; i < d->GetStitchCount(); ++i)
            EXPECT_EQ(d->GetStitchAt(unsigned(i)).stitchType,
                      i + 1 < d->GetStitchCount() ? EmbStitchType::Trim : EmbStitchType::Stitch);
    }
    CEmbSubDesign empty;
    StitchAlgorithms::StitchOutPut({10, 10}, EmbStitchType::Stitch, EmbStitchType::Stitch, 80, empty);
    EXPECT_EQ(empty.GetStitchCount(), 0u);
}

TEST(SubDesignQueries, LastStitchGrabColoursAndRoundTripProcessor)
{
    EXPECT_FALSE(StitchAlgorithms::LastStitch(CEmbSubDesign()));
    auto d = Design({{1, 2}, {3, 4}});
    d->AddColourStitch(MakeEmbThread(1, 2, 3, 40, MaterialType::Poly, "M", "7", "n"), {5, 6});
    EXPECT_EQ(StitchAlgorithms::LastStitch(*d)->pt, (PointI{5, 6}));
    std::vector<CEmbThread> threads;
    StitchAlgorithms::GrabColours(*d, std::back_inserter(threads));
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[1].serialNumber, "7");

    auto appendLf = [](std::u32string& s) {
        if (!s.empty() && s.back() != U'\n' && s.back() != U'\u2028')
            s.push_back(U'\n');
    };
    // The callback sees code points, not bytes: C3 A9 arrives as one character, and E2 80 A8 as
    // U+2028, which the lambda already accepts as a line end.
    EXPECT_EQ(Utf8RoundTripProcessor("h\xC3\xA9", appendLf), "h\xC3\xA9\n");
    EXPECT_EQ(Utf8RoundTripProcessor("", appendLf), "");
    EXPECT_EQ(Utf8RoundTripProcessor("a\xE2\x80\xA8", appendLf), "a\xE2\x80\xA8");
}
