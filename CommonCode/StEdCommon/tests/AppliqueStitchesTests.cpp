#include "StEdCommon/Applique/AppliqueStitches.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

struct Outline {
    std::vector<PointI> points;
    std::vector<int32_t> kinds;
};

Outline Square(int left, int top, int size)
{
    return {{{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}}, std::vector<int32_t>(4, 1)};
}

std::shared_ptr<const Qh4::AppliqueData> Fabric()
{
    auto data = std::make_shared<Qh4::AppliqueData>();
    data->shapes = {{{{0, 0}, true}, {{300, 0}, true}, {{300, 300}, true}, {{0, 300}, true}}};
    return data;
}

// 1,000 stitches in three colours.
CZudizoRuzodeDesign ThousandStitches()
{
    DesignBuilder b;
    for (int k = 0; k < 3; ++k) {
        b.Colour(k + 1, {0, 100 * k});
        b.Run(k < 2 ? 332 : 333, 0, 100 * k, 3);
    }
    return b.Design();
}

TEST(AppliqueStitches, PieceGoesInFrontOfTheStitches)
{
    for (int method : {0, 1, 2, 3}) {
        SCOPED_TRACE(method);
        auto d = ThousandStitches();
        ASSERT_EQ(Sub(d).stitches.size(), 1000u);
        ASSERT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 999}));
        const auto before = Sub(d).stitches;
        const Outline o = Square(0, 0, 300);
        ASSERT_TRUE(AddApplique(d, o.points, o.kinds, Thread(9), method, 10, false,
                                ShapeListObjects::SRunningStitch(), ShapeListObjects::SDoubleStitch(), Fabric()));
        const auto& after = Sub(d).stitches;
        ASSERT_GT(after.size(), 1000u);
        const size_t added = after.size() - 1000;
        EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, uint32_t(999 + added)}));
        EXPECT_EQ(d.colourVisibility, std::deque<bool>(4, true));
        EXPECT_EQ(after[0].stitchType, EmbStitchType::ColourChange);
        ASSERT_GE(Sub(d).threads.size(), 4u);
        EXPECT_EQ(Sub(d).threads[0].serialNumber, "1009");
        EXPECT_EQ(Sub(d).threads.back().serialNumber, "1003");
        // The old stitches follow the piece unchanged.
        EXPECT_EQ(after[added].stitchType, EmbStitchType::ColourChange);
        for (size_t i = 0; i < 1000; i += 111)
            EXPECT_EQ(after[added + i].pt, before[i].pt);
        EXPECT_TRUE(d.canObjectsOutOfDate);
    }
}

TEST(AppliqueStitches, HolesAreStitchedToo)
{
    Outline outer = Square(0, 0, 400);
    const Outline hole = Square(150, 150, 100);
    outer.points.insert(outer.points.end(), hole.points.rbegin(), hole.points.rend());
    outer.kinds.insert(outer.kinds.end(), hole.kinds.begin(), hole.kinds.end());
    auto plain = MakeAppliqueStitches(Thread(2), outer.points, outer.kinds, {4}, {}, {}, 1, 10, false, Fabric());
    auto holed = MakeAppliqueStitches(Thread(2), outer.points, outer.kinds, {4, 4}, {}, {}, 1, 10, false, Fabric());
    ASSERT_TRUE(plain);
    ASSERT_TRUE(holed);
    EXPECT_GT(holed->GetStitchCount(), plain->GetStitchCount());
    EXPECT_EQ(holed->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
}

TEST(AppliqueStitches, ListsThatDoNotFitAreRefused)
{
    const Outline o = Square(0, 0, 300);
    struct Case {
        std::vector<PointI> points;
        std::vector<int32_t> kinds;
        std::vector<int32_t> sizes;
    };
    for (const Case& c : {Case{{}, {}, {}}, Case{o.points, o.kinds, {}}, Case{o.points, o.kinds, {5}},
                          Case{o.points, o.kinds, {3, 2}}, Case{o.points, {1, 1, 1}, {4}},
                          Case{o.points, o.kinds, {-1}}, Case{o.points, o.kinds, {4, 0}},
                          Case{o.points, std::vector<int32_t>(5, 1), {4}}}) {
        auto d = ThousandStitches();
        EXPECT_FALSE(MakeAppliqueStitches(Thread(2), c.points, c.kinds, c.sizes, {}, {}, 1, 10, false, Fabric()));
        EXPECT_FALSE(AddAppliqueWithHoles(d, c.points, c.kinds, c.sizes, Thread(2), 0, 10, false, {}, {}, Fabric()));
        EXPECT_EQ(Sub(d).stitches.size(), 1000u);
        EXPECT_EQ(d.colourVisibility.size(), 3u);
    }
    CZudizoRuzodeDesign empty;
    EXPECT_FALSE(AddApplique(empty, o.points, o.kinds, Thread(2), 0, 10, false, {}, {}, Fabric()));
}

TEST(AppliqueStitches, SmallOutlinesDoNotCrash)
{
    for (int n : {2, 3}) {
        auto d = ThousandStitches();
        const Outline o = Square(0, 0, 300);
        const std::vector<PointI> points(o.points.begin(), o.points.begin() + n);
        const std::vector<int32_t> kinds(size_t(n), 1);
        if (AddApplique(d, points, kinds, Thread(2), 0, 10, false, {}, {}, Fabric())) {
            EXPECT_EQ(d.colourVisibility.size(), 4u);
            EXPECT_EQ(d.drawRange.second, uint32_t(Sub(d).stitches.size() - 1));
        } else {
            EXPECT_EQ(Sub(d).stitches.size(), 1000u);
        }
    }
}

} // namespace
} // namespace QorSoftware::StEdTests
