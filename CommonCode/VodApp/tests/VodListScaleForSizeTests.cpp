#include "VodApp/VodListScaleForSize.h"

#include "VodApp/tests/VodTestObjects.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <climits>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

// A colour change and one diagonal run, 400 by 300 units.
CVodList DiagonalDesign()
{
    CVodList list = MakeList("C");
    list.push_back(RunAt(0, 0, 400, 300).release());
    return list;
}

QorSoftware::CommonTypes::RectI StitchBounds(const CVodList& list)
{
    QorSoftware::Qh4::CEmbSubDesign design;
    list.CreateStitches(ShapeListObjects::CreateStitchesParams{}, design);
    return QorSoftware::Qh4::GetBounds(design, QorSoftware::Qh4::EGetBounds::StitchesAndApplique);
}

} // namespace

TEST(VodListScaleForSize, NoSizeOrAnImpossibleSizeMakesNoTrial)
{
    const CVodList list = DiagonalDesign();
    struct Case {
        QorSoftware::optional<int32_t> width, height;
    };
    const Case cases[] = {{{}, {}}, {0, {}}, {{}, -5}, {-1, 100}, {100, 0}};
    for (const Case& c : cases) {
        int trials = 0;
        const ScaleForSizeResult r = CalculateScaleForSize(list, c.width, c.height, 5, [&](float) { ++trials; });
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.scale, 1.0f);
        EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
        EXPECT_EQ(trials, 0);
    }
}

TEST(VodListScaleForSize, ADesignWithoutStitchesTriesGrowingFactors)
{
    const CVodList list = MakeList("C");
    std::vector<float> trials;
    const ScaleForSizeResult r = CalculateScaleForSize(list, 500, 500, 5, [&](float s) { trials.push_back(s); });
    EXPECT_EQ(trials, (std::vector<float>{1.0f, 1.0f, 8.0f, 64.0f, 512.0f, 4096.0f}));
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.scale, 1.0f);
}

TEST(VodListScaleForSize, AnExactTargetFitsAtLeastTheDesignsOwnScale)
{
    CVodList list = DiagonalDesign();
    const auto b = StitchBounds(list);
    const int32_t w = b.right - b.left, h = b.bottom - b.top;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const auto before = list.items[1].object;
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    std::vector<float> trials;
    const ScaleForSizeResult r = CalculateScaleForSize(list, w, h, 5, [&](float s) { trials.push_back(s); });
    ASSERT_TRUE(r.found);
    EXPECT_GE(r.scale, 1.0f);
    EXPECT_LE(r.right - r.left, w);
    EXPECT_LE(r.bottom - r.top, h);
    EXPECT_LE(trials.size(), 8u);
    EXPECT_EQ(list.items[1].object, before); // the caller's list is untouched
    EXPECT_EQ(checkpoints.count, 0);
}

TEST(VodListScaleForSize, HeightOnlyAndNarrowingBetweenFitAndTooBig)
{
    const CVodList list = DiagonalDesign();
    const auto b = StitchBounds(list);
    const int32_t w = b.right - b.left, h = b.bottom - b.top;

    // Only the height limits: twice the height is reached although the width doubles too.
    const ScaleForSizeResult tall = CalculateScaleForSize(list, {}, 2 * h, 5);
    ASSERT_TRUE(tall.found);
    EXPECT_GT(tall.scale, 1.8f);
    EXPECT_LE(tall.bottom - tall.top, 2 * h);
    EXPECT_GT(tall.right - tall.left, w);

    // A target well below the design: the search narrows between the fitting and the too
    // big factors to a fit within 1 mm of the target.
    const int32_t target = w / 3;
    std::vector<float> trials;
    const ScaleForSizeResult small = CalculateScaleForSize(list, target, {}, 5, [&](float s) { trials.push_back(s); });
    ASSERT_TRUE(small.found);
    EXPECT_LT(small.scale, 0.5f);
    EXPECT_LE(small.right - small.left, target);
    EXPECT_GE(small.right - small.left, target - 10);
    EXPECT_LE(trials.size(), 8u);

    // No iterations: only the three estimates.
    trials.clear();
    CalculateScaleForSize(list, target, {}, 0, [&](float s) { trials.push_back(s); });
    EXPECT_EQ(trials.size(), 3u);

    // A size no design reaches in range: trials beyond the coordinate range count as invalid.
    const ScaleForSizeResult huge = CalculateScaleForSize(list, INT32_MAX, INT32_MAX, 5);
    EXPECT_TRUE(huge.found);
    EXPECT_GE(huge.scale, 1.0f);
}
