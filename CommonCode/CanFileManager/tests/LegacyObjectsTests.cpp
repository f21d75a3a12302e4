#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/Lagrange4ToCardinal.h"
#include "CanFileManager/MyObjectRW.h"
#include "FakeObjects.h"
#include "LineGeneratorFakes.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::EmbStitchType;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;
using RecordHelpers::Writer;

namespace {

// Points come in rungs: index 2k lies on one rail and 2k+1 on the other, so rung 1 is (200,10) to
// (200,110). Odd rungs sit 10 higher in y, which keeps the rails from being straight lines.
const PointI kEight[8] = {{0, 0}, {0, 100}, {200, 10}, {200, 110}, {400, 0}, {400, 100}, {600, 10}, {600, 110}};
// Two vertical rungs of length 100, 1000 apart, so a percentage of the rung length is easy to read
// off in the widening test.
const PointI kFour[4] = {{0, 0}, {0, 100}, {1000, 0}, {1000, 100}};

// Two lower-case digits per byte without separators, so an expected value can be written as
// adjacent literals with one field on each line.
std::string Hex(const Bytes& b)
{
    std::string s;
    // Room for two digits and the terminating zero that snprintf writes.
    char buf[4];
    for (uint8_t v : b) {
        std::snprintf(buf, sizeof buf, "%02x", v);
        s += buf;
    }
    return s;
}

// Gives the bytes Serialize writes by itself, with no record header around them. The parameter is
// not const because Serialize both stores and loads.
Bytes Body(MyObject& o)
{
    Writer w;
    // The object's own schema goes into the second slot, the one for writing; the tests that load
    // a body put the schema into the first slot instead.
    o.Serialize(w, SchemaTriple{0, o.ObjectSchema(), SchemaWriteVersion::Current});
    return w.GetBytes();
}

// Copies out what the last CreateStitches left in the object, so the result stays valid when the
// shape is stitched again.
std::vector<std::pair<PointI, EmbStitchType>> Stitches(const MyObject& o)
{
    std::vector<std::pair<PointI, EmbStitchType>> out;
    auto b = o.GetStitchBuffer();
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back({s->pt, s->stitchType});
    return out;
}

// Drops the stitch types for tests that compare positions only; order and repeated points are
// kept.
std::vector<PointI> StitchPoints(const MyObject& o)
{
    std::vector<PointI> out;
    for (const auto& [p, t] : Stitches(o))
        out.push_back(p);
    return out;
}

// Records every legacy generator call; emits one stitch per point it was given.
struct LegacyCall {
    // Tag of the generator that was called: column, curved, feather, ring or circle.
    std::string what;
    // The points as the generator received them, that is after the shape applied its widening and
    // the scale of the context.
    std::vector<PointI> points;
    // Stays 0 for a circle, whose generator takes no density.
    uint32_t density = 0;
    uint32_t value = 0; // pattern number, length or stitch length
    // Set by the feather generator alone; the other calls record 0.
    int32_t direction = 0;
};

// Tests just declare one before stitching and then read calls. Each override passes its arguments
// to the private Record, which inside this class hides the record helper of the same name.
class LegacyGenerators : public FakeGenerators::Lines {
public:
    void ColumnStitch(ICreateStitchesContext& c, const PointI (&p)[4], uint32_t d, uint32_t pattern) override
    {
        Record(c, "column", p, d, pattern, 0);
    }
    void CurvedColumn(ICreateStitchesContext& c, const PointI (&p)[8], uint32_t d, uint32_t pattern) override
    {
        Record(c, "curved", p, d, pattern, 0);
    }
    // The stitch length lands in value, where the column generators put their pattern number.
    void FeatherColumn(ICreateStitchesContext& c, const PointI (&p)[8], uint32_t d, uint32_t length,
                       int32_t direction) override
    {
        Record(c, "feather", p, d, length, direction);
    }
    void CircleColumn(ICreateStitchesContext& c, const PointI (&p)[3], uint32_t d, uint32_t pattern) override
    {
        Record(c, "ring", p, d, pattern, 0);
    }
    // Takes two points and a length, so density is recorded as 0 and the length goes into value.
    void CircleStitch(ICreateStitchesContext& c, const PointI (&p)[2], uint32_t length) override
    {
        Record(c, "circle", p, 0, length, 0);
    }

    std::vector<LegacyCall> calls;

private:
    // N is deduced from the array, so one body serves 2, 3, 4 and 8 points. It adds exactly N
    // stitches, which lets tests predict totals: a column gives 4, and with the needle-down stitch
    // before them the buffer holds 5.
    template <size_t N>
    void Record(ICreateStitchesContext& c, const char* what, const PointI (&p)[N], uint32_t d, uint32_t v,
                int32_t dir)
    {
        calls.push_back({what, std::vector<PointI>(p, p + N), d, v, dir});
        for (const PointI& q : p)
            c.Add(QorSoftware::Qh4::CEmbStitch(q, EmbStitchType::Stitch, true, true));
    }
};

// What a satin made by the factory was given.
class FakeSatin : public FakeObjects::Plain<ObjectTypes::ContinuousSatin> {
public:
    // Held as data and returned by ObjectName, so this one class can stand for both the plain and
    // the feathered satin.
    ObjectTypes kind = ObjectTypes::ContinuousSatin;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    uint32_t density = 0, compensation = 0, patternNumber = 0, stitchLength = 0;
    // -9 means that no side was handed over; the plain satin leaves it so, while the feather
    // conversions give 0, 1 or 2.
    int32_t featherSide = -9;
    // 999 means the satin was never wrapped. Wrapping overwrites it with the option, so a test can
    // tell option 0 from no wrapping.
    unsigned wrappedWithOption = 999;

