// The split project model: the hoopings against the engine's count, the turn only for
// fewer hoopings, multi-position hoops, the overlap limits, the section cache, the
// remembered settings with damaged entries, bad designs and the bounded layout preview.
#include "SkeinhubUI1/SplitAssistants/tests/SplitTestSupport.h"

#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"
#include "Platform/Graphics/Image.h"
#include "StitchAlgorithms/Splitting/MultiHoops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace SplitTest;
using QorPlatform::Foundation::Value;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::SplitAssistants::SPAModel;
namespace Qh4 = QorSoftware::Qh4;

using SPAModelTest = Fixture;

// The hoop and overlap go to the constructor unaltered, so a test can hand over a NaN or negative
// overlap, or a hoop without size, and see what the model makes of it.
std::unique_ptr<SPAModel> Model(std::shared_ptr<Qh4::IEmbSubDesign> design, std::shared_ptr<QORHoopIdentifier> hoop,
                                double overlap)
{
    return std::make_unique<SPAModel>(std::move(design), nullptr, std::move(hoop), overlap);
}

TEST_F(SPAModelTest, CountsFollowTheEngineAndTheHoopTurnsOnlyForStrictlyFewerHoopings)
{
    // A further hooping adds the hoop's side less the overlap. For 3000 x 1000 the upright hoop
    // reaches 1300, 2100, 2900, 3700, so 4 hoopings; turned it reaches 1800, 3100, so 2, and it
    // turns. For 2400 x 1700 upright needs 3 x 1 and turned 2 x 2, so it stays. The 1300 square is
    // a tie, which also leaves the hoop upright.
    struct Case {
        int width, height;
        bool turns;
    };
    // H130 is 130 x 180 mm upright; overlap 50 mm.
    for (const Case c : {Case{3000, 1000, true}, Case{2400, 1700, false}, Case{1300, 1300, false},
                         Case{1200, 3000, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto model = std::make_unique<SPAModel>(CentredBlock(c.width, c.height), nullptr, nullptr, 0);
        model->setHoopId(CatalogueHoop("H130"));
        model->setOverlap(500);
        // The engine fills a and d with the counts across and down for the upright hoop, at and dt
        // with those for the turned one.
        int a = 0, d = 0, at = 0, dt = 0;
        QorSoftware::StitchAlgorithms::Splitting::GetHoopsRequired({1300, 1800}, model->designRectangle(), 500, a, d,
                                                                   at, dt);
        // Checks the table itself against the engine first, so a wrong expectation in a case is
        // told apart from a wrong choice by the model.
        EXPECT_EQ(c.turns, at * dt < a * d);
        EXPECT_EQ(model->hoopIsInNatural(), !c.turns);
        EXPECT_EQ(model->hoopCountX(), uint64_t(c.turns ? at : a));
        EXPECT_EQ(model->hoopCountY(), uint64_t(c.turns ? dt : d));
        EXPECT_EQ(model->hoopId()->hoopId(), "H130");
    }
}

TEST_F(SPAModelTest, AUserSizedHoopTurnsByExchangingItsSides)
{
    // Upright, 1000 wide with 300 overlap, the hoop reaches 1000, 1700, 2400, 3100: four hoopings.
    // With its sides exchanged it reaches 2000, 3700: two.
    auto model = Model(CentredBlock(3000, 900), QORHoopIdentifier::enterSizeHoopWithWidth(1000, 2000), 300);
    // The given hoop stays the model's hoop at creation; the next count may turn it.
    EXPECT_EQ(model->hoopId()->hoopSize().width, 1000);
    model->calculateHoopsRequired();
    const auto hoop = model->hoopId();
    // The turn shows in the size and not in the orientation flag: the hoop still reports natural,
    // now as 2000 x 1000. Code that reads only the flag would miss it.
    EXPECT_TRUE(hoop->isNatural());
    EXPECT_EQ(hoop->hoopSize().width, 2000);
    EXPECT_EQ(hoop->hoopSize().height, 1000);
    EXPECT_EQ(model->hoopCountX(), 2u);
    EXPECT_EQ(model->hoopCountY(), 1u);
}

TEST_F(SPAModelTest, MultiPositionHoopsAlwaysGiveTwoHoopingsBySetAndOrientation)
{
    struct Case {
        const char* id;
        bool natural;
        uint64_t across, down;
    };
    for (const Case c : {Case{"Side1", true, 2, 1}, Case{"Side1", false, 1, 2}, Case{"Stack1", true, 1, 2},
                         Case{"Stack1", false, 2, 1}, Case{"Stack4", true, 1, 2}}) {
        SCOPED_TRACE(std::string(c.id) + (c.natural ? " natural" : " turned"));
        // A 10 mm block would fit one hooping and a 500 mm block would need many, yet both must
        // give the same pair, since the count here depends on the hoop and its orientation alone.
        for (int side : {100, 5000}) {
            auto model = Model(CentredBlock(side, side), CatalogueHoop(c.id, c.natural), 200);
            model->calculateHoopsRequired();
            EXPECT_EQ(model->hoopCountX(), c.across);
            EXPECT_EQ(model->hoopCountY(), c.down);
        }
    }
}

TEST_F(SPAModelTest, AHoopWithASmallSideLowersTheOverlapToHalfThatSide)
{
    // The limit of 1000 leaves the overlap of 800 as it is. Changing to the 100 mm hoop brings the
    // limit down to 500, and setHoopId must lower the stored overlap with it.
    auto model = Model(CentredBlock(1500, 800), CatalogueHoop("UniLarge3"), 800);
    EXPECT_EQ(model->overlap(), 800);
    EXPECT_EQ(model->maxOverlapSize(), 1000);
    model->setHoopId(CatalogueHoop("H100"));
    EXPECT_EQ(model->overlap(), 500);
    EXPECT_EQ(model->maxOverlapSize(), 500);
}

TEST_F(SPAModelTest, SplitsOnceThenKeepsTheSectionsUntilASettingChanges)
{
    // Two hoopings of 1000 with 500 overlap span 1500, just enough for 1480, and 780 fits in one
    // down.
    auto model = Model(CentredBlock(1480, 780), CatalogueHoop("H100"), 500);
    ASSERT_EQ(model->hoopCountX(), 2u);
    ASSERT_EQ(model->hoopCountY(), 1u);
    EXPECT_EQ(model->splitDesign(), SPAModel::SplitDone);
    EXPECT_EQ(model->splittedDesignCount(), 2u);
    // Nothing changed since the last split, so the sections are kept and the result says so.
    EXPECT_EQ(model->splitDesign(), SPAModel::SplitKept);
    ASSERT_NE(model->splittedDesignInfo(1), nullptr);
    // Indices start at 0; one past the last section gives null.
    EXPECT_EQ(model->splittedDesignInfo(2), nullptr);
    model->setOverlap(400);
    // A new overlap drops the sections at once, before the next split is asked for.
    EXPECT_TRUE(model->splittedDesigns().empty());
    EXPECT_EQ(model->splitDesign(), SPAModel::SplitDone);
    model->setMethod(1);
    EXPECT_EQ(model->splitDesign(), SPAModel::SplitDone);
    // Setting the method it already has must not count as a change, or each refresh of the
    // settings would force a new split.
    model->setMethod(1);
    EXPECT_EQ(model->splitDesign(), SPAModel::SplitKept);
}

TEST_F(SPAModelTest, RemembersOverlapAndHoopAndSurvivesDamagedEntries)
{
    {
        // The inner scope destroys this model before the defaults are read. The turned hoop, 1800
        // x 1300, holds the whole design where the upright one needs two hoopings, so a recount
        // has no reason to turn it back.
        auto model = Model(CentredBlock(1500, 800), CatalogueHoop("H130", false), 0);
        model->setOverlap(123.7);
    }
    EXPECT_NEAR(Defaults().DoubleForKey(SPAModel::kOverlapKey), 123.7, 1e-4);
    {
        auto model = std::make_unique<SPAModel>(CentredBlock(1500, 800), nullptr, nullptr, 0);
        // The stored entry keeps the fraction, but the next model reports whole units: 123.7 comes
        // back as 123.
        EXPECT_EQ(model->overlap(), 123);
        ASSERT_NE(model->hoopId(), nullptr);
        EXPECT_EQ(model->hoopId()->hoopId(), "H130");
        EXPECT_FALSE(model->hoopIsInNatural());
    }
    struct Damage {
        const char* name;
        Value overlap;
        Value hoop;
    };
    // The first case has the wrong type for the overlap and a hoop record of three stray bytes;
    // the second has a number far outside the int range and an empty record.
    for (const Damage& c : {Damage{"text and garbage", Value(std::string("wide")), Value(std::vector<uint8_t>{1, 2, 3})},
                            Damage{"huge negative", Value(-1e30), Value(std::vector<uint8_t>{})}}) {
        SCOPED_TRACE(c.name);
        Defaults().SetObject(SPAModel::kOverlapKey, c.overlap);
        Defaults().SetObject(SPAModel::kHoopDataKey, c.hoop);
        auto model = std::make_unique<SPAModel>(CentredBlock(1500, 800), nullptr, nullptr, 0);
        // A damaged overlap ends as 0, unlike a missing one, which gives kDefaultOverlap.
        EXPECT_EQ(model->overlap(), 0);
        EXPECT_TRUE(std::isfinite(model->maxOverlapSize()));
    }
}

TEST_F(SPAModelTest, FreshDefaultsGiveFiftyMillimetresAndTheTurnedLargeHoop)
{
    // With no hoop and an overlap of 0 passed in, the model takes both from the remembered
    // settings, or from the built-in ones when nothing is stored.
    auto model = std::make_unique<SPAModel>(CentredBlock(1500, 800), nullptr, nullptr, 0);
    EXPECT_EQ(model->overlap(), SPAModel::kDefaultOverlap);
    ASSERT_NE(model->hoopId(), nullptr);
    EXPECT_EQ(model->hoopId()->hoopId(), "UniLarge3");
    EXPECT_EQ(model->method(), 0);
    EXPECT_EQ(model->alignment(), 1);
}

TEST_F(SPAModelTest, BadDesignsHoopsAndOverlapsFailTheSplitWithoutHarm)
{
    auto empty = std::make_shared<Qh4::CEmbSubDesign>();
    auto one = std::make_shared<Qh4::CEmbSubDesign>();
    // A single stitch gives a design with a position but no extent.
    one->AddColourStitch(Qh4::MakeSoldierBlue(), {10, 10});
    struct Case {
        const char* name;
        std::shared_ptr<Qh4::IEmbSubDesign> design;
        std::shared_ptr<QORHoopIdentifier> hoop;
        double overlap;
    };
    // NaN compares false with everything, so a plain range clamp would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{"nothing", nullptr, CatalogueHoop("H100"), 300},
                          Case{"no stitches", empty, CatalogueHoop("H100"), 300},
                          Case{"one stitch", one, CatalogueHoop("H100"), 300},
                          Case{"zero hoop", CentredBlock(1500, 800), QORHoopIdentifier::enterSizeHoopWithWidth(0, 0), 300},
                          Case{"overlap beyond the hoop", CentredBlock(1500, 800), CatalogueHoop("H100"), 5000},
                          Case{"NaN overlap", CentredBlock(1500, 800), CatalogueHoop("H100"), nan},
                          Case{"negative overlap", CentredBlock(1500, 800), CatalogueHoop("H100"), -50}}) {
        SCOPED_TRACE(c.name);
        auto model = Model(c.design, c.hoop, c.overlap);
        EXPECT_TRUE(std::isfinite(model->overlap()));
        EXPECT_GE(model->overlap(), 0);
        const unsigned result = model->splitDesign();
        // Either outcome is accepted, because a corrected overlap may still allow a split.
        // SplitKept is not, since no earlier split exists to keep.
        EXPECT_TRUE(result == SPAModel::SplitDone || result == SPAModel::SplitFailed);
        if (result == SPAModel::SplitFailed) {
            EXPECT_EQ(model->splittedDesignCount(), 0u);
        }
        const auto preview = model->designPreviewImage();
        if (preview) {
            EXPECT_LE(preview->Size().width, SPAModel::kMaxPreviewSide);
            EXPECT_LE(preview->Size().height, SPAModel::kMaxPreviewSide);
        }
    }
    // Nothing to split and no usable hoop are failures, not empty successes.
    EXPECT_EQ(Model(nullptr, CatalogueHoop("H100"), 300)->splitDesign(), SPAModel::SplitFailed);
    EXPECT_EQ(Model(CentredBlock(1500, 800), QORHoopIdentifier::enterSizeHoopWithWidth(0, 0), 300)->splitDesign(),
              SPAModel::SplitFailed);
}

