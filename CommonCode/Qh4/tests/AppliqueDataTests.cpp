/*
 * Checks the applique record: its defaults, what a transform changes, bounds, copying, conversion
 * to a picture applique, and the correction of outline directions. Transform and direction rules
 * are tested through tables whose rows are printed on failure. Outlines come from a helper that
 * makes squares in either direction, since direction is what the last test depends on.
 */
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/AppliqueData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointF;
using CommonTypes::RectI;

namespace {
using Shape = std::vector<AppliqueData::Point_Corner>;

// A square of corner points from (x, y), clockwise on screen unless reversed.
Shape Square(float x, float y, float side, bool reversed = false)
{
    Shape s = {{{x, y}, true}, {{x + side, y}, true}, {{x + side, y + side}, true}, {{x, y + side}, true}};
    // Reversing also moves the start: the list then begins at (x, y + side) and ends at (x, y).
    if (reversed)
        std::reverse(s.begin(), s.end());
    return s;
}

// Builds a turn about the origin; the members not set here keep their defaults.
Maths::AffineTransform Rotation(double degrees)
{
    const double r = degrees * 3.141592654 / 180.0;
    Maths::AffineTransform t;
    t.m0 = float(std::cos(r));
    t.m1 = float(std::sin(r));
    t.m2 = -t.m1;
    t.m3 = t.m0;
    return t;
}
} // namespace

TEST(AppliqueData, NewRecordDefaults)
{
    const AppliqueData a;
    EXPECT_TRUE(a.shapes.empty());
    EXPECT_EQ(a.type, AppliqueType::QuickApplique);
    EXPECT_EQ(a.imageType, AppliqueData::ImageType::NoImage);
    EXPECT_EQ(a.quickAppliqueColor, (AppliqueData::RGB{250, 250, 240}));
    EXPECT_EQ(a.quickAppliqueTexture, AppliqueData::TextureType::Woven);
    EXPECT_EQ(a.opacity, 1.0f);
    EXPECT_FALSE(a.imageData);
    // The cache is reached by passing a function, which gets the map and whose result is handed
    // back.
    EXPECT_TRUE(a.renderCache([](const AppliqueData::RenderCache& c) { return c.empty(); }));
}

TEST(AppliqueData, TransformTurnsOnlyFabricAndStaysWithinOneTurn)
{
    // The field before and after is in tenths of a degree, the turn in degrees. From 0, a turn of
    // -90 gives -900, and adding 3600 makes 2700; from 3500, a turn of 20 gives 3700, which drops
    // to 100.
    struct Case {
        AppliqueType type;
        uint16_t before;
        double turn;
        uint16_t after;
    };
    const Case cases[] = {
        {AppliqueType::FabricApplique, 0, -90, 2700},
        {AppliqueType::FabricApplique, 3500, 20, 100}, // 370 degrees: one full turn off
        {AppliqueType::FabricApplique, 3590, 0, 3590},
        {AppliqueType::PictureApplique, 100, -90, 100},
        {AppliqueType::CutOutApplique, 100, 45, 100},
        {AppliqueType::QuickApplique, 100, 45, 100},
    };
    for (const auto& c : cases) {
        AppliqueData a;
        a.type = c.type;
        a.rotation = c.before;
        a.shapes = {Square(10, 0, 5)};
        a.position = PointF{10, 0};
        a.renderingSize = CommonTypes::SizeF{7, 8};
        a.Transform(Rotation(c.turn));
        EXPECT_EQ(a.rotation, c.after) << c.before << " turned " << c.turn;
        // Computed with the same matrix and the same Apply, so exact comparison of floats is
        // justified here; a hand-written (0, 10) would differ by rounding.
        const PointF expected = Rotation(c.turn).Apply(PointF{10, 0});
        EXPECT_EQ(a.position, expected);
        EXPECT_EQ(a.shapes[0][0].point, expected);
        EXPECT_TRUE(a.shapes[0][0].corner);
        // The size stays as set whatever the turn; only the position, the outlines and, for
        // fabric, the angle follow it.
        EXPECT_EQ(a.renderingSize, (CommonTypes::SizeF{7, 8}));
    }
    // Many small turns never wrap the 16-bit field.
    AppliqueData spun;
    spun.type = AppliqueType::FabricApplique;
    // Forty quarter turns are ten full ones. Reduced at each step the angle runs 900, 1800, 2700,
    // 0 and ends at 0, whereas a plain sum would reach 36000.
    for (int i = 0; i < 40; ++i)
        spun.Transform(Rotation(90));
    EXPECT_EQ(spun.rotation, 0);
}

