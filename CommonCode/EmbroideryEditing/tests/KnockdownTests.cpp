/*
 * Checks the making of a knockdown, a filled area that is sewn before the designs it lies under.
 * The cases follow the path of the data: KnockdownProperties holds the choices and the fill
 * template, GetKnockdownShapes turns them with the designs and the hoop into outlines or a status,
 * CreateVodObjectForKnockDown turns outlines into a VOD element, and CreateAndInsertKnockdown puts
 * that element in front of the list. The helpers build simple designs and read the saved objects
 * back out of an element. Coordinates are ten units to the millimetre, while margins and trace
 * offsets are given in millimetres.
 */
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/ShapeListIO.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/Knockdown/KnockdownElement.h"
#include "EmbroideryEditing/Knockdown/KnockdownProperties.h"
#include "EmbroideryEditing/Knockdown/KnockdownShapes.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "Fundamentals/ArchiverStream.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using namespace QorSoftware::EmbroideryEditing::Knockdown;
using CommonTypes::PointI;
using CommonTypes::RectI;
using ShapeListObjects::ECurvePointType;
using Fabric = KnockdownProperties::FabricType;
using Fill = KnockdownProperties::FillType;

using QorTest::DesignOf;

// A square frame: an outer outline with one hole.
std::shared_ptr<CEmbroidery> Frame(int half, int bar)
{
    // The four bars are top, bottom, left and right, and they overlap at the corners. With half =
    // 200 and bar = 60 the outside reaches 200 from the centre and the hole 140.
    return DesignOf({{-half, -half, half, -half + bar},
                     {-half, half - bar, half, half},
                     {-half, -half, -half + bar, half},
                     {half - bar, -half, half, half}});
}

// A hoop given only by its size, centred on the origin for these tests: 1000 by 800 allows -500 to
// 500 and -400 to 400.
Hoops::HoopRef Hoop(uint32_t w, uint32_t h) { return Hoops::HoopRef::MakeEnterSizeHoop(w, h, "", nullptr); }

// Sets one closed square contour around the origin, with the first point repeated at the end. Each
// point needs an entry in the second list; kind 1 marks a corner and 0 a curve point.
void SetSquareShape(KnockdownProperties& p, int half = 100, int kind = 1)
{
    p.shapeContours = std::make_unique<std::vector<ShapeContour>>();
    p.shapeContours->push_back(
        ShapeContour{{{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}}, {kind, kind, kind, kind, kind}});
}

RectI BoundsOf(const std::vector<PointI>& points) { return Maths::GetBoundingRectangle(points.data(), int(points.size())); }


// Writes the points as a Python list of pairs. The comma after the last pair is legal there, so it
// needs no special case.
std::string PythonPolygon(const std::vector<PointI>& points)
{
    std::string out = "[";
    for (const PointI& p : points)
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
    return out + "]";
}

// The element factory the document passes, over the design list's VOD element.
std::unique_ptr<IBaseElement> NewVodElement() { return std::make_unique<CVodElement>(); }

// Returns a pointer that the list still owns, so it is good only while the list lives and keeps
// that object. The index isn't checked and must be below the size, hence the size assertions
// before its use in several cases.
ShapeListObjects::MyObject* ObjectAt(const ShapeListObjects::CShapeList& list, size_t i)
{
    auto it = list.entries().begin();
    std::advance(it, i);
    return (*it)->object.get();
}

// The fill inside the composite area a saved knockdown object became.
ShapeListObjects::MyObjectWithHoles* FillAt(const ShapeListObjects::CShapeList& list, size_t i)
{
    auto* area = dynamic_cast<ShapeListObjects::SArea*>(ObjectAt(list, i));
    // Null means that the object isn't a composite area, which the colour change at index 0 is not
    // expected to be, so callers start at 1.
    return area ? area->FillPart() : nullptr;
}

struct LoadedVod {
    std::unique_ptr<ShapeListObjects::CShapeList> list = std::make_unique<ShapeListObjects::CShapeList>();
    ShapeListObjects::HoopInfo hoop;
};

// Reads back the shape list that an element carries in its recreation record. An element without a
// design interface, a record or data gives an empty list and a default hoop, so a failure shows up
// in the caller's assertions.
LoadedVod LoadVod(const IBaseElement& element)
{
    LoadedVod out;
    auto* design = dynamic_cast<const IDesignElement*>(&element);
    if (!design)
        return out;
    auto record = std::dynamic_pointer_cast<const Qh4::RecreationParams::CEmbVodSubDesignParam>(
        design->GetRecreationParameters());
    if (!record || !record->StitchAttributesData)
        return out;
    // The stream reads straight from the record's bytes, which the local shared pointer keeps
    // alive until loading is over.
    Archivers::BufferStreamRO in(record->StitchAttributesData->data(), record->StitchAttributesData->size());
    ShapeListObjects::Load(*out.list, in, nullptr, nullptr,
                           [&](const ShapeListObjects::HoopInfo& h) {
                               // The hoop arrives through this callback and isn't part of the
                               // list, so it has to be copied out here; Continue lets the load go
                               // on to the objects.
                               out.hoop = h;
                               return ShapeListObjects::CallbackReturnValue::Continue;
                           },
                           nullptr, nullptr);
    return out;
}

} // namespace

