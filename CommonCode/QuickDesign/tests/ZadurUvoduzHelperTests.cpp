/*
 * Exercises the helper that turns a source picture, a method, a kind, a thread and a stitch object
 * into an embroidery design or a display picture. Small generated bitmaps are the input, and a
 * shared fixture gives the helper its picture, output size and appliqué state before a request.
 * The tests go from comparing stitch objects, through translating a request into settings records,
 * to building and caching. Whether a result was reused is read from the returned shared pointers:
 * the same address means a cached answer. The last tests cover appliqué settings, scaling of shape
 * lists and extreme pictures.
 */
#include "QuickDesign/UILogic/ZadurUvoduzHelper.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <memory>
#include <vector>

using namespace QorSoftware;
using CommonTypes::SizeI;
using Graphics::CColourMap32bit;
using ShapeListObjects::MyObject;
using Helper = CZadurUvoduzHelper;
using Object = std::shared_ptr<const MyObject>;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// Two colours: a black frame, 4 pixels wide, on white, over the middle three fifths.
std::unique_ptr<CColourMap32bit> TwoColours(uint32_t w = 200, uint32_t h = 100)
{
    // The width is widened before the multiplication, so the pixel count is not computed in 32
    // bits.
    std::vector<uint32_t> px(size_t(w) * h, kWhite);
    // Integer fifths; x1 and y1 are exclusive. For 200 x 100 this gives x 40..159 and y 20..79, a
    // frame of 120 x 60 pixels, which the fitting test further down relies on.
    const uint32_t x0 = w / 5, x1 = w * 4 / 5, y0 = h / 5, y1 = h * 4 / 5;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            if (x < x0 + 4 || x >= x1 - 4 || y < y0 + 4 || y >= y1 - 4)
                px[y * w + x] = kBlack;
    auto m = std::make_unique<CColourMap32bit>();
    m->SetData(px.data(), w, h);
    return m;
}

// Creates a T with its default settings and lets the callback change it while it is still mutable;
// callers then usually hold it as a pointer to const.
template <class T>
std::shared_ptr<T> Make(const std::function<void(T&)>& set = {})
{
    auto o = std::make_shared<T>();
    // An empty std::function throws when called, so no callback, or {}, simply means the defaults.
    if (set)
        set(*o);
    return o;
}

Object Running(uint32_t length = 20)
{
    return Make<ShapeListObjects::SRunningStitch>([&](auto& o) { o.stitchLength = length; });
}
Object Double(uint32_t length = 20)
{
    return Make<ShapeListObjects::SDoubleStitch>([&](auto& o) { o.stitchLength = length; });
}
Object Satin() { return Make<ShapeListObjects::SSatinLine>(); }

// A helper that can build at once: a 200 x 100 picture in a 1000 x 1000 box with border appliqué
// off. Tests that compare cached results need one instance throughout, as the caches belong to the
// helper.
struct Ready {
    Helper helper;
    Qh4::CEmbThread thread = Qh4::MakeSoldierBlue();
    Ready()
    {
        // The picture is a temporary that is destroyed at the end of this statement, so the
        // pointer is only good during the call.
        helper.SetSourceImage(TwoColours().get(), SizeI{1000, 1000});
        // A new helper reports border appliqué as on, so it has to be switched off explicitly for
        // plain borders.
        helper.SetBorderApplique(false, Qh4::AppliqueData());
    }
    // Requests a design without a shape list, which is the form of call that the cache may answer.
    std::shared_ptr<Qh4::IEmbSubDesign> Design(int32_t method, int32_t kind, const Object& object,
                                               int32_t sensitivity = 1)
    {
        return helper.ZadurUvoduzDesign(method, kind, thread, sensitivity, object);
    }
};

} // namespace

