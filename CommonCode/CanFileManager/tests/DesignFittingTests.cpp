// Fitting a design into a rectangle: attempts at corrected scales, the choice among
// them, centring, and the degenerate extents that have no finite rescale factor.
#include "CanFileManager/CreateStitches/CreateDesignFittingRect.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/tests/ScaledOutline.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace ShapeListObjects;
using QorSoftware::CanFileManager::CreateDesignFittingRect;
using QorSoftware::CanFileManager::CreateDesignFittingRectOptions;
using QorSoftware::CanFileManager::DesignFittingScale;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::Maths::AffineTransform;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
using Flag = QorSoftware::CanFileManager::ECreateDesignFittingRectFlag;

using Outline = FakeObjects::ScaledOutline;

// Turns a scale recorded by the fake outline into the type the fitting result uses, so the two can
// be compared directly.
DesignFittingScale Of(const FakeObjects::StitchScale& s) { return {s.sx, s.sy}; }

// The list owns the outline and the raw pointer only observes it, so the scales recorded during
// fitting can be read afterwards. The pointer is valid only while the list still holds the object.
struct Fixture {
    CShapeList list;
    Outline* outline = nullptr;

    // An outline through (x0, y0) and (x1, y1), after a colour change when asked.
    Fixture(PointI a, PointI b, bool colourFirst = false, bool rigid = false)
    {
        if (colourFirst)
            list.push_back(std::shared_ptr<MyObject>(std::make_unique<SColourStitch>(a, QorSoftware::Qh4::CEmbThread())));
        // Two opposite corners become four points: (0, 0) and (40, 20) give (0, 0), (40, 0), (40,
        // 20), (0, 20). The path does not return to its start, but its bounds are already the full
        // rectangle.
        auto o = std::make_unique<Outline>(std::vector<PointI>{a, {b.x, a.y}, b, {a.x, b.y}}, rigid);
        // The address has to be taken before the move below, which leaves the unique_ptr null.
        outline = o.get();
        list.push_back(std::shared_ptr<MyObject>(std::move(o)));
    }
};

// Automatic ties are turned off so that the exact bounds expected below follow from the outline's
// points alone.
CreateStitchesParams NoTies()
{
    CreateStitchesParams p;
    p.autoTies = false;
    return p;
}

// An empty attempts or margin stays unset in the options, which differs from passing 0: zero
// attempts yields no design at all, while an unset count still lets the fitting run. The default
// initial scale leaves the outline at its own size.
CreateDesignFittingRectOptions With(std::set<Flag> flags, QorSoftware::optional<int32_t> attempts = {},
                                    QorSoftware::optional<int32_t> margin = {}, DesignFittingScale initial = {})
{
    CreateDesignFittingRectOptions o;
    o.flags = std::move(flags);
    o.maxAttempts = attempts;
    o.margin = margin;
    o.initialScale = initial;
    return o;
}

// Width 101 and height 51 are odd, so halving them truncates to a centre of (50, 25), and the size
// less two is 99 x 49. The expected factors and offsets below derive from these numbers.
const RectI kRect{0, 0, 101, 51};

RectI BoundsOf(const QorSoftware::Qh4::IEmbSubDesign& d)
{
    return QorSoftware::Qh4::GetBounds(d, QorSoftware::Qh4::EGetBounds::Stitches);
}

// Zero and negative counts behave alike: the optional holds a value, but its design is null and
// its other fields are at their defaults. The empty scale record shows that the outline was never
// stitched.
TEST(DesignFitting, NoAttemptsGiveTheEmptyResultWithoutStitching)
{
    for (int attempts : {0, -3}) {
        Fixture f({0, 0}, {40, 20});
        const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With({}, attempts));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->design, nullptr);
        EXPECT_FALSE(r->fitsWithRoom);
        EXPECT_FALSE(r->shrunk);
        EXPECT_EQ(r->transform, AffineTransform{});
        EXPECT_EQ(r->scale, DesignFittingScale{});
        EXPECT_TRUE(f.outline->scales.empty());
    }
}

TEST(DesignFitting, SnugFitAtTheInitialScaleTakesOneAttempt)
{
    // 49 x 24 at scale 2 is 98 x 48: inside 101 x 51 but within 4 of its edges.
    Fixture f({0, 0}, {49, 24});
    const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With({}, {}, {}, {2, 2}));
    // The optional and the design pointer inside it can each be empty, so both are checked before
    // anything is dereferenced.
    ASSERT_TRUE(r && r->design);
    EXPECT_EQ(f.outline->scales.size(), 1u);
    EXPECT_FALSE(r->fitsWithRoom);
    EXPECT_FALSE(r->shrunk);
    EXPECT_EQ(r->scale, (DesignFittingScale{2, 2}));
    EXPECT_EQ(r->transform, (AffineTransform{2, 0, 0, 2, 1, 1}));
    EXPECT_EQ(BoundsOf(*r->design), (RectI{1, 1, 99, 49}));
}