TEST(KnockdownProperties, FreshSettingsUseTheGoldMotifFill)
{
    KnockdownProperties p;
    EXPECT_EQ(p.GetFabricType(), Fabric::Terrycloth);
    EXPECT_EQ(p.GetFillType(), Fill::Utility);
    EXPECT_EQ(p.knockdownType, KnockdownProperties::KnockdownType::Shape);
    EXPECT_TRUE(p.group);
    EXPECT_TRUE(p.keepProportions);
    EXPECT_TRUE(p.traceHoles);
    // The template is a pair in a fixed order, colour change first and fill second. Other cases
    // rely on this when they read index 1.
    const auto& list = p.GetShapeList();
    ASSERT_EQ(list.size(), 2u);
    auto* colour = dynamic_cast<ShapeListObjects::SColourStitch*>(ObjectAt(list, 0));
    ASSERT_TRUE(colour);
    const Qh4::CEmbThread gold = colour->GetEmbThread();
    EXPECT_EQ(gold.serialNumber, "2203");
    EXPECT_EQ(gold.threadWeight, 40);
    EXPECT_EQ(gold.materialType, Qh4::MaterialType::Rayon);
    auto* motif = dynamic_cast<ShapeListObjects::SMotifFill*>(ObjectAt(list, 1));
    ASSERT_TRUE(motif);
    EXPECT_EQ(motif->motifs[0].motifId, 699u);
    EXPECT_EQ(motif->motifs[0].height, 40u);
    EXPECT_EQ(motif->motifs[0].width, 36u);
    EXPECT_EQ(motif->angle, 315);
    EXPECT_EQ(motif->gapHeight, -50);
    EXPECT_EQ(motif->gapWidth, -45);
    EXPECT_FALSE(motif->usingMotif2);
}

TEST(KnockdownProperties, FabricAndFillChoicesApplyTheRecommendedFill)
{
    KnockdownProperties p;
    // Changing the fill type replaces the object at index 1 with the recommended one, here a fill
    // stitch in place of the motif fill.
    p.SetFillType(Fill::Decorative);
    auto* fill = dynamic_cast<ShapeListObjects::SFillStitch*>(ObjectAt(p.GetShapeList(), 1));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->pattern, 102u);
    EXPECT_EQ(fill->angle, 0);
    EXPECT_EQ(fill->underlay, 1u);
    // Setting the same value again keeps the very object.
    p.SetFillType(Fill::Decorative);
    EXPECT_EQ(ObjectAt(p.GetShapeList(), 1), fill);

    // Going back to the utility fill on another fabric gives the same motif as Terrycloth does.
    p.SetFillType(Fill::Utility);
    p.SetFabricType(Fabric::Fleece);
    auto* motif = dynamic_cast<ShapeListObjects::SMotifFill*>(ObjectAt(p.GetShapeList(), 1));
    ASSERT_TRUE(motif);
    EXPECT_EQ(motif->motifs[0].motifId, 699u);

    // An edited copy comes back as the fill; a null one changes nothing.
    auto copy = p.GetFillPropertiesCopy();
    ASSERT_TRUE(copy);
    // The copy must be a separate object, so that editing it changes nothing until it is applied.
    EXPECT_NE(copy.get(), ObjectAt(p.GetShapeList(), 1));
    dynamic_cast<ShapeListObjects::SMotifFill&>(*copy).angle = 45;
    p.ApplyFillOption(copy);
    EXPECT_EQ(dynamic_cast<ShapeListObjects::SMotifFill*>(ObjectAt(p.GetShapeList(), 1))->angle, 45);
    // Applying null must neither remove the fill nor add an entry, so the list keeps its two
    // objects.
    p.ApplyFillOption(nullptr);
    EXPECT_EQ(p.GetShapeList().size(), 2u);

    // 7 is no listed fabric. The recommendation then falls back to a fill stitch, even though
    // Utility was asked for.
    auto other = KnockdownProperties::GetRecommendedFillStitch(Fabric(7), Fill::Utility);
    EXPECT_TRUE(dynamic_cast<ShapeListObjects::SFillStitch*>(other.get()));
}