    ObjectTypes ObjectName() const override { return kind; }
    std::unique_ptr<MyObject> Clone() const override { return std::make_unique<FakeSatin>(*this); }
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override
    {
        // 37 is the id of the satin-like wrapper, the one target this fake offers.
        if (target != 37)
            return nullptr;
        // The method is const, so the option is noted on a copy, and the wrapper takes ownership
        // of that copy. Tests find it again through SatinIn.
        auto copy = std::make_unique<FakeSatin>(*this);
        copy->wrappedWithOption = option;
        return std::make_unique<FakeObjects::FakeSatinLike>(std::move(copy));
    }
    FakeSatin() = default;
    // The base is not in the initializer list and therefore starts from its defaults instead of
    // being copied. A field added to this class must be added here too, or clones and wrapped
    // copies lose it.
    FakeSatin(const FakeSatin& o)
        : kind(o.kind), points(o.points), types(o.types), density(o.density), compensation(o.compensation),
          patternNumber(o.patternNumber), stitchLength(o.stitchLength), featherSide(o.featherSide),
          wrappedWithOption(o.wrappedWithOption)
    {
    }
};

// Installs itself for as long as it lives. Several of them must be destroyed in the reverse order
// of their making, or a later one puts back a pointer to one already gone.
class FakeAreaFactory : public IAreaObjectsFactory {
public:
    // The member initializer runs before the body, so the earlier factory is saved before it is
    // replaced.
    FakeAreaFactory() : m_previous(GetAreaObjectsFactory()) { SetAreaObjectsFactory(this); }
    ~FakeAreaFactory() override { SetAreaObjectsFactory(m_previous); }
    IAreaObjectsFactory* m_previous;

    // Both arrays must hold n entries; they are copied, so the caller's buffers may go away. The
    // stitch length stays 0 and the feather side -9, which shows that neither was part of the
    // request.
    std::unique_ptr<MyObject> MakeContinuousSatin(const PointI* p, const int32_t* t, uint32_t n, uint32_t d,
                                                  uint32_t comp, uint32_t pattern) override
    {
        auto s = std::make_unique<FakeSatin>();
        s->points.assign(p, p + n);
        s->types.assign(t, t + n);
        s->density = d;
        s->compensation = comp;
        s->patternNumber = pattern;
        return s;
    }
    // Compensation and pattern number are no part of this request and stay 0.
    std::unique_ptr<MyObject> MakeFeatheredSatin(const PointI* p, const int32_t* t, uint32_t n, uint32_t d,
                                                 uint32_t length, int32_t side) override
    {
        auto s = std::make_unique<FakeSatin>();
        s->kind = ObjectTypes::FeatheredSatin;
        s->points.assign(p, p + n);
        s->types.assign(t, t + n);
        s->density = d;
        s->stitchLength = length;
        s->featherSide = side;
        return s;
    }
    std::unique_ptr<MyObject> MakeFillStitch() override { return nullptr; }
    std::unique_ptr<MyObject> MakeArea(std::unique_ptr<MyObject>, bool, std::unique_ptr<MyObject>, bool,
                                       bool) override
    {
        return nullptr;
    }
};

// The satin a conversion made, through its wrapper when it has one.
const FakeSatin* SatinIn(const MyObject* o)
{
    // A wrapper is opened first and its inner object examined. dynamic_cast of a null pointer
    // gives null, so a conversion that returned nothing, or an object of another class, ends as
    // null and fails the test's assertion instead of crashing it.
    if (const auto* w = dynamic_cast<const SOneObjComposite*>(o))
        return dynamic_cast<const FakeSatin*>(w->GetOneObj());
    return dynamic_cast<const FakeSatin*>(o);
}

// Makes new objects on each call, so a test may change them freely. Within one shape the settings
// differ from each other, which makes swapped fields visible.
std::vector<std::unique_ptr<MyObject>> AllSix()
{
    std::vector<std::unique_ptr<MyObject>> v;
    // The constructor order is density, pattern number, compensation, while the record stores
    // density, compensation, pattern number: 5, 7, 12 here becomes 5, 12, 7 there.
    v.push_back(std::make_unique<_Legacy_SColumnStitch>(kFour, 5, 7, 12));
    v.push_back(std::make_unique<_Legacy_SCurvedColumn>(kEight, 6, 3, 9, 8));
    // The last argument of the eight-point types is the number of points to take from the array,
    // not a setting.
    v.push_back(std::make_unique<_Legacy_SCurvedFeather>(kEight, 2, 45, 8));
    v.push_back(std::make_unique<_Legacy_SCurvedFeatherOneSide>(kEight, 3, 35, -1, 8));
    v.push_back(std::make_unique<_Legacy_SCircleColumn>(PointI{1, 2}, PointI{-3, 4}, PointI{50, -60}, 8, 2, 15));
    v.push_back(std::make_unique<_Legacy_SCircleStitch>(PointI{-100, 5}, PointI{300, -7}, 25));
    return v;
}

} // namespace

TEST(LegacyObjects, FactoryMakesEachClassUnderItsIdWithItsSchema)
{
    // The ids are those stored in records. The circle is the one row with schema 1; the other five
    // use 0.
    const struct {
        uint32_t id;
        const char* scope;
        unsigned schema;
    } rows[] = {
        {7, "_Legacy_SCircleStitch", 1},  {11, "_Legacy_SColumnStitch", 0},
        {12, "_Legacy_SCurvedColumn", 0}, {14, "_Legacy_SCurvedFeather", 0},
        {15, "_Legacy_SCircleColumn", 0}, {17, "_Legacy_SCurvedFeatherOneSide", 0},
    };
    for (const auto& r : rows) {
        auto o = Factory::FactorySingleton::instance().Create(r.id);
        ASSERT_TRUE(o) << r.id;
        EXPECT_EQ(uint32_t(o->ObjectName()), r.id);
        EXPECT_EQ(o->ObjectSchema(), r.schema);
        // rfind with start position 0 can match only at the beginning, so this tests that the
        // description starts with the class name as its scope.
        EXPECT_EQ(Describe(*o).rfind(std::string(r.scope) + ": \n", 0), 0u) << Describe(*o);
        // A new object counts as dirty because it has no stitches yet, so a test that watches the
        // flag has to clear it first.
        EXPECT_TRUE(o->IsDirty());
    }
}

