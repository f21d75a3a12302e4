/*
 * Checks the decorative fills from their stored bytes to their stitches. Small builder functions
 * make one object of each type on a shared triangle, and the table kTypes pairs each builder with
 * the bytes its record must have; the record, damage, index and conversion tests all loop over
 * that table. The sewing tests create fake generators first, let CreateStitches run on a context
 * with chosen scales, and then read from the fakes which settings arrived and from the object's
 * stitch buffer what was sewn. The conversion tests at the end also swap the global area factory,
 * which has to be put back before later tests run.
 */
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "LineGeneratorFakes.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"
#include "SpecialityFillFakes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::FromHex;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

const std::vector<PointI> kTriangle = {{0, 0}, {10, 0}, {10, 10}};
const std::vector<ECurvePointType> kCorners = {K, K, K};

// Arguments after the outline go on to the constructor of T, such as the angle of a motif fill.
// Start 1 and end 2 differ from each other and from 0, so an index that is lost or swapped shows
// up in the results.
template <class T, class... A>
std::unique_ptr<T> OnTriangle(A... extra)
{
    auto o = std::make_unique<T>(kTriangle.data(), kCorners.data(), 3, extra...);
    o->SetStartIndex(1, ESetIndexFailure::Refuse);
    o->SetEndIndex(2, ESetIndexFailure::Refuse);
    return o;
}

// Each type with settings away from its defaults, on the triangle with start 1, end 2.
std::unique_ptr<SCrosshatchFill> Crosshatch()
{
    auto o = OnTriangle<SCrosshatchFill>();
    o->gap = 40;
    // The second angle keeps its default of 150, which the expected record and the generator test
    // both rely on.
    o->angles[0] = 30;
    o->stitchLengthInner = 25;
    o->stitchType = 2;
    o->zigzagWidth = 7;
    return o;
}

std::unique_ptr<SCurvedCrosshatchFill> Curved()
{
    auto o = OnTriangle<SCurvedCrosshatchFill>();
    o->SetSpacing(40);
    o->SetAngle1(200);
    // An angle of -1 switches the second line family off. It is stored in 16 bits as ffff and
    // reaches the generator as -1, without being turned into radians.
    o->SetAngle2(-1);
    o->SetInnerStitchLength(25);
    o->SetStitchType(ECurvedCrosshatchFillType::Motif);
    o->SetCurveRadius1(-1);
    o->motifHeight = 70;
    o->motifWidth = 60;
    o->motifId = 12;
    o->minimumGap = 3;
    o->reverse = true;
    o->kerning = true;
    return o;
}

std::unique_ptr<SEchoFill> Echo()
{
    auto o = OnTriangle<SEchoFill>();
    o->gap = 30;
    o->echoCount = 3;
    o->echoStyle = 1;
    o->echoDirection = 2;
    o->stitchType = 1;
    o->stitchLength = 12;
    return o;
}

std::unique_ptr<SMotifFill> Motif()
{
    auto o = OnTriangle<SMotifFill>(10);
    o->motifs[0].bReverse = o->motifs[0].bMirror = true;
    // The order is id, height, width, reverse, mirror. In the record the two flags share one byte,
    // reverse as 1 and mirror as 2, so this motif writes 02 and the first one, with both set,
    // writes 03.
    o->motifs[1] = {12, 6, 70, false, true};
    o->isTripleRun = true;
    o->gapHeight = -1;
    o->gapWidth = 2;
    o->offsetHeight = 3;
    o->offsetWidth = 4;
    o->usingMotif2 = true;
    return o;
}

std::unique_ptr<SSpecialityFill> Speciality()
{
    // The optional 20 is the stitch length; without it the constructor takes 15.
    auto o = OnTriangle<SSpecialityFill>(QorSoftware::optional<int32_t>(20));
    o->subType = SSpecialityFill::Radial;
    o->singleRun = false;
    o->height = 70;
    o->minimumGap = -2;
    o->fitToLine = true;
    o->kerning = true;
    o->useMotif = true;
    // With no markers and a base density of 5, the density data at the end of the record is short
    // and fixed: the base value and a marker count of 0.
    o->spiralDensity.markers.clear();
    o->spiralDensity.baseDensity = 5;
    return o;
}

std::unique_ptr<SVadadAderFill> Wave()
{
    auto o = OnTriangle<SVadadAderFill>();
    o->smooth = -1;
    o->stitchLength = 25;
    o->motifHeight = 70;
    o->motifMirror = true;
    o->motifKerning = true;
    const PointI line[2] = {{0, 0}, {10, 10}};
    const ECurvePointType types[2] = {C, C};
    // This line ends up behind the shape in the record: one line, two points, then x, y and type
    // for both. Without it the tail in kTypes would not match.
    o->GuideLines().AddLine(line, types, 2, EIsQorBezierCurveAllowed::No);
    return o;
}

// One fill type and its expected record. The header has 8 bytes: type and schema with 2 bytes
// each, then a 4-byte length that counts what follows the header. For the crosshatch that is 28
// bytes of own fields and 25 of shape, 53 or 35 in hex. A field added to a body therefore changes
// the length string too.
struct TypeCase {
    const char* name;
    std::function<std::unique_ptr<MyObjectWithHoles>()> make;
    const char* type;   // the record header's type field
    unsigned schemas[3]; // written for the current version, 1 and 2
    const char* length;
    const char* body;    // the own fields; the shape and what follows are kShape and tail
    const char* tail;
};

// The triangle: three corners as x, y varints and a type byte, no holes, start 1, end 2.
const char* const kShape = " 03000000 000001 140001 141401 00000000 01000000 02000000";

// Numbers are written low byte first, so 575 is 3f020000. Coordinates are varints that hold a
// positive value doubled: 10 becomes 14 in hex and 5 becomes 0a. The entries are compared byte for
// byte, so their field order is the stored order.
const TypeCase kTypes[] = {
    // gap, angle count 2, angles 30 and 150, inner length, stitch type, zigzag width
    {"crosshatch", [] { return Crosshatch(); }, "2100", {1, 1, 0}, "35000000",
     "28000000 02000000 1e000000 96000000 19000000 02000000 07000000", ""},
    // spacing, angles 200 and -1 in 16 bits, inner length, stitch type 4, radii
    // -1, 0.5, 0.5, 0.5, motif height, width, id, minimum gap, flags reverse,
    // kerning and single run
    {"curved crosshatch", [] { return Curved(); }, "2a00", {1, 1, 0}, "4a000000",
     "28000000 c800 ffff 19000000 04000000 000080bf 0000003f 0000003f 0000003f 46000000 3c000000 0c000000 "
     "03000000 19",
     ""},
    // gap, count, style, direction, stitch type, stitch length
    {"echo", [] { return Echo(); }, "2900", {1, 1, 0}, "31000000",
     "1e000000 03000000 01000000 02000000 01000000 0c000000", ""},
    // angle 10; motif 1 height 5, width 80, id 575, reversed and mirrored; motif 2
    // height 6, width 70, id 12, mirrored; triple run, stitch length, gaps -1 and 2,
    // offsets 3 and 4, second motif on, not centred
    {"motif", [] { return Motif(); }, "1300", {3, 3, 2}, "4e000000",
     "0a000000 05000000 50000000 3f020000 03 06000000 46000000 0c000000 02 01 14000000 ffffffff 02000000 "
     "03000000 04000000 01 00",
     ""},
    // radial, spacing, stitch length 20, curve line, triple run, width, height,
    // minimum gap -2, fit to line, pattern 575, not reversed, kerning, not mirrored,
    // radial point (5, 5) as varints, shape 10, motif, contour type, single density;
    // after the shape the density data: single, base 5, no markers
    {"speciality", [] { return Speciality(); }, "1400", {4, 2, 3}, "54000000",
     "01000000 32000000 14000000 01 00 50000000 46000000 feffffff 01 3f020000 00 01 00 0a 0a 0a000000 01 "
     "01000000 14000000",
     " 00 00 05000000 00000000"},
    // flags 7, smooth -1, density, stitch length, pattern 36, single run, motif width
    // and height, gap, mirrored, not fitted, pattern 575, not reversed, kerning,
    // motif stitch length; after the shape one guide line (0,0) (10,10) of curve points
    {"multi-wave", [] { return Wave(); }, "2800", {1, 1, 0}, "54000000",
     "07000000 ffffffff 14000000 19000000 24000000 01 50000000 46000000 00000000 01 00 3f020000 00 01 "
     "14000000",
     " 01000000 02000000 000000 141400"},
};