TEST(KnockdownProperties, NamesAndLists)
{
    // Each number is cast to both enums. Values outside the known two, including a negative one,
    // must give a placeholder name and not read past a table.
    const struct {
        int value;
        const char* fabric;
        const char* fill;
    } cases[] = {{0, "Terrycloth", "Utility pattern 1"}, {1, "Fleece", "Decorative pattern 1"}, {2, "???", "???"},
                 {-1, "???", "???"}};
    for (const auto& c : cases) {
        EXPECT_EQ(KnockdownProperties::GetFabricName(Fabric(c.value)), c.fabric) << c.value;
        EXPECT_EQ(KnockdownProperties::GetFillName(Fill(c.value)), c.fill) << c.value;
    }
    KnockdownProperties p;
    EXPECT_EQ(p.GetFabricList(), (std::vector<Fabric>{Fabric::Terrycloth, Fabric::Fleece}));
    EXPECT_EQ(p.GetFillListForFabric(), (std::vector<Fill>{Fill::Utility, Fill::Decorative}));
    // An unknown fabric can be set, but it has no fills to offer.
    p.SetFabricType(Fabric(5));
    EXPECT_TRUE(p.GetFillListForFabric().empty());
}

TEST(KnockdownShapes, SetupTakesOnlyAUsableShape)
{
    KnockdownProperties p;
    std::vector<ShapeInfo> shapes;
    // The refusals go step by step: no contour list, an empty list, a contour without points, and
    // three points with only two kinds. None of them may leave anything in the output.
    EXPECT_FALSE(SetupKnockdownShapes(p, shapes));
    p.shapeContours = std::make_unique<std::vector<ShapeContour>>();
    EXPECT_FALSE(SetupKnockdownShapes(p, shapes));
    p.shapeContours->push_back(ShapeContour{});
    EXPECT_FALSE(SetupKnockdownShapes(p, shapes));
    p.shapeContours->front() = ShapeContour{{{0, 0}, {10, 0}, {10, 10}}, {1, 1}};
    EXPECT_FALSE(SetupKnockdownShapes(p, shapes));
    EXPECT_TRUE(shapes.empty());

    // Kind 1 becomes a corner, and other values, 0 as well as the unexpected 7, become curve
    // points.
    p.shapeContours->front() = ShapeContour{{{0, 0}, {10, 0}, {10, 10}}, {1, 0, 7}};
    // Contours are joined into one shape: 3 + 3 points in one array, with the sizes {3, 3} telling
    // where each contour ends.
    p.shapeContours->push_back(ShapeContour{{{2, 2}, {3, 2}, {3, 3}}, {1, 1, 1}});
    ASSERT_TRUE(SetupKnockdownShapes(p, shapes));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].points.size(), 6u);
    EXPECT_EQ(shapes[0].contourSizes, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(shapes[0].pointTypes[0], ECurvePointType::CornerPoint);
    EXPECT_EQ(shapes[0].pointTypes[1], ECurvePointType::CurvePoint);
    EXPECT_EQ(shapes[0].pointTypes[2], ECurvePointType::CurvePoint);
}

TEST(KnockdownShapes, BadInputGivesAStatus)
{
    CDesignElementList empty;
    CDesignElementList designs;
    designs.Add(DesignOf({{-100, -100, 100, 100}}));
    // Comparisons with NaN are false, so a plain "margin is too large" test would let it through;
    // this row makes sure that it is refused.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        const CDesignElementList* list;
        optional<Hoops::HoopRef> hoop;
        bool withShape;
        float margin;
        ECreateKnockdownStatus expected;
    } cases[] = {
        {"no hoop", &designs, {}, true, 0, NoHoop},
        {"no hoop, no designs", &empty, {}, true, 0, NoHoop},
        {"hoop of 0 x 0", &empty, Hoop(0, 0), true, 0, NoHoop},
        {"no shape", &empty, Hoop(1000, 1000), false, 0, InvalidShape},
        {"margin of half the hoop", &empty, Hoop(1000, 1000), true, 50, MarginTooLarge},
        {"margin beyond half the hoop", &empty, Hoop(1000, 1000), true, 70, MarginTooLarge},
        {"margin of 10^6 mm", &empty, Hoop(1000, 1000), true, 1e6f, MarginTooLarge},
        {"margin of 10^6 mm around designs", &designs, Hoop(1000, 1000), true, 1e6f, MarginTooLarge},
        {"margin not a number", &empty, Hoop(1000, 1000), true, nan, MarginTooLarge},
        {"designs over twice the hoop", &designs, Hoop(50, 50), true, 0, ShapeTooSmall},
    };
    for (const auto& c : cases) {
        KnockdownProperties p;
        if (c.withShape)
            SetSquareShape(p);
        p.margin = c.margin;
        // Starting from Success, which no row expects, proves that the call writes the status.
        ECreateKnockdownStatus status = Success;
        EXPECT_TRUE(GetKnockdownShapes(p, *c.list, c.hoop, &status).empty()) << c.what;
        EXPECT_EQ(status, c.expected) << c.what;
    }
}