// Checks which settings make two stitch objects count as different. The table agrees with the
// cache test below: a changed width or motif id is a new request, while a changed mitre angle is
// not.
TEST(CompareCanProperties, EverySettingTheBuildReadsTakesPart)
{
    using ShapeListObjects::SMotifLine;
    using ShapeListObjects::SSatinLine;
    struct Case {
        const char* what;
        Object a, b;
        bool same;
    };
    const auto motif = [](const std::function<void(SMotifLine&)>& set) { return Make<SMotifLine>(set); };
    const auto satin = [](const std::function<void(SSatinLine&)>& set) { return Make<SSatinLine>(set); };
    // An absent object equals nothing, not even another absent one, so two null pointers are
    // expected to compare as false. The other rows change one setting at a time against the
    // defaults, so a failure names the setting that was overlooked or wrongly counted.
    const Case cases[] = {
        {"absent", nullptr, Running(), false},
        {"both absent", nullptr, nullptr, false},
        {"other type", Running(), Double(), false},
        {"running same", Running(20), Running(20), true},
        {"running length", Running(20), Running(25), false},
        {"double length", Double(20), Double(30), false},
        {"triple length", Make<ShapeListObjects::STripleStitch>(),
         Make<ShapeListObjects::STripleStitch>([](auto& o) { o.stitchLength = 33; }), false},
        {"satin same", Satin(), Satin(), true},
        {"satin width", Satin(), satin([](auto& o) { o.width = 50; }), false},
        {"satin density", Satin(), satin([](auto& o) { o.density = 6; }), false},
        {"satin underlay", Satin(), satin([](auto& o) { o.underlay = false; }), false},
        {"satin mitre", Satin(), satin([](auto& o) { o.mitreFrontAngle = 30; }), true},
        {"motif same", motif({}), motif({}), true},
        {"motif fitToLine", motif({}), motif([](auto& o) { o.fitToLine = true; }), false},
        {"motif kerning", motif({}), motif([](auto& o) { o.kerning = true; }), false},
        {"motif reverse", motif({}), motif([](auto& o) { o.reverse = true; }), false},
        {"motif mirror", motif({}), motif([](auto& o) { o.mirror = true; }), false},
        {"motif width", motif({}), motif([](auto& o) { o.motifWidth = 90; }), false},
        {"motif height", motif({}), motif([](auto& o) { o.motifHeight = 90; }), false},
        {"motif single run", motif({}), motif([](auto& o) { o.isSingleRun = false; }), false},
        {"motif stitch length", motif({}), motif([](auto& o) { o.stitchLength = 30; }), false},
        {"motif gap", motif({}), motif([](auto& o) { o.minimumGap = 4; }), false},
        {"motif id", motif({}), motif([](auto& o) { o.motifId = 576; }), false},
        {"motif mitre angles", motif({}), motif([](auto& o) {
             // All three mitre settings change together here, and the objects must still count as
             // the same.
             o.mitreFrontAngle = 30;
             o.mitreBackAngle = 60;
             o.mitreFrontType = ShapeListObjects::LineEndMiterType::Kind2;
         }),
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareCanProperties(c.a, c.b), c.same) << c.what;
        // The comparison must be symmetric, so each pair is also tried the other way round.
        EXPECT_EQ(CompareCanProperties(c.b, c.a), c.same) << c.what;
    }
}