// Read as a shape list does: an exception of the archiver ends the list.
bool NoObject(const Bytes& bytes)
{
    Reader r(bytes);
    try {
        // A null object and an exception count alike, because either way the caller gets nothing
        // to add to its list.
        return ReadObject(r) == nullptr;
    } catch (...) {
        return true;
    }
}

// Gives the schema as the two header bytes, low byte first: 3 becomes 0300. The second byte is
// fixed at 00, so the value has to stay below 256.
std::string SchemaHex(unsigned s)
{
    char buf[8];
    snprintf(buf, sizeof buf, "%02x00", s);
    return buf;
}

} // namespace

TEST(DecorativeFills, PayloadsPerTypeAndSchema)
{
    for (const auto& c : kTypes) {
        const auto o = c.make();
        for (int v = 0; v < 3; ++v) {
            // v picks the version to write for and the matching entry of schemas: 0 is the current
            // one, then 1 and 2. The body is the same in all three; what changes is the schema
            // number, as with the motif fill's 3, 3 and 2.
            const Bytes bytes = Record(*o, SchemaWriteVersion(v));
            const std::string hex = std::string(c.type) + SchemaHex(c.schemas[v]) + c.length + c.body + kShape + c.tail;
            EXPECT_EQ(bytes, FromHex(hex)) << c.name << " version " << v;
            auto back = Read(bytes);
            ASSERT_NE(back, nullptr) << c.name;
            // Comparing the descriptions finds settings that are lost on reading, and writing the
            // copy again finds fields that are read into the wrong place but do not show in the
            // description.
            EXPECT_EQ(Describe(*back), Describe(*o)) << c.name;
            EXPECT_EQ(Record(*back, SchemaWriteVersion(v)), bytes) << c.name;
        }
    }
}

TEST(DecorativeFills, RoundTripWithHolesInEveryVersion)
{
    const PointI hole[3] = {{2, 1}, {4, 1}, {4, 3}};
    const ECurvePointType types[3] = {K, K, K};
    for (const auto& c : kTypes) {
        auto o = c.make();
        // The hole lies inside the triangle, since y stays below x at each of its points. The
        // check of the hole is turned off with None.
        ASSERT_TRUE(o->AddHole(hole, types, 3, MyObjectWithHoles::VerifyLevel::None));
        if (auto* s = dynamic_cast<SSpecialityFill*>(o.get())) {
            const int32_t d[2] = {4, 8};
            // Two density values make the data behind the shape longer than in the payload test,
            // so reading and writing the multiple form is covered as well.
            s->spiralDensity.SetMultiDensity(d, 2);
        }
        for (int v = 0; v < 3; ++v) {
            const Bytes bytes = Record(*o, SchemaWriteVersion(v));
            auto back = Read(bytes);
            ASSERT_NE(back, nullptr) << c.name;
            // Read answers the base type, which does not offer the shape, so the holes are counted
            // through a cast.
            auto* b = dynamic_cast<MyObjectWithHoles*>(back.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Shape()->holes.size(), 1u) << c.name;
            EXPECT_EQ(Describe(*back), Describe(*o)) << c.name;
            EXPECT_EQ(Record(*back, SchemaWriteVersion(v)), bytes) << c.name;
            // Every copy keeps settings, shape and indices.
            EXPECT_EQ(Describe(*o->Clone()), Describe(*o)) << c.name;
        }
    }
}

TEST(DecorativeFills, TruncatedAndUnknownSchemasAreDropped)
{
    for (const auto& c : kTypes) {
        const Bytes good = Record(*c.make());
        // Every cut of the payload, the record's length cut with it: no object, the
        // archiver's out-of-bytes exception at most, no crash.
        for (size_t cut = 8; cut < good.size(); ++cut) {
            // The cut starts at 8 to keep the header whole. The low length byte is set to what
            // remains, for example 12 for a cut at 20, so the reader meets a consistent record
            // that ends in the middle of its fields. One byte is enough while a payload stays
            // below 256; the longest here has 84.
            Bytes bytes(good.begin(), good.begin() + long(cut));
            bytes[4] = uint8_t(cut - 8);
            EXPECT_TRUE(NoObject(bytes)) << c.name << " cut " << cut;
        }
        Bytes bad = good;
        // Byte 2 is the low byte of the schema. A record with a schema no type knows gives no
        // object and sets the lowest state bit, yet the reader stands at the record's end, where a
        // next record would begin.
        bad[2] = 9;
        Reader r(bad);
        EXPECT_EQ(ReadObject(r), nullptr) << c.name;
        EXPECT_EQ(r.GetState() & 1u, 1u);
        EXPECT_EQ(r.GetPos(), bad.size());
    }
    // Schemas each type does not know, though others do.
    struct Old {
        std::function<std::unique_ptr<MyObject>()> make;
        uint8_t schema;
    } old[] = {{[] { return Motif(); }, 1}, {[] { return Speciality(); }, 1}, {[] { return Wave(); }, 2},
               {[] { return Echo(); }, 2}, {[] { return Crosshatch(); }, 2}};
    for (auto& o : old) {
        Bytes bytes = Record(*o.make());
        // Just the schema number changes. Motif fills write 3 and 2, so 1 is foreign to them,
        // while 2 is foreign to the echo, crosshatch and wave fills, which write 1 and 0.
        bytes[2] = o.schema;
        EXPECT_TRUE(NoObject(bytes)) << int(o.schema);
    }
}

TEST(DecorativeFills, AngleCountsAndFlagBytesOnReading)
{
    // One angle: the second family is off; three: the third is read and dropped.
    auto c = Crosshatch();
    Bytes one = Record(*c);
    // After the 8 header bytes come the gap at 0, the angle count at 4 and the angles at 8 and 12.
    // Taking out bytes 12 to 15 removes the second angle; the count and the record length must
    // follow, or the reader would take the next field for an angle.
    one.erase(one.begin() + 8 + 12, one.begin() + 8 + 16);
    one[8 + 4] = 1;
    one[4] -= 4;
    auto back = Read(one);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<SCrosshatchFill&>(*back).angles[0], 30);
    // The missing second angle reads as -1, not as the default 150.
    EXPECT_EQ(dynamic_cast<SCrosshatchFill&>(*back).angles[1], -1);
    Bytes three = Record(*c);
    const uint8_t extra[4] = {5, 0, 0, 0};
    // Position 16 is just behind the second angle, so the 5 becomes the third one. The length
    // grows by the same four bytes, and the fields after the angles must still be found.
    three.insert(three.begin() + 8 + 16, extra, extra + 4);
    three[8 + 4] = 3;
    three[4] += 4;
    back = Read(three);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<SCrosshatchFill&>(*back).angles[1], 150);
    // A huge angle count ends at the record's end instead of allocating.
    Bytes huge = Record(*c);
    // The count becomes 0xffffffff while the record still holds two angles.
    huge[8 + 4] = huge[8 + 5] = huge[8 + 6] = huge[8 + 7] = 0xff;
    EXPECT_TRUE(NoObject(huge));

    // Motif flag bytes: 2 mirrored only; a triple-run byte of 7 is true.
    Bytes m = Record(*Motif());
    // The flag byte of the first motif follows the angle and three fields of 4 bytes, hence offset
    // 16. It was 3, reversed and mirrored; 2 leaves the mirroring.
    m[8 + 16] = 2;
    m[8 + 34] = 7;
    back = Read(m);
    auto& mf = dynamic_cast<SMotifFill&>(*back);
    EXPECT_FALSE(mf.motifs[0].bReverse);
    EXPECT_TRUE(mf.motifs[0].bMirror);
    EXPECT_TRUE(mf.isTripleRun);
}