TEST(KnockdownShapes, ShapeFillsTheHoopLessTheMargin)
{
    CDesignElementList empty;
    // A margin of 1 mm takes 10 units off each side of the 1000 hoop, leaving -490 to 490. Without
    // proportions the shape is stretched to both limits. With them a 200 by 100 shape grows by 980
    // / 200 = 4.9, so its height becomes 490, or 245 each way.
    const struct {
        bool keepProportions;
        int halfHeight;
        RectI expected;
    } cases[] = {
        {false, 100, {-490, -490, 490, 490}},
        {false, 50, {-490, -490, 490, 490}},
        {true, 50, {-490, -245, 490, 245}},
    };
    for (const auto& c : cases) {
        KnockdownProperties p;
        p.shapeContours = std::make_unique<std::vector<ShapeContour>>();
        p.shapeContours->push_back(ShapeContour{
            {{-100, -c.halfHeight}, {100, -c.halfHeight}, {100, c.halfHeight}, {-100, c.halfHeight}, {-100, -c.halfHeight}},
            {1, 1, 1, 1, 1}});
        p.margin = 1;
        p.keepProportions = c.keepProportions;
        ECreateKnockdownStatus status = NoHoop;
        const auto shapes = GetKnockdownShapes(p, empty, Hoop(1000, 1000), &status);
        EXPECT_EQ(status, Success);
        ASSERT_EQ(shapes.size(), 1u);
        const RectI b = FindKnockdownShapesBoundingRect(shapes);
        // One unit of slack allows for rounding to whole coordinates.
        EXPECT_NEAR(b.left, c.expected.left, 1);
        EXPECT_NEAR(b.top, c.expected.top, 1);
        EXPECT_NEAR(b.right, c.expected.right, 1);
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1);
    }
}

TEST(KnockdownShapes, ShapeGoesAroundTheDesignsWithTheMargin)
{
    CDesignElementList list;
    auto design = DesignOf({{-100, -100, 100, 100}});
    list.Add(design);
    KnockdownProperties p;
    // A curved square: the result is corners only, one contour, whatever the source kinds.
    SetSquareShape(p, 1000, 0);
    // 2 mm is 20 units, so the design's square of 100 each way must be cleared up to 120 on its
    // sides. With rounded corners the grown outline reaches about 114 along the diagonal, which is
    // why the diagonal probes stop at 112.
    p.margin = 2;
    ECreateKnockdownStatus status = NoHoop;
    const auto shapes = GetKnockdownShapes(p, list, Hoop(1000, 1000), &status);
    ASSERT_EQ(status, Success);
    ASSERT_EQ(shapes.size(), 1u);
    const ShapeInfo& s = shapes[0];
    ASSERT_EQ(s.contourSizes.size(), 1u);
    EXPECT_EQ(size_t(s.contourSizes[0]), s.points.size());
    for (auto t : s.pointTypes)
        EXPECT_EQ(t, ECurvePointType::CornerPoint);
    // Every corner of the design grown by the margin lies inside, and the shape is not
    // much larger than that.
    for (PointI corner : {PointI{-119, 0}, PointI{119, 0}, PointI{0, -119}, PointI{0, 119}, PointI{-112, -112},
                          PointI{112, 112}})
        EXPECT_TRUE(Maths::CheckPointInPolygon(s.points.data(), int(s.points.size()), corner));
    const RectI b = BoundsOf(s.points);
    // The source shape is 2000 wide, so staying under 400 shows that it was shrunk around the 240
    // units of the grown design.
    EXPECT_LT(b.right - b.left, 400);
    EXPECT_LT(b.bottom - b.top, 400);
    EXPECT_NEAR((b.left + b.right) / 2, 0, 2);

    // A reference point outside the shape is refused.
    p.referencePoint = PointI{5000, 5000};
    EXPECT_TRUE(GetKnockdownShapes(p, list, Hoop(1000, 1000), &status).empty());
    EXPECT_EQ(status, ReferenceOutsideShape);
}

