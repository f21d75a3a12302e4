#include "Lettering/LetterLib/BlockLettering.h"

#include "Lettering/LetterLib/LetterLib.h"
#include "Lettering/Trackers/LLBlockTracker.h"
#include "LetterFonts.h"

#include <gtest/gtest.h>

namespace LetterLib {
namespace {

using namespace LetterFonts;

const std::vector<FloatPair> kTop{{0, 0}, {100, 0}}, kBottom{{0, 50}, {100, 50}};

TEST(BlockLettering, TransformerMapsTheBoxBetweenThePolylines)
{
    const auto same = MakePolylineTopBottomTransformer({0, 0, 100, 50}, kTop, kBottom);
    ASSERT_TRUE(same);
    for (FloatPair p : {FloatPair{0, 0}, FloatPair{37, 12}, FloatPair{100, 50}, FloatPair{63, 49}}) {
        const FloatPair q = same(p);
        EXPECT_NEAR(q.first, p.first, 1e-3);
        EXPECT_NEAR(q.second, p.second, 1e-3);
    }
    // A peaked top: the box's top edge follows it, the bottom edge stays; shares of
    // the length, not of x, spread the points.
    const auto peaked = MakePolylineTopBottomTransformer({0, 0, 100, 50}, {{0, 0}, {50, -20}, {100, 0}}, kBottom);
    const FloatPair peak = peaked({50, 0});
    EXPECT_NEAR(peak.first, 50, 1e-3);
    EXPECT_NEAR(peak.second, -20, 1e-3);
    const FloatPair foot = peaked({50, 50});
    EXPECT_NEAR(foot.first, 50, 1e-3);
    EXPECT_NEAR(foot.second, 50, 1e-3);
    const FloatPair quarter = peaked({25, 0});
    EXPECT_NEAR(quarter.first, 25, 1e-3);
    EXPECT_NEAR(quarter.second, -10, 1e-3);
    // Points outside the box are held to its edges.
    const FloatPair outside = peaked({-40, 80});
    EXPECT_NEAR(outside.first, 0, 1e-3);
    EXPECT_NEAR(outside.second, 50, 1e-3);
    // A box of no width sends everything onto the line between the last points.
    const auto narrow = MakePolylineTopBottomTransformer({10, 0, 10, 50}, kTop, {{0, 50}, {80, 90}});
    const FloatPair end = narrow({10, 25});
    EXPECT_NEAR(end.first, 90, 1e-3);
    EXPECT_NEAR(end.second, 45, 1e-3);
    // A polyline of fewer than two points gives no transformer.
    EXPECT_FALSE(MakePolylineTopBottomTransformer({0, 0, 100, 50}, {{0, 0}}, kBottom));
    EXPECT_FALSE(MakePolylineTopBottomTransformer({0, 0, 100, 50}, kTop, {}));
}

TEST(BlockLettering, LettersBendIntoTheBlockEnvelope)
{
    std::map<uint32_t, Glyph> glyphs;
    for (wchar_t c : std::wstring(L"Aab"))
        glyphs[uint32_t(c)] = {{{0, 0}, {20, 0}, {40, 0}}, {{0, 200}, {40, 200}}};
    LetterParameters p;
    p.font = MakeFont(glyphs);
    p.letters = L"ab";
    p.shapeKind = kShapeBlock;
    p.letterSize = 40; // two design units a font unit
    auto layOut = [&](CLetterLib& lib) {
        lib.ProcessLineSplits(&p);
        return lib.CreateLettersCommon(&p);
    };
    CLetterLib plain;
    ASSERT_TRUE(layOut(plain));
    const RectI box = plain.GetCanBoundBox(true);
    std::vector<PointI> before;
    for (int i = 0; i < 2; ++i)
        GetAllPoints(plain.LetterList(i), before, 0);

    // The plain rectangle over the letters' design box keeps every point.
    auto tracker = std::make_shared<LLBlockTracker>();
    tracker->InitializeTrackerBounds(box);
    CLetterLib kept;
    ASSERT_TRUE(layOut(kept));
    kept.HandleBlockLetterShape(tracker);
    std::vector<PointI> after;
    for (int i = 0; i < 2; ++i)
        GetAllPoints(kept.LetterList(i), after, 0);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_NEAR(after[k].x, before[k].x, 1) << k;
        EXPECT_NEAR(after[k].y, before[k].y, 1) << k;
    }

    // A diamond top lifts the middle of the top line; the bottom line stays.
    tracker->SetIsReflectTopBottom(false);
    tracker->SetSideInfo(EBlockSide::top, EBlockTrackerType::diamond, 3);
    CLetterLib bent;
    ASSERT_TRUE(layOut(bent));
    bent.HandleBlockLetterShape(tracker);
    int32_t highest = 0;
    for (int i = 0; i < 2; ++i) {
        std::vector<PointI> points;
        GetAllPoints(bent.LetterList(i), points, 0);
        for (const PointI& q : points) {
            if (q.y > 100) {
                EXPECT_NEAR(q.y, 200, 1);
            }
            highest = std::min(highest, q.y);
        }
    }
    EXPECT_LE(highest, -15);

    // No tracker: nothing moves.
    CLetterLib untouched;
    ASSERT_TRUE(layOut(untouched));
    untouched.HandleBlockLetterShape(nullptr);
    EXPECT_EQ(FirstPointOf(untouched.LetterList(1)), FirstPointOf(plain.LetterList(1)));
}

} // namespace
} // namespace LetterLib