TEST(DecorativeFills, StoredIndicesBeyondTheOutlineStitchFromPointZero)
{
    FakeGenerators::SpecialityFills gen;
    FakeGenerators::MotifFills motifs;
    FakeGenerators::Lines lines;
    // The fakes hand these lines back as generated results, so the fills have something to sew and
    // the stitch counts below can be above zero.
    gen.path = {{1, 1}, {2, 2}};
    gen.rings = {{{0, 0}, {9, 0}, {0, 0}}};
    for (const auto& c : kTypes) {
        auto o = c.make();
        // The indices are written straight into the shape, past the checks of SetStartIndex and
        // SetEndIndex. They also survive the record, so it is CreateStitches that has to cope with
        // 40 and -3 on an outline of three points.
        o->Shape()->startIndex = 40;
        o->Shape()->endIndex = -3;
        auto back = Read(Record(*o));
        ASSERT_NE(back, nullptr);
        auto ctx = ICreateStitchesContext::MakeDefault(2.0, 3.0, {});
        back->CreateStitches(*ctx);
        EXPECT_GT(ctx->GetStitchesCount(), 0u) << c.name;
    }
    // Every generator got index 0 and the start point at outline point 0.
    for (const auto& g : gen.crosshatch)
        EXPECT_EQ(std::make_pair(g.startIndex, g.endIndex), std::make_pair(0, 0));
    // Point 0 is (0,0), which the scales of 2 and 3 leave where it is.
    for (const auto& e : gen.crosshatchEnds)
        EXPECT_EQ(e.first, (PointI{0, 0}));
    for (const auto& g : gen.echo)
        EXPECT_EQ(std::make_pair(g.shape.startIndex, g.shape.endIndex), std::make_pair(0, 0));
    ASSERT_EQ(gen.trimmed.size(), 3u); // curved crosshatch, radial, wave
    // For these generators start and end are points rather than indices, so both are compared with
    // the first point of the run the generator was given.
    for (const auto& t : gen.trimmed)
        EXPECT_EQ(std::make_pair(t.generator->startPoint, t.generator->endPoint),
                  std::make_pair(t.generator->runPoints.front(), t.generator->runPoints.front()));
    ASSERT_EQ(motifs.calls.size(), 1u);
    EXPECT_EQ(std::make_pair(motifs.calls[0].startIndex, motifs.calls[0].endIndex), std::make_pair(0, 0));
}

TEST(CrosshatchFill, GeneratorSetUpAndSewing)
{
    FakeGenerators::SpecialityFills gen;
    FakeGenerators::Lines lines;
    auto o = Crosshatch();
    gen.path = {{3, 3}, {4, 4}, {5, 5}};
    // The generator gets each angle as 360 minus the stored one: 30 becomes 330 and 0 becomes 360.
    // A second angle equal to the first, or -1, leaves a single family. Just stitch type 2 passes
    // the zigzag width on, and type 3 sews the path as a triple run. The last column is the answer
    // of DetermineAngleType: 0 for 0 and 90, 1 for 30 and 150, 2 for 45 twice and 3 for the
    // remaining pair.
    struct Case {
        int32_t a1, a2;
        uint32_t type;
        std::vector<int32_t> angles;
        bool singlePass;
        int32_t zigzag;
        ERunType run;
        int32_t angleType;
    } cases[] = {
        {30, 150, 2, {330, 210}, false, 7, ERunType::Running, 1},
        {45, 45, 0, {315}, true, 0, ERunType::Running, 2},
        {0, 90, 3, {360, 270}, true, 0, ERunType::Triple, 0},
        {60, -1, 1, {300}, false, 0, ERunType::Running, 3},
    };
    for (const auto& c : cases) {
        o->angles[0] = c.a1;
        o->angles[1] = c.a2;
        o->stitchType = c.type;
        EXPECT_EQ(o->DetermineAngleType(), c.angleType) << c.a1 << " " << c.a2;
        auto ctx = ICreateStitchesContext::MakeDefault(2.0, 1.0, {});
        o->CreateStitches(*ctx);
        const auto& g = gen.crosshatch.back();
        EXPECT_EQ(g.angles, c.angles);
        EXPECT_EQ(g.singlePass, c.singlePass);
        EXPECT_EQ(g.zigzagWidth, c.zigzag);
        EXPECT_EQ(g.gap, 40);
        EXPECT_EQ(g.travelStitchLength, 20);
        EXPECT_EQ(g.stitchLengthInner, 25);
        // The outline is scaled by 2 in x and 1 in y before it is handed over, and the first point
        // is repeated to close it. Start and end are the scaled points 1 and 2.
        EXPECT_EQ(g.points, (std::vector<PointI>{{0, 0}, {20, 0}, {20, 10}, {0, 0}}));
        EXPECT_EQ(gen.crosshatchEnds.back(), std::make_pair(PointI{20, 0}, PointI{20, 10}));
        EXPECT_EQ(lines.runs.back().type, c.run);
        EXPECT_EQ(lines.runs.back().stitchLength, 25u);
    }
    // A path whose types do not match its points is not sewn.
    gen.pathTypes = {1};
    // The path still has three points while one type is set, so the run count must stay as it was
    // and no stitch may appear, not even the needle going down at the start.
    const size_t runs = lines.runs.size();
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o->CreateStitches(*ctx);
    EXPECT_EQ(lines.runs.size(), runs);
    EXPECT_EQ(ctx->GetStitchesCount(), 0u);
    EXPECT_EQ(SCrosshatchFill().DetermineAngleType(), 3);
}

TEST(CrosshatchFill, ContoursCloseOnScaledPointsAndTheGeneratorsCurvesAreSewn)
{
    FakeGenerators::SpecialityFills gen;
    FakeGenerators::Lines lines;
    const ECurvePointType C = ECurvePointType::CurvePoint;
    const struct {
        std::vector<PointI> outline;
        std::vector<ECurvePointType> types;
        std::vector<PointI> scaled;
        std::vector<int32_t> scaledTypes;
    } cases[] = {
        // Open after scaling: closed with a corner, whatever the first point's type.
        {{{0, 0}, {10, 0}, {10, 10}}, {C, K, C}, {{0, 0}, {20, 0}, {20, 4}, {0, 0}}, {0, 1, 0, 1}},
        // Apart before scaling, one point after it: not closed again.
        {{{0, 0}, {10, 0}, {10, 10}, {0, 1}}, {C, K, K, C}, {{0, 0}, {20, 0}, {20, 4}, {0, 0}}, {0, 1, 1, 0}},
    };
    // With y scaled by 0.4, a y of 10 becomes 4 and the point (0,1) rounds to (0,0). In the second
    // case the outline therefore already ends on its first point, and adding another would leave
    // two equal points at the end. Its last type stays 0, whereas a point added for closing gets
    // type 1.
    for (const auto& c : cases) {
        SCrosshatchFill o(c.outline.data(), c.types.data(), int32_t(c.outline.size()));
        gen.path = {{3, 3}, {30, 3}, {30, 30}, {3, 30}};
        gen.pathTypes = {1, 0, 0, 1};
        auto ctx = ICreateStitchesContext::MakeDefault(2.0, 0.4, {});
        o.CreateStitches(*ctx);
        ASSERT_FALSE(gen.crosshatch.empty());
        EXPECT_EQ(gen.crosshatch.back().points, c.scaled);
        EXPECT_EQ(gen.crosshatch.back().pointTypes, c.scaledTypes);
        // The path is sewn with the generator's own point types.
        CCurveRep rep(gen.path.data(), gen.pathTypes.data(), gen.path.size(), false);
        ASSERT_FALSE(lines.runs.empty());
        // The expected curve is built from the fake's points and types, so the test fails if the
        // path is sewn as plain corners or with types of the outline.
        EXPECT_EQ(lines.runs.back().curve, rep.AsQorCurve());
    }
}

