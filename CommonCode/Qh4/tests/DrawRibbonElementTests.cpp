// Ribbon decorations drawn through recording callbacks.
#include "Qh4/Emb/RecreationParams/DrawRibbonElement.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace QorSoftware;
using namespace QorSoftware::Qh4::RecreationParams;
using CommonTypes::PointF;

namespace {

RibbonObject Ribbon(std::vector<std::pair<float, float>> points, uint16_t width, uint8_t r = 200, uint8_t g = 100,
                    uint8_t b = 50)
{
    RibbonObject o;
    o.Colour = {r, g, b};
    o.Width = width;
    for (auto [x, y] : points)
        o.points.push_back({{x, y}, 0});
    return o;
}

// Every callback writes one line; the renderers answer a fixed 10 x 5 bitmap.
struct Recorder {
    std::ostringstream log;
    std::vector<float> zooms;
    DrawRibbonParams params;
    DecorationRenderers renderers;

    // The callbacks capture this, so a Recorder must stay where it was built: a copy's callbacks
    // would still write into the original's log. A test may replace a callback in params before it
    // calls Draw.
    explicit Recorder(uint32_t mode, float zoom = 1.0f)
    {
        params.mode = mode;
        params.scale = zoom;
        params.line = [this](const std::vector<PointF>& p, const uint8_t& r, const uint8_t& g, const uint8_t& b,
                             const uint8_t& a, const DrawLineStyle& s) {
            log << "line " << p.size() << " " << int(r) << "," << int(g) << "," << int(b) << " a" << int(a) << " w"
                << s.width << "\n";
        };
        params.curve = [this](const std::vector<PointF>& p, const uint8_t& r, const uint8_t&, const uint8_t&,
                              const uint8_t& a, const DrawLineStyle& s) {
            log << "curve " << p.size() << " " << int(r) << " a" << int(a) << " w" << s.width << "\n";
        };
        params.bitmap = [this](const std::vector<uint32_t>& px, const CommonTypes::SizeI& size, const float& l,
                               const float& t, const float& r, const float& b) {
            log << "bitmap " << px.size() << " " << size.width << "x" << size.height << " " << l << "," << t << ","
                << r << "," << b << "\n";
        };
        auto render = [this](const char* name) {
            return [this, name](const Qh4::IEmbSubDesign&, float z, std::vector<uint32_t>& px, CommonTypes::SizeI& size,
                                DecorationRenderers::Placement& p) {
                zooms.push_back(z);
                log << name << "\n";
                px.assign(50, 0xFF000000u);
                size = {10, 5};
                // Two scales, then two offsets: the 10 x 5 bitmap starts at 7,11 and ends at 7 +
                // 10 * 2 = 27 and 11 + 5 * 3 = 26.
                p = {2, 3, 7, 11};
            };
        };
        renderers.flat = render("flat");
        renderers.realistic = render("realistic");
    }
    // The log is not cleared between calls, so a second Draw on the same Recorder would return the
    // first drawing's lines as well.
    std::string Draw(const CEmbRibbonParam& rec)
    {
        DrawRibbonElement(rec, params, renderers);
        return log.str();
    }
};

CEmbRibbonParam Record(std::vector<RibbonObject> objects)
{
    CEmbRibbonParam rec;
    rec.ribbons = std::move(objects);
    return rec;
}

// Counts matches that do not overlap, since the search resumes after the whole match. The text
// searched for must not be empty, or the position would not advance.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++n;
    return n;
}

} // namespace

TEST(DrawRibbonElement, EmptyRecordOrUnknownModeDrawsNothing)
{
    for (uint32_t mode = 0; mode <= 5; ++mode)
        EXPECT_EQ(Recorder(mode).Draw(CEmbRibbonParam{}), "") << mode;
    EXPECT_EQ(Recorder(5).Draw(Record({Ribbon({{0, 0}, {300, 0}}, 40)})), "");
}

TEST(DrawRibbonElement, EachModeDrawsItsLayersInOrder)
{
    // Two ribbons show what is repeated per ribbon: modes 3 and 4 expect two bands and four
    // curves, but one render and one bitmap for the whole record.
    const auto rec = Record({Ribbon({{0, 0}, {300, 0}}, 40), Ribbon({{0, 100}, {150, 250}}, 25, 1, 2, 3)});
    struct Case {
        uint32_t mode;
        std::vector<std::string> kinds;
    } cases[] = {
        {0, {"line", "line", "line", "line"}},
        {1, {"line", "line", "flat", "bitmap"}},
        {2, {"line", "line", "realistic", "bitmap"}},
        {3, {"line", "line", "flat", "bitmap", "curve", "curve", "curve", "curve"}},
        {4, {"line", "line", "realistic", "bitmap", "curve", "curve", "curve", "curve"}},
    };
    for (const auto& c : cases) {
        const std::string text = Recorder(c.mode).Draw(rec);
        std::istringstream lines(text);
        std::vector<std::string> kinds;
        // A renderer's line has no space, so find returns npos and substr keeps the whole name.
        for (std::string line; std::getline(lines, line);)
            kinds.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(kinds, c.kinds) << c.mode << "\n" << text;
    }
    // The band is translucent at the ribbon width; the centre line opaque at width 1.
    const std::string mode0 = Recorder(0).Draw(rec);
    EXPECT_NE(mode0.find("200,100,50 a192 w40\n"), std::string::npos) << mode0;
    EXPECT_NE(mode0.find("1,2,3 a192 w25\n"), std::string::npos) << mode0;
    EXPECT_EQ(Count(mode0, "a255 w1\n"), 2u);
    // The second ribbon's band must come before the first centre line, so that no band covers a
    // neighbour's centre line.
    EXPECT_LT(mode0.find("a192 w25"), mode0.find("a255 w1"));
    // The bitmap is placed by the renderer's bitmap-to-design half.
    EXPECT_NE(Recorder(1).Draw(rec).find("bitmap 50 10x5 7,11,27,26\n"), std::string::npos);
}