TEST(DesignFitting, TooLargeDesignIsRestitchedAtTheFactorOfTheRectangleLessTwo)
{
    // 200 x 50 into 101 x 51: x needs 99 / 200, y 49 / 50.
    struct Case {
        bool independent;
        DesignFittingScale second;
        // Shared axes use the smaller factor, 0.495: 200 x 50 becomes 99 x 25 after rounding, and
        // the offsets are 50 - 49 = 1 and 25 - 12 = 13. Independent axes give 99 x 49, so both
        // offsets are 1, and the height loses only 1, too little to count as shrunk.
        RectI bounds;
        bool shrunk; // both sides at least 6 smaller
    };
    for (const Case& c : {Case{false, {99.0f / 200, 99.0f / 200}, {1, 13, 100, 38}, true},
                          Case{true, {99.0f / 200, 49.0f / 50}, {1, 1, 100, 50}, false}}) {
        Fixture f({0, 0}, {200, 50});
        const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(),
                                               With(c.independent ? std::set{Flag::IndependentAxes} : std::set<Flag>{}));
        ASSERT_TRUE(r && r->design) << c.independent;
        // The size is asserted first because the next line indexes the second attempt.
        ASSERT_EQ(f.outline->scales.size(), 2u);
        EXPECT_EQ(Of(f.outline->scales[1]), c.second);
        EXPECT_EQ(r->scale, c.second);
        EXPECT_EQ(r->shrunk, c.shrunk);
        EXPECT_FALSE(r->fitsWithRoom);
        EXPECT_EQ(BoundsOf(*r->design), c.bounds);
    }
}

TEST(DesignFitting, AcceptedOutcomesAreOnlyCentred)
{
    // (too large, flags): taken at the first scale, moved to the centre.
    struct Case {
        PointI corner;
        std::set<Flag> flags;
        bool fitsWithRoom;
        RectI bounds;
    };
    // Offsets are the rectangle's centre minus the design's. For 40 x 20 that is 50 - 20 = 30 and
    // 25 - 10 = 15; for 200 x 50 it is 50 - 100 = -50 and 25 - 25 = 0, so the oversized design
    // overhangs left and right equally.
    for (const Case& c : {Case{{40, 20}, {Flag::AcceptFitWithRoom}, true, {30, 15, 70, 35}},
                          Case{{200, 50}, {Flag::AcceptNoFit}, false, {-50, 0, 150, 50}}}) {
        Fixture f({0, 0}, c.corner);
        const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With(c.flags));
        ASSERT_TRUE(r && r->design);
        EXPECT_EQ(f.outline->scales.size(), 1u);
        EXPECT_EQ(r->fitsWithRoom, c.fitsWithRoom);
        EXPECT_FALSE(r->shrunk);
        EXPECT_EQ(r->scale, DesignFittingScale{});
        EXPECT_EQ(BoundsOf(*r->design), c.bounds);
        // The outline starts at the origin and keeps its scale, so the translation equals the top
        // left corner of the final bounds.
        EXPECT_EQ(r->transform.m4, float(c.bounds.left));
        EXPECT_EQ(r->transform.m5, float(c.bounds.top));
    }
}

TEST(DesignFitting, AcceptingRoomStillShrinksADesignThatIsTooLarge)
{
    Fixture f({0, 0}, {400, 100});
    const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With({Flag::AcceptFitWithRoom}));
    ASSERT_TRUE(r && r->design);
    const RectI b = BoundsOf(*r->design);
    EXPECT_LT(b.right - b.left, 101);
    EXPECT_LT(b.bottom - b.top, 51);
    EXPECT_TRUE(r->shrunk);
    // The width decides: 99 / 400 is 0.2475, just under the 0.25 bound, while the height would
    // allow 49 / 100.
    EXPECT_LT(r->scale.sx, 0.25f);
}

TEST(DesignFitting, RoomIsFilledTowardsTheRectangleAndTheLargestAttemptWins)
{
    // With no snug band every fit has room, so all attempts run; the first enlarged
    // one is as large as any later one and a full tie keeps the earlier.
    Fixture f({0, 0}, {20, 10});
    // Three attempts with a margin of 0. The height limits the enlargement: 49 / 10 = 4.9 is below
    // 99 / 20 = 4.95, so 20 x 10 grows to 98 x 49.
    const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With({}, 3, 0));
    ASSERT_TRUE(r && r->design);
    ASSERT_EQ(f.outline->scales.size(), 3u);
    EXPECT_EQ(Of(f.outline->scales[1]), (DesignFittingScale{4.9f, 4.9f}));
    EXPECT_EQ(r->scale, (DesignFittingScale{4.9f, 4.9f}));
    EXPECT_TRUE(r->fitsWithRoom);
    EXPECT_FALSE(r->shrunk); // it grew
    EXPECT_EQ(BoundsOf(*r->design), (RectI{1, 1, 99, 50}));
}