TEST(CurvedCrosshatchFill, HandlesSitOnTheirGuidesAndDraggingSetsTheRadius)
{
    const std::vector<PointI> rect = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    SCurvedCrosshatchFill o(rect.data(), std::vector<ECurvePointType>(4, K).data(), 4);
    o.SetAngle1(0);
    o.SetAngle2(90);
    // The guides are computed with the object's own radii, so each handle can be checked against
    // the segment it belongs to.
    const auto guides = CalculateCurveRadiusPoints(rect, 0, 90, o.Params().curveRadius);
    std::vector<PointI> handles;
    o.EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject*) {
            if (g == "curveRadius")
                handles.assign(d.points, d.points + d.count);
            // Returning false tells the object that the points were not changed; the handles are
            // just copied out.
            return false;
        },
        "curveRadius", EnumPointParameters());
    ASSERT_EQ(handles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Radius 0.5: three quarters along the guide.
        const auto [s, e] = guides.segments[size_t(i)];
        // A radius runs from -1 at the start of its guide to 1 at the end, so the fraction along
        // the guide is (radius + 1) / 2, which is 0.75 for 0.5. One unit of tolerance covers the
        // rounding to whole coordinates.
        EXPECT_NEAR(handles[size_t(i)].x, s.x + 0.75 * (e.x - s.x), 1) << i;
        EXPECT_NEAR(handles[size_t(i)].y, s.y + 0.75 * (e.y - s.y), 1) << i;
        EXPECT_EQ(o.Params().curveRadiusPoints[i], handles[size_t(i)]);
    }
    // The flag is cleared first, so that IsDirty afterwards shows the effect of SetPoint and not
    // of the setters above.
    o.SetDirty(false);
    const auto [s2, e2] = guides.segments[2];
    // The number in the group name counts from 0 and the getters count from 1, so curveRadius.2 is
    // the third radius. The start of the guide gives -1.
    o.SetPoint("curveRadius.2", &s2, CurvePointType{}, EnumPointParameters());
    EXPECT_FLOAT_EQ(o.GetCurveRadius3(), -1);
    EXPECT_TRUE(o.IsDirty());
    // A point three guide lengths past the end would work out to a radius of 7; it is held at 1.
    const PointI beyond{e2.x + 3 * (e2.x - s2.x), e2.y + 3 * (e2.y - s2.y)};
    o.SetPoint("curveRadius.2", &beyond, CurvePointType{}, EnumPointParameters());
    EXPECT_FLOAT_EQ(o.GetCurveRadius3(), 1);
    // A receiver that moves the handles has them set through SetPoint.
    o.EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject*) {
            if (g != "curveRadius")
                return false;
            // The receiver moves the point in the buffer it was given and returns true. The object
            // then takes the change over, which shows as radius -1, the start of the first guide.
            d.points[0] = guides.segments[0].first;
            return true;
        },
        nullptr, EnumPointParameters());
    EXPECT_FLOAT_EQ(o.GetCurveRadius1(), -1);
    EXPECT_EQ(o.DetermineAngleType(), 0);
    o.SetAngle2(-1);
    EXPECT_EQ(o.DetermineAngleType(), 2);
}

TEST(CurvedCrosshatchFill, GeneratorSetUp)
{
    FakeGenerators::SpecialityFills gen;
    auto o = Curved();
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o->CreateStitches(*ctx);
    ASSERT_EQ(gen.trimmed.size(), 1u);
    const auto* g = gen.Trimmed<QorSoftware::CCurvedCrossHatchFill>(0);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->optimise);
    EXPECT_FALSE(g->reversed);
    // The first angle goes over in radians. Note the different treatment of the second one: -1
    // stays as it is, and 10 in the last check arrives as 280 degrees.
    EXPECT_NEAR(g->firstAngle, 200 * 3.141592654 / 180, 1e-9);
    EXPECT_EQ(g->secondAngle, -1);
    EXPECT_EQ(g->spacing, 40);
    EXPECT_EQ(g->stitchLength, 25);
    EXPECT_EQ(g->lineType, 4);
    ASSERT_TRUE(gen.trimmed[0].motif);
    const auto& m = *gen.trimmed[0].motif;
    // The motif takes its stitch length of 25 from the inner stitch length of the fill. With the
    // stitch type changed to Triple below, no motif is handed over at all.
    EXPECT_EQ(std::make_tuple(m.motifId, m.motifWidth, m.motifHeight, m.reverse, m.mirror, m.minimumGap, m.fitToLine,
                              m.motifStitchType, m.stitchLength, m.kern),
              std::make_tuple(12u, 60u, 70u, true, false, 3u, false, 0u, 25u, true));
    // The needle went down at the start point before the generator ran.
    EXPECT_EQ(gen.trimmed[0].stitchesBefore, 1u);
    o->SetStitchType(ECurvedCrosshatchFillType::Triple);
    o->SetAngle2(10);
    o->CreateStitches(*ctx);
    EXPECT_FALSE(gen.trimmed[1].motif);
    EXPECT_NEAR(gen.Trimmed<QorSoftware::CCurvedCrossHatchFill>(1)->secondAngle, 280 * 3.141592654 / 180, 1e-9);
}

TEST(EchoFill, RingsAreSewnWithTiesAndTrimsBetweenThem)
{
    FakeGenerators::SpecialityFills gen;
    FakeGenerators::Lines lines;
    // Three rings, each ending where it starts and 100 apart in x, so the x of a stitch tells
    // which ring it belongs to.
    gen.rings = {{{0, 0}, {30, 0}, {30, 30}, {0, 0}}, {{100, 0}, {130, 0}, {100, 0}}, {{200, 0}, {230, 0}, {200, 0}}};
    auto o = Echo();
    o->stitchType = 0;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o->CreateStitches(*ctx);
    std::vector<std::string> kinds;
    auto buffer = o->GetStitchBuffer();
    std::vector<CEmbStitch> st(buffer->BeginStitch(), buffer->EndStitch());
    // needle down, ring 1 (4 points), tie-off, trim, ring 2 ...: count the trims and
    // check where they are.
    std::vector<PointI> trims;
    for (const auto& s : st)
        if (s.stitchType == EmbStitchType::Trim)
            trims.push_back(s.pt);
    // A trim lies between two rings, at the end of the ring before it. The last ring has no trim
    // after it, so three rings give two.
    EXPECT_EQ(trims, (std::vector<PointI>{{0, 0}, {100, 0}}));
    // Rings are pixel lines: the stitch manager's pixel-line forms sew them, not the
    // line objects' curve generators.
    EXPECT_TRUE(lines.runs.empty());
    // Ring 2 starts with its tie-in: 100 -> 109 -> 103 -> 106 -> 100 before its run.
    size_t firstTrim = 0;
    while (st[firstTrim].stitchType != EmbStitchType::Trim)
        ++firstTrim;
    size_t i = firstTrim + 1;
    // The needle goes down at x = 100 first; these stitches are skipped so that the tie-in is
    // compared from its first step away. The offsets 9, 3, 6 and 0 are those AddSmartTieStitch
    // gives for length 10 in the tie test.
    while (i < st.size() && st[i].pt.x == 100)
        ++i; // the needle down
    std::vector<int32_t> xs;
    for (; i < st.size() && xs.size() < 4; ++i)
        xs.push_back(st[i].pt.x);
    EXPECT_EQ(xs, (std::vector<int32_t>{109, 103, 106, 100}));
    // The generator's settings.
    const auto& g = gen.echo[0];
    EXPECT_EQ(std::make_tuple(g.echoDirection, g.echoStyle, g.gap, g.echoCount, g.includeShapeLines,
                              g.useCurveSections),
              std::make_tuple(2, 1, 30, 3, false, false));
}

TEST(EchoFill, ModeStyleAndRingCount)
{
    FakeGenerators::SpecialityFills gen;
    const std::vector<PointI> rect = {{0, 0}, {300, 0}, {300, 200}, {0, 200}};
    SEchoFill o(rect.data(), std::vector<ECurvePointType>(4, K).data(), 4);
    // Direction 7 and style 5 are out of range and fall back to 1 and 0. In direction 0 the ring
    // count depends on the shape and the gap: the rectangle is 200 high, and at a gap of 50 there
    // is room for 100 / 50 = 2 rings from each side. The other directions keep the count of 5 set
    // on the object.
    struct Case {
        uint32_t direction, style, gap;
        int32_t mode, styleOut;
        uint32_t rings;
    } cases[] = {{0, 0, 50, 0, 0, 2}, {2, 2, 50, 2, 2, 5}, {7, 5, 50, 1, 0, 5}, {0, 1, 0, -1, 0, 0}};
    for (const auto& c : cases) {
        o.echoDirection = c.direction;
        o.echoStyle = c.style;
        o.gap = c.gap;
        const size_t before = gen.echo.size();
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        o.CreateStitches(*ctx);
        if (c.mode < 0) {
            // A gap of 0 gives no ring count in direction 0, so the generator must not be called;
            // continue skips the checks that need a recorded call.
            EXPECT_EQ(gen.echo.size(), before); // direction 0 with gap 0: nothing
            continue;
        }
        ASSERT_EQ(gen.echo.size(), before + 1);
        EXPECT_EQ(gen.echo.back().echoDirection, c.mode);
        EXPECT_EQ(gen.echo.back().echoStyle, c.styleOut);
        EXPECT_EQ(gen.echo.back().echoCount, int32_t(c.rings));
    }
}