TEST(LegacyObjects, DefaultsAndTheUseDefaultMarker)
{
    // Each marker is replaced by that setting's own default: density 4, pattern number 0,
    // compensation 0.
    _Legacy_SColumnStitch column(kUseDefaultValue, kUseDefaultValue, kUseDefaultValue);
    EXPECT_EQ(column.density, 4u);
    EXPECT_EQ(column.patternNumber, 0u);
    EXPECT_EQ(column.compensation, 0u);
    // SetDefaults takes the same argument order as the constructor, so 9 is the density and 3 the
    // compensation.
    column.SetDefaults(9, kUseDefaultValue, 3);
    EXPECT_EQ(column.density, 9u);
    EXPECT_EQ(column.compensation, 3u);
    _Legacy_SCircleColumn ring(kUseDefaultValue, 5, kUseDefaultValue);
    EXPECT_EQ(ring.density, 4u);
    EXPECT_EQ(ring.patternNumber, 5u);
    // The curved column takes its values as given.
    _Legacy_SCurvedColumn curved(kEight, kUseDefaultValue, 1, 2, 8);
    // The marker itself is stored as the density, so callers of this constructor must pass real
    // values.
    EXPECT_EQ(curved.density, kUseDefaultValue);
    EXPECT_EQ(_Legacy_SCircleStitch().stitchLength, 20u);
    EXPECT_EQ(_Legacy_SCurvedFeather().stitchLength, 30u);
    EXPECT_EQ(_Legacy_SCurvedFeatherOneSide().side, 0);
}

TEST(LegacyObjects, BodiesAreTheFieldsInOrderThenThePoints)
{
    // Column: u32 density 5, compensation 12, pattern 7; u32 count 4; zigzag varints.
    _Legacy_SColumnStitch column(kFour, 5, 7, 12);
    // Zigzag maps v >= 0 to 2v and v < 0 to -2v - 1, then writes 7 bits per byte, lowest first,
    // with the high bit meaning more follows. 100 becomes 200, written c8 01; 1000 becomes 2000,
    // written d0 0f.
    EXPECT_EQ(Hex(Body(column)), "05000000"
                                 "0c000000"
                                 "07000000"
                                 "04000000"
                                 "0000"
                                 "00c801"
                                 "d00f00"
                                 "d00fc801");
    // One-sided feather: i32 side -1, u32 density 3, u32 stitch length 35, count 0.
    _Legacy_SCurvedFeatherOneSide feather(nullptr, 3, 35, -1, 0);
    // The side is stored before the density, although the description prints the density first. An
    // empty list still writes its count of 0.
    EXPECT_EQ(Hex(Body(feather)), "ffffffff"
                                  "03000000"
                                  "23000000"
                                  "00000000");
    // Running ring: u32 stitch length 25, then p0 (-100, 5) and p1 (300, -7), no count.
    _Legacy_SCircleStitch circle({-100, 5}, {300, -7}, 25);
    // -100 becomes 199, written c7 01, and 300 becomes 600, written d8 04. The number of points is
    // fixed for this shape, so none is stored.
    EXPECT_EQ(Hex(Body(circle)), "19000000"
                                 "c7010a"
                                 "d8040d");
    // Satin ring: density, compensation, pattern, then p0, p1, p2.
    _Legacy_SCircleColumn ring({1, 2}, {-3, 4}, {50, -60}, 8, 2, 15);
    EXPECT_EQ(Hex(Body(ring)), "08000000"
                               "0f000000"
                               "02000000"
                               "0204"
                               "0508"
                               "6477");
}

TEST(LegacyObjects, RecordsRoundTripInEveryWriteVersion)
{
    for (auto& o : AllSix())
        for (auto v : {SchemaWriteVersion::Current, SchemaWriteVersion::Version1, SchemaWriteVersion::Version2}) {
            // Unlike Body, this goes through a full record, so the reader must find the class from
            // the stored id before it loads the fields. Equality is judged by the description,
            // which lists the settings and the points.
            auto back = Read(Record(*o, v));
            ASSERT_TRUE(back) << Describe(*o);
            EXPECT_EQ(back->ObjectName(), o->ObjectName());
            EXPECT_EQ(Describe(*back), Describe(*o));
        }
}

TEST(LegacyObjects, ReadingRefusesEveryOtherSchema)
{
    for (auto& o : AllSix()) {
        const Bytes body = Body(*o);
        const unsigned good = o->ObjectSchema();
        // Schema 1 is right for the circle and wrong for the other five, 0 is the reverse, and 2
        // is refused by all six.
        for (unsigned schema : {0u, 1u, 2u}) {
            // Each attempt gets a new object and a new reader, so a refused read cannot leave a
            // moved position or half-filled fields to the next one.
            auto fresh = o->Create();
            Reader r(body);
            if (schema == good) {
                EXPECT_NO_THROW(fresh->Serialize(r, SchemaTriple{schema, 0, SchemaWriteVersion::Current}));
                EXPECT_EQ(Describe(*fresh), Describe(*o));
            } else {
                EXPECT_THROW(fresh->Serialize(r, SchemaTriple{schema, 0, SchemaWriteVersion::Current}),
                             CBaseArchiver::BadSchema)
                    << Describe(*o) << schema;
            }
        }
    }
}