TEST(KnockdownShapes, TraceFollowsTheDesignOutline)
{
    CDesignElementList list;
    auto frame = Frame(200, 60);
    list.Add(frame);
    auto other = DesignOf({{400, -50, 500, 50}});
    list.Add(other);
    KnockdownProperties p;
    p.knockdownType = KnockdownProperties::KnockdownType::Trace;
    p.traceOffset = 2;
    ECreateKnockdownStatus status = NoHoop;
    // Tracing needs no hoop, so none is passed here.
    auto shapes = GetKnockdownShapes(p, list, {}, &status);
    ASSERT_EQ(status, Success);
    ASSERT_EQ(shapes.size(), 2u) << "nothing selected: both designs";

    // As soon as something is selected, only the selection is traced.
    frame->SetSelected(true);
    shapes = GetKnockdownShapes(p, list, {}, &status);
    ASSERT_EQ(shapes.size(), 1u) << "only the selected frame";
    ASSERT_GE(shapes[0].contourSizes.size(), 2u) << "outline and hole";
    // The first contour is the outline and the holes follow it, so its size marks off the points
    // to measure. The braces build a vector from the two iterators. The frame's 200 plus an offset
    // of 20 gives 220.
    const RectI grown = BoundsOf({shapes[0].points.begin(), shapes[0].points.begin() + shapes[0].contourSizes[0]});
    EXPECT_NEAR(grown.left, -220, 4);
    EXPECT_NEAR(grown.right, 220, 4);

    // A negative offset shrinks the material from both sides: the outside goes from 200 to 180 and
    // the hole widens from 140 to about 160. The 60 wide bars keep about 20, so the outline
    // doesn't vanish.
    p.traceOffset = -2;
    shapes = GetKnockdownShapes(p, list, {}, &status);
    ASSERT_EQ(status, Success);
    ASSERT_FALSE(shapes.empty());
    const RectI shrunk = FindKnockdownShapesBoundingRect(shapes);
    EXPECT_NEAR(shrunk.left, -180, 4);
    EXPECT_NEAR(shrunk.right, 180, 4);

    // Without holes just the outer contour is left, even for the frame.
    p.traceHoles = false;
    shapes = GetKnockdownShapes(p, list, {}, &status);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].contourSizes.size(), 1u);
}

TEST(KnockdownShapes, TraceWithoutDesignsHasNoOutline)
{
    KnockdownProperties p;
    p.knockdownType = KnockdownProperties::KnockdownType::Trace;
    CDesignElementList empty;
    ECreateKnockdownStatus status = Success;
    // An empty list has nothing to trace, and that is reported with its own status instead of an
    // empty success.
    EXPECT_TRUE(GetKnockdownShapes(p, empty, {}, &status).empty());
    EXPECT_EQ(status, NoDesignOutline);

    // A design of one stitch has no area, the smallest input that tracing and fitting can meet.
    // The outcome isn't fixed here, so the results are left unchecked.
    CDesignElementList oneStitch;
    auto e = std::make_shared<CEmbroidery>();
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Rayon, "T", "1", "t"), PointI{5, 5});
    e->SetSourceDesign(d);
    oneStitch.Add(e);
    GetKnockdownShapes(p, oneStitch, {}, &status); // no crash; an outline or none
    p.knockdownType = KnockdownProperties::KnockdownType::Shape;
    SetSquareShape(p);
    GetKnockdownShapes(p, oneStitch, Hoop(1000, 1000), &status);
}

TEST(KnockdownElement, ObjectsAreAColourChangeAndOneFillPerOutline)
{
    KnockdownProperties p;
    ShapeInfo square{{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                     std::vector<ECurvePointType>(4, ECurvePointType::CornerPoint),
                     {4}};
    ShapeInfo holed = square;
    // The second contour goes into the same point array, and the two sizes of 4 make it a hole of
    // the first.
    holed.points.insert(holed.points.end(), {{40, 40}, {60, 40}, {60, 60}, {40, 60}});
    holed.pointTypes.resize(8, ECurvePointType::CornerPoint);
    holed.contourSizes = {4, 4};
    auto element = CreateVodObjectForKnockDown({square, holed, square}, p.GetShapeList(), {}, NewVodElement);
    ASSERT_TRUE(element);
    const LoadedVod vod = LoadVod(*element);
    // One colour change and one object per shape: 1 + 3 = 4. The hole stays inside its own object
    // and doesn't become a fourth fill.
    ASSERT_EQ(vod.list->size(), 4u);
    EXPECT_TRUE(dynamic_cast<ShapeListObjects::SColourStitch*>(ObjectAt(*vod.list, 0)));
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(dynamic_cast<ShapeListObjects::SMotifFill*>(FillAt(*vod.list, i))) << i;
    auto* withHole = FillAt(*vod.list, 2);
    ASSERT_TRUE(withHole && withHole->Shape());
    EXPECT_EQ(withHole->Shape()->holes.size(), 1u);
    EXPECT_EQ(FillAt(*vod.list, 1)->Shape()->holes.size(), 0u);
    // No hoop was passed, so the record falls back to an entered size of 2000 by 2000.
    EXPECT_EQ(vod.hoop.hoopId, "ENTER_SIZE_HOOP");
    EXPECT_EQ(vod.hoop.width, 2000u);
    EXPECT_EQ(vod.hoop.height, 2000u);

    // A template without a closed shape gives crosshatch fills.
    ShapeListObjects::CShapeList colourOnly;
    // The template's fill is what the new objects are modelled on. This one holds a colour change
    // only, so there is nothing to copy.
    colourOnly.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SColourStitch>()));
    element = CreateVodObjectForKnockDown({square}, colourOnly, {}, NewVodElement);
    ASSERT_TRUE(element);
    EXPECT_TRUE(dynamic_cast<ShapeListObjects::SCrosshatchFill*>(FillAt(*LoadVod(*element).list, 1)));

    // No shapes, or a shape without points, gives a null element and not an empty one, so callers
    // have to check the result.
    EXPECT_FALSE(CreateVodObjectForKnockDown({}, p.GetShapeList(), {}, NewVodElement));
    EXPECT_FALSE(CreateVodObjectForKnockDown({ShapeInfo{}}, p.GetShapeList(), {}, NewVodElement));
}