TEST(EchoFill, TieStitches)
{
    // A third of the length, rounded down, is the unit of the tie, which goes to 3, 1, 2 and 0
    // units: length 10 has unit 3 and visits 9, 3, 6, 0. Length 2 has no whole unit and goes forth
    // and back by 2 instead. The direction points to a ring point that is far enough away; if
    // there is none, as with (3,0) and (5,0) for length 10, no tie is sewn.
    struct Case {
        std::vector<PointI> ring;
        bool atStart;
        int32_t length;
        std::vector<PointI> visits; // after the needle at the first point
    } cases[] = {
        {{{0, 0}, {20, 0}}, true, 10, {{9, 0}, {3, 0}, {6, 0}, {0, 0}}},
        {{{0, 0}, {0, 20}}, true, 4, {{0, 3}, {0, 1}, {0, 2}, {0, 0}}},
        {{{0, 0}, {20, 0}}, true, 2, {{2, 0}, {0, 0}, {2, 0}, {0, 0}}},
        // From the end: towards the last point far enough.
        {{{0, 0}, {20, 0}, {0, 30}, {0, 1}}, false, 10, {{0, 9}, {0, 3}, {0, 6}, {0, 0}}},
        {{{0, 0}}, true, 10, {}},
        {{{0, 0}, {3, 0}, {5, 0}}, true, 10, {}},
        {{{0, 0}, {20, 0}}, true, 0, {}},
    };
    for (const auto& c : cases) {
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        SEchoFill owner;
        // Stitches land in the buffer of the object on top of the context, so the owner is pushed
        // before the first stitch and popped before its buffer is read.
        ctx->PushCurrentObject(&owner);
        ctx->Add(CEmbStitch(c.ring[0], EmbStitchType::Stitch, true, true));
        SEchoFill::AddSmartTieStitch(*ctx, c.ring.data(), c.ring.size(), c.atStart, c.length);
        ctx->PopCurrentObject();
        auto b = owner.GetStitchBuffer();
        std::vector<PointI> got;
        // Starts behind the needle stitch that the test added itself.
        for (auto* s = b->BeginStitch() + 1; s < b->EndStitch(); ++s)
            got.push_back(s->pt);
        EXPECT_EQ(got, c.visits) << c.length;
    }
}

TEST(MotifFill, SettingsReachTheGeneratorAndFailureEndsAtTheEndPoint)
{
    FakeGenerators::MotifFills gen;
    auto o = Motif();
    gen.needles = {{5, 5}, {6, 6}};
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 3.0, {});
    o->CreateStitches(*ctx);
    ASSERT_EQ(gen.calls.size(), 1u);
    const auto& h = gen.calls[0];
    // The outline goes over unscaled and the scales 2 and 3 travel separately, unlike the
    // crosshatch fill, whose points are scaled first. Scaling here as well would apply the factors
    // twice.
    EXPECT_EQ(h.outlinePoints, kTriangle); // unscaled
    EXPECT_EQ(std::make_pair(h.startIndex, h.endIndex), std::make_pair(1, 2));
    EXPECT_EQ(std::make_tuple(h.motif1.identifier.id, h.motif1.size.width, h.motif1.size.height, h.motif1.mirrorX,
                              h.motif1.mirrorY),
              std::make_tuple(575, 80, 5, true, true));
    EXPECT_TRUE(h.motif1.identifier.isDatabaseMotif);
    EXPECT_EQ(std::make_tuple(h.motif2.identifier.id, h.motif2.size.width, h.motif2.size.height),
              std::make_tuple(12, 70, 6));
    EXPECT_TRUE(h.tripleStitch);
    EXPECT_TRUE(h.useMotif2);
    // Widths are the horizontal values and heights the vertical ones, so gapWidth 2 and gapHeight
    // -1 arrive in that order, and so do the offsets 4 and 3.
    EXPECT_EQ(std::make_tuple(h.gapHorizontal, h.gapVertical, h.offsetHorizontal, h.offsetVertical, h.angle,
                              h.stitchLength),
              std::make_tuple(2, -1, 4, 3, 10, 20));
    EXPECT_EQ(gen.scales[0], std::make_pair(2.0, 3.0));
    auto buffer = o->GetStitchBuffer();
    ASSERT_GE(buffer->EndStitch() - buffer->BeginStitch(), 2);
    // The first stitch is the start point (10,0) scaled to (20,0); the last one is the final
    // needle point of the fake.
    EXPECT_EQ(buffer->BeginStitch()[0].pt, (PointI{20, 0}));
    EXPECT_EQ((buffer->EndStitch() - 1)->pt, (PointI{6, 6}));

    // When the generator reports failure, the thread still has to get to the end of the fill: the
    // last stitch is the end point (10,10) scaled to (20,30).
    gen.succeed = false;
    o->CreateStitches(*ctx);
    auto b2 = o->GetStitchBuffer();
    EXPECT_EQ((b2->EndStitch() - 1)->pt, (PointI{20, 30}));

    // Without an outline the generator is not asked, so the count of calls stays at the two from
    // above, and no stitch is made.
    SMotifFill empty;
    empty.CreateStitches(*ctx);
    EXPECT_EQ(gen.calls.size(), 2u);
    EXPECT_EQ(empty.GetStitchBuffer()->EndStitch() - empty.GetStitchBuffer()->BeginStitch(), 0);
}

TEST(MotifFill, EveryRunGoesOverAsAClosedBezierRunWhereItConverts)
{
    // A Bézier outline of three nodes (start and end on nodes 1 and 2), a Bézier hole
    // and a hole of corner points.
    const std::vector<PointI> outline = {{0, -10}, {0, 0}, {0, 10},   {300, -10}, {300, 0},
                                         {300, 10}, {150, 290}, {150, 300}, {150, 310}};
    const std::vector<ECurvePointType> bezier = {H, BC, H, H, BC, H, H, BC, H};
    SMotifFill fill(outline.data(), bezier.data(), 9);
    // Indices count handles too, so the nodes of this outline are at 1, 4 and 7.
    fill.SetStartIndex(4, ESetIndexFailure::Refuse);
    fill.SetEndIndex(7, ESetIndexFailure::Refuse);
    const std::vector<PointI> bezierHole = {{100, 40}, {100, 50}, {100, 60}, {200, 40}, {200, 50},
                                            {200, 60}, {150, 90}, {150, 100}, {150, 110}};
    ASSERT_TRUE(fill.AddHole(bezierHole.data(), bezier.data(), 9, MyObjectWithHoles::VerifyLevel::None));
    const std::vector<PointI> cornerHole = {{140, 60}, {160, 60}, {150, 70}};
    ASSERT_TRUE(fill.AddHole(cornerHole.data(), kCorners.data(), 3, MyObjectWithHoles::VerifyLevel::None));

    MotifRun::CMotifFillHelper helper;
    MotifParameters::CopySettings(fill, helper);
    const auto& h = helper.Impl();
    CCurveRep rep(outline.data(), bezier.data(), 9, true);
    EXPECT_EQ(h.outlinePoints, rep.AsClosedPolyCubicBezier()->first);
    EXPECT_EQ(h.outlinePoints.size(), h.outlinePointTypes.size());
    // The conversion moves the leading handle to the end, so each node slides down by one place,
    // from 4 and 7 to 3 and 6. Passing the old indices would make handles the start and end.
    EXPECT_EQ(std::make_pair(h.startIndex, h.endIndex), std::make_pair(3, 6)); // each lowered by one
    ASSERT_EQ(h.holes.size(), 2u);
    CCurveRep holeRep(bezierHole.data(), bezier.data(), 9, true);
    EXPECT_EQ(h.holes[0].points, holeRep.AsClosedPolyCubicBezier()->first);
    EXPECT_EQ(h.holes[0].pointTypes.front(), int32_t(BC));
    EXPECT_EQ(h.holes[1].points, cornerHole); // does not convert: as it is
    EXPECT_EQ(h.holes[1].pointTypes, (std::vector<int32_t>{1, 1, 1}));

    // A corner-point outline keeps its indices whatever its holes are.
    auto plain = Motif();
    // The shift belongs to the converted outline alone. A Bézier hole on a corner outline must not
    // move the start and end.
    ASSERT_TRUE(plain->AddHole(bezierHole.data(), bezier.data(), 9, MyObjectWithHoles::VerifyLevel::None));
    MotifRun::CMotifFillHelper second;
    MotifParameters::CopySettings(*plain, second);
    EXPECT_EQ(second.Impl().outlinePoints, kTriangle);
    EXPECT_EQ(std::make_pair(second.Impl().startIndex, second.Impl().endIndex), std::make_pair(1, 2));
    EXPECT_EQ(second.Impl().holes.size(), 1u);
}

