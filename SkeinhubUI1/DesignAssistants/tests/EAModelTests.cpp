// The endless assistant's model: the starting direction from the hoop, the gap's delay,
// its limits and the refusal of gaps the engine cannot repeat with, the marks of the
// preview, the result against the engine's own, empty sources, missing hoops, and the
// remembered settings with damaged entries.
#include "SkeinhubUI1/DesignAssistants/tests/EndlessTestSupport.h"

#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/Endless/Endless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace EndlessTest;
using QorPlatform::Foundation::Value;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::StitchAlgorithmsQh4::Endless::CEndless;
namespace Qh4 = QorSoftware::Qh4;

using EAModelTest = Fixture;

// Two designs side by side, 60 x 80 mm together.
SubDesigns TwoDesigns() { return {Block(0, 0, 250, 800), Block(350, 0, 250, 800)}; }

std::shared_ptr<EAModel> Model(const SubDesigns& designs, const std::shared_ptr<QORHoopIdentifier>& hoop)
{
    return std::make_shared<EAModel>(designs, GreyThread(), hoop);
}

TEST_F(EAModelTest, StartsAlongTheHoopsLongSideAndTheStoredSettingsNeverTurnIt)
{
    Defaults().SetObject(EAModel::kEndMarkerKey, Value(int64_t(2)));
    struct Case {
        bool natural;
        int direction;
    };
    for (const Case c : {Case{true, 0}, Case{false, 2}}) {
        auto model = Model(TwoDesigns(), Hoop(200, 200, c.natural));
        EXPECT_EQ(model->isHoopVertical(), c.natural);
        EXPECT_EQ(model->direction(), c.direction);
        EXPECT_EQ(model->endMarker(), 2);
        EXPECT_EQ(model->srcDesignSize().width, 600);
        EXPECT_EQ(model->srcDesignSize().height, 800);
        EXPECT_EQ(model->hoopSize().width, 2000);
        EXPECT_FALSE(model->designWidthStr().empty()); // the first update ran
    }
}

TEST_F(EAModelTest, QuickGapChangesGiveOneUpdateAfterTheDelay)
{
    auto model = Model(TwoDesigns(), Hoop(200, 200));
    const uint64_t first = model->updateCount();
    EXPECT_EQ(first, 1u);
    model->setGap(5);
    harness.Advance(0.3);
    model->setGap(6);
    harness.Advance(0.3);
    model->setGap(7);
    harness.Advance(0.79);
    EXPECT_EQ(model->updateCount(), first);
    EXPECT_TRUE(model->updatePending());
    harness.Advance(0.02);
    EXPECT_EQ(model->updateCount(), first + 1);
    EXPECT_FALSE(model->updatePending());
    // The other settings update at once.
    model->setMarkerPosition(1);
    EXPECT_EQ(model->updateCount(), first + 2);
    // Asking for the result while a gap change waits updates now, with that gap.
    model->setGap(10);
    const auto designs = model->endlessDesigns();
    EXPECT_EQ(model->updateCount(), first + 3);
    EXPECT_FALSE(model->updatePending());
    const CEndless direct(TwoDesigns(), GreyThread(), {2000, 2000});
    std::vector<PointI> start, end;
    const auto expected = direct.GetDesign(CEndless::Down, CEndless::Corner, CEndless::FirstSide, 100, true, start, end);
    ASSERT_EQ(designs.size(), expected.size());
    const RectI a = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    const RectI b = Qh4::GetBounds(expected, Qh4::EGetBounds::Stitches);
    EXPECT_EQ(std::tie(a.left, a.top, a.right, a.bottom), std::tie(b.left, b.top, b.right, b.bottom));
    EXPECT_EQ(model->startPoints(), start);
    EXPECT_EQ(model->endPoints(), end);
}

TEST_F(EAModelTest, MarksAreGreenAtTheStartAndRedAtTheEnd)
{
    struct Case {
        int position;
        size_t marks;
    };
    for (const Case c : {Case{0, 2}, Case{1, 1}, Case{2, 1}}) {
        SCOPED_TRACE(c.position);
        auto model = Model(TwoDesigns(), Hoop(100, 100));
        model->setMarkerPosition(c.position);
        ASSERT_TRUE(model->previewImage());
        const auto green = BlobsOfColour(*model->previewImage(), kGreen);
        const auto red = BlobsOfColour(*model->previewImage(), kRed);
        ASSERT_EQ(green.size(), c.marks);
        ASSERT_EQ(red.size(), c.marks);
        ASSERT_EQ(model->startPoints().size(), c.marks);
        // Each mark sits on its point: the hoop picture's top left is the graphic
        // rectangle's, and its rows run down as the designs' y does.
        const RectI r = Hoop(100, 100)->hoopGraphicRect();
        const PointI p = model->startPoints().front(), q = model->endPoints().front();
        const auto near = [](const Blob& b, PointI at) { return std::abs(b.x - at.x) <= 2 && std::abs(b.y - at.y) <= 2; };
        EXPECT_TRUE(near(green.front(), {p.x - r.left, p.y - r.top}) || near(green.back(), {p.x - r.left, p.y - r.top}));
        EXPECT_TRUE(near(red.front(), {q.x - r.left, q.y - r.top}) || near(red.back(), {q.x - r.left, q.y - r.top}));
        // Diameter 2 % of the 1600-point picture.
        EXPECT_GT(green.front().pixels, 600);
        EXPECT_LT(green.front().pixels, 32 * 32 + 1);
        // The start mark is at the strip's top (direction 0 runs down the hoop).
        EXPECT_LT(p.y, q.y);
    }
}