// Checks how method, kind and object select the stitch types and lengths in the settings records.
// In this table trace takes kinds 0 to 2 and border takes 0 and 2 to 5; a kind with an unsuitable
// object is refused, as is a method that is neither of the two.
TEST(ZadurUvoduzHelper, InitializeSettingsFillsTheRecordsOfEachKind)
{
    struct Case {
        int32_t method, kind;
        Object object;
        bool ok;
        int32_t traceType, borderType; // -1: not looked at
    };
    // The length 31 and the motif id 600 are set on the object alone, so finding them in the
    // records shows that they were carried over.
    const Case cases[] = {
        {Helper::Trace, 0, Double(31), true, StitchParameters::Trace::Light, -1},
        {Helper::Trace, 1, Double(31), true, StitchParameters::Trace::Heavy, -1},
        {Helper::Trace, 2, Satin(), true, StitchParameters::Trace::ConstantWidthSatin, -1},
        {Helper::Border, 0, Double(31), true, -1, StitchParameters::Border::Double},
        {Helper::Border, 2, Satin(), true, -1, StitchParameters::Border::Satin},
        {Helper::Border, 3, Running(31), true, -1, StitchParameters::Border::Running},
        {Helper::Border, 4, Make<ShapeListObjects::STripleStitch>([](auto& o) { o.stitchLength = 31; }), true, -1,
         StitchParameters::Border::Triple},
        {Helper::Border, 5, Make<ShapeListObjects::SMotifLine>([](auto& o) { o.motifId = 600; }), true, -1,
         StitchParameters::Border::Motif},
        // Objects of the wrong type and kinds the method does not have.
        {Helper::Trace, 0, Satin(), false, -1, -1},
        {Helper::Border, 1, Double(), false, -1, -1},
        {Helper::Trace, 3, Running(), false, -1, -1},
        {Helper::Trace, 5, Make<ShapeListObjects::SMotifLine>(), false, -1, -1},
        {Helper::Border, 3, Double(), false, -1, -1},
        {Helper::Border, 6, Double(), false, -1, -1},
        {Helper::Border, -1, Double(), false, -1, -1},
        {Helper::Border, 0, nullptr, false, -1, -1},
        {2, 0, Double(), false, -1, -1},
    };
    Ready r;
    for (const auto& c : cases) {
        // The records are created anew for each case, so a value left by an earlier request cannot
        // satisfy a later check.
        ImageOptions::CBackgroundOptions background;
        ImageOptions::CPictureOptions options;
        CITCParameters p;
        StitchParameters::CQuickDesignPreferences prefs;
        const bool ok = r.helper.InitializeSettings(c.method, c.kind, r.thread, 1, c.object, background, options, p,
                                                    prefs);
        ASSERT_EQ(ok, c.ok) << c.method << " " << c.kind;
        // After a refusal the contents of the records are not specified by this test.
        if (!ok)
            continue;
        // The request's method decides this value: 1 for trace and 2 for border. The background
        // checks that follow expect the same values for both methods.
        EXPECT_EQ(p.quickType, c.method == Helper::Trace ? 1u : 2u);
        EXPECT_EQ(background.backgroundColour, 0xFFFFFFFFu);
        EXPECT_EQ(background.backgroundMode, 2);
        if (c.traceType >= 0) {
            EXPECT_EQ(prefs.trace.type, c.traceType);
        }
        if (c.borderType >= 0) {
            EXPECT_EQ(prefs.border.type, c.borderType);
        }
        // Kinds 0 and 1 both take their length from a double stitch object. It lands in the trace
        // record or the border record according to the method; border never gets here with kind 1,
        // which it refuses.
        if (c.kind == 0 || c.kind == 1) {
            EXPECT_EQ(c.method == Helper::Trace ? prefs.trace.runLength : prefs.border.doubleLength, 31);
        }
        if (c.kind == 3) {
            EXPECT_EQ(prefs.border.runningLength, 31);
        }
        if (c.kind == 4) {
            EXPECT_EQ(prefs.border.tripleLength, 31);
        }
        if (c.kind == 5) {
            EXPECT_EQ(prefs.border.motif.motifId, 600u);
        }
        // The border colour is filled from the first thread colour for trace requests too.
        EXPECT_EQ(prefs.border.colour.colours[0], r.thread.colours.front().rgb);
    }
}