TEST(DesignFitting, NothingFitsWithoutAcceptNoFitGivesNoDesign)
{
    Fixture f({0, 0}, {200, 50}, false, /*rigid*/ true);
    const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With({}));
    ASSERT_TRUE(r.has_value());
    // No attempt count is passed, so five is the limit the fitting applies by itself. Running out
    // of attempts is still not a failure: the optional has a value and only the design is null.
    EXPECT_EQ(f.outline->scales.size(), 5u);
    EXPECT_EQ(r->design, nullptr);
    EXPECT_EQ(r->transform, AffineTransform{});
    EXPECT_EQ(r->scale, DesignFittingScale{});
}

TEST(DesignFitting, CentringOffsetOfTheChosenBounds)
{
    Fixture f({0, 0}, {40, 20});
    const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With({Flag::AcceptFitWithRoom}));
    ASSERT_TRUE(r && r->design);
    EXPECT_EQ(r->transform, (AffineTransform{1, 0, 0, 1, 30, 15}));
    // Negative corners truncate towards zero on both sides of the subtraction.
    Fixture g({-41, -21}, {0, 0});
    const auto s = CreateDesignFittingRect(g.list, RectI{-101, -51, 0, 0}, NoTies(), With({Flag::AcceptFitWithRoom}));
    ASSERT_TRUE(s && s->design);
    // Here -101 / 2 gives -50 and -41 / 2 gives -20, so the x offset is -30; likewise y is -25 +
    // 10 = -15. Rounding only one of the two operands downwards would shift the result by one.
    EXPECT_EQ(s->transform.m4, float(-50 - -20));
    EXPECT_EQ(s->transform.m5, float(-25 - -10));
}

TEST(DesignFitting, ObjectsAreRestitchedAtEveryScaleBehindAColourChange)
{
    // Behind a clean colour change the stitch pass would only stream the buffers of
    // the first scale; every attempt must see its own.
    Fixture f({0, 0}, {200, 50}, /*colourFirst*/ true);
    const auto r = CreateDesignFittingRect(f.list, kRect, NoTies(), With({}));
    ASSERT_TRUE(r && r->design);
    EXPECT_EQ(f.outline->scales.size(), 2u);
    const RectI b = BoundsOf(*r->design);
    // The same 99 x 25 as without the colour change, so the returned design holds stitches made at
    // the second scale, not those of the first.
    EXPECT_EQ(b.right - b.left, 99);
    EXPECT_EQ(b.bottom - b.top, 25);
}

// An axis of zero extent would divide by zero, so it contributes no factor. With independent axes
// it stays at 1; with shared axes the other one decides, as in 49 / 100 = 0.49 for the vertical
// line. If neither has extent, both stay at 1.
TEST(DesignFitting, AxesWithoutExtentKeepTheirFactor)
{
    // (points, flags): a vertical line, a horizontal line, one stitch, no stitch. Off
    // the origin, where the pass starts and drops a first stitch.
    struct Case {
        const char* name;
        std::vector<PointI> points;
        std::set<Flag> flags;
        DesignFittingScale expected;
    };
    for (const Case& c : std::vector<Case>{
             {"vertical, independent", {{10, 10}, {10, 110}}, {Flag::IndependentAxes}, {1, 0.49f}},
             {"horizontal, independent", {{10, 10}, {210, 10}}, {Flag::IndependentAxes}, {0.495f, 1}},
             {"vertical, shared", {{10, 10}, {10, 110}}, {}, {0.49f, 0.49f}},
             {"one stitch", {{5, 5}}, {Flag::IndependentAxes}, {1, 1}},
             {"one stitch, shared", {{5, 5}}, {}, {1, 1}},
             {"nothing", {}, {}, {1, 1}},
         }) {
        CShapeList list;
        auto o = std::make_unique<Outline>(c.points);
        Outline* outline = o.get();
        list.push_back(std::shared_ptr<MyObject>(std::move(o)));
        const auto r = CreateDesignFittingRect(list, kRect, NoTies(), With(c.flags));
        ASSERT_TRUE(r && r->design) << c.name;
        // Every attempted scale is checked, not just the chosen one, since an infinite or NaN
        // factor could be tried and then discarded without showing in the result.
        for (const auto& s : outline->scales)
            EXPECT_TRUE(std::isfinite(s.sx) && std::isfinite(s.sy) && s.sx > 0 && s.sy > 0) << c.name;
        EXPECT_EQ(r->scale, c.expected) << c.name;
    }
}

} // namespace