TEST_F(EAModelTest, ThePreviewShowsTheStripUprightWhereItIsSewn)
{
    // An L: a bar across the top of a post, so that a picture turned over shows.
    auto model = Model({Block(0, 0, 150, 800), Block(0, 0, 600, 100)}, Hoop(100, 100));
    model->setRepeatEmbroidery(false);
    ASSERT_TRUE(model->previewImage());
    int32_t w = 0, h = 0;
    const auto pixels = QorHelpers::TilePixelsOfImage(*model->previewImage(), w, h);
    ASSERT_EQ(w, 1600);
    ASSERT_EQ(h, 1600);
    // The strip is centred on the hoop centre, (800, 800) in the picture: the bar's
    // right end at (+250, -350) from there, the place below it at (+250, +350).
    const auto blue = [&](int x, int y) {
        const uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
        const int r = (p >> 16) & 0xFF, b = p & 0xFF;
        return b > r + 60;
    };
    EXPECT_TRUE(blue(800 + 250, 800 - 350));
    EXPECT_FALSE(blue(800 + 250, 800 + 350));
    EXPECT_TRUE(blue(800 - 250, 800 + 350)); // the post
}

TEST_F(EAModelTest, GapsTheEngineCannotRepeatWithAreRefused)
{
    auto model = Model(TwoDesigns(), Hoop(200, 200));
    // 80 mm along the height: -80 would make the step zero.
    struct Case {
        double gap;
        bool taken;
    };
    const Case cases[] = {{-80, false},
                          {-95, false},
                          {std::numeric_limits<double>::quiet_NaN(), false},
                          {std::numeric_limits<double>::infinity(), false},
                          {1e12, false},
                          {-79.9, true},
                          {-40, true},
                          {12.5, true}};
    for (const Case& c : cases) {
        model->setGap(3);
        model->setGap(c.gap);
        EXPECT_EQ(model->gap() == c.gap, c.taken) << c.gap;
    }
    // Turning to the 60 mm width with a gap of -70 mm raises it to that axis' minimum.
    model->setGap(-70);
    model->setDirection(2);
    EXPECT_DOUBLE_EQ(model->gap(), -30);
    EXPECT_FALSE(model->endlessDesigns().empty());
}

TEST_F(EAModelTest, GapLimitsRunFromHalfTheDesignToTheRoomLeft)
{
    const EAModel::SizeF design{600, 800}, hoop{2000, 1500};
    struct Case {
        int direction;
        double lo, hi;
    };
    for (const Case c : {Case{0, -40, 70}, Case{1, -40, 70}, Case{2, -30, 140}, Case{3, -30, 140}}) {
        const auto [lo, hi] = EAModel::GapLimits(c.direction, design, hoop);
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.direction;
        EXPECT_DOUBLE_EQ(hi, c.hi) << c.direction;
    }
}

TEST_F(EAModelTest, WithoutSourceDesignsPreviewAndResultStayEmpty)
{
    auto model = Model({}, Hoop(200, 200));
    EXPECT_FALSE(model->previewImage());
    EXPECT_TRUE(model->endlessDesigns().empty());
    model->setDirection(1);
    model->setGap(4);
    harness.Advance(1);
    EXPECT_FALSE(model->previewImage());
    EXPECT_EQ(model->stitchCount(), 0u);
    EXPECT_TRUE(model->designWidthStr().empty());
    EXPECT_EQ(model->updateCount(), 0u);
    // The plain constructor: no designs, no hoop.
    auto plain = std::make_shared<EAModel>();
    EXPECT_TRUE(plain->endlessDesigns().empty());
    EXPECT_TRUE(plain->hoopName().empty());
}

TEST_F(EAModelTest, WithoutAHoopOfSomeSizeTheStripIsOneRepeat)
{
    for (const auto& hoop : {std::shared_ptr<QORHoopIdentifier>(), Hoop(0, 0)}) {
        auto model = Model(TwoDesigns(), hoop);
        EXPECT_EQ(model->hoopSize().height, 800);
        ASSERT_TRUE(model->repeatEmbroidery());
        const auto designs = model->endlessDesigns();
        // Start mark, the two designs once, end mark.
        ASSERT_EQ(designs.size(), 4u);
        EXPECT_EQ(designs.front()->GetType(), Qh4::EmbSubDesignType::AlignmentFirst);
        EXPECT_EQ(designs.back()->GetType(), Qh4::EmbSubDesignType::AlignmentLast);
        EXPECT_TRUE(model->previewImage());
        const auto [lo, hi] = EAModel::GapLimits(0, model->srcDesignSize(), model->hoopSize());
        EXPECT_EQ(lo, -40);
        EXPECT_EQ(hi, 0);
    }
}