TEST(SpecialityFill, StippleCellOfAHugeSpacingIsBoundedByTheShapeAndComputedIn64Bits)
{
    FakeGenerators::SpecialityFills gen;
    // Both sides measure 60000, so that is the largest cell width in use; 60001 and four thousand
    // million are both cut down to it. The latter does not fit into a signed 32-bit number, so the
    // limit has to be applied before the value is narrowed.
    const std::vector<PointI> big = {{0, 0}, {60000, 0}, {60000, 60000}};
    const struct {
        uint32_t stored, used;
    } cases[] = {{49800, 49800}, {60000, 60000}, {60001, 60000}, {4000000000u, 60000}};
    for (const auto& c : cases) {
        auto o = std::make_unique<SSpecialityFill>(big.data(), kCorners.data(), 3, QorSoftware::optional<int32_t>(20));
        o->subType = SSpecialityFill::Stipple;
        o->spacing = c.stored;
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        o->CreateStitches(*ctx);
        ASSERT_FALSE(gen.stipple.empty());
        const auto& v = gen.stipple.back();
        // The row height is the height of an equilateral triangle on the cell width, rounded. For
        // 49800 it is 43128 and the full cell value 4 * 21564 * 24900 = 2147774400, just above the
        // signed 32-bit limit of 2147483647. For 60000 it is 51962 and 3117720000.
        const int64_t h = int64_t(c.used * 1.7320508075688772 * 0.5 + 0.5);
        EXPECT_EQ(v.cellWidth, int32_t(c.used)) << c.stored;
        EXPECT_EQ(v.rowHeight, h);
        EXPECT_EQ(v.fullCellValue, 4 * (h / 2) * int64_t(c.used / 2)) << c.stored;
    }
}

TEST(SpecialityFill, EachSubTypeSetsUpItsGenerator)
{
    FakeGenerators::SpecialityFills gen;
    FakeGenerators::Lines lines;
    auto o = Speciality();
    o->radialPoint = {3, 4};
    o->spiralDensity.mode = 2;
    gen.path = {{1, 1}, {1, 1}, {2, 2}};
    gen.rings = {{{7, 7}, {8, 8}}};
    // Sub-types 0 to 4 are stipple, radial, spiral, shape and contour. 5 has no generator, so the
    // buffer ends up with the needle stitch alone.
    for (int32_t sub = 0; sub < 6; ++sub) {
        o->subType = sub;
        EXPECT_EQ(uint32_t(ObjectType(*o, EObjectType::SubType)), 21u + uint32_t(sub));
        auto ctx = ICreateStitchesContext::MakeDefault(2.0, 1.0, {});
        o->CreateStitches(*ctx);
        const auto buffer = o->GetStitchBuffer();
        std::vector<CEmbStitch> st(buffer->BeginStitch(), buffer->EndStitch());
        ASSERT_FALSE(st.empty());
        EXPECT_EQ(st[0].pt, (PointI{20, 0})) << sub; // needle down at the start point
        if (sub == 5) {
            EXPECT_EQ(st.size(), 1u);
        }
    }
    ASSERT_EQ(gen.stipple.size(), 1u);
    const auto& v = gen.stipple[0];
    // The stored spacing 50 is bounded by the shape: 20 x 10 after scaling.
    EXPECT_EQ(std::make_tuple(v.cellWidth, v.rowHeight, v.oddRowShift, v.fullCellValue, v.stitchLength),
              std::make_tuple(20, 17, 10, int64_t(4 * 8 * 10), 20));
    EXPECT_EQ(std::make_pair(v.startIndex, v.endIndex), std::make_pair(1, 2));
    ASSERT_EQ(gen.trimmed.size(), 3u);
    const auto* radial = gen.Trimmed<QorSoftware::CRadialFill>(0);
    const auto* spiral = gen.Trimmed<QorSoftware::CSpiralFill>(1);
    const auto* shape = gen.Trimmed<QorSoftware::CShapeFill>(2);
    ASSERT_TRUE(radial && spiral && shape);
    EXPECT_FALSE(radial->reversed);
    EXPECT_TRUE(spiral->reversed);
    EXPECT_TRUE(shape->reversed);
    EXPECT_TRUE(radial->optimise && spiral->optimise && shape->optimise);
    // The radial point (3,4) is scaled by 2 in x and 1 in y like the outline.
    EXPECT_EQ(radial->centre, (PointI{6, 4}));
    EXPECT_EQ(radial->spacing, 20.0);
    // The generator works with an adjusted mode, while the object keeps its own 2, so sewing does
    // not alter what will be stored.
    EXPECT_EQ(spiral->density.mode, 1);
    EXPECT_EQ(o->spiralDensity.mode, 2);
    EXPECT_FALSE(spiral->direction);
    EXPECT_FALSE(shape->direction);
    EXPECT_EQ(shape->shapeIndex, 10);
    // Rows of motifs need room for their height: 20 + 70 = 90. The radial fill above gets the
    // plain 20.
    EXPECT_EQ(shape->spacing, 90.0); // with motif: single density + height
    ASSERT_TRUE(gen.trimmed[2].motif);
    EXPECT_EQ(gen.trimmed[2].motif->motifStitchType, 1u);
    EXPECT_EQ(gen.trimmed[2].motif->motifHeight, 70u);
    ASSERT_EQ(gen.contour.size(), 1u);
    EXPECT_EQ(gen.contour[0].stitchType, 1);
    EXPECT_EQ(gen.contour[0].density, 20);
    o->stitchType = 3; // out of range: the generator keeps its default, the object its value
    o->subType = SSpecialityFill::Contour;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o->CreateStitches(*ctx);
    EXPECT_EQ(gen.contour[1].stitchType, 1);
    EXPECT_EQ(o->stitchType, 3u);
}

TEST(SpecialityFill, StippleSewing)
{
    FakeGenerators::SpecialityFills gen;
    FakeGenerators::Lines lines;
    auto o = Speciality();
    o->subType = SSpecialityFill::Stipple;
    // The doubled first point gives a segment of length zero at the start of the path.
    gen.path = {{0, 0}, {0, 0}, {10, 0}};
    // Curve line with triple run: forward, back, forward per segment, then the end point.
    o->curveLine = true;
    o->singleRun = false;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o->CreateStitches(*ctx);
    auto b = o->GetStitchBuffer();
    std::vector<int32_t> xs;
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        xs.push_back(s->pt.x);
    EXPECT_EQ(xs.back(), 10); // the end point (10, 10)
    EXPECT_EQ((b->EndStitch() - 1)->pt, (PointI{10, 10}));
    // The curve line is sewn without the line generators; with curveLine off, the same path goes
    // to them as one triple run.
    EXPECT_TRUE(lines.runs.empty());
    // As a run: the whole path to the triple-stitch generator.
    o->curveLine = false;
    o->CreateStitches(*ctx);
    ASSERT_EQ(lines.runs.size(), 1u);
    EXPECT_EQ(lines.runs[0].type, ERunType::Triple);
    // No path: still the stitch at the end point.
    gen.path.clear();
    o->CreateStitches(*ctx);
    auto b2 = o->GetStitchBuffer();
    EXPECT_EQ((b2->EndStitch() - 1)->pt, (PointI{10, 10}));
}

