#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/ShapeListIO.h"
#include "DrawnAreas.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "QuickDesign/ImageToStitches/DesignCreation.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"
#include "StitchFormatsExport/ExportDesigns.h"
#include "StitchFormats/LoadSave.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

using namespace QorSoftware;
using namespace QuickDesignCreation;
using ShapeListObjects::CShapeList;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kBlack = 0x000000, kGreen = 0x00FF00;

ColourData Thread(uint32_t colour)
{
    ColourData c;
    c.colours[0] = colour;
    return c;
}

// White with a red disc, a blue block and a black stroke.
std::unique_ptr<CColourMap32bit> Drawing(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * h, 0xFF000000u | kWhite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = kWhite;
            if ((x - 150) * (x - 150) + (y - 150) * (y - 150) < 90 * 90)
                c = kRed;
            else if (x >= 300 && x < 520 && y >= 60 && y < 260)
                c = kBlue;
            else if (y >= 320 && y < 324 && x >= 40 && x < 560)
                c = kBlack;
            px[size_t(y) * w + x] = 0xFF000000u | c;
        }
    auto m = std::make_unique<CColourMap32bit>();
    m->SetData(px.data(), uint32_t(w), uint32_t(h));
    return m;
}

// The drawing with a green block besides: five colours, white the background.
std::unique_ptr<CColourMap32bit> FiveColours(int w, int h)
{
    auto m = Drawing(w, h);
    uint32_t* px = m->GetData();
    for (int y = 270; y < 300; ++y)
        for (int x = 300; x < 520; ++x)
            px[size_t(y) * w + x] = 0xFF000000u | kGreen;
    return m;
}

// Plain colours without maker or code, as a picture's palette has them.
struct Palette {
    ColourPairs pairs;
    std::vector<ColourData> threads;
    explicit Palette(std::initializer_list<uint32_t> colours = {kWhite, kRed, kBlue, kBlack})
    {
        for (uint32_t c : colours) {
            pairs.emplace_back(0xFF000000u | c, uint32_t(threads.size() + 1));
            threads.push_back(Thread(c));
        }
    }
};

// A picture made into objects and a design for a box of 150 x 100 mm, with white as
// the background colour in the given background mode.
struct OnWhite {
    Transform t;
    CShapeList list;
    Qh4::CEmbSubDesign design;
    bool Make(const CColourMap32bit& picture, const Palette& palette, int32_t mode, CColourMap32bit* preview = nullptr,
              optional<uint32_t> underlayColour = {})
    {
        CITCParameters p;
        p.designWidth = 1500u;
        p.designHeight = 1000u;
        p.underlayColour = underlayColour;
        ImageOptions::CBackgroundOptions background;
        background.backgroundColour = 0xFF000000u | kWhite;
        background.backgroundMode = mode;
        return MakeQuickDesign(picture, {}, background, palette.pairs, palette.threads, p, {}, nullptr, t, &list,
                               preview, &design)
            .ok;
    }
};

size_t ColourChanges(const CShapeList& list)
{
    size_t n = 0;
    for (const auto& e : list.entries())
        n += e->object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch;
    return n;
}

// One running line across the given size, in picture pixels.
std::unique_ptr<CShapeList> Line(int w, int h)
{
    auto list = std::make_unique<CShapeList>();
    const PointI points[2] = {{0, 0}, {w, h}};
    const int32_t types[2] = {1, 1};
    auto line = std::make_unique<ShapeListObjects::SRunningStitch>();
    ShapeListObjects::SetLinePointsImpl(*line, points, ShapeListObjects::PointTypeView(types), 2);
    list->push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::move(line)));
    return list;
}

} // namespace

