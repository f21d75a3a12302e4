/*
 * Checks the conversion of outlines between the program curve form and Bézier triples, and of
 * single nodes from one kind to another. The whole-object tests run on Area, a minimal design
 * object that hands out its points through EnumPointData, takes whole outlines back through
 * ModifyPointGroup and counts requests for direction lines. The tests then read its record, lines
 * and counters to see what the conversion did. The node test needs no object: it works on plain
 * arrays of points and types, which are changed in place.
 */
#include "CanFileManager/ConvertPointsTo.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "CanFileManager/ObjectViews.h"

#include "PointTypeNames.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace PointTypeNames;

namespace {


// A closed shape that accepts whole outline replacements; as a satin area it also
// keeps direction lines, accepting those whose first point has x below the limit.
class Area : public MyObjectWithHolesT<ObjectTypes::SatinArea, 3>, public ISatinAreaDirectionLines {
public:
    MyObjShapeWithHoles record;
    std::vector<std::pair<PointI, PointI>> lines;
    // By default practically no limit; a test lowers it so that some lines are refused when they
    // are offered again.
    int acceptBelowX = 1 << 30;
    // The generators only count their calls and add no line, so the size of lines shows purely
    // what AddDirectionLine accepted.
    int generated = 0, arbitrary = 0;
    ObjectTypes type = ObjectTypes::SatinArea;
    PointI separate{7, 7};
    CurveClosing closing = CurveClosing::Closed;

    Area(std::vector<PointI> pts, std::vector<ECurvePointType> types)
    {
        MyObjPtsWithCorners o;
        o.points = std::move(pts);
        o.types = std::move(types);
        record.SetOutline(o);
        // The base gets the address of this object's own record, so the tests can set and read the
        // record directly while the base works on the same data.
        SetShapeRecord(&record);
    }
    ObjectTypes ObjectName() const override { return type; }
    void EnumPointData(const EnumCallback& cb, const char* group, const EnumPointParameters& p) override
    {
        EnumPointDataAreaTypeCommon(cb, group, p, closing, ECornerizeLastPoints::No, true);
        const std::string g = group ? group : "";
        // A null or empty group name asks for all groups; otherwise only the named one is
        // reported.
        if (g.empty() || g == "directionLine")
            for (size_t i = 0; i < lines.size(); ++i) {
                // The callback sees a copy that lives for one loop pass, so writing through its
                // pointer does not change lines.
                PointI two[2] = {lines[i].first, lines[i].second};
                EnumData d;
                d.points = two;
                d.count = 2;
                d.type = EnumData::Type::OpenLine; // no types: never converted
                cb("directionLine." + std::to_string(i), d, this);
            }
        if (g.empty()) {
            int32_t t = 0;
            EnumData d;
            // This points at the member itself, so a conversion that altered separate points would
            // show in it.
            d.points = &separate;
            d.intTypes = &t;
            d.count = 1;
            d.type = EnumData::Type::SeparatePoints;
            cb("tilePoint", d, this);
        }
    }
    using MyObjectWithHoles::EnumPointData;
    bool ModifyPointGroup(const StrPointIx& path, const PointI* pts, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation op) override
    {
        // Only a non-empty replacement of the whole outline is accepted; a refused call leaves the
        // record and the dirty flag alone.
        if (path.str() != "outline" || op != EModifyPointGroupOperation::Replace || count <= 0)
            return false;
        // pts must not point into the outline's own points, because vector::assign needs a source
        // range outside the vector. Types are rebuilt with the same count, which keeps both lists
        // parallel.
        record.outline->points.assign(pts, pts + count);
        record.outline->types.clear();
        for (int32_t i = 0; i < count; ++i)
            record.outline->types.push_back(ECurvePointType(types[size_t(i)]));
        // The dirty flag lets a test tell a replaced outline from an untouched one.
        SetDirty(true);
        return true;
    }
    void SetPoint(const StrPointIx& path, const PointI* p, const CurvePointType& t,
                  const EnumPointParameters&) override
    {
        SetPointAreaTypeCommon(path, p, t, true, ECornerizeLastPoints::No);
    }
    bool AddDirectionLine(const PointI& a, const PointI& b) override
    {
        if (a.x >= acceptBelowX)
            return false;
        lines.push_back({a, b});
        return true;
    }
    void ClearDirectionLines() override { lines.clear(); }
    void GenerateArbitraryDirectionLine() override { ++arbitrary; }
    bool GenerateDirectionLines() override { return ++generated, true; }