TEST(SpecialityFill, RadialPointCloneAndFactorySubTypes)
{
    auto o = Speciality();
    // The radial point starts in the middle of the outline's bounds, (0,0) to (10,10).
    EXPECT_EQ(o->radialPoint, (PointI{5, 5}));
    EXPECT_EQ(o->stitchLength, 20u);
    EXPECT_EQ(SSpecialityFill(kTriangle.data(), kCorners.data(), 3).stitchLength, 15u);
    o->radialPoint = {-7, 9};
    auto copy = o->Clone();
    // Clone carries the radial point along, while CopyProperties leaves it alone, since it is a
    // place in one shape and not a setting.
    EXPECT_EQ(dynamic_cast<SSpecialityFill&>(*copy).radialPoint, (PointI{-7, 9}));
    SSpecialityFill other;
    other.CopyProperties(o.get());
    EXPECT_EQ(other.radialPoint, (PointI{0, 0}));
    EXPECT_EQ(other.subType, 1);
    // "radialPoint" is not offered for stipple and contour, but can be set on them.
    for (int32_t sub : {0, 1, 4}) {
        o->subType = sub;
        bool seen = false;
        // The comma makes the lambda note the group and then return false, so the object is told
        // that no point was moved.
        o->EnumPointData([&](const std::string& g, EnumData&, const MyObject*) { return seen |= g == "radialPoint", false; },
                         nullptr, EnumPointParameters());
        EXPECT_EQ(seen, sub == 1) << sub;
        const PointI p{1, 2};
        o->SetDirty(false);
        o->SetPoint("radialPoint.0", &p, CurvePointType{}, EnumPointParameters());
        EXPECT_EQ(o->radialPoint, p);
        EXPECT_TRUE(o->IsDirty());
    }
    // Factory ids 21 to 25 all make a speciality fill and differ in the sub-type, which is the id
    // minus 21.
    for (uint32_t id = 21; id <= 25; ++id) {
        auto made = Factory::FactorySingleton::instance().Create(id, false);
        ASSERT_NE(made, nullptr) << id;
        EXPECT_EQ(made->ObjectName(), ObjectTypes::SpecialityFill);
        EXPECT_EQ(uint32_t(ObjectType(*made, EObjectType::SubType)), id);
    }
    EXPECT_NE(Describe(*o).find("specialityStyle: 4 Contour\n"), std::string::npos);
}