TEST(DesignCreation, BadInputGivesNoDesignAndTouchesNothing)
{
    const Palette palette;
    CITCParameters p;
    Transform t;
    CShapeList list;
    Qh4::CEmbSubDesign design;
    CColourMap32bit empty;
    const auto picture = Drawing(40, 30);
    EXPECT_FALSE(MakeQuickDesign(empty, {}, {}, palette.pairs, palette.threads, p, {}, nullptr, t, &list, nullptr,
                                 &design).ok);
    EXPECT_FALSE(MakeQuickDesign(*picture, {}, {}, {}, palette.threads, p, {}, nullptr, t, &list, nullptr, &design).ok);
    EXPECT_FALSE(MakeQuickDesign(*picture, {}, {}, palette.pairs, {}, p, {}, nullptr, t, &list, nullptr, &design).ok);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(design.GetStitchCount(), 0u);
    // Nothing asked for: ok, and no work.
    p.quickType = 2;
    EXPECT_TRUE(MakeQuickDesign(*picture, {}, {}, palette.pairs, palette.threads, p, {}, nullptr, t, nullptr, nullptr,
                                nullptr).ok);
    EXPECT_EQ(p.quickType, 2u);
    // Express entries: empty picture or threads, and areas naming threads the run lacks.
    ImageAreaList areas{TestAreas::Rect(30, 30, {0, 0}, 9)};
    EXPECT_FALSE(CreateQuickEmbroidery(empty, palette.threads, p, {}, areas, t, &list, nullptr).ok);
    EXPECT_FALSE(CreateQuickEmbroidery(*picture, {}, p, {}, areas, t, &list, nullptr).ok);
    p.quickType = 0;
    p.designWidth = 200u;
    p.designHeight = 200u;
    EXPECT_TRUE(CreateQuickEmbroidery(*picture, palette.threads, p, {}, areas, t, &list, &design).ok);
    EXPECT_GT(design.GetStitchCount(), 0u);
    // A one-pixel picture and a target of 0 give no design, and nothing breaks.
    CShapeList scratch;
    const auto dot = Drawing(1, 1);
    p.quickType = 0;
    EXPECT_FALSE(MakeQuickDesign(*dot, {}, {}, palette.pairs, palette.threads, p, {}, nullptr, t, &scratch, nullptr,
                                 nullptr).ok);
    p.designWidth = 0u;
    Qh4::CEmbSubDesign untouched;
    EXPECT_FALSE(CreateQuickEmbroidery(*picture, palette.threads, p, {}, areas, t, nullptr, &untouched).ok);
    EXPECT_EQ(untouched.GetStitchCount(), 0u);
    // A border type the quick kinds do not have fails the run.
    StitchParameters::CQuickDesignPreferences preferences;
    preferences.border.type = 1;
    p.quickType = 2;
    CShapeList other;
    EXPECT_FALSE(CreateQuickTraceAppliqueBorder(*picture, p, {}, &preferences, areas, palette.threads, t, &other,
                                                nullptr).ok);
}

TEST(DesignCreation, PictureBecomesObjectsAndADesignInTheBox)
{
    const Palette palette;
    const auto picture = Drawing(600, 400);
    OnWhite run;
    CColourMap32bit preview;
    ASSERT_TRUE(run.Make(*picture, palette, 0, &preview));
    const Transform& t = run.t;
    const CShapeList& list = run.list;
    Qh4::CEmbSubDesign& design = run.design;
    EXPECT_EQ(preview.GetSize(), picture->GetSize());
    EXPECT_GE(ColourChanges(list), 3u);
    // The design fits inside the box, close to it on one side.
    const RectI bounds = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    EXPECT_LT(w, 1500);
    EXPECT_LT(h, 1000);
    EXPECT_GT(std::max(double(w) / 1500, double(h) / 1000), 0.9);
    // Every colour change sits on the first point of what it colours.
    for (auto it = list.entries().begin(); it != list.entries().end(); ++it)
        if ((*it)->object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch &&
            std::next(it) != list.entries().end()) {
            EXPECT_EQ(*(*it)->object->GetFirstPoint(nullptr), *(*std::next(it))->object->GetFirstPoint(nullptr));
        }

    // The embedded VOD bytes load back into the objects, in picture coordinates,
    // placed onto the design by the record's translation and scale.
    auto record = std::dynamic_pointer_cast<const Qh4::RecreationParams::CEmbVodSubDesignParam>(
        design.GetRecreationParams());
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->StitchAttributesData);
    const auto loaded = ShapeListObjects::Load(*record->StitchAttributesData);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), list.size());
    EXPECT_EQ(ColourChanges(*loaded), ColourChanges(list));
    EXPECT_FLOAT_EQ(record->ScaleWidth, t.scale);
    EXPECT_FLOAT_EQ(record->Translation.x, t.offsetX);
    const auto place = t.MakeTransformI();
    auto original = loaded->entries().begin();
    for (const auto& entry : list.entries()) {
        if (entry->object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch) {
            EXPECT_EQ(*entry->object->GetFirstPoint(nullptr), place(*(*original)->object->GetFirstPoint(nullptr)));
        }
        ++original;
    }
    EXPECT_EQ(design.GetColourCount(), ColourChanges(list));

    // Written to a machine file and read back: the same colour changes.
    const QorTest::TempFolder temp("quick-design");
    const auto& folder = temp.path();
    const std::wstring path = (folder / "design.dst").wstring();
    ASSERT_TRUE(StitchFormats::Save(path, design, nullptr).Succeeded());
    Qh4::Qh4DesignData machine;
    ASSERT_TRUE(StitchFormats::Load(path, machine, 0, false, nullptr).Succeeded());
    ASSERT_EQ(machine.subDesigns.size(), 1u);
    EXPECT_EQ(machine.subDesigns.front()->GetColourCount(), design.GetColourCount());
}