// Checks how the picture is scaled into the output box and how the area sensitivity is normalised.
// The tighter direction sets the scale, so the picture fits whole.
TEST(ZadurUvoduzHelper, SizeAndAreaSensitivityOfTheRequest)
{
    struct Case {
        SizeI picture, output;
        bool byWidth;
        // Output units are tenths of a millimetre. 200 x 100 in 1000 x 1000 allows 5 units per
        // pixel across and 10 down; the smaller wins, so the width decides and 5 units give 0.5
        // mm. In 400 x 200 both directions allow 2 units, giving 0.2 mm.
        double mmPerPixel;
    };
    // Exact fit in both directions takes the height rule.
    const Case cases[] = {{{200, 100}, {1000, 1000}, true, 0.5},
                          {{100, 200}, {1000, 1000}, false, 0.5},
                          {{200, 100}, {400, 200}, false, 0.2}};
    for (const auto& c : cases) {
        Helper helper;
        helper.SetSourceImage(TwoColours(uint32_t(c.picture.width), uint32_t(c.picture.height)).get(), c.output);
        ImageOptions::CBackgroundOptions background;
        ImageOptions::CPictureOptions options;
        CITCParameters p;
        StitchParameters::CQuickDesignPreferences prefs;
        ASSERT_TRUE(helper.InitializeSettings(Helper::Trace, 0, Qh4::MakeSoldierBlue(), 2, Double(), background,
                                              options, p, prefs));
        EXPECT_EQ(p.sizeByWidth, c.byWidth);
        EXPECT_DOUBLE_EQ(p.mmPerPixel, c.mmPerPixel);
        // The records keep the requested box, not the fitted size: 200 x 100 in 1000 x 1000 still
        // reports a height of 1000, although the picture fills only 500 of it.
        EXPECT_EQ(p.designWidth, optional<uint32_t>(uint32_t(c.output.width)));
        EXPECT_EQ(p.designHeight, optional<uint32_t>(uint32_t(c.output.height)));
        EXPECT_EQ(options.areaSensitivity, 2);
    }
    // This helper never receives a picture. Translating the settings works without one; only
    // building a design or a display picture needs it.
    Helper helper;
    // Values from 0 to 2 pass unchanged; anything outside, such as 7 or -1, falls back to 0.
    for (const auto& [given, used] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}}) {
        ImageOptions::CBackgroundOptions background;
        ImageOptions::CPictureOptions options;
        CITCParameters p;
        StitchParameters::CQuickDesignPreferences prefs;
        ASSERT_TRUE(helper.InitializeSettings(Helper::Border, 3, Qh4::MakeSoldierBlue(), given, Running(),
                                              background, options, p, prefs));
        EXPECT_EQ(options.areaSensitivity, used) << given;
    }
}

// Walks through what makes a request new. Results are kept in local variables on purpose: while
// the old one is alive, a newly built one cannot get the same address, so differing pointers do
// prove a rebuild.
TEST(ZadurUvoduzHelper, SameRequestAnswersFromTheCacheAndAListAlwaysBuilds)
{
    Ready r;
    const auto first = r.Design(Helper::Border, 2, Satin());
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->GetStitchCount(), 0u);
    // Satin() creates another object with equal settings, so a hit here means the cache compares
    // settings and not addresses.
    EXPECT_EQ(r.Design(Helper::Border, 2, Satin()), first);
    // Only the mitre angle changed: the cached design still answers.
    EXPECT_EQ(r.Design(Helper::Border, 2, Make<ShapeListObjects::SSatinLine>([](auto& o) { o.mitreBackAngle = 20; })),
              first);
    // The width is a setting the build reads, so a new design must come back.
    const auto wider = r.Design(Helper::Border, 2, Make<ShapeListObjects::SSatinLine>([](auto& o) { o.width = 30; }));
    ASSERT_NE(wider, nullptr);
    EXPECT_NE(wider, first);
    // The same for a motif line's display picture: its mitre angle no, its motif yes.
    const auto motifPicture = [&](const std::function<void(ShapeListObjects::SMotifLine&)>& set) {
        // Kind 5 with border is the motif line, which has more settings that count than the satin
        // line.
        return r.helper.ZadurUvoduzImage(Helper::Border, 5, r.thread, 1, Make<ShapeListObjects::SMotifLine>(set));
    };
    const auto picture = motifPicture({});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(motifPicture([](auto& o) { o.mitreFrontAngle = 20; }), picture);
    const auto otherMotif = motifPicture([](auto& o) { o.motifId = 576; });
    ASSERT_NE(otherMotif, nullptr);
    EXPECT_NE(otherMotif, picture);
    // Changing the caller's object afterwards does not change what the cache remembers.
    auto running = std::make_shared<ShapeListObjects::SRunningStitch>();
    const auto run = r.Design(Helper::Border, 3, running);
    ASSERT_NE(run, nullptr);
    // The helper has already been given this very object. If the cache held only the pointer, it
    // would compare the object with itself, find no change and return the design made with length
    // 20 settings or whatever it had before.
    running->stitchLength = 35;
    EXPECT_NE(r.Design(Helper::Border, 3, running), run);

    ShapeListObjects::CShapeList list;
    // Passing a list asks for the shapes as well as the design.
    const auto listed = r.helper.ZadurUvoduzDesign(Helper::Border, 3, r.thread, 1, running, &list);
    ASSERT_NE(listed, nullptr);
    EXPECT_FALSE(list.entries().empty());
    ShapeListObjects::CShapeList again;
    // The arguments equal those of the call before, yet a new design is expected: a cached design
    // could not fill the second list, which the next check requires.
    EXPECT_NE(r.helper.ZadurUvoduzDesign(Helper::Border, 3, r.thread, 1, running, &again), listed);
    EXPECT_FALSE(again.entries().empty());

    // Thread, sensitivity and method take part as well.
    Qh4::CEmbThread red = r.thread;
    // Only the colour differs from the fixture's thread; the stitch object and all other arguments
    // stay the same.
    red.colours.front().rgb = 0x0000FF;
    EXPECT_NE(r.helper.ZadurUvoduzDesign(Helper::Border, 3, red, 1, running), listed);
    const auto bySensitivity = r.helper.ZadurUvoduzDesign(Helper::Border, 3, red, 2, running);
    // Returning to sensitivity 1 directly after a request with 2 must not give the design made for
    // 2.
    EXPECT_NE(r.helper.ZadurUvoduzDesign(Helper::Border, 3, red, 1, running), bySensitivity);
    const auto border = r.Design(Helper::Border, 0, Double());
    // Kind 0 is valid for both methods and the objects are equal, so the method is the only
    // difference between these two requests.
    const auto trace = r.Design(Helper::Trace, 0, Double());
    ASSERT_NE(trace, nullptr);
    EXPECT_NE(trace, border);
}

