/*
 * Checks how the contours of a character become embroidery objects. The first tests take the steps
 * one at a time: splitting long segments, sampling contours into control points, dropping small
 * parts, growing outlines, and inserting satin and running lines. The later ones run
 * CreateAddObjects, which combines such steps for a chosen stitch type, on a shared two-part
 * character with shared settings. They compare the object types in the list, the colours, the
 * settings carried over and the entry and exit points, which the call may move. Small helpers
 * build the contours and filter the resulting list.
 */
#include "Lettering/GlyphonCreation/TrueTypeExtras.h"

#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/LineObjects.h"
#include "ContourBuilders.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "PairingBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QorSoftware::TrueTypeExtras {
namespace {

using BaseMathFns::CBaseMathPoint;
using BaseMathFns::MakeCircle;
using BaseMathFns::MakePolygon;
using BaseMathFns::Region;
using ShapeListObjects::ObjectTypes;

// The corner order matters to the start point tests: the last section runs from (x0, y0 + side)
// back to (x0, y0), and that is where a start without a hint is placed.
CContour Square(double x0, double y0, double side)
{
    return MakePolygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

// The square's corners in the other direction, as holes run.
CContour SquareHole(double x0, double y0, double side)
{
    return MakePolygon({{x0, y0}, {x0, y0 + side}, {x0 + side, y0 + side}, {x0 + side, y0}});
}

std::vector<ObjectTypes> TypesOf(const CShapeList& list, bool withJumps)
{
    // Leaving jumps out lets a test state the objects it expects without also listing the moves
    // between them.
    std::vector<ObjectTypes> types;
    for (const auto& e : list.entries())
        if (withJumps || e->object->ObjectName() != ObjectTypes::JumpStitch)
            types.push_back(e->object->ObjectName());
    return types;
}

// Each object starts where the one before ended (jumps included).
void ExpectContinuous(const CShapeList& list)
{
    // Points into the objects of the list. It is null before the first object and after an object
    // without a last point, and the comparison is then skipped.
    const PointI* last = nullptr;
    for (const auto& e : list.entries()) {
        const PointI* first = e->object->GetFirstPoint(nullptr);
        if (last && first && e->object->ObjectName() != ObjectTypes::ColourStitch) {
            EXPECT_EQ(*first, *last) << "object type " << int(e->object->ObjectName());
        }
        // Colour stitches are not checked themselves, but their position is still taken over here.
        // With a colour change at (0, 0) and a line from (10, 0), a jump that starts at (0, 0) is
        // needed between them.
        last = e->object->GetLastPoint(nullptr);
    }
}

// T must be the class that belongs to the type, since the cast is not checked at run time. The
// list keeps ownership, so the pointers are valid just as long as its objects are.
template <class T>
std::vector<const T*> ObjectsOf(const CShapeList& list, ObjectTypes type)
{
    std::vector<const T*> out;
    for (const auto& e : list.entries())
        if (e->object->ObjectName() == type)
            out.push_back(static_cast<const T*>(e->object.get()));
    return out;
}

TEST(ImprovePolylinePtsForLettering, CutsLongSegmentsIntoEqualIntegerParts)
{
    struct Case {
        std::vector<PointI> in, out;
    };
    // The cases fit a longest part of 40: a length of 40 stays whole, 41 is halved and 100 needs
    // three parts. Half of 41 is 20.5, cut to 20. For -100 the first cut is -33.3, which becomes
    // -33 where rounding down would give -34. Empty lists and single points come back unchanged.
    const Case cases[] = {
        {{}, {}},
        {{{3, 4}}, {{3, 4}}},
        {{{0, 0}, {40, 0}}, {{0, 0}, {40, 0}}},
        // 100 in three parts; the division truncates towards zero.
        {{{0, 0}, {100, 0}, {100, 41}}, {{0, 0}, {33, 0}, {66, 0}, {100, 0}, {100, 20}, {100, 41}}},
        {{{0, 0}, {-100, 0}}, {{0, 0}, {-33, 0}, {-66, 0}, {-100, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImprovePolylinePtsForLettering(c.in), c.out);
}

TEST(GetShapeControlPoints, StraightSectionsGetTwoSamplesPer130AndStartOffTheCorner)
{
    const CContour square = Square(0, 0, 130);
    std::vector<PointI> points;
    std::vector<int> types;
    // Without a hint the start lies 11 before the first corner, on the last section.
    ASSERT_EQ(GetShapeControlPoints(square, points, types, {0, 0}, false, false, nullptr), 13);
    // The start, four corners and two samples on each of four sections make 13 points. The samples
    // lie at thirds of 130, so 43.3 and 86.7 are rounded to 43 and 87.
    const std::vector<PointI> expected{{0, 11},   {0, 0},    {43, 0},  {87, 0},  {130, 0}, {130, 43}, {130, 87},
                                       {130, 130}, {87, 130}, {43, 130}, {0, 130}, {0, 87},  {0, 43}};
    EXPECT_EQ(points, expected);
    // Type 1 marks a point of a straight section. The circle test below expects 0 for curve
    // points.
    EXPECT_EQ(types, std::vector<int>(13, 1));

    // Closed and offset: the first point again at the end.
    ASSERT_EQ(GetShapeControlPoints(square, points, types, {1000, 500}, true, false, nullptr), 14);
    EXPECT_EQ(points.front(), (PointI{1000, 511}));
    EXPECT_EQ(points.back(), points.front());

    // Keeping the section start: the start of the section the start lies on.
    ASSERT_EQ(GetShapeControlPoints(square, points, types, {0, 0}, false, true, nullptr), 12);
    EXPECT_EQ(points.front(), (PointI{0, 130}));
}

TEST(GetShapeControlPoints, HintOnACornerStartsOnTheNearerSection)
{
    const CContour square = Square(0, 0, 130);
    std::vector<PointI> points;
    std::vector<int> types;
    struct Case {
        PointI hint, first;
    };
    // The corner (130, 0) is the nearest contour point of both hints; the start moves
    // 11 along the section whose candidate is strictly nearer.
    for (const Case c : {Case{{126, -6}, {119, 0}}, Case{{136, 6}, {130, 11}}}) {
        // The hint is given in output coordinates, so it has to be moved by the same offset as the
        // contour, and so does the expected point.
        const PointI hint{c.hint.x + 50, c.hint.y + 70};
        ASSERT_GT(GetShapeControlPoints(square, points, types, {50, 70}, false, false, &hint), 0);
        EXPECT_EQ(points.front(), (PointI{c.first.x + 50, c.first.y + 70})) << c.hint.x << "," << c.hint.y;
    }
    // Off a corner the start is the nearest point itself.
    const PointI side{65, -20};
    ASSERT_GT(GetShapeControlPoints(square, points, types, {0, 0}, false, false, &side), 0);
    // The point is 65 from both corners of its section, so it is not shifted by 11.
    EXPECT_EQ(points.front(), (PointI{65, 0}));
}

TEST(GetShapeControlPoints, ShortSectionsStartInTheirMiddle)
{
    // The last section is 20 long, so the start is its middle.
    const CContour strip = MakePolygon({{0, 0}, {130, 0}, {130, 20}, {0, 20}});
    std::vector<PointI> points;
    std::vector<int> types;
    ASSERT_GT(GetShapeControlPoints(strip, points, types, {0, 0}, false, false, nullptr), 0);
    // Going back 11 from the corner (0, 0) would give (0, 11), beyond the middle of a section of
    // 20. The expected 10 tells the two rules apart.
    EXPECT_EQ(points.front(), (PointI{0, 10}));
}

TEST(GetShapeControlPoints, CurveSamplesFollowTheLengthClampedToTwoToSix)
{
    struct Case {
        double radius; // quarter arcs of about 7.9, 94 and 503
        // Counts the section's own start point together with its samples: 3 is the start and two
        // samples, 7 the start and six. The shortest arc adds no samples and leaves just its
        // start.
        int perSection;
    };
    for (const Case c : {Case{5, 1}, Case{60, 3}, Case{320, 7}}) {
        const CContour circle = MakeCircle({400, 400}, c.radius, 4);
        std::vector<PointI> points;
        std::vector<int> types;
        // The circle is made of four arcs. Keeping the section start avoids an inserted start
        // point, which would make the total one higher.
        ASSERT_EQ(GetShapeControlPoints(circle, points, types, {0, 0}, false, true, nullptr), 4 * c.perSection)
            << c.radius;
        // Arcs meeting smoothly: every point a curve point.
        EXPECT_EQ(types, std::vector<int>(points.size(), 0)) << c.radius;
    }
}

TEST(GetOffsetedShapes, SmallPartsOfMultiPartCharactersAreDropped)
{
    struct Case {
        double side; // areas 70.56, 100 and 302.76
        // Whether the part is kept when the character has one, two or three parts. A single part
        // is kept even at 70.56, with two parts 100 is enough, and with three 100 is too small but
        // 302.76 is kept.
        bool one, two, three;
    };
    for (const Case c : {Case{8.4, true, false, false}, Case{10, true, true, false}, Case{17.4, true, true, true}}) {
        // The same single part is passed each time and just the stated number of parts changes, so
        // the limit must follow from that number. The distance of 0 leaves the area as it is.
        const CContourPairing part = Region(Square(0, 0, c.side));
        Shapes shapes;
        EXPECT_EQ(GetOffsetedShapes(&part, 1, {0, 0}, 0, {0, 0}, shapes), c.one) << c.side;
        EXPECT_EQ(GetOffsetedShapes(&part, 2, {0, 0}, 0, {0, 0}, shapes), c.two) << c.side;
        EXPECT_EQ(GetOffsetedShapes(&part, 3, {0, 0}, 0, {0, 0}, shapes), c.three) << c.side;
    }
}

TEST(GetOffsetedShapes, GrowsTheOutlineAndShrinksTheHoles)
{
    const CContourPairing ring = Region(Square(0, 0, 300), {SquareHole(100, 100, 100)});
    Shapes shapes;
    ASSERT_TRUE(GetOffsetedShapes(&ring, 1, {1000, 0}, 12, {1000, 0}, shapes));
    ASSERT_EQ(shapes.size(), 1u);
    // The outline comes first and the holes follow it.
    ASSERT_EQ(shapes[0].size(), 2u);
    // Gives the smallest x and y, then the largest x and y. The results of minmax_element are
    // dereferenced, so the contour must not be empty.
    auto bounds = [](const std::vector<PointI>& c) {
        auto [minX, maxX] = std::minmax_element(c.begin(), c.end(), [](PointI a, PointI b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(c.begin(), c.end(), [](PointI a, PointI b) { return a.y < b.y; });
        return std::vector<int>{minX->x, minY->y, maxX->x, maxY->y};
    };
    // The outline 0 to 300 grows by 12 on each side to -12 to 312, and the offset moves x to 988
    // to 1312.
    EXPECT_EQ(bounds(shapes[0][0]), (std::vector<int>{988, -12, 1312, 312}));
    // The hole 100 to 200 shrinks to 112 to 188, because the sewn area grows into it. With the
    // offset, x runs from 1112 to 1188.
    EXPECT_EQ(bounds(shapes[0][1]), (std::vector<int>{1112, 112, 1188, 188}));
}

TEST(SatinBorderInsert, NarrowLinesKeepTheirOwnUnderlayAndJumpsJoinTheEnds)
{
    for (const int width : {10, 20}) {
        CShapeList list;
        // The colour change sits at (0, 0) but the line begins at (10, 0), so a jump has to be
        // inserted between them.
        list.push_back(CreateColourStitch({0, 0}, Qh4::CEmbThread()).release());
        const PointI points[] = {{10, 0}, {100, 0}, {100, 90}};
        const int types[] = {1, 1, 1};
        SatinBorderInsert(&list, points, types, 3, width, 3, false);
        EXPECT_EQ(TypesOf(list, true),
                  (std::vector<ObjectTypes>{ObjectTypes::ColourStitch, ObjectTypes::JumpStitch, ObjectTypes::SatinLine}));
        const auto lines = ObjectsOf<ShapeListObjects::SSatinLine>(list, ObjectTypes::SatinLine);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->width, uint32_t(width));
        EXPECT_EQ(lines[0]->density, 3u);
        // Both calls pass false for the underlay. At width 20 that is followed, while the line of
        // width 10 has its underlay all the same.
        EXPECT_EQ(lines[0]->underlay, width < 20) << width;
        ExpectContinuous(list);
    }
}

TEST(RunningStitchInsert, RunTypeChoosesTheLineAndItsLength)
{
    struct Case {
        int runType;
        ObjectTypes type;
    };
    // The run type 7 has no line of its own and falls back to a running stitch.
    for (const Case c : {Case{0, ObjectTypes::RunningStitch}, Case{1, ObjectTypes::DoubleStitch},
                         Case{2, ObjectTypes::TripleStitch}, Case{7, ObjectTypes::RunningStitch}}) {
        CShapeList list;
        const PointI points[] = {{0, 0}, {50, 0}, {50, 50}};
        const int types[] = {1, 0, 1};
        RunningStitchInsert(&list, points, types, 3, c.runType, 33);
        ASSERT_EQ(list.size(), 1u);
        const auto* line = static_cast<const ShapeListObjects::LineObjectBase*>(list.entries().front()->object.get());
        EXPECT_EQ(line->ObjectName(), c.type) << c.runType;
        ASSERT_EQ(line->GetCount(), 3u);
        EXPECT_EQ(line->GetPoints()[2], (PointI{50, 50}));
        uint32_t length = 0;
        // The length is a member of each concrete line type and not read through the base, so the
        // cast has to match the expected type.
        if (c.type == ObjectTypes::RunningStitch)
            length = static_cast<const ShapeListObjects::SRunningStitch*>(line)->stitchLength;
        else if (c.type == ObjectTypes::DoubleStitch)
            length = static_cast<const ShapeListObjects::SDoubleStitch*>(line)->stitchLength;
        else
            length = static_cast<const ShapeListObjects::STripleStitch*>(line)->stitchLength;
        EXPECT_EQ(length, 33u);
    }
}

// A character of two parts: a square ring and a square beside it.
struct Character {
    // There are three contours in two parts, so fills and appliqué areas come in twos while satin
    // and outline lines come in threes. The parts are 100 apart in x.
    CContourPairing parts[2] = {Region(Square(0, 0, 300), {SquareHole(100, 100, 100)}), Region(Square(400, 0, 200))};
};

CTTEParams ParamsOf(int stitchType)
{
    // The settings differ from one another where they could be mixed up, such as the two threads
    // or the satin width and density, so a value copied to the wrong place fails a test. The
    // rescale keeps its default.
    CTTEParams params;
    params.m_StitchType = stitchType;
    params.m_Thread = Qh4::MakeEmbThread(10, 20, 30, 40, Qh4::MaterialType(8), {}, {}, {});
    params.m_BorderThread = Qh4::MakeEmbThread(200, 100, 50, 40, Qh4::MaterialType(8), {}, {}, {});
    params.m_FillAngle = 45;
    params.m_FillPattern = 7;
    params.m_FillCompensation = 2;
    params.m_FillDensity.SetSingleDensity(5);
    params.m_SatinLineWidth = 25;
    params.m_SatinLineDensity = 6;
    params.m_SatinLineUnderlay = false;
    params.m_AppliqueMethod = 2;
    params.m_AppliquePieceMargin = 17;
    params.m_AppliqueMatchPlacementLine = true;
    params.m_OutlineRunType = CTTEParams::OutlineTriple;
    params.m_OutlineStitchLength = 18;
    return params;
}

// Returns the threads in list order, so the first is the one the character starts with.
std::vector<Qh4::CEmbThread> ColoursOf(const CShapeList& list)
{
    std::vector<Qh4::CEmbThread> out;
    for (const auto* c : ObjectsOf<ShapeListObjects::SColourStitch>(list, ObjectTypes::ColourStitch))
        out.push_back(c->GetEmbThread());
    return out;
}

TEST(CreateAddObjects, EachStitchTypeMakesItsObjects)
{
    using O = ObjectTypes;
    struct Case {
        int stitchType;
        std::vector<ObjectTypes> objects; // jumps left out
        bool borderThreadFirst;
    };
    // A fill carries its holes, which gives one object per part, while line types give the hole a
    // line of its own. Type 2 sews the fills first and then changes to the border thread for the
    // satin lines. The unknown type 6 adds nothing, not even a colour change.
    const Case cases[] = {
        {1, {O::ColourStitch, O::FillStitch, O::FillStitch}, false},
        {2, {O::ColourStitch, O::FillStitch, O::FillStitch, O::ColourStitch, O::SatinLine, O::SatinLine, O::SatinLine},
         false},
        {3, {O::ColourStitch, O::SatinLine, O::SatinLine, O::SatinLine}, true},
        {4, {O::ColourStitch, O::Area, O::Area}, true},
        {5, {O::ColourStitch, O::TripleStitch, O::TripleStitch, O::TripleStitch}, true},
        {6, {}, false},
    };
    const Character glyph;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stitchType);
        const CTTEParams params = ParamsOf(c.stitchType);
        CShapeList list;
        // Both points are read and written by the call, so each case needs new ones.
        PointI start{20, 150}, end{700, 150};
        CreateAddObjects(&params, &list, start, end, {20, 0}, glyph.parts, 2, nullptr);
        EXPECT_EQ(TypesOf(list, false), c.objects);
        ExpectContinuous(list);
        // Leaves before the calls of front(), which would be invalid for an empty list.
        if (c.objects.empty())
            continue;
        const auto colours = ColoursOf(list);
        EXPECT_TRUE(Qh4::Equal_Simple(colours.front(), c.borderThreadFirst ? params.m_BorderThread : params.m_Thread, false));
        // Fills widen the entry and exit by the border distance, 12 at rescale 2.
        const bool fill = c.stitchType <= 2;
        // The first object is the colour change, which sits at the entry point. For fills the
        // entry moves from 20 to 20 - 12 = 8 and, checked below, the exit from 700 to 712. Other
        // types leave both where they were.
        EXPECT_EQ(*list.entries().front()->object->GetFirstPoint(nullptr), (PointI{fill ? 8 : 20, 150}));
        if (c.stitchType == 2) {
            ASSERT_EQ(colours.size(), 2u);
            EXPECT_TRUE(Qh4::Equal_Simple(colours[1], params.m_BorderThread, false));
        } else {
            EXPECT_EQ(start, (PointI{fill ? 8 : 20, 150}));
        }
        EXPECT_EQ(end, (PointI{fill ? 712 : 700, 150}));
    }
}

TEST(CreateAddObjects, FillsCarryTheSettingsHolesAndTheBorderDistance)
{
    const CTTEParams params = ParamsOf(CTTEParams::StitchTypeFill);
    const Character glyph;
    CShapeList list;
    PointI start{0, 0}, end{0, 0};
    CreateAddObjects(&params, &list, start, end, {20, 0}, glyph.parts, 2, nullptr);
    const auto fills = ObjectsOf<ShapeListObjects::SFillStitch>(list, ObjectTypes::FillStitch);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0]->Shape()->holes.size(), 1u);
    EXPECT_EQ(fills[1]->Shape()->holes.size(), 0u);
    for (const auto* f : fills) {
        EXPECT_EQ(f->angle, 45);
        EXPECT_EQ(f->pattern, 7u);
        EXPECT_EQ(f->compensation, 2u);
        EXPECT_EQ(f->densityData.baseDensity, 5);
    }
    // The ring's outline grown by 12 and moved by the offset.
    int minX = 1 << 30, maxX = -(1 << 30);
    for (const PointI p : fills[0]->Shape()->outline->points)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    // The ring spans 0 to 300. The offset of 20 makes that 20 to 320, and the border distance of
    // 12 on each side gives 8 to 332.
    EXPECT_EQ(minX, 8);
    EXPECT_EQ(maxX, 332);
}

TEST(CreateAddObjects, AppliqueAreasTakeMethodMarginAndBorderLine)
{
    const CTTEParams params = ParamsOf(CTTEParams::StitchTypeApplique);
    const Character glyph;
    ShapeListObjects::SAppliqueDrawing drawing;
    CShapeList list;
    PointI start{20, 150}, end{700, 150};
    CreateAddObjects(&params, &list, start, end, {20, 0}, glyph.parts, 2, &drawing);
    const auto areas = ObjectsOf<ShapeListObjects::SArea>(list, ObjectTypes::Area);
    ASSERT_EQ(areas.size(), 2u);
    for (const auto* a : areas) {
        // The setting is 2 and the area stores 3: the object's method is one higher than the
        // parameter.
        EXPECT_EQ(a->appliqueMethod, 3);
        EXPECT_EQ(a->appliquePieceMargin, 17);
        EXPECT_TRUE(a->appliqueMatchPlacementLine);
        // The area still has a fill part although it is not filled, because that part holds the
        // shape read at the end of this test.
        EXPECT_FALSE(a->hasFill);
        EXPECT_TRUE(a->hasLine);
        ASSERT_NE(a->LinePart(), nullptr);
        ASSERT_EQ(a->LinePart()->ObjectName(), ObjectTypes::SatinLine);
        const auto* line = static_cast<const ShapeListObjects::SSatinLine*>(a->LinePart());
        EXPECT_EQ(line->width, 25u);
        EXPECT_EQ(line->density, 6u);
        EXPECT_FALSE(line->underlay);
    }
    // The appliqué outline is the contour itself (no border distance), closed.
    const auto& outline = areas[0]->FillPart()->Shape()->outline->points;
    EXPECT_EQ(outline.front(), outline.back());
    EXPECT_EQ(areas[0]->FillPart()->Shape()->holes.size(), 1u);
}

TEST(CreateAddObjects, OutlinesFollowTheContourWithTheRunSettings)
{
    const CTTEParams params = ParamsOf(CTTEParams::StitchTypeOutline);
    const Character glyph;
    CShapeList list;
    PointI start{20, 150}, end{700, 150};
    CreateAddObjects(&params, &list, start, end, {20, 0}, glyph.parts, 2, nullptr);
    const auto lines = ObjectsOf<ShapeListObjects::STripleStitch>(list, ObjectTypes::TripleStitch);
    // The ring's outline, its hole and the separate square are sewn as one line each.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto* l : lines)
        EXPECT_EQ(l->stitchLength, 18u);
    int minX = 1 << 30;
    for (uint32_t i = 0; i < lines[0]->GetCount(); ++i)
        minX = std::min(minX, lines[0]->GetPoints()[i].x);
    // The contour's left edge at 0 is moved by the offset of 20 and nothing more. A fill of the
    // same ring begins at 8, since it is grown by the border distance.
    EXPECT_EQ(minX, 20);
}

TEST(CreateAddObjects, ThreePartCharactersDropPartsUnder250)
{
    // The middle part has an area of 15 x 15 = 225 and is dropped. The other two, of 90000 and
    // 40000, stay.
    const CContourPairing parts[3] = {Region(Square(0, 0, 300)), Region(Square(400, 0, 15)),
                                      Region(Square(500, 0, 200))};
    const CTTEParams params = ParamsOf(CTTEParams::StitchTypeFill);
    CShapeList list;
    PointI start{0, 0}, end{0, 0};
    CreateAddObjects(&params, &list, start, end, {0, 0}, parts, 3, nullptr);
    EXPECT_EQ(ObjectsOf<ShapeListObjects::SFillStitch>(list, ObjectTypes::FillStitch).size(), 2u);
}

TEST(CreateAddObjects, AHolderGivesItsPairings)
{
    const Character glyph;
    CFontDataHolder holder(65, CFontDataHolder::Stage2RepairCrossingsOrRough);
    // The count has to agree with the length of the array. The holder owns the array and gets
    // copies of the parts, so the glyph stays usable for the direct call.
    holder.m_NumPairings = 2;
    holder.m_Pairings = std::make_unique<CContourPairing[]>(2);
    holder.m_Pairings[0] = glyph.parts[0];
    holder.m_Pairings[1] = glyph.parts[1];
    for (int type = CTTEParams::StitchTypeFill; type <= CTTEParams::StitchTypeOutline; ++type) {
        SCOPED_TRACE(type);
        const CTTEParams params = ParamsOf(type);
        CShapeList fromPairings, fromHolder;
        PointI start{20, 150}, end{700, 150};
        CreateAddObjects(&params, &fromPairings, start, end, {20, 0}, glyph.parts, 2, nullptr);
        // A separate pair of points, because the first call may already have moved start and end.
        // Comparing the pairs afterwards shows that both overloads move them alike.
        PointI holderStart{20, 150}, holderEnd{700, 150};
        CreateAddObjects(&params, &fromHolder, holderStart, holderEnd, {20, 0}, holder, nullptr);
        EXPECT_EQ(TypesOf(fromHolder, true), TypesOf(fromPairings, true));
        EXPECT_EQ(*fromHolder.entries().back()->object->GetLastPoint(nullptr),
                  *fromPairings.entries().back()->object->GetLastPoint(nullptr));
        EXPECT_EQ(holderStart, start);
        EXPECT_EQ(holderEnd, end);
    }
}

TEST(BorderDistance, RoundsSixTimesTheRescale)
{
    CTTEParams params;
    // 6 x 2 is 12, and 6 x 1.25 = 7.5 is rounded up to 8. A rescale of 0 gives 6, the same as a
    // rescale of 1 would, so the distance does not vanish.
    for (const auto& [rescale, distance] : {std::pair{2.0, 12u}, std::pair{1.25, 8u}, std::pair{0.0, 6u}}) {
        params.m_Rescale = rescale;
        EXPECT_EQ(BorderDistance(params), distance) << rescale;
    }
}

} // namespace
} // namespace QorSoftware::TrueTypeExtras