TEST(DesignCreation, SizingSearchAndItsLimits)
{
    const auto list = Line(1200, 800);
    Transform t;
    // 0.1 mm per pixel: factor 1 is scale 1, no centring.
    SizeI size;
    auto first = ConvertCanToDesign(*list, size, 0.1, 1.0, {}, t);
    EXPECT_FLOAT_EQ(t.scale, 1.0f);
    EXPECT_FLOAT_EQ(t.offsetX, 0.0f);
    // The stitches (ties among them) lie along the line.
    EXPECT_NEAR(size.width, 1200, 20);
    EXPECT_NEAR(size.height, 800, 20);
    auto unsized = CreateSizedOutputDesign(*list, 0.1, {}, {}, t);
    ASSERT_TRUE(unsized);
    const RectI whole = Qh4::GetBounds(*unsized, Qh4::EGetBounds::Stitches);
    EXPECT_EQ(whole.right - whole.left, size.width);

    auto sized = CreateSizedOutputDesign(*list, 0.1, SizeI{1000, 700}, {}, t);
    ASSERT_TRUE(sized);
    const RectI b = Qh4::GetBounds(*sized, Qh4::EGetBounds::Stitches);
    EXPECT_LT(b.right - b.left, 1000);
    EXPECT_LT(b.bottom - b.top, 700);
    // The width ratio is the larger: the next factor aims at 998 across.
    EXPECT_NEAR(t.scale, 998.0 / size.width, 0.005);
    // Centred on the origin.
    EXPECT_LE(std::abs(b.left + b.right), 1);

    // Targets of 2 or less, an empty list, or a design without size: no design.
    EXPECT_FALSE(CreateSizedOutputDesign(*list, 0.1, SizeI{2, 700}, {}, t));
    EXPECT_FALSE(CreateSizedOutputDesign(*list, 0.1, SizeI{1000, 0}, {}, t));
    EXPECT_FALSE(CreateSizedOutputDesign(CShapeList(), 0.1, SizeI{1000, 700}, {}, t));
    EXPECT_FALSE(CreateSizedOutputDesign(*Line(0, 0), 0.1, SizeI{1000, 700}, {}, t));
}