TEST_F(SPAModelTest, LayoutsFromOneToFortyByFortyHoopingsCountWithinTheLimit)
{
    struct Case {
        int side;
        uint64_t across;
    };
    // 100 mm hoop, 50 mm overlap: each further hooping adds 50 mm.
    for (const Case c : {Case{900, 1}, Case{20000, 40}}) {
        auto model = Model(CentredBlock(c.side, c.side, 2000), CatalogueHoop("H100"), 500);
        EXPECT_EQ(model->hoopCountX(), c.across);
        EXPECT_EQ(model->hoopCountY(), c.across);
        EXPECT_LE(model->hoopCountX() * model->hoopCountY(), SPAModel::kMaxHoopings);
        const auto preview = model->designPreviewImage();
        ASSERT_NE(preview, nullptr);
        EXPECT_LE(std::max(preview->Size().width, preview->Size().height), SPAModel::kMaxPreviewSide);
    }
}

// The preview's pixel at (x, y) as 0xAARRGGBB (premultiplied).
uint32_t PixelAt(const QorPlatform::Graphics::Image& image, int x, int y)
{
    int32_t w = 0, h = 0;
    const auto pixels = QorHelpers::TilePixelsOfImage(image, w, h);
    return x >= 0 && y >= 0 && x < w && y < h ? pixels[size_t(y) * size_t(w) + size_t(x)] : 0;
}