TEST(MultiWaveFill, GuideLinesAndGeneratorSetUp)
{
    FakeGenerators::SpecialityFills gen;
    const std::vector<PointI> rect = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}};
    SVadadAderFill o(rect.data(), std::vector<ECurvePointType>(4, K).data(), 4);
    EXPECT_EQ(o.flags, 7u);
    o.SetStartIndex(2, ESetIndexFailure::Refuse);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o.CreateStitches(*ctx);
    ASSERT_EQ(gen.trimmed.size(), 1u);
    EXPECT_EQ(gen.trimmed[0].stitchesBefore, 1u); // needle down at the start index
    EXPECT_EQ(o.GetStitchBuffer()->BeginStitch()->pt, (PointI{1000, 600}));
    const auto* w = gen.Trimmed<QorSoftware::CWaveFill>(0);
    ASSERT_NE(w, nullptr);
    // The default line, its bounds (65..195, 100..380) centred on the shape's (500, 300).
    ASSERT_EQ(w->guideLines.size(), 1u);
    // The default line's bounds have their centre at (130,240). Moving it to (500,300) is a shift
    // of (370,60), which takes the first point from (160,100) to (530,160).
    EXPECT_EQ(w->guideLines[0].front(), (PointI{160 + 370, 100 + 60}));
    EXPECT_EQ(w->guideTypes[0], (std::vector<int32_t>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    // The default flags of 7 have the three lowest bits set, and mirror, flip and randomize all
    // arrive as true.
    EXPECT_TRUE(w->reversed && w->optimise && w->mirror && w->flip && w->randomize);
    EXPECT_FALSE(w->regeneratePoints);
    EXPECT_EQ(w->density, 20.0);
    EXPECT_EQ(w->fillPattern, 36);
    EXPECT_FALSE(gen.trimmed[0].motif);

    // A closed line is skipped; a short Bézier-typed one is taken.
    const PointI closed[3] = {{0, 0}, {50, 50}, {0, 0}};
    const ECurvePointType cc[3] = {C, C, C};
    // The closed line ends on its first point and is left out. Since the list now also has a
    // usable line of its own, the default line is no longer handed over, and the generator gets
    // the one line of four points.
    o.GuideLines().AddLine(closed, cc, 3, EIsQorBezierCurveAllowed::Yes);
    const PointI bez[4] = {{0, 0}, {10, 10}, {10, 10}, {30, 0}};
    const ECurvePointType bt[4] = {ECurvePointType(2), ECurvePointType(3), ECurvePointType(2), ECurvePointType(3)};
    o.GuideLines().AddLine(bez, bt, 4, EIsQorBezierCurveAllowed::Yes);
    o.flags |= SVadadAderFill::UseMotif;
    o.CreateStitches(*ctx);
    const auto* w2 = gen.Trimmed<QorSoftware::CWaveFill>(1);
    ASSERT_EQ(w2->guideLines.size(), 1u);
    EXPECT_EQ(w2->guideLines[0].size(), 4u);
    // Turning the motif on widens the density from 20 to 100, since the rows now have to hold
    // motifs.
    EXPECT_EQ(w2->density, 100.0);
    ASSERT_TRUE(gen.trimmed[1].motif);
    EXPECT_EQ(gen.trimmed[1].motif->stitchLength, 20u);
    // The motif's stitch length stays 20 whatever this field holds; the check below fixes that.
    o.motifStitchLength = 99;
    o.CreateStitches(*ctx);
    EXPECT_EQ(gen.trimmed[2].motif->stitchLength, 20u);
}

TEST(MultiWaveFill, GuideLinePointPaths)
{
    auto o = Wave();
    const PointI more[4] = {{0, 0}, {5, 5}, {6, 7}, {9, 9}};
    const ECurvePointType t[4] = {C, C, C, C};
    ASSERT_TRUE(o->ModifyPointGroup("vadadAderLine", more, t, 4, EModifyPointGroupOperation::Add));
    EXPECT_EQ(o->GuideLines().lines.size(), 2u);
    const PointI p{100, 100};
    // The name ends in the line index and the point index, so this is point 3 of the line just
    // added.
    o->SetPoint("vadadAderLine.1.3", &p, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(o->GuideLines().lines[1].points[3], p);
    std::vector<std::string> groups;
    o->EnumPointData(
        [&](const std::string& g, EnumData&, const MyObject*) {
            groups.push_back(g);
            return false;
        },
        nullptr, EnumPointParameters());
    EXPECT_NE(std::find(groups.begin(), groups.end(), "vadadAderLine.1"), groups.end());
    EXPECT_TRUE(o->DeletePointGroup("vadadAderLine.0"));
    ASSERT_EQ(o->GuideLines().lines.size(), 1u);
    EXPECT_EQ(o->GuideLines().lines[0].points[3], p);
    // An index past the end and a name without an index are both refused, and the remaining line
    // stays.
    EXPECT_FALSE(o->DeletePointGroup("vadadAderLine.5"));
    EXPECT_FALSE(o->DeletePointGroup("vadadAderLine."));
    // The copy carries the lines; CopyProperties does not.
    auto copy = o->Clone();
    EXPECT_EQ(dynamic_cast<SVadadAderFill&>(*copy).GuideLines().lines.size(), 1u);
    SVadadAderFill other;
    other.CopyProperties(o.get());
    EXPECT_TRUE(other.GuideLines().lines.empty());
}

namespace {

// The satin area and the composite area come from the area subsystem; this one
// answers plain fills that record how they were asked for.
class FakeAreaFactory : public IAreaObjectsFactory {
public:
    // The module's own factory comes back for the tests after this one.
    FakeAreaFactory() : m_previous(GetAreaObjectsFactory()) { SetAreaObjectsFactory(this); }
    // The global pointer refers to this object, so it must be put back before the object goes
    // away. The constructor reads the old pointer in its initialiser, before its body installs the
    // new one.
    ~FakeAreaFactory() override { SetAreaObjectsFactory(m_previous); }
    IAreaObjectsFactory* m_previous;
    std::unique_ptr<MyObject> MakeContinuousSatin(const PointI*, const int32_t*, uint32_t, uint32_t, uint32_t,
                                                  uint32_t) override
    {
        return nullptr;
    }
    std::unique_ptr<MyObject> MakeFeatheredSatin(const PointI*, const int32_t*, uint32_t, uint32_t, uint32_t,
                                                 int32_t) override
    {
        return nullptr;
    }
    std::unique_ptr<MyObject> MakeFillStitch() override { return nullptr; }
    // Notes the types and switches, then gives the fill back as the result. The caller thus gets
    // ownership of a real object, and the line is dropped.
    std::unique_ptr<MyObject> MakeArea(std::unique_ptr<MyObject> fill, bool hasFill, std::unique_ptr<MyObject> line,
                                       bool hasLine, bool) override
    {
        areaFill = fill ? fill->ObjectName() : ObjectTypes::NoObject;
        areaLine = line ? line->ObjectName() : ObjectTypes::NoObject;
        flags = {hasFill, hasLine};
        return fill;
    }
    std::unique_ptr<MyObject> MakeSatinArea(const PointI* points, const int32_t* types, int32_t count,
                                            uint32_t density, uint32_t pattern, uint32_t compensation) override
    {
        satinArgs = {density, pattern, compensation};
        std::vector<ECurvePointType> t;
        for (int32_t i = 0; i < count; ++i)
            t.push_back(ECurvePointType(types[i]));
        // An echo fill on the same points is enough here, because the caller needs an object with
        // a shape and indices. It is built without indices, so whatever indices it has later were
        // set by the conversion.
        return std::make_unique<SEchoFill>(points, t.data(), count);
    }
    ObjectTypes areaFill{}, areaLine{};
    std::pair<bool, bool> flags;
    std::tuple<uint32_t, uint32_t, uint32_t> satinArgs;
};

} // namespace

TEST(FillConversion, EveryPairKeepsShapeHolesAndIndices)
{
    // The numbers are the object types as they stand in the record headers, such as 19 for motif
    // (13 in hex), 33 for crosshatch and 40 to 42 for wave, echo and curved crosshatch. 20 is the
    // speciality fill in general and 21 to 25 its sub-types.
    const unsigned targets[] = {18, 19, 20, 21, 22, 23, 24, 25, 33, 40, 41, 42};
    const PointI hole[3] = {{2, 1}, {4, 1}, {4, 3}};
    const ECurvePointType ht[3] = {K, K, K};
    std::vector<std::unique_ptr<MyObjectWithHoles>> sources;
    for (const auto& c : kTypes)
        sources.push_back(c.make());
    sources.push_back(OnTriangle<SFillStitch>());
    for (auto& s : sources) {
        ASSERT_TRUE(s->AddHole(hole, ht, 3, MyObjectWithHoles::VerifyLevel::None));
        for (unsigned t : targets) {
            auto made = s->ConvertObject(t, 0);
            // Converting to the type an object already has gives null, meaning there is nothing to
            // do. For a speciality fill that is 20; its sub-types 21 to 25 still give a new
            // object.
            const bool own = t == unsigned(s->ObjectName());
            if (own) {
                EXPECT_EQ(made, nullptr);
                continue;
            }
            ASSERT_NE(made, nullptr) << unsigned(s->ObjectName()) << " -> " << t;
            const unsigned effective = unsigned(ObjectType(*made, EObjectType::SubType));
            // The general speciality number picks a sub-type of its own, 24, the shape fill.
            EXPECT_EQ(effective, t == 20 ? 24u : t);
            auto& m = dynamic_cast<MyObjectWithHoles&>(*made);
            EXPECT_EQ(m.Shape()->outline->points, kTriangle);
            ASSERT_EQ(m.Shape()->holes.size(), 1u);
            EXPECT_EQ(m.GetStartIndex(), 1);
            EXPECT_EQ(m.GetEndIndex(), 2);
            // And back again (a speciality fill of another sub-type is the same type).
            if (made->ObjectName() == s->ObjectName())
                continue;
            // Back goes by the main type, so a speciality source is asked for as 20 and not by its
            // former sub-type. Shape, holes and indices must survive both ways.
            auto back = made->ConvertObject(unsigned(s->ObjectName()), 0);
            ASSERT_NE(back, nullptr);
            auto& b = dynamic_cast<MyObjectWithHoles&>(*back);
            EXPECT_EQ(b.Shape()->outline->points, kTriangle);
            EXPECT_EQ(b.Shape()->holes.size(), 1u);
            EXPECT_EQ(std::make_pair(b.GetStartIndex(), b.GetEndIndex()), std::make_pair(1, 2));
        }
    }
    auto fill = OnTriangle<SFillStitch>();
    // 27 is no fill that this conversion can make.
    EXPECT_EQ(fill->ConvertObject(27, 0), nullptr);
    EXPECT_EQ(dynamic_cast<SMotifFill&>(*fill->ConvertObject(19, 0)).angle, 10);
    EXPECT_EQ(dynamic_cast<SSpecialityFill&>(*fill->ConvertObject(22, 0)).subType, 1);
    // The conversion passes a stitch length of 20, not the 15 the constructor would choose by
    // itself.
    EXPECT_EQ(dynamic_cast<SSpecialityFill&>(*fill->ConvertObject(22, 0)).stitchLength, 20u);
    EXPECT_EQ(dynamic_cast<SFillStitch&>(*Echo()->ConvertObject(18, 0)).tileBitmapPoint, (PointI{5, 5}));
}

TEST(FillConversion, SatinAndCompositeAreasComeFromTheAreaFactory)
{
    auto echo = Echo();
    // The module's own factory makes real objects.
    auto real = echo->ConvertObject(13, 0);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->ObjectName(), ObjectTypes::SatinArea);
    EXPECT_TRUE(bool(dynamic_cast<SSatinArea&>(*real).GetDirectionLine(0))); // automatic or arbitrary line
    ASSERT_NE(echo->ConvertObject(30, 0), nullptr);
    // The factory is kept so that it can be put back before FakeAreaFactory is created. The fake
    // remembers whatever is installed at that moment; with null still in place it would restore
    // null, and later tests would have no factory.
    IAreaObjectsFactory* installed = GetAreaObjectsFactory();
    SetAreaObjectsFactory(nullptr);
    EXPECT_EQ(echo->ConvertObject(13, 0), nullptr);
    EXPECT_EQ(echo->ConvertObject(30, 0), nullptr);
    SetAreaObjectsFactory(installed);
    FakeAreaFactory factory;
    // With false as the third argument no composite area is made, even though a factory is there.
    EXPECT_EQ(ConvertBetweenFillTypes(30, echo->Shape(), false, echo.get()), nullptr);
    auto area = echo->ConvertObject(30, 0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(factory.areaFill, ObjectTypes::EchoFill);
    EXPECT_EQ(factory.areaLine, ObjectTypes::RunningStitch);
    // The area gets both a fill and a running stitch line, but just the fill is switched on.
    EXPECT_EQ(factory.flags, std::make_pair(true, false));
    auto satin = echo->ConvertObject(13, 0);
    ASSERT_NE(satin, nullptr);
    EXPECT_EQ(factory.satinArgs, std::make_tuple(4u, 0u, 0u));
    auto& s = dynamic_cast<MyObjectWithHoles&>(*satin);
    // The fake built this object without indices, so 1 and 2 show that the conversion copies them
    // onto whatever the factory returns.
    EXPECT_EQ(std::make_pair(s.GetStartIndex(), s.GetEndIndex()), std::make_pair(1, 2));
}