TEST(AppliqueData, UpdateBoundsCoversOutlinesOnly)
{
    AppliqueData a;
    // Without shapes the rectangle passed in must come back unchanged.
    RectI r{5, 5, 5, 5};
    a.UpdateBounds(r);
    EXPECT_EQ(r, (RectI{5, 5, 5, 5}));

    // The empty shape adds nothing. The square spans x from -0.5 to 9.5 and y from 1.25 to 11.25;
    // minima round down and maxima up, giving -1, 1, 10, 12. The starting rectangle at 5, 5 lies
    // inside and leaves no mark.
    a.shapes = {Shape{}, Square(-0.5f, 1.25f, 10)};
    a.position = PointF{1000, 1000}; // takes no part
    a.UpdateBounds(r);
    EXPECT_EQ(r, (RectI{-1, 1, 10, 12}));
}

TEST(AppliqueData, CopiesShareThePictureButNotTheRecord)
{
    AppliqueData a;
    a.shapes = {Square(0, 0, 3)};
    a.setShAppliqueImageData(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3}));
    a.renderCache([](AppliqueData::RenderCache& c) { c["surface"] = std::make_shared<const int>(7); });
    auto copy = a.Clone();
    auto& c = static_cast<AppliqueData&>(*copy);
    // Compares addresses, not contents: the clone points to the same bytes. Sharing works because
    // the bytes are const, so a change means setting a new buffer.
    EXPECT_EQ(c.imageData.get(), a.imageData.get());
    EXPECT_EQ(c.shapes, a.shapes);
    EXPECT_EQ(c.renderCache([](const AppliqueData::RenderCache& m) { return m.size(); }), 1u);
    // Swaps the buffer in the clone alone; the original must still see its three bytes.
    c.setShAppliqueImageData(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{9}));
    c.shapes.clear();
    EXPECT_EQ(a.imageData->size(), 3u);
    EXPECT_EQ(a.shapes.size(), 1u);
}

TEST(AppliqueData, SetToPrintedAppliqueTakesTheBytes)
{
    AppliqueData a;
    a.shapes = {Square(0, 0, 3)};
    a.opacity = 0.5f;
    a.fabricUUID = "abc";
    // A null entry still makes the cache non-empty, which is enough to show below that the
    // conversion clears it.
    a.renderCache([](AppliqueData::RenderCache& c) { c["x"] = nullptr; });
    // These bytes are no real JPEG. The call takes size and type from its arguments, so the data
    // need not be decodable.
    std::vector<uint8_t> bytes(100, 7);
    a.SetToPrintedApplique(std::move(bytes), CommonTypes::SizeI{640, 480}, AppliqueData::ImageType::Jpeg);
    EXPECT_EQ(a.type, AppliqueType::PictureApplique);
    EXPECT_EQ(a.imageType, AppliqueData::ImageType::Jpeg);
    EXPECT_EQ(a.opacity, 1.0f);
    EXPECT_EQ(a.imageData->size(), 100u);
    EXPECT_EQ(a.renderingSize, (CommonTypes::SizeF{640, 480}));
    // The fabric identifier and the outlines survive the conversion, while opacity goes back to 1.
    EXPECT_EQ(a.fabricUUID, "abc");
    EXPECT_EQ(a.shapes.size(), 1u);
    EXPECT_TRUE(a.renderCache([](const AppliqueData::RenderCache& c) { return c.empty(); }));
}

TEST(AppliqueData, CorrectCurveDirectionsReversesTheMinority)
{
    struct Case {
        const char* what;
        std::vector<Shape> shapes;
        // Index of a shape that must not be reversed, or empty for a free choice.
        optional<unsigned> keep;
        bool result;
        std::vector<bool> reversed;
    };
    // The outcomes follow one rule: the largest shape must run against all others, by the fewest
    // reversals. With three alike, turning the largest is one reversal against two. In the fifth
    // case shape 1 already opposes the largest, so shape 2 alone turns; keeping shape 2 leaves the
    // other solution, turning 0 and 1. Two alike are a tie, settled by turning the second. The
    // result is true if anything was reversed.
    const Case cases[] = {
        {"one shape", {Square(0, 0, 10)}, {}, false, {false}},
        {"two alike: second reversed whatever the sizes", {Square(0, 0, 2), Square(0, 0, 50)}, {}, true, {false, true}},
        {"two opposite", {Square(0, 0, 2), Square(0, 0, 50, true)}, {}, false, {false, false}},
        {"three alike: only the largest reversed",
         {Square(0, 0, 5), Square(0, 0, 50), Square(0, 0, 6)}, {}, true, {false, true, false}},
        {"one smaller runs with the largest",
         {Square(0, 0, 50), Square(1, 1, 5, true), Square(20, 20, 5)}, {}, true, {false, false, true}},
        {"kept shape keeps its direction",
         {Square(0, 0, 50), Square(1, 1, 5, true), Square(20, 20, 5)}, 2u, true, {true, true, false}},
    };
    for (const auto& c : cases) {
        AppliqueData a;
        a.shapes = c.shapes;
        EXPECT_EQ(CorrectAppliqueCurveDirections(a, c.keep), c.result) << c.what;
        for (size_t i = 0; i < c.shapes.size(); ++i) {
            Shape expected = c.shapes[i];
            if (c.reversed[i])
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(a.shapes[i], expected) << c.what << " shape " << i;
        }
    }
}