TEST(KnockdownElement, SizeCorrectionRunsOnlyForAShapeIntoTheHoop)
{
    const auto hoop = Hoop(1000, 800);
    // A false second argument or a non-zero first one switches the correction off.
    EXPECT_FALSE(KnockdownSizeCorrection(0, false, hoop).enabled);
    EXPECT_FALSE(KnockdownSizeCorrection(2, true, hoop).enabled);
    KnockdownSizeCorrection c(0, true, hoop);
    ASSERT_TRUE(c.enabled);
    // The first pass uses the hoop unchanged; only later passes see a reduced size.
    const auto first = c.GetHoopForPass(1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsEnterSizeHoop());
    EXPECT_EQ(first->width, 1000u);
    EXPECT_EQ(first->height, 800u);
    // The limits themselves still fit. A single unit beyond them, -501 against -500, does not.
    EXPECT_TRUE(c.Fits(RectI{-500, -400, 500, 400}));
    EXPECT_FALSE(c.Fits(RectI{-501, -400, 500, 400}));
    // Even a rectangle that fits takes at least 2 units off, so that each further pass really has
    // a smaller target.
    c.ReduceFor(RectI{-500, -400, 500, 400});
    EXPECT_LE(c.extraWidth, -2);
    EXPECT_LE(c.extraHeight, -2);
    // The reductions add up. The left edge is 30 over, which counts twice because the frame is
    // centred: 2 + 2 * 30 = 62 at least.
    c.ReduceFor(RectI{-530, -400, 500, 401});
    EXPECT_LE(c.extraWidth, -62);
    // The reduction is negative and is added to the hoop's width to give the next target.
    EXPECT_EQ(c.GetHoopForPass(2)->width, uint32_t(1000 + c.extraWidth));
    // Without a hoop there is no target for any pass to return.
    EXPECT_FALSE(KnockdownSizeCorrection(0, true, {}).GetHoopForPass(1));
}

TEST(KnockdownElement, FourFailingPassesAreReportedAsAFailure)
{
    CDesignElementList empty;
    KnockdownProperties p;
    SetSquareShape(p);
    int made = 0;
    RectI shown{-100, -100, 100, 100};
    // Stands in for the VOD element with a leaf whose rectangle is fixed by the test, whatever
    // target the pass aimed at. It captures by reference, so changing shown or made between the
    // calls takes effect.
    const ElementFactory leaf = [&]() -> std::unique_ptr<IBaseElement> {
        ++made;
        auto e = std::make_unique<QorTest::CTestLeaf>();
        e->rect = shown;
        return e;
    };
    ECreateKnockdownStatus status = NoHoop;
    EXPECT_TRUE(CreateKnockdownVodElement(empty, 0, p, Hoop(1000, 1000), leaf, &status));
    EXPECT_EQ(status, Success);
    EXPECT_EQ(made, 1) << "fits at the first pass";

    made = 0;
    // Always a little too wide: every pass shrinks the target by the least step.
    shown = RectI{-501, -100, 501, 100};
    // The leaf ignores the smaller targets and stays 1 unit over on each side, so the attempts
    // have to end by count. After the fourth the result is null with its own status; without such
    // a limit this would not end.
    EXPECT_FALSE(CreateKnockdownVodElement(empty, 0, p, Hoop(1000, 1000), leaf, &status));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(status, DoesNotFitHoop);

    // Without the correction the element is returned as it is.
    made = 0;
    // The second argument is now 1, which turns the correction off. The element comes back after
    // one pass although it is still too wide.
    EXPECT_TRUE(CreateKnockdownVodElement(empty, 1, p, Hoop(1000, 1000), leaf, &status));
    EXPECT_EQ(made, 1);
}

TEST(KnockdownElement, ShapeIntoTheHoopMakesAVodElementInsideIt)
{
    CDesignElementList empty;
    KnockdownProperties p;
    // The fill stitch, whose stitches need no motif catalogue.
    p.SetFillType(Fill::Decorative);
    SetSquareShape(p);
    p.margin = 5;
    ECreateKnockdownStatus status = NoHoop;
    auto element = CreateKnockdownVodElement(empty, 0, p, Hoop(1000, 1000), NewVodElement, &status);
    ASSERT_TRUE(element) << status;
    EXPECT_EQ(status, Success);
    const RectI r = element->GetDisplayRectangle();
    EXPECT_GE(r.left, -500);
    EXPECT_LE(r.right, 500);
    EXPECT_GE(r.top, -500);
    EXPECT_LE(r.bottom, 500);
    // The margin of 5 mm leaves a target about 900 wide. The lower bound of 700 makes sure that
    // the shape fills the hoop and isn't merely small enough to fit.
    EXPECT_GT(r.right - r.left, 700);
    auto* vod = dynamic_cast<CVodElement*>(element.get());
    ASSERT_TRUE(vod);
    EXPECT_GT(vod->GetStitchCount(), 0u);
    EXPECT_EQ(LoadVod(*element).hoop.hoopId, "ENTER_SIZE_HOOP");
}