TEST_F(EAModelTest, SettingsAreRememberedAcrossAQuitAndReopen)
{
    {
        auto model = Model(TwoDesigns(), Hoop(200, 200));
        model->setGap(12.5);
        model->setEndMarker(3);
        model->setMarkerPosition(2);
        model->setRepeatEmbroidery(false);
        model->setDirection(1);
    }
    Defaults().Synchronize(); // as quitting does
    harness.RestartApplication();
    UseProgramDefaults();
    auto model = Model(TwoDesigns(), Hoop(200, 200));
    EXPECT_DOUBLE_EQ(model->gap(), 12.5);
    EXPECT_EQ(model->endMarker(), 3);
    EXPECT_EQ(model->markerPosition(), 2);
    EXPECT_FALSE(model->repeatEmbroidery());
    EXPECT_EQ(model->direction(), 0); // not stored
    // One repeat without filling.
    EXPECT_EQ(model->endlessDesigns().size(), 4u);
}

TEST_F(EAModelTest, DamagedStoredSettingsReadAsTheRegisteredOnesOrWithinTheLimits)
{
    struct Case {
        const char* key;
        Value stored;
        double gap;
        int endMarker, markerPosition;
        bool repeat;
    };
    // An 80 mm high design in a 200 mm high hoop: the gap runs from -40 to 120 mm.
    const Case cases[] = {
        {EAModel::kGapKey, Value("12"), 0, 0, 0, true},
        {EAModel::kGapKey, Value(150.0), 120, 0, 0, true},
        {EAModel::kGapKey, Value(-300.0), -40, 0, 0, true},
        {EAModel::kGapKey, Value(std::numeric_limits<double>::infinity()), 0, 0, 0, true},
        {EAModel::kEndMarkerKey, Value(int64_t(9)), 0, 0, 0, true},
        {EAModel::kEndMarkerKey, Value(1.5), 0, 0, 0, true},
        {EAModel::kEndMarkerKey, Value(int64_t(3)), 0, 3, 0, true},
        {EAModel::kMarkerPositionKey, Value(int64_t(-1)), 0, 0, 0, true},
        {EAModel::kMarkerPositionKey, Value("1"), 0, 0, 0, true},
        {EAModel::kMarkerPositionKey, Value(int64_t(2)), 0, 0, 2, true},
        {EAModel::kRepeatEmbroideryKey, Value("no"), 0, 0, 0, true},
        {EAModel::kRepeatEmbroideryKey, Value(false), 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " case " + std::to_string(&c - cases));
        Defaults().SetObject(c.key, c.stored);
        // The gap's cases need the sizes above; the others are quicker in a small hoop.
        const bool gap = std::string(c.key) == EAModel::kGapKey;
        auto model = gap ? Model(TwoDesigns(), Hoop(200, 200)) : Model({Block(0, 0, 100, 100)}, Hoop(40, 40));
        EXPECT_DOUBLE_EQ(model->gap(), c.gap);
        EXPECT_EQ(model->endMarker(), c.endMarker);
        EXPECT_EQ(model->markerPosition(), c.markerPosition);
        EXPECT_EQ(model->repeatEmbroidery(), c.repeat);
        EXPECT_FALSE(model->endlessDesigns().empty());
        model.reset(); // saves its settings
        Defaults().RemoveValue(EAModel::kGapKey);
        Defaults().RemoveValue(EAModel::kEndMarkerKey);
        Defaults().RemoveValue(EAModel::kMarkerPositionKey);
        Defaults().RemoveValue(EAModel::kRepeatEmbroideryKey);
    }
}

TEST_F(EAModelTest, CountsAndSizesDescribeTheResult)
{
    auto model = Model(TwoDesigns(), Hoop(200, 200));
    model->setGap(20);
    const auto designs = model->endlessDesigns();
    uint64_t stitches = 0, colours = 0;
    for (const auto& d : designs) {
        stitches += d->GetStitchCount();
        colours += d->GetColourCount();
    }
    EXPECT_EQ(model->stitchCount(), stitches);
    EXPECT_EQ(model->colorCount(), colours);
    // (2000 + 0) / (800 + 200) = 2 repeats of the pair, 1800 high with the gap between;
    // the alignment marks stand half a gap beyond the ends.
    EXPECT_EQ(designs.size(), 6u);
    const RectI b = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    EXPECT_EQ(b.bottom - b.top, 2000);
    EXPECT_EQ(model->designHeightStr(), "200 mm");
    EXPECT_EQ(model->designWidthStr(), "60 mm");
    EXPECT_FALSE(model->designHeightTooltip().empty());
}

} // namespace