    // From here on the overrides do nothing or return empty values; they are there so that Area
    // can be instantiated.
    bool InsertPoint(const StrPointIx&, const PointI&, const CurvePointType&, EInsertPointMode, bool) override
    {
        return false;
    }
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return nullptr; }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void Serialize(QorSoftware::CBaseArchiver&, SchemaTriple) override {}
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase&) override {}
    void AcceptConst(MyObjectVisitorBase&) const override {}
};

Area Square()
{
    return Area({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {K, K, K, K});
}

} // namespace

TEST(ConvertCurveForms, ProgramCurveToBezierKeepsStartAndEnd)
{
    Area a = Square();
    a.type = ObjectTypes::FillStitch;
    a.record.startIndex = 2;
    a.record.endIndex = 3;
    ASSERT_TRUE(VBC_ConvertLinesToQorBezierCurve(a, {EConvertLinesFlags::None}));
    const auto& o = *a.record.outline;
    // Each of the four corners becomes a triple of handle, node, handle, so node k sits at index
    // 3k + 1.
    ASSERT_EQ(o.points.size(), 12u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(o.types[3 * k], H);
        EXPECT_EQ(o.types[3 * k + 1], BC);
    }
    // The start stays on the node at (100, 100), not on a handle there.
    EXPECT_EQ(o.points[size_t(a.GetStartIndex())], (PointI{100, 100}));
    // The handles of a corner lie on the node itself, so the position alone cannot tell them apart
    // and the type has to be checked too. Start index 2 thus becomes 3 * 2 + 1 = 7.
    EXPECT_EQ(o.types[size_t(a.GetStartIndex())], BC);
    EXPECT_EQ(o.points[size_t(a.GetEndIndex())], (PointI{0, 100}));
    EXPECT_EQ(a.separate, (PointI{7, 7})); // separate points are never converted

    // Nothing left in the program curve form: no group converts.
    EXPECT_FALSE(VBC_ConvertLinesToQorBezierCurve(a, {}));
}

TEST(ConvertCurveForms, BezierLineToProgramCurveAndBack)
{
    // An open line of corners: each Bézier node comes back as the same corner. (Smooth
    // runs are refitted by the curve maths, so their point count may change.)
    Area a({{0, 0}, {100, 0}, {200, 80}, {300, 0}}, {K, K, K, K});
    a.type = ObjectTypes::RunningStitch;
    a.closing = CurveClosing::Open;
    ASSERT_TRUE(VBC_ConvertLinesToQorBezierCurve(a, {}));
    // This has to be a copy: the later conversions replace the contents of the same outline, which
    // program and again merely refer to.
    const auto bezier = *a.record.outline;
    ASSERT_TRUE(VBC_ConvertLinesToQorCurve(a));
    const auto& program = *a.record.outline;
    ASSERT_FALSE(program.points.empty());
    EXPECT_TRUE(IsProgramCurveFamily(int32_t(program.types[0])));
    EXPECT_EQ(program.points, (std::vector<PointI>{{0, 0}, {100, 0}, {200, 80}, {300, 0}}));
    ASSERT_TRUE(VBC_ConvertLinesToQorBezierCurve(a, {}));
    const auto& again = *a.record.outline;
    ASSERT_EQ(again.points.size(), bezier.points.size());
    // Only the nodes, at 1, 4, 7 and 10, are compared; the handles between them are left out.
    for (size_t i = 1; i < again.points.size(); i += 3) {
        EXPECT_EQ(again.points[i], bezier.points[i]) << i;
        EXPECT_EQ(again.types[i], bezier.types[i]) << i;
    }
}