// The document's knockdown command over the sample design: the element goes in front of
// the designs, grouped with them.
TEST(KnockdownElement, KnockdownGoesFirstUnderTheSampleDesign)
{
    // Both ways run over the same sample, and each must end with the knockdown first and the
    // design covered.
    for (const auto way : {KnockdownProperties::KnockdownType::Shape, KnockdownProperties::KnockdownType::Trace}) {
        CDesignElementList list;
        std::shared_ptr<libQh4::Hoop> qh4Hoop;
        std::shared_ptr<libQh4::Background> background;
        ASSERT_TRUE(list.Load(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), {0, 0}, qh4Hoop, background, true,
                              false)
                        .Succeeded());
        const uint64_t before = list.GetCount();
        ASSERT_GE(before, 1u);
        // The rectangle is taken before the insertion, because grouping replaces the design in the
        // list by a copy.
        const RectI flower = list.GetAt(0)->GetDisplayRectangle();

        KnockdownProperties p;
        p.knockdownType = way;
        p.SetFillType(Fill::Decorative);
        SetSquareShape(p, 500, 0);
        // Margin and trace offset are both set to 3, so that one setup serves either way.
        p.margin = 3;
        p.traceOffset = 3;
        ECreateKnockdownStatus status = NoHoop;
        ASSERT_TRUE(CreateAndInsertKnockdown(list, p, Hoop(2000, 2000), NewVodElement, &status)) << status;
        EXPECT_EQ(status, Success);
        // Grouping puts copies of the members, with new ids, into the group: the sample
        // is one embroidery, so the one VOD leaf is the knockdown.
        std::vector<std::shared_ptr<IBaseElement>> leaves;
        list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
            leaves.push_back(leaf);
            // Returning true keeps the enumeration going; false would leave leaves out of the
            // list.
            return true;
        });
        ASSERT_EQ(leaves.size(), 2u);
        ASSERT_TRUE(dynamic_cast<CVodElement*>(leaves[0].get())) << "sewn first";
        EXPECT_TRUE(dynamic_cast<CEmbroidery*>(leaves[1].get()));
        const auto& knockdown = leaves[0];
        EXPECT_EQ(list.GetCount(), 1u) << "one group";
        const RectI r = knockdown->GetDisplayRectangle();
        // The knockdown has to reach at least as far as the design on all four sides, and still
        // stay within the 2000 hoop, that is 1000 each way.
        EXPECT_LE(r.left, flower.left);
        EXPECT_GE(r.right, flower.right);
        EXPECT_LE(r.top, flower.top);
        EXPECT_GE(r.bottom, flower.bottom);
        EXPECT_GE(r.left, -1000);
        EXPECT_LE(r.right, 1000);
        EXPECT_GE(r.top, -1000);
        EXPECT_LE(r.bottom, 1000);
        EXPECT_GT(dynamic_cast<CVodElement&>(*knockdown).GetStitchCount(), 0u);
    }
}