TEST(DesignCreation, SmallHelpers)
{
    EXPECT_EQ(CalculateOutputSizeToFit({400, 200}, 100, true), (SizeI{1000, 600}));
    EXPECT_EQ(CalculateOutputSizeToFit({400, 200}, 100, false), (SizeI{2100, 1000}));
    EXPECT_EQ(CalculateOutputSizeToFit({0, 200}, 100, true), (SizeI{}));
    const ImageAreaList areas{TestAreas::Rect(3, 4, {2, 5}), TestAreas::Rect(1, 1, {10, 0})};
    EXPECT_EQ(RectFromImageAreas(areas), (RectI{2, 0, 11, 9}));
    const Transform t{2.0f, 0.5f, -1.0f};
    EXPECT_EQ(t.MakeTransformI()({3, -2}), (PointI{7, -5}));
    EXPECT_EQ(t.MakeTransformF()({1.5f, 1.0f}).x, 3.5f);

    // A fill gets a composite replacement; a colour change does not.
    CShapeList list;
    const PointI square[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const int32_t types[5] = {1, 1, 1, 1, 1};
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
        std::make_shared<ShapeListObjects::SFillStitch>(square, ShapeListObjects::PointTypeView(types), 5)));
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SColourStitch>()));
    EXPECT_EQ(ShapeListObjects::ConvertToCompositeTypes(list.entries().begin(), list.entries().end()), 1);
    EXPECT_EQ(list.entries().front()->object->ObjectName(), ShapeListObjects::ObjectTypes::Area);
}

TEST(DesignCreation, PlainPaletteColoursStayApartThroughTheExport)
{
    const Palette palette({kWhite, kRed, kBlue, kBlack, kGreen});
    const auto picture = FiveColours(600, 400);
    OnWhite run;
    ASSERT_TRUE(run.Make(*picture, palette, 0));
    const Qh4::CEmbSubDesign& made = run.design;
    std::set<uint32_t> colours;
    for (size_t i = 0; i < made.GetColourCount(); ++i)
        colours.insert(made.GetColour(i).colours.at(0).rgb);
    ASSERT_EQ(colours.size(), 5u);

    // Default processing sorts the colours: blocks of one colour join, the five stay.
    const QorTest::TempFolder temp("quick-export");
    Export::Settings s;
    s.format = Export::FormatVp3;
    s.filePath = (temp.path() / "picture.vp3").wstring();
    auto design = std::make_shared<Qh4::CEmbSubDesign>(made);
    ASSERT_EQ(StitchFormats::ExportDesignsToFiles({design}, s, false), StitchFormats::ExportOk);
    StitchFormats::DesignList back;
    StitchFormats::DesignInfo info;
    ASSERT_TRUE(StitchFormats::Load(s.filePath, back, 0, info).Succeeded());
    ASSERT_EQ(back.size(), 1u);
    std::set<uint32_t> exported;
    for (size_t i = 0; i < back[0]->GetColourCount(); ++i)
        exported.insert(back[0]->GetColour(i).colours[0]);
    EXPECT_EQ(exported, colours);
    EXPECT_EQ(back[0]->GetColourCount(), 5u);
}

TEST(DesignCreation, BackgroundOfLayerModeTwoSewsNothing)
{
    // Mode 2 marks the background colour's areas as background and sews none of them;
    // the underlay layers below the other areas take the lightest thread unless an
    // underlay thread is named, and on white that is the background's thread.
    const Palette palette({kWhite, kRed, kBlue, kBlack, kGreen});
    const auto picture = FiveColours(600, 400);
    struct Case {
        int32_t mode;
        optional<uint32_t> underlay;
        bool whiteSewn;
    };
    const Case cases[] = {{0, 1u, true}, {2, 1u, false}, {2, {}, true}};
    size_t whiteOfMode0 = 0;
    for (const Case& c : cases) {
        OnWhite run;
        ASSERT_TRUE(run.Make(*picture, palette, c.mode, nullptr, c.underlay)) << c.mode;
        const Qh4::CEmbSubDesign& design = run.design;
        size_t white = 0, other = 0;
        Qh4::StitchAlgorithms::VisitAllStitches(design, [&](const Qh4::CEmbStitch& s, unsigned, unsigned colour) {
            if (s.stitchType == Qh4::EmbStitchType::Stitch)
                ++(design.GetColour(colour).colours.at(0).rgb == kWhite ? white : other);
        });
        EXPECT_GT(other, 1000u) << c.mode;
        if (!c.whiteSewn) {
            EXPECT_EQ(white, 0u) << c.mode;
        } else if (c.mode == 0) {
            whiteOfMode0 = white;
        } else { // the underlay below the shapes only, not the background's fill
            EXPECT_LT(white, whiteOfMode0 / 2) << c.mode;
        }
        if (c.whiteSewn) {
            EXPECT_GT(white, 100u) << c.mode;
        }
    }
}
