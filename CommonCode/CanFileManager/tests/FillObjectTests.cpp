#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/MyObjectRW.h"
#include "LineGeneratorFakes.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::FromHex;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;

namespace {

MyObjPtsWithCorners Store(std::vector<PointI> points, std::vector<ECurvePointType> types)
{
    MyObjPtsWithCorners r;
    r.points = std::move(points);
    r.types = std::move(types);
    return r;
}

// A triangle (0,0) (10,0) (10,10) of corners with start 1 and end 2, settings away
// from the defaults and density data without markers.
std::unique_ptr<SFillStitch> Triangle()
{
    const std::vector<PointI> pts = {{0, 0}, {10, 0}, {10, 10}};
    const std::vector<ECurvePointType> types = {K, K, K};
    auto fp = std::make_unique<SFillStitch>(pts.data(), types.data(), 3);
    SFillStitch& f = *fp;
    f.angle = 45;
    f.underlay = 2;
    f.compensation = 3;
    f.pattern = 7;
    f.tileBitmapPoint = {-1, 64};
    f.SetStartIndex(1, ESetIndexFailure::Refuse);
    f.SetEndIndex(2, ESetIndexFailure::Refuse);
    f.densityData.markers.clear();
    f.densityData.baseDensity = 5;
    return fp;
}

std::vector<std::string> Groups(MyObject& o, const char* path)
{
    std::vector<std::string> out;
    o.EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject*) {
            out.push_back(g + "/" + std::to_string(d.count));
            return false;
        },
        path, EnumPointParameters(1.0f));
    return out;
}

} // namespace