// Shapely grows the designs' square by itself: the traced outlines lie within a few units
// of its offsets, and the shape around the designs encloses the grown square
// while a 5% smaller copy of it no longer does.
TEST(KnockdownShapes, OffsetsAndShapesAgreeWithShapely)
{
    // The comparison needs Python with Shapely, so the case is skipped where they can't be found.
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    CDesignElementList list;
    list.Add(DesignOf({{-100, -100, 100, 100}}));
    std::string script = "from shapely.geometry import Polygon, box\nfrom shapely import affinity\n"
                         "square = box(-100, -100, 100, 100)\nfailures = []\n";
    for (float offset : {2.0f, 5.0f}) {
        KnockdownProperties p;
        p.knockdownType = KnockdownProperties::KnockdownType::Trace;
        p.traceOffset = offset;
        ECreateKnockdownStatus status = NoHoop;
        const auto shapes = GetKnockdownShapes(p, list, {}, &status);
        ASSERT_EQ(status, Success) << offset;
        ASSERT_EQ(shapes.size(), 1u);
        const std::vector<PointI> outer(shapes[0].points.begin(), shapes[0].points.begin() + shapes[0].contourSizes[0]);
        // The buffer distance is converted from millimetres to units, 2 to 20 and 5 to 50. The
        // Hausdorff distance is the largest gap between the two outlines taken both ways, so a
        // bulge and a dent both count; up to 8 units are allowed.
        script += "d = Polygon(" + PythonPolygon(outer) + ").hausdorff_distance(square.buffer(" +
                  std::to_string(int(offset * 10)) + "))\nif d > 8: failures.append('trace " +
                  std::to_string(offset) + ": %f' % d)\n";
    }
    KnockdownProperties p;
    SetSquareShape(p, 700, 0);
    p.margin = 2;
    ECreateKnockdownStatus status = NoHoop;
    const auto around = GetKnockdownShapes(p, list, Hoop(2000, 2000), &status);
    ASSERT_EQ(status, Success);
    ASSERT_EQ(around.size(), 1u);
    // The margin of 2 mm is 20 units, and the two buffers of 16 and 24 lie 4 to either side of it.
    // The shape must contain the smaller one, while its copy at 95% must not contain the larger,
    // which shows that it isn't needlessly big.
    script += "s = Polygon(" + PythonPolygon(around[0].points) +
              ")\ngrown = square.buffer(16)\n"
              "if not s.contains(grown): failures.append('shape does not enclose the grown designs')\n"
              "if affinity.scale(s, 0.95, 0.95, origin=(0, 0)).contains(square.buffer(24)): "
              "failures.append('shape is not the smallest')\n"
              "print('; '.join(failures))\nraise SystemExit(1 if failures else 0)\n";
    // The script prints what failed and exits with 1, so the output becomes the message of the
    // assertion.
    const auto result = QorTest::Python::RunText(script);
    EXPECT_TRUE(result.ok()) << result.output;
}

TEST(KnockdownElement, InsertingSelectsTheKnockdownWithOrWithoutTheDesigns)
{
    // With grouping the designs are selected together with the knockdown and one entry remains in
    // the list. Without it only the knockdown is selected, and the list has three entries.
    for (const bool group : {true, false}) {
        CDesignElementList list;
        auto a = DesignOf({{-100, -100, 0, 0}});
        auto b = DesignOf({{50, 50, 150, 150}});
        list.Add(a);
        list.Add(b);
        KnockdownProperties p;
        p.SetFillType(Fill::Decorative);
        p.knockdownType = KnockdownProperties::KnockdownType::Trace;
        p.group = group;
        ECreateKnockdownStatus status = NoHoop;
        ASSERT_TRUE(CreateAndInsertKnockdown(list, p, {}, NewVodElement, &status)) << status;
        std::vector<std::shared_ptr<IBaseElement>> leaves;
        list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
            leaves.push_back(leaf);
            return true;
        });
        ASSERT_EQ(leaves.size(), 3u);
        EXPECT_TRUE(dynamic_cast<CVodElement*>(leaves[0].get())) << group;
        EXPECT_TRUE(leaves[0]->IsSelected(AnySelected)) << group;
        // The expected selection of the designs is the group flag itself, so one line covers both
        // rounds.
        EXPECT_EQ(leaves[1]->IsSelected(AnySelected), group);
        EXPECT_EQ(leaves[2]->IsSelected(AnySelected), group);
        EXPECT_EQ(list.GetCount(), group ? 1u : 3u);
    }
    // No element: the list stays as it was.
    CDesignElementList empty;
    KnockdownProperties p;
    ECreateKnockdownStatus status = Success;
    // Fresh settings ask for a shape, and that needs a hoop. None is given, so the call returns
    // false before anything is inserted.
    EXPECT_FALSE(CreateAndInsertKnockdown(empty, p, {}, NewVodElement, &status));
    EXPECT_EQ(status, NoHoop);
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(KnockdownElement, HoopRecordOfTheSavedObjects)
{
    KnockdownProperties p;
    const ShapeInfo square{{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                           std::vector<ECurvePointType>(4, ECurvePointType::CornerPoint),
                           {4}};
    // The hoop is made as 1300 by 1800 in both rows. Natural is saved with 1 and the two sizes
    // swapped to 1800 by 1300, Rotated with 0 and the sizes as they were passed in.
    const struct {
        Hoops::HoopOrientation orientation;
        ShapeListObjects::HoopInfo expected;
    } cases[] = {
        {Hoops::HoopOrientation::Natural, {"H1", 1, 1800, 1300, ""}},
        {Hoops::HoopOrientation::Rotated, {"H1", 0, 1300, 1800, ""}},
    };
    for (const auto& c : cases) {
        const auto hoop = Hoops::HoopRef::Make("H1", c.orientation, 1300, 1800, "", nullptr);
        auto element = CreateVodObjectForKnockDown({square}, p.GetShapeList(), hoop, NewVodElement);
        ASSERT_TRUE(element);
        EXPECT_EQ(LoadVod(*element).hoop, c.expected) << int(c.orientation);
    }
}