TEST(ConvertCurveForms, SatinAreasAndTheirDirectionLines)
{
    Area satin = Square();
    satin.lines = {{{10, 0}, {10, 100}}, {{50, 0}, {50, 100}}};
    // Cleared first, so that the check below proves the refused conversion did not mark the object
    // as changed.
    satin.SetDirty(false);
    EXPECT_FALSE(VBC_ConvertLinesToQorBezierCurve(satin, {EConvertLinesFlags::NoSatinArea}));
    EXPECT_EQ(satin.record.outline->points.size(), 4u);
    EXPECT_FALSE(satin.IsDirty());

    ASSERT_TRUE(VBC_ConvertLinesToQorBezierCurve(satin, {}));
    // Both lines start below the default limit, so both are present afterwards and no new ones are
    // requested.
    EXPECT_EQ(satin.lines.size(), 2u);
    EXPECT_EQ(satin.generated, 0);

    Area one = Square();
    one.lines = {{{10, 0}, {10, 100}}, {{50, 0}, {50, 100}}};
    // With the limit at 20 the line at x = 10 is taken back and the one at x = 50 is refused. The
    // single line left makes the conversion call both generators once.
    one.acceptBelowX = 20;
    ASSERT_TRUE(VBC_ConvertLinesToQorBezierCurve(one, {}));
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.generated, 1);
    EXPECT_EQ(one.arbitrary, 1);
}

TEST(ConvertCurveForms, NodeKinds)
{
    // Corner: both handles collapse onto the node.
    PointI line[6] = {{0, 0}, {10, 0}, {20, 0}, {30, 5}, {40, 0}, {50, -5}};
    ECurvePointType types[6] = {H, BS, H, H, BS, H};
    // Index 4 is the node of the second triple, 3 to 5. Its handles move from (30, 5) and (50, -5)
    // onto (40, 0).
    EXPECT_TRUE(VBC_ConvertPointsTo(line, types, 6, false, 4, BC));
    EXPECT_EQ(line[3], (PointI{40, 0}));
    EXPECT_EQ(line[5], (PointI{40, 0}));
    EXPECT_EQ(types[4], BC);

    // The first triple of an open line: the previous triple mirrors the next node.
    PointI open[6] = {{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}};
    ECurvePointType openTypes[6] = {H, BC, H, H, BC, H};
    // The index may name a handle: 0 belongs to the triple 0 to 2, so the node at 1 changes its
    // kind.
    EXPECT_TRUE(VBC_ConvertPointsTo(open, openTypes, 6, false, 0, BY));
    EXPECT_EQ(openTypes[1], BY);
    // Mirroring the next node (100, 0) through (0, 0) gives (-100, 0), so the handles lie on the x
    // axis, one on each side.
    EXPECT_EQ(open[0].y, 0);
    EXPECT_LT(open[0].x, 0);
    EXPECT_GT(open[2].x, 0);
    EXPECT_EQ(open[0].x, -open[2].x); // symmetric through the node

    // Refusals: a triple that is not whole, a kind that is not a node, no neighbours.
    PointI one[3] = {{0, 0}, {1, 1}, {2, 2}};
    ECurvePointType oneTypes[3] = {H, BC, H};
    // With a count of 5 the triple around index 4 would need index 5, which is out of range.
    EXPECT_FALSE(VBC_ConvertPointsTo(line, types, 5, false, 4, BC));
    EXPECT_FALSE(VBC_ConvertPointsTo(line, types, 6, false, 1, H));
    // A lone triple on an open line has no other node to take a direction from. The refusal leaves
    // the node's type as it was.
    EXPECT_FALSE(VBC_ConvertPointsTo(one, oneTypes, 3, false, 1, BS));
    EXPECT_EQ(oneTypes[1], BC);
}