// Bands are drawn about half transparent. Opaque pixels (alpha 255) and clear ones (0) both fail,
// and so does a position outside the image, which PixelAt reads as 0.
bool IsBand(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    return alpha > 100 && alpha < 160;
}

TEST_F(SPAModelTest, PreviewBandsAreTheOverlapWideForStraightLinesAndInsetForIntelligent)
{
    // The second hooping starts at 1000 - 300 = 700 and the first ends at 1000, so method 1 fills
    // 700 to 999. Method 0 is 40 units narrower on each side: 740 to 959.
    struct Case {
        int method;
        int bandFrom, bandTo; // first and last x inside the band
    };
    // 100 mm hoop, 30 mm overlap: the first band starts at 700 units.
    for (const Case c : {Case{1, 700, 999}, Case{0, 740, 959}}) {
        SCOPED_TRACE(c.method);
        auto model = Model(CentredBlock(1650, 800), CatalogueHoop("H100"), 300);
        model->setMethod(c.method);
        ASSERT_EQ(model->hoopCountX(), 2u);
        const auto preview = model->designPreviewImage();
        ASSERT_NE(preview, nullptr);
        // The preview covers the layout and not the 1650 wide design: 1000 + 700 = 1700 across, at
        // one pixel per unit.
        EXPECT_EQ(preview->Size().width, 1700);
        EXPECT_EQ(preview->Size().height, 1000);
        // Row 5 lies above the design.
        EXPECT_TRUE(IsBand(PixelAt(*preview, c.bandFrom, 5)));
        EXPECT_TRUE(IsBand(PixelAt(*preview, c.bandTo, 5)));
        // The pixels just outside pin both edges, so a band shifted or widened by one pixel fails.
        EXPECT_FALSE(IsBand(PixelAt(*preview, c.bandFrom - 1, 5)));
        EXPECT_FALSE(IsBand(PixelAt(*preview, c.bandTo + 1, 5)));
        // Opaque blue is expected at the left edge and at the top edge, the latter at x 800 where
        // a band would otherwise show.
        EXPECT_EQ(PixelAt(*preview, 0, 500), 0xFF0000FFu);
        EXPECT_EQ(PixelAt(*preview, 800, 0), 0xFF0000FFu);
    }
}