TEST(DrawRibbonElement, ControlLinesAreAHaloAndALineInScreenPixels)
{
    Recorder r(3, 2.0f);
    const std::string text = r.Draw(Record({Ribbon({{0, 0}, {100, 50}, {200, 0}}, 30)}));
    EXPECT_NE(text.find("curve 7 255 a128 w1.5\ncurve 7 0 a255 w0.5\n"), std::string::npos) << text;
}

TEST(DrawRibbonElement, ObjectWithoutStitchesHasNoBandButItsControlLines)
{
    // One point spans no distance, so no band is expected, yet the halo and the control line are
    // still drawn.
    const std::string text = Recorder(4).Draw(Record({Ribbon({{10, 10}}, 30)}));
    EXPECT_EQ(Count(text, "line "), 0u) << text;
    EXPECT_EQ(Count(text, "curve "), 2u) << text;
}

TEST(DrawRibbonElement, StitchBitmapIsCappedAtFourMegapixels)
{
    // 4096 * 4096 is 16 megapixels, four times the cap, so each side shrinks by the square root of
    // 4, giving zoom 0.5. The tolerance leaves room for stitch bounds that differ a little from
    // the points.
    Recorder big(1);
    big.Draw(Record({Ribbon({{0, 0}, {4096, 4096}}, 30)}));
    ASSERT_EQ(big.zooms.size(), 1u);
    EXPECT_NEAR(big.zooms[0], 0.5f, 0.01f);
    Recorder small(1);
    small.Draw(Record({Ribbon({{0, 0}, {100, 100}}, 30)}));
    ASSERT_EQ(small.zooms.size(), 1u);
    EXPECT_EQ(small.zooms[0], 1.0f);
}

TEST(DrawRibbonElement, TransformAppliesToBandsAndControlLines)
{
    Recorder r(0);
    std::vector<PointF> band;
    // Scale 2 with an x offset of 1000 maps 0 to 1000 and 300 to 2 * 300 + 1000 = 1600.
    r.params.transform = Maths::AffineTransform{2, 0, 0, 2, 1000, 0};
    // Each line call overwrites band, so after a mode 0 drawing it holds the last one, the centre
    // line.
    r.params.line = [&](const std::vector<PointF>& p, const uint8_t&, const uint8_t&, const uint8_t&, const uint8_t&,
                        const DrawLineStyle&) { band = p; };
    r.Draw(Record({Ribbon({{0, 0}, {300, 0}}, 40)}));
    ASSERT_FALSE(band.empty());
    EXPECT_EQ(band.front().x, 1000.0f);
    EXPECT_EQ(band.back().x, 1600.0f);
}

TEST(DrawRibbonElement, MissingCallbacksThatTheModeNeedsThrow)
{
    // A missing line or curve callback surfaces as the exception an empty std::function throws
    // when called, while a missing bitmap callback is tolerated. A callback the mode does not use
    // may stay empty, as curve does in mode 1.
    const auto rec = Record({Ribbon({{0, 0}, {300, 0}}, 40)});
    Recorder noLine(0);
    noLine.params.line = {};
    EXPECT_THROW(noLine.Draw(rec), std::bad_function_call);
    Recorder noCurve(3);
    noCurve.params.curve = {};
    EXPECT_THROW(noCurve.Draw(rec), std::bad_function_call);
    Recorder noBitmap(1);
    noBitmap.params.bitmap = {};
    EXPECT_NO_THROW(noBitmap.Draw(rec));
    Recorder curveOnlyNeededLater(1);
    curveOnlyNeededLater.params.curve = {};
    EXPECT_NO_THROW(curveOnlyNeededLater.Draw(rec));
}

TEST(DrawRibbonElement, RealRenderersDrawAPicture)
{
    // Leaving out the renderers argument selects the default ones, which the recording tests
    // replace. The curve callback can stay unset because mode 1 draws no control lines.
    DrawRibbonParams params;
    params.mode = 1;
    params.line = [](auto&&...) {};
    size_t pixels = 0;
    params.bitmap = [&](const std::vector<uint32_t>& px, const CommonTypes::SizeI&, const float&, const float&,
                        const float&, const float&) { pixels = px.size(); };
    DrawRibbonElement(Record({Ribbon({{0, 0}, {300, 80}}, 40)}), params);
    EXPECT_GT(pixels, 0u);
}

// Ribbons from users' files: any points and widths draw or draw nothing, never crash.
TEST(DrawRibbonElement, RandomRibbonsDrawInEveryMode)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-800, 800);
    for (int round = 0; round < 60; ++round) {
        std::vector<RibbonObject> objects;
        const int n = int(rng() % 4);
        for (int k = 0; k < n; ++k) {
            std::vector<std::pair<float, float>> points;
            const int m = int(rng() % 6);
            // About a third of the points after the first repeat the one before, which gives
            // zero-length segments. The i > 0 test keeps back() off an empty vector.
            for (int i = 0; i < m; ++i)
                points.push_back(i > 0 && rng() % 3 == 0 ? points.back() : std::pair{coord(rng), coord(rng)});
            objects.push_back(Ribbon(points, uint16_t(rng() % 80)));
            for (auto& p : objects.back().points)
                p.second = uint8_t(rng() & 1);
        }
        // Mode 5 is included as the unknown mode, and the zoom is 0.5, 1.5, 2.5 or 3.5.
        Recorder r(uint32_t(rng() % 6), 0.5f + float(rng() % 4));
        EXPECT_NO_THROW(r.Draw(Record(objects)));
    }
}