TEST(ClosedShapeFill, ScaledContoursAreClosedWhereTheyAreProgramCurves)
{
    struct Case {
        const char* what;
        MyObjPtsWithCorners run;
        double sx, sy;
        std::vector<PointI> points;
        std::vector<int32_t> types;
    } cases[] = {
        {"open corners are closed", Store({{0, 0}, {10, 0}, {10, 10}}, {K, K, K}), 1, 1,
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {1, 1, 1, 1}},
        {"a closed run stays", Store({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {K, C, C, K}), 1, 1,
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {1, 0, 0, 1}},
        {"Bézier runs are never closed", Store({{0, 0}, {5, 0}, {10, 0}}, {BC, H, BC}), 1, 1,
         {{0, 0}, {5, 0}, {10, 0}}, {3, 2, 3}},
        {"scaled, rounded half away from zero", Store({{-3, 5}, {3, 5}, {0, 9}}, {C, C, C}), 0.5, 1.5,
         {{-2, 8}, {2, 8}, {0, 14}, {-2, 8}}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        MyObjShapeWithHoles shape;
        shape.SetOutline(c.run);
        std::vector<PointI> points{{9, 9}};
        std::vector<int32_t> types{9}, counts{9};
        PrepareScaledShapeInfo(points, types, counts, c.sx, c.sy, shape);
        EXPECT_EQ(points, c.points) << c.what;
        EXPECT_EQ(types, c.types) << c.what;
        EXPECT_EQ(counts, (std::vector<int32_t>{int32_t(c.points.size())})) << c.what;
    }

    // Without an outline the holes alone, in order; empty runs leave no contour.
    MyObjShapeWithHoles holes;
    holes.holes = {Store({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, {K, K, K, K}), Store({}, {}),
                   Store({{1, 1}, {2, 1}, {2, 2}}, {K, K, K})};
    std::vector<PointI> points;
    std::vector<int32_t> types, counts;
    PrepareScaledShapeInfo(points, types, counts, 1, 1, holes);
    EXPECT_EQ(holes.OutlineAndHoles().size(), 3u);
    EXPECT_EQ(counts, (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(points[4], (PointI{1, 1}));
    EXPECT_EQ(points.back(), (PointI{1, 1}));
    EXPECT_FALSE(ShapePointsQorCurve2Handling());
}

TEST(ClosedShapeFill, SetFillPointsReplacesTheOutline)
{
    SFillStitch f;
    const std::vector<PointI> pts = {{0, 0}, {5, 0}, {5, 5}};
    const int32_t intTypes[3] = {1, 0, 1};
    f.SetFillPoints(pts.data(), intTypes, 2);
    ASSERT_TRUE(f.Shape()->outline);
    EXPECT_EQ(f.Shape()->outline->points, (std::vector<PointI>{{0, 0}, {5, 0}}));
    EXPECT_EQ(f.Shape()->outline->types, (std::vector<ECurvePointType>{K, C}));
    EXPECT_THROW(f.SetFillPoints(pts.data(), nullptr, 3), std::out_of_range);
    EXPECT_EQ(f.GetCount(), 2u);
}

TEST(ClosedShapeFill, CloneTakesOverTheIndicesWherePointsMayCarryThem)
{
    const std::vector<PointI> pts = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}};
    for (auto [type3, expected] : {std::pair{K, 3}, std::pair{H, 0}, std::pair{BS, 3}}) {
        SFillStitch f(pts.data(), std::vector<ECurvePointType>{K, K, K, type3, K}.data(), 5);
        f.SetStartIndex(3, ESetIndexFailure::Accept);
        f.SetEndIndex(4, ESetIndexFailure::Refuse);
        const auto hole = Store({{5, 2}, {6, 2}, {6, 3}}, {K, K, K});
        ASSERT_TRUE(f.AddHole(hole.points.data(), hole.types.data(), 3, MyObjectWithHoles::VerifyLevel::None));
        f.tileBitmapPoint = {7, 8};
        f.pattern = 12;
        auto c = f.Clone();
        auto& copy = dynamic_cast<SFillStitch&>(*c);
        EXPECT_EQ(copy.GetStartIndex(), expected) << int(type3);
        EXPECT_EQ(copy.GetEndIndex(), 4);
        EXPECT_EQ(copy.Shape()->holes.size(), 1u);
        EXPECT_EQ(copy.tileBitmapPoint, (PointI{7, 8}));
        EXPECT_EQ(copy.pattern, 12u);
        EXPECT_EQ(copy.Shape()->outline->types[3], type3);
    }
    // An index read from a file beyond the outline is not taken over.
    SFillStitch f(pts.data(), std::vector<ECurvePointType>(5, K).data(), 5);
    f.Shape()->startIndex = 77;
    EXPECT_EQ(dynamic_cast<SFillStitch&>(*f.Clone()).GetStartIndex(), 0);
    // Without an outline a default object.
    SFillStitch empty;
    empty.Shape()->outline.reset();
    auto c = empty.Clone();
    EXPECT_FALSE(dynamic_cast<SFillStitch&>(*c).Shape()->outline);
}

TEST(ClosedShapeFill, PointEditingMarksDirtyExactlyOnSuccess)
{
    auto fHolder = Triangle();
    SFillStitch& f = *fHolder;
    const auto hole = Store({{2, 1}, {3, 1}, {3, 2}}, {K, K, K});
    auto edit = [&](bool expected, auto op) {
        f.SetDirty(false);
        EXPECT_EQ(op(), expected);
        EXPECT_EQ(f.IsDirty(), expected);
    };
    // Holes added through the point group, then removed by name; the outline stays.
    edit(true, [&] { return f.ModifyPointGroup("hole", hole.points.data(), hole.types.data(), 3,
                                               EModifyPointGroupOperation::Add); });
    edit(true, [&] { return f.ModifyPointGroup("hole", hole.points.data(), hole.types.data(), 3,
                                               EModifyPointGroupOperation::Add); });
    edit(false, [&] { return f.DeletePointGroup("hole.2"); });
    edit(false, [&] { return f.DeletePointGroup("hole."); });
    edit(false, [&] { return f.DeletePointGroup("outline"); });
    f.Shape()->holes[1].points[0] = {9, 9};
    edit(true, [&] { return f.DeletePointGroup("hole..1"); });
    ASSERT_EQ(f.Shape()->holes.size(), 1u);
    EXPECT_EQ(f.Shape()->holes[0].points[0], (PointI{2, 1}));

    // Holes keep three points and their ends; the outline two.
    CurvePointType corner;
    corner.type = K;
    edit(false, [&] { return f.DeletePoint("hole.0.1"); });
    edit(true, [&] { return f.InsertPoint("hole.0.1", PointI{2, 2}, corner, EInsertPointMode::Plain); });
    EXPECT_EQ(f.Shape()->holes[0].points.size(), 4u);
    edit(false, [&] { return f.DeletePoint("hole.0.0"); });
    edit(true, [&] { return f.DeletePoint("hole.0.1"); });
    edit(false, [&] { return f.InsertPoint("hole.7.1", PointI{2, 2}, corner, EInsertPointMode::Plain); });
    edit(false, [&] { return f.InsertPoint("hole.x", PointI{2, 2}, corner, EInsertPointMode::Plain); });
    // Inserting before the start moves it along with its point.
    edit(true, [&] { return f.InsertPoint("outline.1", PointI{5, -1}, corner, EInsertPointMode::Plain); });
    EXPECT_EQ(f.GetStartIndex(), 2);
    edit(true, [&] { return f.DeletePoint("outline.0"); });
    edit(false, [&] { return f.DeletePoint("nothing.0"); });
    // The whole outline replaced.
    const auto square = Store({{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {K, K, K, K});
    edit(true, [&] { return f.ModifyPointGroup("outline", square.points.data(), square.types.data(), 4,
                                               EModifyPointGroupOperation::Replace); });
    EXPECT_EQ(f.Shape()->outline->points, square.points);

    EXPECT_EQ(f.ExposedPoints().size(), 5u);
    const auto exposed = f.ExposedPoints();
    std::vector<std::pair<uint32_t, std::string>> names;
    for (const auto& g : exposed)
        names.push_back({g.kind, g.name});
    EXPECT_EQ(names, (std::vector<std::pair<uint32_t, std::string>>{
                         {7, "outline"}, {8, "hole"}, {1, "startEndIndex"}, {0, "tilePoint"}, {0, "rotationHandles"}}));
}

TEST(PatternFill, ConstructionDefaultsAndCopies)
{
    const std::vector<PointI> rect = {{0, 0}, {101, 0}, {101, 51}, {0, 51}};
    SFillStitch f(rect.data(), std::vector<ECurvePointType>(4, K).data(), 4);
    EXPECT_EQ(f.tileBitmapPoint, (PointI{50, 25}));
    EXPECT_EQ(f.angle, 0);
    EXPECT_EQ(f.underlay, 1u);
    EXPECT_EQ(f.compensation, 0u);
    EXPECT_EQ(f.pattern, 3u);
    EXPECT_EQ(f.densityData.mode, 0);
    EXPECT_EQ(f.densityData.baseDensity, 2);
    EXPECT_EQ(f.densityData.markers.size(), 2u);
    const std::vector<PointI> negative = {{-11, -11}, {-2, -4}};
    EXPECT_EQ(SFillStitch(negative.data(), std::vector<ECurvePointType>(2, K).data(), 2).tileBitmapPoint,
              (PointI{-6, -7}));

    auto otherHolder = Triangle();
    SFillStitch& other = *otherHolder;
    other.densityData.mode = 2;
    f.CopyProperties(&other);
    EXPECT_EQ(f.angle, 45);
    EXPECT_EQ(f.pattern, 7u);
    EXPECT_EQ(f.densityData.mode, 2);
    EXPECT_TRUE(f.densityData.markers.empty());
    EXPECT_EQ(f.tileBitmapPoint, (PointI{50, 25})); // not copied
    EXPECT_EQ(f.GetCount(), 4u);
    SFillStitch untouched;
    untouched.CopyProperties(nullptr);
    SRunningStitch run;
    untouched.CopyProperties(&run);
    EXPECT_EQ(untouched.pattern, 3u);

    f.SetDefaults();
    EXPECT_EQ(f.tileBitmapPoint, (PointI{0, 0}));
    EXPECT_EQ(f.pattern, 3u);
    EXPECT_EQ(f.densityData.mode, 2); // density data stays
    EXPECT_EQ(f.ConvertObject(18, 0), nullptr);
    EXPECT_EQ(f.Create()->ObjectName(), ObjectTypes::FillStitch);

    f.SetDirty(false);
    f.SetSingleDensity(6);
    EXPECT_FALSE(f.IsDirty());
    f.SetDensityData(Properties::FillDensityData2::FromSingleDensity(9));
    EXPECT_TRUE(f.IsDirty());
    EXPECT_EQ(f.GetDensityData().baseDensity, 9);
}

TEST(PatternFill, ThreadsOfTheMultiColouredFill)
{
    SFillStitch f;
    EXPECT_EQ(f.GetInternalThreadCount(), 0u);
    EXPECT_FALSE(f.GetInternalThreadAt(0));
    const int32_t densities[3] = {2, 4, 6};
    f.SetMultiDensity(densities, 3);
    EXPECT_EQ(f.GetInternalThreadCount(), 0u); // several densities, one thread
    f.densityData.mode = Properties::FillDensityData2::MultiColour;
    IInternalThreads& threads = f;
    EXPECT_EQ(threads.GetInternalThreadCount(), 3u);
    QorSoftware::Qh4::CEmbThread red = f.densityData.markers[0].thread;
    red.nickName = "red";
    f.SetDirty(false);
    EXPECT_TRUE(threads.SetInternalThreadAt(2, red));
    EXPECT_TRUE(f.IsDirty());
    EXPECT_EQ(threads.GetInternalThreadAt(2)->nickName, "red");
    f.SetDirty(false);
    EXPECT_FALSE(threads.SetInternalThreadAt(3, red));
    EXPECT_FALSE(f.IsDirty());
    EXPECT_FALSE(threads.GetInternalThreadAt(3));
}

TEST(PatternFill, RotationHandleAndTilePoint)
{
    SFillStitch f;
    struct Case {
        int32_t handle;
        int32_t angle;
    } cases[] = {{90, 270}, {-90, 90}, {0, 0}, {360, 0}, {450, 270}, {-360, 0}, {-1, 1}};
    for (auto c : cases) {
        f.angle = 123;
        f.SetHandleAngle(c.handle);
        EXPECT_EQ(f.angle, c.angle) << c.handle;
    }
    for (auto [angle, handle] : {std::pair{0, 360}, std::pair{90, 270}, std::pair{-90, 90}, std::pair{720, 360}}) {
        f.angle = angle;
        EXPECT_EQ(f.HandleAngle(), handle) << angle;
    }

    // Dragging the handle straight below the tile point (screen y down) sets angle 270.
    f.angle = 0;
    f.tileBitmapPoint = {100, 100};
    const PointI below{100, 140};
    f.SetPoint("rotationHandles.1", &below, CurvePointType{}, EnumPointParameters(1.0f));
    EXPECT_EQ(f.angle, 270);

    const PointI to{3, 4};
    f.SetDirty(false);
    f.SetPoint("tilePoint.0", &to, CurvePointType{}, EnumPointParameters(1.0f));
    EXPECT_EQ(f.tileBitmapPoint, to);
    EXPECT_TRUE(f.IsDirty());

    auto tHolder = Triangle();
    SFillStitch& t = *tHolder;
    EXPECT_EQ(Groups(t, nullptr),
              (std::vector<std::string>{"outline/3", "startEndIndex/2", "tilePoint/1", "rotationHandles/2"}));
    EXPECT_EQ(Groups(t, ""), Groups(t, nullptr));
    EXPECT_EQ(Groups(t, "tilePoint"), (std::vector<std::string>{"tilePoint/1"}));
    EXPECT_EQ(Groups(t, "rotationHandles"), (std::vector<std::string>{"rotationHandles/2"}));
    EXPECT_EQ(Groups(t, "outline"), (std::vector<std::string>{"outline/3"}));
    // A receiver that moves the tile point hands it back, dirty.
    t.SetDirty(false);
    t.EnumPointData(
        [](const std::string&, EnumData& d, const MyObject*) {
            d.points[0] = {1, 2};
            return true;
        },
        "tilePoint", EnumPointParameters(1.0f));
    EXPECT_EQ(t.tileBitmapPoint, (PointI{1, 2}));
    EXPECT_TRUE(t.IsDirty());
}

TEST(PatternFill, PayloadPerSchema)
{
    const auto fHolder = Triangle();
    SFillStitch& f = *fHolder;
    // After the record header (type, schema, length): angle, underlay, compensation,
    // pattern (u32 each), tile point x -1 and y 64 as varints, the outline (count,
    // then x, y varints and the type byte per point), no holes, start 1, end 2, then
    // the density data: not graded, not coloured, density 5, no markers.
    const std::string body = "2d000000 02000000 03000000 07000000 01 8001 "
                             "03000000 000001 140001 141401 00000000 01000000 02000000 "
                             "00 00 05000000 00000000";
    struct Case {
        SchemaWriteVersion version;
        const char* header;
    } cases[] = {{SchemaWriteVersion::Current, "1200 0600 36000000"},
                 {SchemaWriteVersion::Version1, "1200 0400 36000000"},
                 {SchemaWriteVersion::Version2, "1200 0500 36000000"}};
    for (const auto& c : cases) {
        const Bytes bytes = Record(f, c.version);
        EXPECT_EQ(bytes, FromHex(std::string(c.header) + body)) << int(c.version);
        auto back = Read(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Describe(*back), Describe(f));
        EXPECT_EQ(Record(*back, c.version), bytes);
    }
}

TEST(PatternFill, RoundTripsWithMarkersInEveryVersion)
{
    auto fHolder = Triangle();
    SFillStitch& f = *fHolder;
    const int32_t densities[3] = {3, 6, 9};
    f.SetMultiDensity(densities, 3);
    f.densityData.mode = 2;
    f.densityData.markers[1].thread.nickName = "middle";
    size_t sizes[3];
    for (int v = 0; v < 3; ++v) {
        const Bytes bytes = Record(f, SchemaWriteVersion(v));
        sizes[v] = bytes.size();
        auto back = Read(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Describe(*back), Describe(f)) << v;
        EXPECT_EQ(Record(*back, SchemaWriteVersion(v)), bytes);
    }
    // Schema 4 holds colour records, 5 and 6 thread chunks.
    EXPECT_EQ(sizes[0], sizes[2]);
    EXPECT_NE(sizes[0], sizes[1]);
}

TEST(PatternFill, RetiredPatternAndUnknownSchemas)
{
    auto fHolder = Triangle();
    SFillStitch& f = *fHolder;
    f.pattern = SFillStitch::kRetiredPattern;
    Bytes bytes = Record(f);
    auto back = Read(bytes);
    EXPECT_EQ(dynamic_cast<SFillStitch&>(*back).pattern, 3u);

    for (uint8_t schema : {0, 1, 2, 3, 7}) {
        bytes[2] = schema;
        Reader r(bytes);
        EXPECT_EQ(ReadObject(r), nullptr) << int(schema);
        EXPECT_EQ(r.GetState() & 1u, 1u);
        EXPECT_EQ(r.GetPos(), bytes.size());
    }
}

TEST(PatternFill, StoredIndicesBeyondTheOutlineReadThePointsAtZero)
{
    auto fHolder = Triangle();
    SFillStitch& f = *fHolder;
    f.Shape()->startIndex = 40;
    f.Shape()->endIndex = -2;
    const Bytes bytes = Record(f);
    auto back = Read(bytes);
    auto& b = dynamic_cast<SFillStitch&>(*back);
    // Kept as stored, so the file round-trips unchanged.
    EXPECT_EQ(b.GetStartIndex(), 40);
    EXPECT_EQ(b.GetEndIndex(), -2);
    EXPECT_EQ(Record(b), bytes);
    EXPECT_EQ(b.Shape()->CheckedStartIndex(), 0);
    EXPECT_EQ(b.Shape()->CheckedEndIndex(), 0);
    std::string path;
    EXPECT_EQ(*b.GetFirstPoint(&path), (PointI{0, 0}));
    EXPECT_EQ(path, "outline.0");
    EXPECT_EQ(*b.GetLastPoint(nullptr), (PointI{0, 0}));

    FakeGenerators::PatternFills fills;
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 3.0, {});
    b.CreateStitches(*ctx);
    ASSERT_EQ(fills.calls.size(), 1u);
    EXPECT_EQ(fills.calls[0].start, (PointI{0, 0}));
}

TEST(PatternFill, Description)
{
    auto fHolder = Triangle();
    SFillStitch& f = *fHolder;
    f.densityData.mode = 1;
    EXPECT_EQ(Describe(f), "SFillStitch: \n"
                           "  angle: 45\n"
                           "  compensation: 3\n"
                           "  gradientType: Multidensity\n"
                           "  overallDensity: 5\n"
                           "  pattern: 7\n"
                           "  underlay: 2\n"
                           "  tileBitmapPoint: -1,64;\n"
                           "  densityData: \n"
                           "    count: 0\n"
                           "    markers: \n"
                           "  startIndex: 1\n"
                           "  endIndex: 2\n"
                           "  pointData: \n"
                           "    outline: 0,0,1;10,0,1;10,10,1;\n"
                           "    tilePoint: -1,64;\n"
                           "    rotationHandles: -1,64;-1,64;\n");
    for (auto [mode, text] : {std::pair{0, "Single Density"}, std::pair{2, "Multicolored"}, std::pair{7, "?"}}) {
        f.densityData.mode = mode;
        EXPECT_NE(Describe(f).find(std::string("gradientType: ") + text + "\n"), std::string::npos);
    }
}

TEST(PatternFill, StitchingIsHandedToTheInstalledGenerator)
{
    auto fHolder = Triangle();
    SFillStitch& f = *fHolder;
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 0.5, {});
    f.CreateStitches(*ctx); // nothing installed: the engine's own stitching
    EXPECT_FALSE(f.IsDirty());
    EXPECT_GT(ctx->GetStitchesCount(), 0u);

    FakeGenerators::PatternFills fills;
    fills.needles = {{1, 1}, {2, 2}};
    f.CreateStitches(*ctx);
    ASSERT_EQ(fills.calls.size(), 1u);
    const auto& c = fills.calls[0];
    EXPECT_EQ(c.points, (std::vector<PointI>{{0, 0}, {20, 0}, {20, 5}, {0, 0}}));
    EXPECT_EQ(c.counts, (std::vector<int32_t>{4}));
    EXPECT_EQ(c.start, (PointI{20, 0}));
    EXPECT_EQ(c.angle, 45);
    EXPECT_EQ(c.underlay, 2u);
    EXPECT_EQ(c.pattern, 7u);
    EXPECT_EQ(c.overallDensity, 5);
    EXPECT_EQ(c.stitchesBefore, 0u);
    auto buffer = f.GetStitchBuffer();
    ASSERT_EQ(buffer->EndStitch() - buffer->BeginStitch(), 2);
    EXPECT_EQ(buffer->BeginStitch()[1].pt, (PointI{2, 2}));

    // No outline: cleared, and the generator is not asked.
    SFillStitch empty;
    empty.Shape()->outline.reset();
    empty.CreateStitches(*ctx);
    EXPECT_EQ(fills.calls.size(), 1u);
}