TEST(LegacyObjects, DescriptionsNameEverySettingAndThePoints)
{
    _Legacy_SColumnStitch column(kFour, 5, 7, 12);
    // The third number of each point is its type. All four points of this column are corners, type
    // 1.
    EXPECT_EQ(Describe(column), "_Legacy_SColumnStitch: \n"
                                "  density: 5\n"
                                "  compensation: 12\n"
                                "  patternNumber: 7\n"
                                "  pointData: \n"
                                "    column: 0,0,1;0,100,1;1000,0,1;1000,100,1;\n");
    _Legacy_SCurvedFeatherOneSide feather(kEight, 3, 35, -1, 8);
    // Only the first and the last rung are corners; the four points between them have type 0 and
    // shape the curve.
    EXPECT_EQ(Describe(feather), "_Legacy_SCurvedFeatherOneSide: \n"
                                 "  density: 3\n"
                                 "  side: -1\n"
                                 "  stitchLength: 35\n"
                                 "  pointData: \n"
                                 "    column: 0,0,1;0,100,1;200,10,0;200,110,0;400,0,0;400,100,0;600,10,1;600,110,1;\n");
    // The rings hand their points over in the order p1, p2, p0 and p1, p0.
    _Legacy_SCircleColumn ring({1, 2}, {-3, 4}, {50, -60}, 8, 2, 15);
    // The printed order sets the path digits as well: circle.0 is p1, circle.1 is p2 and circle.2
    // is p0.
    EXPECT_EQ(Describe(ring), "_Legacy_SCircleColumn: \n"
                              "  density: 8\n"
                              "  compensation: 15\n"
                              "  patternNumber: 2\n"
                              "  pointData: \n"
                              "    circle: -3,4;50,-60;1,2;\n");
    _Legacy_SCircleStitch circle({-100, 5}, {300, -7}, 25);
    EXPECT_EQ(Describe(circle), "_Legacy_SCircleStitch: \n"
                                "  stitchLength: 25\n"
                                "  pointData: \n"
                                "    circle: 300,-7;-100,5;\n");
}