// Fills both caches with a good satin request, then sends requests that cannot be met. Each must
// give null instead of the design or picture still in the cache, and must leave the cached design
// in place.
TEST(ZadurUvoduzHelper, RequestThatCannotBeBuiltGetsNoneNotAnOlderResult)
{
    Ready r;
    const auto satinBorder = r.Design(Helper::Border, 2, Satin());
    ASSERT_NE(satinBorder, nullptr);
    const auto picture = r.helper.ZadurUvoduzImage(Helper::Border, 2, r.thread, 1, Satin());
    ASSERT_NE(picture, nullptr);
    struct Case {
        const char* what;
        int32_t method, kind;
        Object object;
    };
    // Each row fails for another reason: an object that does not suit the kind, a kind the method
    // lacks, no object, or a kind that does not exist.
    const Case cases[] = {
        {"satin line with kind 0", Helper::Border, 0, Satin()},
        {"kind 3 with trace", Helper::Trace, 3, Running()},
        {"kind 1 with border", Helper::Border, 1, Double()},
        {"no stitch object", Helper::Border, 2, nullptr},
        {"unknown kind", Helper::Border, 9, Satin()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Design(c.method, c.kind, c.object), nullptr) << c.what;
        EXPECT_EQ(r.helper.ZadurUvoduzImage(c.method, c.kind, r.thread, 1, c.object), nullptr) << c.what;
    }
    // The earlier request is still answered.
    EXPECT_EQ(r.Design(Helper::Border, 2, Satin()), satinBorder);
    // Only the presence of a picture is checked here, while the design above must be the very same
    // one.
    EXPECT_NE(r.helper.ZadurUvoduzImage(Helper::Border, 2, r.thread, 1, Satin()), nullptr);

    // Without a source picture there is nothing to build from, even though the request itself is
    // valid.
    Helper empty;
    EXPECT_EQ(empty.ZadurUvoduzDesign(Helper::Border, 3, r.thread, 1, Running()), nullptr);
    EXPECT_EQ(empty.ZadurUvoduzImage(Helper::Border, 3, r.thread, 1, Running()), nullptr);
    // A picture alone is not enough either: an output box of 0 x 0 also gives no design.
    empty.SetSourceImage(TwoColours().get(), SizeI{0, 0});
    EXPECT_EQ(empty.ZadurUvoduzDesign(Helper::Border, 3, r.thread, 1, Running()), nullptr);
}