TEST_F(SPAModelTest, AMetreSquareLayoutIsDrawnScaledWithinTheLimitWithItsBandsScaledAlike)
{
    // Two stitches at opposite corners: the layout is about 1 m each way.
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    design->AddColourStitch(Qh4::MakeSoldierBlue(), {-5000, -5000});
    design->AddStitch(Qh4::CEmbStitch({5000, 5000}, Qh4::EmbStitchType::Stitch, true, true));
    auto model = Model(design, CatalogueHoop("H100"), 300);
    // Method 1 gives bands of the full overlap width, so the positions below need no inset.
    model->setMethod(1);
    const SizeI layout = model->multiHoopSize();
    ASSERT_GE(layout.width, 10000);
    const auto preview = model->designPreviewImage();
    ASSERT_NE(preview, nullptr);
    // Sharing the model's own scale ties the picture size and the band positions to one factor.
    const double s = SPAModel::PreviewScale(layout);
    EXPECT_EQ(preview->Size().width, std::lround(layout.width * s));
    EXPECT_LE(preview->Size().width, SPAModel::kMaxPreviewSide);
    // Rounding may cost one pixel, but a much smaller picture would mean the scale wastes the
    // limit.
    EXPECT_GE(preview->Size().width, SPAModel::kMaxPreviewSide - 1);
    // The first band is 700 ... 1000 units; row 2 lies in the margin above the design.
    EXPECT_TRUE(IsBand(PixelAt(*preview, int(850 * s), 2)));
    // 600 lies in the first hooping alone, before the band begins.
    EXPECT_FALSE(IsBand(PixelAt(*preview, int(600 * s), 2)));
    // The second band follows at 1400 units.
    EXPECT_TRUE(IsBand(PixelAt(*preview, int(1550 * s), 2)));
}

} // namespace