TEST(LegacyObjects, SetPointPathsSelectThePointTheDigitNames)
{
    const PointI to{77, -77};
    // Digit 0 moves p1, and the rows with 1 and 9 both move p0, so the two-point circle does not
    // reject a digit beyond its points. Another group name moves nothing.
    const struct {
        const char* path;
        PointI p0, p1;
    } circleRows[] = {
        {"circle.0", {1, 1}, to}, {"circle.1", to, {2, 2}}, {"circle.9", to, {2, 2}}, {"outline.0", {1, 1}, {2, 2}},
    };
    for (const auto& r : circleRows) {
        _Legacy_SCircleStitch c({1, 1}, {2, 2}, 20);
        // Needed because new objects start dirty; otherwise the check below could not tell whether
        // SetPoint set the flag.
        c.SetDirty(false);
        c.SetPoint(r.path, &to, CurvePointType{}, EnumPointParameters());
        EXPECT_EQ(c.p0, r.p0) << r.path;
        EXPECT_EQ(c.p1, r.p1) << r.path;
        EXPECT_EQ(c.IsDirty(), !(r.p0 == PointI{1, 1} && r.p1 == PointI{2, 2})) << r.path;
    }

    const struct {
        const char* path;
        // The ring is stricter than the circle: digit 3 and a letter select no point.
        int moved; // 0 p0, 1 p1, 2 p2, -1 none
    } ringRows[] = {{"circle.0", 1}, {"circle.1", 2}, {"circle.2", 0}, {"circle.3", -1}, {"circle.x", -1},
                    {"column.0", -1}};
    for (const auto& r : ringRows) {
        _Legacy_SCircleColumn ring({1, 1}, {2, 2}, {3, 3}, 4, 0, 0);
        ring.SetPoint(r.path, &to, CurvePointType{}, EnumPointParameters());
        EXPECT_EQ(ring.p0 == to, r.moved == 0) << r.path;
        EXPECT_EQ(ring.p1 == to, r.moved == 1) << r.path;
        EXPECT_EQ(ring.p2 == to, r.moved == 2) << r.path;
    }

    _Legacy_SColumnStitch column(kFour, 4, 0, 0);
    column.SetPoint("column.3", &to, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(column.Points().points[3], to);
    // An index past the fourth point, another group and a path without a digit must each leave the
    // list as it is.
    for (const char* path : {"column.4", "column.8", "circle.0", "column"})
        column.SetPoint(path, &kFour[0], CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(column.Points().points, std::vector<PointI>({kFour[0], kFour[1], kFour[2], to}));
    // With a null point the path is valid but there is nothing to store, so the old value stays.
    column.SetPoint("column.1", nullptr, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(column.Points().points[1], kFour[1]);

    _Legacy_SCurvedColumn curved(kEight, 4, 0, 0, 8);
    curved.SetPoint("column.7", &to, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(curved.Points().points[7], to);
}

TEST(LegacyObjects, EnumerationHandsOverTheGroupAndTakesBackWhatTheCallbackMoved)
{
    _Legacy_SCurvedColumn curved(kEight, 4, 0, 0, 8);
    std::vector<int32_t> types;
    // Receives a copy of the struct so that its plain fields can be checked after the call. The
    // types are copied inside the callback, as the pointer to them need not outlive it.
    EnumData seen;
    curved.SetDirty(false);
    curved.EnumPointData(
        [&](const std::string& group, EnumData& d, const MyObject* owner) {
            EXPECT_EQ(group, "column");
            EXPECT_EQ(owner, &curved);
            seen = d;
            types.assign(d.intTypes, d.intTypes + d.count);
            // A write through the handed points reaches the shape: after the enumeration its point
            // 5 is (-1, -1) and it is dirty.
            d.points[5] = {-1, -1};
            return true;
        },
        "column", EnumPointParameters());
    EXPECT_EQ(seen.count, 8u);
    EXPECT_EQ(seen.type, EnumData::Type::LegacyEightPoints);
    EXPECT_EQ(seen.flags, 1u);
    EXPECT_EQ(types, std::vector<int32_t>({1, 1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(curved.Points().points[5], (PointI{-1, -1}));
    EXPECT_TRUE(curved.IsDirty());

    _Legacy_SCircleColumn ring({1, 1}, {2, 2}, {3, 3}, 4, 0, 0);
    // A null group name asks for whatever group the shape has. The ring gives no type array, and
    // its points[0] is p1, so the write of (9, 9) changes p1 and leaves p0 alone.
    ring.EnumPointData(
        [&](const std::string&, EnumData& d, const MyObject*) {
            EXPECT_EQ(d.count, 3u);
            EXPECT_EQ(d.type, EnumData::Type::LegacyRing);
            EXPECT_EQ(d.intTypes, nullptr);
            EXPECT_EQ(d.points[0], (PointI{2, 2}));
            d.points[0] = {9, 9};
            return true;
        },
        nullptr, EnumPointParameters());
    EXPECT_EQ(ring.p1, (PointI{9, 9}));
    EXPECT_EQ(ring.p0, (PointI{1, 1}));

    int calls = 0;
    // The comma expression counts the call before returning false. The ring's group is called
    // circle, so a request for column never reaches the callback.
    ring.EnumPointData([&](const std::string&, EnumData&, const MyObject*) { return ++calls, false; }, "column",
                       EnumPointParameters());
    EXPECT_EQ(calls, 0);
}

TEST(LegacyObjects, FirstAndLastPointsWithTheirPaths)
{
    std::string path;
    _Legacy_SCurvedFeather feather(kEight, 4, 30, 8);
    EXPECT_EQ(*feather.GetFirstPoint(&path), kEight[0]);
    EXPECT_EQ(path, "column.0");
    EXPECT_EQ(*feather.GetLastPoint(&path), kEight[7]);
    EXPECT_EQ(path, "column.7");

    _Legacy_SColumnStitch empty;
    // A value that must survive: with no points both getters return null and do not touch the
    // path.
    path = "kept";
    EXPECT_EQ(empty.GetFirstPoint(&path), nullptr);
    EXPECT_EQ(empty.GetLastPoint(&path), nullptr);
    EXPECT_EQ(path, "kept");
    // GetPoints gives an empty list its point (0, 0).
    EXPECT_EQ(*empty.GetPoints(), (PointI{0, 0}));
    // The count is 1 because the GetPoints call above added the point. The null checks therefore
    // have to come before it.
    EXPECT_EQ(empty.GetCount(), 1u);

    _Legacy_SCircleColumn ring({1, 1}, {2, 2}, {3, 3}, 4, 0, 0);
    // First and last follow the roles p0 and p2, not the path order, which is why the first point
    // is circle.2 and the last is circle.1.
    EXPECT_EQ(*ring.GetFirstPoint(&path), (PointI{1, 1}));
    EXPECT_EQ(path, "circle.2");
    EXPECT_EQ(*ring.GetLastPoint(&path), (PointI{3, 3}));
    EXPECT_EQ(path, "circle.1");
    _Legacy_SCircleStitch circle({1, 1}, {2, 2}, 20);
    EXPECT_EQ(*circle.GetLastPoint(&path), (PointI{1, 1}));
    EXPECT_EQ(path, "circle.1");
}

TEST(LegacyObjects, ColumnsStitchNeedleDownColumnAndTheClosingRunWhenWidened)
{
    // Has to be alive before CreateStitches is called, as the shapes are never given it directly.
    LegacyGenerators gen;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});

    // With compensation 0 the points reach the generator unchanged and no closing run is added.
    _Legacy_SColumnStitch plain(kFour, 5, 7, 0);
    plain.CreateStitches(*ctx);
    ASSERT_EQ(gen.calls.size(), 1u);
    EXPECT_EQ(gen.calls[0].what, "column");
    EXPECT_EQ(gen.calls[0].density, 5u);
    EXPECT_EQ(gen.calls[0].value, 7u);
    auto stitches = Stitches(plain);
    ASSERT_EQ(stitches.size(), 5u); // needle down, then the four column points
    EXPECT_EQ(stitches[0].first, kFour[0]);
    // Stitching clears the dirty flag that every one of these objects starts with.
    EXPECT_FALSE(plain.IsDirty());

    // 200 %: each rung grows by twice its length at both ends.
    gen.calls.clear();
    _Legacy_SColumnStitch widened(kFour, 5, 7, 200);
    widened.CreateStitches(*ctx);
    ASSERT_EQ(gen.calls.size(), 1u);
    EXPECT_EQ(gen.calls[0].points, std::vector<PointI>({{0, -200}, {0, 300}, {1000, -200}, {1000, 300}}));
    // The needle-down stitch already uses the widened start, hence (0, -200) twice. The closing
    // run then goes from the widened end y = 300 back to the original y = 100 in steps of 80: 220,
    // 140, and a last short step of 40.
    EXPECT_EQ(StitchPoints(widened), std::vector<PointI>({{0, -200},
                                                          {0, -200},
                                                          {0, 300},
                                                          {1000, -200},
                                                          {1000, 300},
                                                          {1000, 220},
                                                          {1000, 140},
                                                          {1000, 100}}));

    // The satin ring closes in steps of 8.0: p2 moves 30 out along p0 to p2.
    gen.calls.clear();
    // p0 moves out to (0, -30) as well, while p1 keeps its place. The run back covers 30 in steps
    // of 8, from 130 over 122, 114 and 106 to the original 100.
    _Legacy_SCircleColumn ring({0, 0}, {50, 50}, {0, 100}, 4, 1, 30);
    ring.CreateStitches(*ctx);
    ASSERT_EQ(gen.calls.size(), 1u);
    EXPECT_EQ(gen.calls[0].points, std::vector<PointI>({{0, -30}, {50, 50}, {0, 130}}));
    const auto ringPoints = StitchPoints(ring);
    // One needle-down stitch, three from the generator and four closing ones; the comparison below
    // skips the first four.
    ASSERT_EQ(ringPoints.size(), 8u);
    EXPECT_EQ(std::vector<PointI>(ringPoints.begin() + 4, ringPoints.end()),
              std::vector<PointI>({{0, 122}, {0, 114}, {0, 106}, {0, 100}}));
}

TEST(LegacyObjects, CurvedShapesAreScaledAndHandedToTheirGenerators)
{
    LegacyGenerators gen;
    // The x scale is 2 and the y scale 0.5, so a swap of the two would show. Point 3, (200, 110),
    // becomes (400, 55).
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 0.5, {});
    _Legacy_SCurvedColumn curved(kEight, 6, 3, 0, 8);
    curved.CreateStitches(*ctx);
    _Legacy_SCurvedFeather feather(kEight, 2, 45, 8);
    feather.CreateStitches(*ctx);
    _Legacy_SCircleStitch circle({-3, 5}, {10, 10}, 25);
    circle.CreateStitches(*ctx);
    ASSERT_EQ(gen.calls.size(), 3u);
    EXPECT_EQ(gen.calls[0].what, "curved");
    EXPECT_EQ(gen.calls[0].points[3], (PointI{400, 55}));
    EXPECT_EQ(gen.calls[1].what, "feather");
    EXPECT_EQ(gen.calls[1].value, 450u); // stitch length x 10
    EXPECT_EQ(gen.calls[1].direction, 0);
    EXPECT_EQ(gen.calls[2].what, "circle");
    EXPECT_EQ(gen.calls[2].points, std::vector<PointI>({{-6, 3}, {20, 5}})); // 2.5 rounds away from zero
    // The circle's stitch length is passed on as it is, neither multiplied by 10 like the
    // feather's nor scaled.
    EXPECT_EQ(gen.calls[2].value, 25u);
    EXPECT_EQ(Stitches(circle)[0].first, (PointI{-6, 3}));
}

TEST(LegacyObjects, OneSidedFeatherDirectionFollowsSideAndTheFirstRung)
{
    LegacyGenerators gen;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    // Side 1 looks at the first rung: p1.y below 50 gives 1, while an equal or larger one gives
    // -1. Side 0 gives 1 in both rows. Sides -1 and 7 both give -1 at p1.y = 10.
    const struct {
        int32_t side;
        int32_t y1; // p0.y is 50
        int32_t direction;
    } rows[] = {{1, 10, 1}, {1, 50, -1}, {1, 90, -1}, {0, 50, 1}, {0, 90, 1}, {-1, 10, -1}, {7, 10, -1}};
    for (const auto& r : rows) {
        PointI p[8];
        std::copy(std::begin(kEight), std::end(kEight), p);
        // Only the first rung is changed, as the expected direction depends on its two y values
        // and the side.
        p[0].y = 50;
        p[1].y = r.y1;
        gen.calls.clear();
        _Legacy_SCurvedFeatherOneSide f(p, 4, 30, r.side, 8);
        f.CreateStitches(*ctx);
        ASSERT_EQ(gen.calls.size(), 1u);
        EXPECT_EQ(gen.calls[0].direction, r.direction) << r.side << " " << r.y1;
    }
}

TEST(LegacyObjects, DamagedShortListsGiveNoGroupAndNoStitches)
{
    LegacyGenerators gen;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    std::vector<std::unique_ptr<MyObject>> shorts;
    shorts.push_back(std::make_unique<_Legacy_SColumnStitch>());
    // The constructor takes an array of exactly four points, so a shorter list has to be put in
    // place directly.
    static_cast<_Legacy_SColumnStitch&>(*shorts.back()).Points().points.assign(kFour, kFour + 3);
    // The count of 7 cuts the eight-point array short, the way a damaged record would.
    shorts.push_back(std::make_unique<_Legacy_SCurvedColumn>(kEight, 4, 0, 10, 7));
    shorts.push_back(std::make_unique<_Legacy_SCurvedFeather>(kEight, 4, 30, 5));
    shorts.push_back(std::make_unique<_Legacy_SCurvedFeatherOneSide>(kEight, 4, 30, 1, 1));
    shorts.push_back(std::make_unique<_Legacy_SCurvedColumn>());
    for (auto& o : shorts) {
        int groups = 0;
        // No group is offered unless the list is complete, so a callback written for eight points
        // never sees fewer.
        o->EnumPointData([&](const std::string&, EnumData&, const MyObject*) { return ++groups, true; }, nullptr,
                         EnumPointParameters());
        EXPECT_EQ(groups, 0) << Describe(*o);
        o->CreateStitches(*ctx);
        // Not even the needle-down stitch is placed, yet the object counts as stitched and is no
        // longer dirty.
        EXPECT_TRUE(Stitches(*o).empty()) << Describe(*o);
        EXPECT_FALSE(o->IsDirty());
        // The missing points cannot be moved either.
        const PointI to{5, 5};
        // Index 7 lies past the end of each of these lists, so the call must return without
        // writing.
        o->SetPoint("column.7", &to, CurvePointType{}, EnumPointParameters());
    }
    EXPECT_TRUE(gen.calls.empty());
    // A record with a short list reads, describes and writes without its points group.
    auto back = Read(Record(*shorts[1]));
    ASSERT_TRUE(back);
    EXPECT_EQ(Describe(*back), "_Legacy_SCurvedColumn: \n"
                               "  density: 4\n"
                               "  compensation: 10\n"
                               "  patternNumber: 0\n"
                               "  pointData: \n");
}

TEST(LegacyObjects, ClonesCopySettingsAndPoints)
{
    for (auto& o : AllSix()) {
        auto c = o->Clone();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->ObjectName(), o->ObjectName());
        EXPECT_EQ(Describe(*c), Describe(*o));
    }
    // The four-point column copies only a list of exactly four points.
    _Legacy_SColumnStitch three(7, 1, 2);
    three.Points().points.assign(kFour, kFour + 3);
    auto c = three.Clone();
    // The list of three is dropped as a whole while the settings are still copied, so the clone is
    // empty with density 7.
    EXPECT_EQ(static_cast<_Legacy_SColumnStitch&>(*c).Points().points.size(), 0u);
    EXPECT_EQ(static_cast<_Legacy_SColumnStitch&>(*c).density, 7u);
    // The eight-point types copy what a damaged list holds.
    _Legacy_SCurvedFeather seven(kEight, 4, 30, 7);
    EXPECT_EQ(static_cast<_Legacy_SCurvedFeather&>(*seven.Clone()).Points().points.size(), 7u);

    // CopyProperties takes settings only from the same type.
    _Legacy_SCurvedFeather target(kEight, 1, 1, 8);
    // Has density and stitch length like the target, but is a different type, so neither value may
    // be taken over.
    _Legacy_SCurvedFeatherOneSide other(kEight, 9, 9, 1, 8);
    target.CopyProperties(&other);
    EXPECT_EQ(target.density, 1u);
    // Holds only four points on purpose: the target must keep its own eight, which shows that
    // settings are copied without points.
    _Legacy_SCurvedFeather source(kFour, 6, 66, 4);
    target.CopyProperties(&source);
    EXPECT_EQ(target.density, 6u);
    EXPECT_EQ(target.stitchLength, 66u);
    EXPECT_EQ(target.Points().points.size(), 8u);
}

TEST(LegacyObjects, ConversionsBetweenTheLegacyTypes)
{
    _Legacy_SCurvedColumn curved(kEight, 6, 3, 9, 8);
    // Id 14 is the two-sided feather. Points and density carry over; the column has no stitch
    // length, so the feather's default of 30 applies.
    auto feather = curved.ConvertObject(14, 0);
    ASSERT_TRUE(feather);
    auto& f = static_cast<_Legacy_SCurvedFeather&>(*feather);
    EXPECT_EQ(f.density, 6u);
    EXPECT_EQ(f.stitchLength, 30u);
    EXPECT_EQ(f.Points().points, curved.Points().points);
    auto oneSide = curved.ConvertObject(17, 0);
    ASSERT_TRUE(oneSide);
    EXPECT_EQ(static_cast<_Legacy_SCurvedFeatherOneSide&>(*oneSide).side, 0);

    // A stitch length other than the default 30, so a value carried over by mistake would be
    // noticed.
    _Legacy_SCurvedFeather longFeather(kEight, 2, 99, 8);
    auto column = longFeather.ConvertObject(12, 0);
    ASSERT_TRUE(column);
    auto& c = static_cast<_Legacy_SCurvedColumn&>(*column);
    EXPECT_EQ(c.density, 2u);
    EXPECT_EQ(c.compensation, 0u);
    EXPECT_EQ(c.patternNumber, 0u);
    // Both feather types have a stitch length, yet the conversion keeps the default 30 and drops
    // the 99.
    EXPECT_EQ(static_cast<_Legacy_SCurvedFeather&>(*_Legacy_SCurvedFeatherOneSide(kEight, 3, 99, 1, 8)
                                                         .ConvertObject(14, 0))
                  .stitchLength,
              30u);

    // Targets the types do not offer.
    EXPECT_EQ(longFeather.ConvertObject(29, 0), nullptr);
    EXPECT_EQ(curved.ConvertObject(30, 0), nullptr);
    EXPECT_EQ(_Legacy_SCircleColumn().ConvertObject(37, 0), nullptr);
    EXPECT_EQ(_Legacy_SCircleStitch().ConvertObject(29, 0), nullptr);
    EXPECT_EQ(_Legacy_SColumnStitch(kFour, 4, 0, 0).ConvertObject(12, 0), nullptr);
}

TEST(LegacyObjects, SatinConversionsGoThroughTheInstalledFactory)
{
    // The default factory makes the satin column itself.
    {
        auto real = _Legacy_SColumnStitch(kFour, 5, 7, 12).ConvertObject(29, 0);
        const auto* column = dynamic_cast<const SContinuousSatin*>(real.get());
        ASSERT_TRUE(column);
        EXPECT_EQ(column->Column().points, std::vector<PointI>(kFour, kFour + 4));
        EXPECT_EQ(column->densityData.baseDensity, 5);
        EXPECT_EQ(column->compensation, 12);
        EXPECT_EQ(column->patternNumber, 7);
    }
    // No factory installed: nothing to convert into.
    IAreaObjectsFactory* previous = GetAreaObjectsFactory();
    SetAreaObjectsFactory(nullptr);
    // An EXPECT, not an ASSERT: a failing ASSERT would leave the test here and the null factory
    // would stay installed for later tests.
    EXPECT_EQ(_Legacy_SColumnStitch(kFour, 4, 0, 0).ConvertObject(29, 0), nullptr);
    SetAreaObjectsFactory(previous);

    FakeAreaFactory factory;
    auto satin = _Legacy_SColumnStitch(kFour, 5, 7, 12).ConvertObject(29, 0);
    const FakeSatin* s = SatinIn(satin.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(satin->ObjectName(), ObjectTypes::ContinuousSatin);
    EXPECT_EQ(s->points, std::vector<PointI>(kFour, kFour + 4));
    // A four-point column consists of its first and last rung alone, so all its points are
    // corners.
    EXPECT_EQ(s->types, std::vector<int32_t>({1, 1, 1, 1}));
    EXPECT_EQ(s->density, 5u);
    EXPECT_EQ(s->compensation, 12u);
    EXPECT_EQ(s->patternNumber, 7u);

    // 37 is the satin's own wrapper, asked with the same option.
    auto wrapped = _Legacy_SColumnStitch(kFour, 5, 7, 12).ConvertObject(37, 4);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->ObjectName(), ObjectTypes::ContinuousSatinLike);
    EXPECT_EQ(SatinIn(wrapped.get())->wrappedWithOption, 4u);

    _Legacy_SCurvedColumn seven(kEight, 4, 0, 0, 7);
    EXPECT_EQ(seven.ConvertObject(29, 0), nullptr);
    _Legacy_SColumnStitch five(4, 0, 0);
    // One point too many is refused like one too few: the conversion wants exactly four.
    five.Points().points = {kFour[0], kFour[1], kFour[2], kFour[3], kFour[0]};
    EXPECT_EQ(five.ConvertObject(29, 0), nullptr);

    _Legacy_SCurvedColumn curved(kEight, 6, 3, 9, 8);
    auto plain = curved.ConvertObject(29, 0);
    ASSERT_TRUE(SatinIn(plain.get()));
    EXPECT_EQ(SatinIn(plain.get())->points, std::vector<PointI>(kEight, kEight + 8));
    // Without the fitting option the eight points go over unchanged, and the inner ones are marked
    // as curve points.
    EXPECT_EQ(SatinIn(plain.get())->types, std::vector<int32_t>({1, 1, 0, 0, 0, 0, 1, 1}));

    // Option bit 0: the fitted rails interleaved, corners at both ends.
    auto smooth = curved.ConvertObject(37, 1);
    const FakeSatin* sm = SatinIn(smooth.get());
    ASSERT_TRUE(sm);
    // The rails are pulled apart by index, even ones to A and odd ones to B, because the fit works
    // on four points per rail.
    const PointI railA[4] = {kEight[0], kEight[2], kEight[4], kEight[6]};
    const PointI railB[4] = {kEight[1], kEight[3], kEight[5], kEight[7]};
    std::vector<PointI> fittedA, fittedB;
    // The expected points come from the same fitting function, so this test covers how its result
    // is arranged and typed, not the fit itself.
    Lagrange4ToCardinal(railA, railB, fittedA, fittedB);
    ASSERT_EQ(fittedA.size(), fittedB.size());
    std::vector<PointI> interleaved;
    // Back to rung order: fitted point i of rail A goes to index 2i and that of rail B to 2i + 1.
    for (size_t i = 0; i < fittedA.size(); ++i) {
        interleaved.push_back(fittedA[i]);
        interleaved.push_back(fittedB[i]);
    }
    EXPECT_EQ(sm->points, interleaved);
    std::vector<int32_t> types(interleaved.size(), 0);
    // The first two and the last two entries are the end rungs. With five fitted points per rail,
    // for example, these would be indices 0, 1, 8 and 9.
    types[0] = types[1] = types[types.size() - 2] = types.back() = 1;
    EXPECT_EQ(sm->types, types);
    EXPECT_EQ(sm->wrappedWithOption, 1u);
}

TEST(LegacyObjects, FeathersConvertToTheWrappedFeatheredSatin)
{
    FakeAreaFactory factory;
    auto both = _Legacy_SCurvedFeather(kEight, 2, 45, 8).ConvertObject(37, 0);
    const FakeSatin* b = SatinIn(both.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(both->ObjectName(), ObjectTypes::ContinuousSatinLike);
    EXPECT_EQ(b->kind, ObjectTypes::FeatheredSatin);
    // 0 stands for feathering on both sides; the one-sided type below gives 1 or 2.
    EXPECT_EQ(b->featherSide, 0);
    EXPECT_EQ(b->density, 2u);
    EXPECT_EQ(b->stitchLength, 45u);
    EXPECT_EQ(b->types, std::vector<int32_t>({1, 1, 0, 0, 0, 0, 1, 1}));
    // Six points are too few, so nothing is made, just as for the columns.
    EXPECT_EQ(_Legacy_SCurvedFeather(kEight, 2, 45, 6).ConvertObject(37, 0), nullptr);

    // Side 1 gives 1 when p1.y is above 50 and 2 otherwise; side -1 gives 2 at 60 and 1 at 50. A
    // level rung thus counts with the smaller values here, whereas the stitch direction counts it
    // with the larger ones. Side 0 gives 1 either way, and 5 gives 1 at 40.
    const struct {
        int32_t side;
        int32_t y1; // p0.y is 50
        int32_t featherSide;
    } rows[] = {{1, 60, 1}, {1, 50, 2}, {1, 40, 2}, {-1, 60, 2}, {-1, 50, 1}, {0, 60, 1}, {0, 40, 1}, {5, 40, 1}};
    for (const auto& r : rows) {
        PointI p[8];
        std::copy(std::begin(kEight), std::end(kEight), p);
        p[0].y = 50;
        p[1].y = r.y1;
        auto o = _Legacy_SCurvedFeatherOneSide(p, 3, 35, r.side, 8).ConvertObject(37, 0);
        ASSERT_TRUE(SatinIn(o.get()));
        EXPECT_EQ(SatinIn(o.get())->featherSide, r.featherSide) << r.side << " " << r.y1;
    }
}