// Design and picture caches must each remember their own request.
TEST(ZadurUvoduzHelper, EachCacheAnswersOnlyTheRequestItWasMadeFor)
{
    Ready r;
    // A design of one request, then a picture of another: the design must not answer the second.
    const auto design = r.Design(Helper::Border, 3, Running(20));
    ASSERT_NE(design, nullptr);
    // With one shared memory of the last request, this call would record length 40, and the next
    // design request would then match it and wrongly return the design of length 20.
    ASSERT_NE(r.helper.ZadurUvoduzImage(Helper::Border, 3, r.thread, 1, Running(40)), nullptr);
    const auto second = r.Design(Helper::Border, 3, Running(40));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, design);
}

// The request stays identical throughout, so a new pointer can only come from a setter that
// dropped a cache.
TEST(ZadurUvoduzHelper, ChangesOfSourceSizeAndAppliqueDropTheirCaches)
{
    Ready r;
    const auto design = r.Design(Helper::Border, 3, Running());
    const auto picture = r.helper.ZadurUvoduzImage(Helper::Border, 3, r.thread, 1, Running());
    ASSERT_NE(design, nullptr);
    ASSERT_NE(picture, nullptr);
    // Appliqué settings drop the design only.
    r.helper.SetBorderAppliqueMethod(2);
    // Appliqué does not affect the display picture, so that cache survives.
    EXPECT_EQ(r.helper.ZadurUvoduzImage(Helper::Border, 3, r.thread, 1, Running()), picture);
    const auto afterMethod = r.Design(Helper::Border, 3, Running());
    // The design is rebuilt even though the fixture has border appliqué switched off.
    EXPECT_NE(afterMethod, design);
    // The output size affects the picture as well, so its cache has to go.
    r.helper.SetOutputSize(SizeI{500, 500});
    EXPECT_NE(r.helper.ZadurUvoduzImage(Helper::Border, 3, r.thread, 1, Running()), picture);
    // The size stays valid, so it is the removed picture alone that leads to null in both calls
    // below.
    r.helper.SetSourceImage(nullptr, SizeI{500, 500});
    EXPECT_EQ(r.Design(Helper::Border, 3, Running()), nullptr);
    EXPECT_EQ(r.helper.ZadurUvoduzImage(Helper::Border, 3, r.thread, 1, Running()), nullptr);
}

// Each setting must read back as stored, which for the margin means after limiting it.
TEST(ZadurUvoduzHelper, AppliqueSettingsReadBack)
{
    Helper helper;
    EXPECT_TRUE(helper.HasBorderApplique());
    struct Case {
        uint8_t method;
        int margin, storedMargin;
        bool match;
    };
    // The margin is limited to the signed 16-bit range instead of wrapping: 40000 becomes 32767
    // and -40000 becomes -32768, while 15 and -20 stay as they are.
    const Case cases[] = {{1, 15, 15, false}, {3, -20, -20, true}, {4, 40000, 32767, true}, {2, -40000, -32768, false}};
    for (const auto& c : cases) {
        helper.SetBorderAppliqueMethod(c.method);
        helper.SetBorderAppliquePieceMargin(c.margin);
        helper.SetBorderAppliqueMatchPlacementLine(c.match);
        EXPECT_EQ(helper.GetBorderAppliqueMethod(), c.method);
        EXPECT_EQ(helper.GetBorderAppliquePieceMargin(), c.storedMargin);
        EXPECT_EQ(helper.GetBorderAppliqueMatchPlacementLine(), c.match);
    }
    // The current data is handed back unchanged, so the call differs only in the flag.
    Qh4::AppliqueData data = helper.GetAppliqueData();
    helper.SetBorderApplique(false, data);
    EXPECT_FALSE(helper.HasBorderApplique());
}

TEST(ZadurUvoduzHelper, ListWithASizeIsFittedToIt)
{
    // A 200 x 100 picture in 1000 x 1000: the shapes lie within -500..500 by -250..250,
    // in the picture's proportions, whatever size the design was made at.
    struct Bounds {
        // The limits start inverted so that the first point sets all four of them.
        int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
        size_t count = 0;
    };
    // Varies the size the design is made at while the list size stays 1000 x 1000, and returns the
    // extent of the resulting outlines. A new fixture per call keeps the runs independent.
    const auto fitted = [](SizeI output) {
        Ready r;
        r.helper.SetOutputSize(output);
        ShapeListObjects::CShapeList list;
        // EXPECT is needed here because the fatal ASSERT macros return without a value, which a
        // lambda returning Bounds cannot do.
        EXPECT_NE(r.helper.ZadurUvoduzDesign(Helper::Border, 3, r.thread, 1, Running(), &list, SizeI{1000, 1000}),
                  nullptr);
        Bounds b;
        for (const auto& entry : list.entries())
            entry->object->EnumPointDataRO(
                [&](const std::string& group, const ShapeListObjects::EnumData& data, const MyObject*) {
                    // Only outline points are measured; points of other groups would distort the
                    // extent.
                    if (group != "outline")
                        return;
                    for (uint32_t i = 0; i < data.count; ++i) {
                        const auto& p = data.points[i];
                        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
                        b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
                        ++b.count;
                    }
                },
                nullptr, {});
        return b;
    };
    const Bounds big = fitted(SizeI{1000, 1000}), small = fitted(SizeI{500, 500});
    // With no points at all the inverted start values would remain, and the subtractions below
    // would overflow.
    ASSERT_GT(big.count, 0u);
    for (const Bounds& b : {big, small}) {
        EXPECT_GE(b.minX, -500);
        EXPECT_LE(b.maxX, 500);
        EXPECT_GE(b.minY, -250);
        EXPECT_LE(b.maxY, 250);
        // The two limits add up to twice the centre, so a sum within 20 means the shapes are
        // centred to within 10 units.
        EXPECT_LE(std::abs(b.minX + b.maxX), 20);
        EXPECT_LE(std::abs(b.minY + b.maxY), 20);
    }
    // Designs made at 1000 and at 500 must give lists of nearly the same size, since only the list
    // size counts.
    EXPECT_NEAR(small.maxX - small.minX, big.maxX - big.minX, 10);
    EXPECT_NEAR(small.maxY - small.minY, big.maxY - big.minY, 10);
    // The frame spans the middle three fifths of the picture.
    EXPECT_NEAR(big.maxX - big.minX, 600, 15);
    // The frame is 120 x 60 pixels and the picture is scaled by 5, hence 600 x 300 units.
    EXPECT_NEAR(big.maxY - big.minY, 300, 15);
}

// Feeds single-pixel, extremely narrow and transparent pictures. No design, an empty one or one
// within the box are all acceptable results.
TEST(ZadurUvoduzHelper, OddPicturesGiveADesignInTheBoxOrNone)
{
    struct Case {
        uint32_t w, h;
        uint32_t fill;
    };
    const Case cases[] = {{1, 1, kBlack}, {1, 20000, kBlack}, {20000, 1, kWhite}, {40, 40, 0x00000000u},
                          {40, 40, 0x80808080u}};
    for (const auto& c : cases) {
        // Every pixel has the same value, so there is no second colour to set off a shape.
        std::vector<uint32_t> px(size_t(c.w) * c.h, c.fill);
        CColourMap32bit picture;
        picture.SetData(px.data(), c.w, c.h);
        Helper helper;
        helper.SetSourceImage(&picture, SizeI{10000, 10000});
        for (int32_t method : {Helper::Trace, Helper::Border}) {
            const auto design = helper.ZadurUvoduzDesign(method, 0, Qh4::MakeSoldierBlue(), 1, Double());
            // Bounds mean something only when there are stitches, so null and empty designs are
            // left out.
            if (design && design->GetStitchCount() > 0) {
                const auto bounds = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
                EXPECT_LE(bounds.right - bounds.left, 10000) << c.w << "x" << c.h;
                EXPECT_LE(bounds.bottom - bounds.top, 10000) << c.w << "x" << c.h;
            }
            // The result is ignored on purpose; the call only has to return for these pictures.
            helper.ZadurUvoduzImage(method, 0, Qh4::MakeSoldierBlue(), 1, Double());
        }
    }
}
