/*
 * Checks the line objects from storage to sewing: records in the write versions and schemas,
 * damaged input, cloning and settings, conversion, point editing, descriptions and stitching.
 * Samples supplies one object of each line class, and the helpers read finished stitches and
 * colours back out of an object. Sewing tests create a context, call CreateStitches and then look
 * at the object's stitch buffer. Where a fake generator is declared, it must come before the
 * sewing and live until the checks, while tests without one run the real generators.
 */
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/PointEditing.h"
#include "LineGeneratorFakes.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/IO/BaseArchiver.h"

#include "RecordHelpers.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;
using RecordHelpers::Writer;

namespace {

// C and K belong to program curves, H and S to Bézier lines. In descriptions a C prints as 0 and a
// K as 1.
constexpr auto C = ECurvePointType::CurvePoint;
constexpr auto K = ECurvePointType::CornerPoint;
constexpr auto H = ECurvePointType::BezierHandle;
constexpr auto S = ECurvePointType::BezierSmooth;

// Six points, matching the length of both type lists below; tests that need a shorter line pass a
// smaller count.
const std::vector<PointI> kPoints = {{0, 0}, {100, 0}, {100, 100}, {-50, 30}, {7, -9}, {8, 8}};
// Both ends are curve points, so the corner ends that a constructor sets can be seen as a change
// from this list.
const std::vector<ECurvePointType> kCurveTypes = {C, C, K, C, C, C};
const std::vector<ECurvePointType> kBezierTypes = {H, S, H, H, S, H};


// Every line class with settings away from their defaults, over the given types.
std::vector<std::unique_ptr<LineObjectBase>> Samples(const std::vector<ECurvePointType>& types)
{
    const PointTypeView view(types.data());
    // The order is relied on by index: 0 running, 1 double, 2 zigzag double, 3 triple, 4 motif.
    // Append new samples at the end.
    std::vector<std::unique_ptr<LineObjectBase>> v;
    auto run = std::make_unique<SRunningStitch>(kPoints.data(), view, 6, 33u);
    run->isCutworkNeedle = true;
    run->cutworkLeaveTabs = false;
    run->cutworkType = 1;
    run->cutworkTabDistance = 120;
    v.push_back(std::move(run));
    v.push_back(std::make_unique<SDoubleStitch>(kPoints.data(), view, 6, 41u));
    auto zzr = std::make_unique<SDoubleStitchZZR>(kPoints.data(), view, 6);
    zzr->stitchLength = 17;
    zzr->zigzagWidth = 9;
    zzr->isLinkingStitch = 0;
    v.push_back(std::move(zzr));
    v.push_back(std::make_unique<STripleStitch>(kPoints.data(), view, 6, 25u));
    auto motif = std::make_unique<SMotifLine>(kPoints.data(), view, 6);
    motif->motifWidth = 120;
    motif->motifHeight = 30;
    motif->minimumGap = -4;
    motif->fitToLine = true;
    motif->isSingleRun = false;
    motif->stitchLength = 35;
    motif->motifId = 12;
    motif->reverse = true;
    motif->kerning = true;
    motif->mitreFrontType = LineEndMiterType::Kind2;
    motif->mitreFrontAngle = 60;
    motif->mitreBackType = LineEndMiterType::Kind3;
    motif->mitreBackAngle = 80;
    v.push_back(std::move(motif));
    return v;
}

// Needle points with their types in sewing order, colour changes included, so sizes compared
// against this count those as well.
std::vector<std::pair<PointI, EmbStitchType>> Stitches(const MyObject& o)
{
    std::vector<std::pair<PointI, EmbStitchType>> out;
    // The buffer is held in b while its raw stitch pointers are walked.
    auto b = o.GetStitchBuffer();
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back({s->pt, s->stitchType});
    return out;
}

std::vector<CEmbThread> Colours(const MyObject& o)
{
    auto b = o.GetStitchBuffer();
    const auto [first, end] = b->GetColourBuffer();
    // Copies the threads, so the result can be used after b has been let go.
    return std::vector<CEmbThread>(first, end);
}

// Joins number and name into one comparable text, such as "2/Cutwork Needle".
std::string Nick(const CEmbThread& t) { return t.serialNumber + "/" + t.nickName; }

} // namespace

// Writes each sample, reads it back and writes it again. The descriptions compare the fields that
// are printed, and the second record compares the bytes, which also covers what a description
// leaves out.
TEST(LineObjects, EveryClassRoundTripsInEveryWriteVersion)
{
    for (const auto* types : {&kCurveTypes, &kBezierTypes}) {
        for (const auto& o : Samples(*types)) {
            for (auto v : {SchemaWriteVersion::Current, SchemaWriteVersion::Version1, SchemaWriteVersion::Version2}) {
                const Bytes bytes = Record(*o, v);
                auto back = Read(bytes);
                ASSERT_NE(back, nullptr) << Describe(*o);
                EXPECT_EQ(back->ObjectName(), o->ObjectName());
                std::string expected = Describe(*o);
                // The one case where the record holds less than the object, so the read object
                // cannot match its source yet.
                if (o->ObjectName() == ObjectTypes::MotifLine && v == SchemaWriteVersion::Version2) {
                    // Schema 0 has no mitre bytes: a fresh object keeps its defaults.
                    auto* m = dynamic_cast<SMotifLine*>(back.get());
                    EXPECT_EQ(m->mitreFrontType, LineEndMiterType::None);
                    EXPECT_EQ(m->mitreFrontAngle, 45u);
                    EXPECT_EQ(m->mitreBackAngle, 45u);
                    // Fills in the settings the record lacks. Without it the descriptions below
                    // would differ, with mitre angles of 45 against 60 and 80.
                    m->CopyProperties(o.get());
                    auto* source = dynamic_cast<SMotifLine*>(o.get());
                    EXPECT_EQ(m->motifId, source->motifId);
                }
                EXPECT_EQ(Describe(*back), expected);
                EXPECT_EQ(Record(*back, v), bytes);
            }
        }
    }
}

TEST(LineObjects, RecordLayouts)
{
    SRunningStitch run(kPoints.data(), kCurveTypes.data(), 2);
    // Four different bytes, so a wrong byte order cannot pass unnoticed.
    run.stitchLength = 0x11223344;
    const Bytes bytes = Record(run);
    // Guards the iterator ranges below, which would run outside a shorter record.
    ASSERT_GE(bytes.size(), 8u + 4 + 1 + 10);
    // The header is eight bytes: type, schema and body size, low byte first. Here type 3 with
    // schema 3.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{3, 0, 3, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{0x44, 0x33, 0x22, 0x11}));
    // The cutwork tail: needle, tabs, tab distance, type.
    EXPECT_EQ(Bytes(bytes.end() - 10, bytes.end()), (Bytes{0, 1, 0x2C, 0x01, 0, 0, 0, 0, 0, 0}));
    // Version 2 says schema 2 over the same body.
    const Bytes v2 = Record(run, SchemaWriteVersion::Version2);
    // Byte 2 is the low byte of the schema. The comparison below starts at byte 4, so it covers
    // the body size and the whole body.
    EXPECT_EQ(v2[2], 2);
    EXPECT_EQ(Bytes(v2.begin() + 4, v2.end()), Bytes(bytes.begin() + 4, bytes.end()));

    // reverse and mirror share one flags byte after 22 bytes of settings.
    SMotifLine motif;
    motif.reverse = motif.mirror = true;
    const Bytes m = Record(motif);
    // Index 30 is the flags byte: 8 of header and 22 of settings come before it. 3 is both flags
    // and 1 is reverse alone, so mirror is the bit with value 2.
    EXPECT_EQ(m[8 + 22], 3);
    motif.mirror = false;
    EXPECT_EQ(Record(motif)[8 + 22], 1);
    // Schema 2 carries ten mitre bytes more than schema 0.
    EXPECT_EQ(Record(motif).size(), Record(motif, SchemaWriteVersion::Version2).size() + 10);
}

TEST(LineObjects, OlderSchemasAndRefusedSchemas)
{
    // Schema 1 of a running stitch: length and points only.
    Writer w;
    // The body size of 8 covers two values, the stitch length 44 and a point count of 0.
    w << uint16_t(3) << uint16_t(1) << uint32_t(8) << uint32_t(44) << uint32_t(0);
    auto back = Read(w.GetBytes());
    auto* run = dynamic_cast<SRunningStitch*>(back.get());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->stitchLength, 44u);
    // The cutwork settings are absent from schema 1, so these are the defaults of a fresh object.
    EXPECT_FALSE(run->isCutworkNeedle);
    EXPECT_TRUE(run->cutworkLeaveTabs);
    EXPECT_EQ(run->cutworkType, 0);
    EXPECT_EQ(run->cutworkTabDistance, 300);

    // Pairs of type and schema. Running stitches, type 3, are read with schemas 1 to 3, so 0 and 4
    // lie just outside on either side.
    const std::vector<std::pair<uint16_t, uint16_t>> refused = {{3, 4}, {3, 0}, {4, 3}, {5, 0}, {6, 3}, {39, 2}};
    for (const auto& [type, schema] : refused) {
        Writer r;
        r << type << schema << uint32_t(8) << uint32_t(44) << uint32_t(0);
        Reader in(r.GetBytes());
        EXPECT_EQ(ReadObject(in), nullptr) << type << "/" << schema;
        // Masked, so other state bits may be set without failing the check.
        EXPECT_EQ(in.GetState() & kStateSkippedUnreadableSchema, kStateSkippedUnreadableSchema);
        // The reader stands behind the refused record, which is what lets a file with an unknown
        // object go on to the next one.
        EXPECT_EQ(in.GetPos(), r.GetBytes().size());
    }
}

TEST(LineObjects, ShortAndDamagedBodiesGiveAStatus)
{
    SRunningStitch run(kPoints.data(), kCurveTypes.data(), 3);
    const Bytes good = Record(run);
    // Starts at 8 to leave the header whole, then tries each body length short of the full one.
    for (size_t cut = 8; cut < good.size(); ++cut) {
        Bytes bytes(good.begin(), good.begin() + std::ptrdiff_t(cut));
        const uint32_t body = uint32_t(cut - 8);
        // Writes the shortened size into the header at byte 4. The size then agrees with the data,
        // and the error has to come from a field missing in the body.
        std::memcpy(bytes.data() + 4, &body, 4);
        Reader r(bytes);
        EXPECT_ANY_THROW(ReadObject(r)) << cut;
    }
    // A point count far beyond the body.
    Writer w;
    // Nine bytes of body: a length of 20, a count of 0x7FFFFFFF and a single byte after it. The
    // reader has to fail on the count, not try to read that many points.
    w << uint16_t(4) << uint16_t(2) << uint32_t(9) << uint32_t(20) << uint32_t(0x7FFFFFFF) << uint8_t(2);
    Reader r(w.GetBytes());
    EXPECT_ANY_THROW(ReadObject(r));
    // An empty line reads back empty and has no first point.
    SDoubleStitch empty;
    auto back = Read(Record(empty));
    EXPECT_EQ(dynamic_cast<LineObjectBase&>(*back).GetCount(), 0u);
    // Null and not a pointer to the end, so callers have to test the result before using it.
    EXPECT_EQ(back->GetFirstPoint(nullptr), nullptr);
}

TEST(LineObjects, ConstructionCloneAndCopy)
{
    // A program curve line gets corner end points; a Bézier line keeps its types.
    SRunningStitch run(kPoints.data(), kCurveTypes.data(), 6);
    // kCurveTypes begins and ends with C; the constructor turned both into K and left the inner
    // points alone.
    EXPECT_EQ(run.GetCorners()[0], K);
    EXPECT_EQ(run.GetCorners()[5], K);
    EXPECT_EQ(run.GetCorners()[1], C);
    SRunningStitch bez(kPoints.data(), kBezierTypes.data(), 6);
    EXPECT_EQ(bez.GetCorners()[0], H);
    EXPECT_EQ(SRunningStitch().GetPoints(), nullptr);

    // The triple stitch clones point by point and keeps a curve end point.
    STripleStitch triple;
    // Writing through Store bypasses the constructor, so the end points stay curve points until
    // something rebuilds the line.
    triple.Store().points = kPoints;
    triple.Store().types = kCurveTypes;
    triple.stitchLength = 31;
    auto tc = triple.Clone();
    auto& t = dynamic_cast<STripleStitch&>(*tc);
    EXPECT_EQ(t.Store().types, kCurveTypes);
    EXPECT_EQ(t.stitchLength, 31u);
    SRunningStitch plain;
    plain.Store().points = kPoints;
    plain.Store().types = kCurveTypes;
    // Same set-up as the triple stitch, other outcome: this clone comes back with a corner at its
    // start.
    EXPECT_EQ(dynamic_cast<SRunningStitch&>(*plain.Clone()).GetCorners()[0], K);

    // Settings copy only between objects of the same type id.
    SDoubleStitch dbl;
    dbl.stitchLength = 70;
    SDoubleStitchZZR zzr;
    zzr.CopyProperties(&dbl);
    // Still the default of 20, since the 70 of the plain double stitch was refused; the reverse
    // direction is tried below.
    EXPECT_EQ(zzr.stitchLength, 20u);
    zzr.zigzagWidth = 2;
    zzr.stitchLength = 50;
    dbl.CopyProperties(&zzr);
    EXPECT_EQ(dbl.stitchLength, 70u);
    SDoubleStitchZZR other;
    other.CopyProperties(&zzr);
    EXPECT_EQ(other.zigzagWidth, 2u);
    EXPECT_EQ(other.stitchLength, 50u);
    other.SetDefaults();
    EXPECT_EQ(other.zigzagWidth, 6u);

    SMotifLine motif;
    MotifParameters::MotifLineParams p;
    p.motifId = 9;
    p.motifStitchType = 1;
    p.motifWidth = 33;
    motif.mitreBackAngle = 70;
    motif.SetDirty(false);
    motif.SetParameters(p);
    // Stitch type 1 means not a single run. The mitre angle is not among the parameters and stays
    // 70, and setting parameters does not mark the object dirty, so a caller that needs that must
    // do it.
    EXPECT_FALSE(motif.isSingleRun);
    EXPECT_EQ(motif.motifWidth, 33u);
    EXPECT_EQ(motif.mitreBackAngle, 70u);
    EXPECT_FALSE(motif.IsDirty());
    p.motifStitchType = 7;
    motif.SetParameters(p);
    // 7 is not a known stitch type, so the flag keeps its earlier value of false.
    EXPECT_FALSE(motif.isSingleRun);
    MotifParameters::MotifLineParams q;
    motif.GetParameters(q);
    // Reading back turns the flag into 1 again; the 7 was not stored.
    EXPECT_EQ(q.motifStitchType, 1u);
    EXPECT_EQ(q.motifId, 9u);
    motif.SetDefaults();
    EXPECT_EQ(motif.motifId, 575);
    // SetDefaults brings the motif id back to 575 but leaves the mitre angle as it was.
    EXPECT_EQ(motif.mitreBackAngle, 70u);
}

TEST(LineObjects, Conversions)
{
    SRunningStitch run(kPoints.data(), kCurveTypes.data(), 6, 40u);
    // 3 is the object's own type and 7 is no target for a line; both answer null, so callers must
    // check the result.
    EXPECT_EQ(run.ConvertObject(3, 0), nullptr);
    EXPECT_EQ(run.ConvertObject(7, 0), nullptr);
    // A border-only area along the line, with a copy of the line as its border.
    auto area = run.ConvertObject(30, 0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->ObjectName(), ObjectTypes::Area);
    const auto& a = dynamic_cast<const SArea&>(*area);
    EXPECT_FALSE(a.hasFill);
    ASSERT_NE(a.LinePart(), nullptr);
    EXPECT_EQ(a.LinePart()->ObjectName(), ObjectTypes::RunningStitch);
    // An area needs points, so target 30 answers null for a count of 0. The last check of this
    // test shows that a line target gives an empty line instead.
    EXPECT_EQ(ConvertBetweenLineTypes(30, kPoints.data(), nullptr, 0, nullptr), nullptr);
    for (unsigned target : {4u, 5u, 6u, 16u, 39u}) {
        auto c = run.ConvertObject(target, 0);
        ASSERT_NE(c, nullptr) << target;
        EXPECT_EQ(unsigned(c->ObjectName()), target);
        EXPECT_EQ(dynamic_cast<LineObjectBase&>(*c).GetCount(), 6u);
    }
    // No settings are carried over.
    EXPECT_EQ(dynamic_cast<SDoubleStitch&>(*run.ConvertObject(4, 0)).stitchLength, 20u);
    EXPECT_EQ(ConvertBetweenLineTypes(5, nullptr, nullptr, 0, nullptr)->ObjectName(), ObjectTypes::TripleStitch);
}

TEST(LineObjects, PointOperationsMarkTheObjectDirty)
{
    SDoubleStitch d(kPoints.data(), kCurveTypes.data(), 3);
    d.SetDirty(false);
    // A line has just the group "outline", so another group name is refused and the object stays
    // unchanged.
    EXPECT_FALSE(d.DeletePoint("hole.1"));
    EXPECT_FALSE(d.IsDirty());
    EXPECT_TRUE(d.DeletePoint("outline.1"));
    EXPECT_TRUE(d.IsDirty());
    EXPECT_FALSE(d.DeletePoint("outline.1")); // two points must stay

    d.SetDirty(false);
    CurvePointType corner;
    corner.type = K;
    // The line is back to three points, with the new one at index 1, the index named in the path.
    EXPECT_TRUE(d.InsertPoint("outline.1", {5, 5}, corner, EInsertPointMode::Plain));
    EXPECT_TRUE(d.IsDirty());
    EXPECT_EQ(d.GetPoints()[1], (PointI{5, 5}));

    d.SetDirty(false);
    const PointI to{9, 9};
    d.SetPoint("outline.0", &to, CurvePointType{}, {});
    EXPECT_TRUE(d.IsDirty());
    EXPECT_EQ(d.GetPoints()[0], to);
    // A null path has to be accepted and ignored.
    d.SetPoint(nullptr, &to, CurvePointType{}, {});

    std::string path;
    EXPECT_EQ(*d.GetLastPoint(&path), d.GetPoints()[2]);
    EXPECT_EQ(path, "outline.2");

    d.SetDirty(false);
    int calls = 0;
    d.EnumPointData(
        [&](const std::string& group, EnumData& data, const MyObject* owner) {
            ++calls;
            EXPECT_EQ(group, "outline");
            EXPECT_EQ(data.type, EnumData::Type::OpenLine);
            EXPECT_EQ(data.count, 3u);
            EXPECT_EQ(owner, &d);
            data.points[0] = {1, 1};
            return true;
        },
        "outline", {});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(d.IsDirty());
    EXPECT_EQ(d.GetPoints()[0], (PointI{1, 1}));
    // The comma expression counts the call and then returns false. No group matches "hole", so the
    // count stays at 1.
    d.EnumPointData([&](const std::string&, EnumData&, const MyObject*) { return ++calls, false; }, "hole", {});
    EXPECT_EQ(calls, 1);

    d.SetDirty(false);
    // A path with a point index does not name a group. The bare name empties the line without
    // marking it dirty, and a second try finds nothing to delete.
    EXPECT_FALSE(d.DeletePointGroup("outline.0"));
    EXPECT_TRUE(d.DeletePointGroup("outline"));
    EXPECT_FALSE(d.IsDirty());
    EXPECT_FALSE(d.DeletePointGroup("outline"));

    // Filling a line point by point stops at the first refused point.
    const int32_t types[3] = {1, 9, 1};
    SetLinePointsImpl(d, kPoints.data(), types, 3);
    EXPECT_EQ(d.GetCount(), 1u);
}

TEST(LineObjects, Descriptions)
{
    const auto samples = Samples(kCurveTypes);
    const std::string motif = Describe(*samples[4]);
    const std::vector<std::string> keys = {"fitToLine: 1",       "motifHeight: 30",   "motifWidth: 120",
                                           "isSingleRun: 0",     "kerning: 1",        "minimumGap: -4",
                                           "mirror: 0",          "motifId: 12",       "reverse: 1",
                                           "stitchLength: 35",   "mitreFrontAngle: 60", "mitreFrontType: 2",
                                           "mitreBackAngle: 80", "mitreBackType: 3",  "pointData:"};
    size_t at = 0;
    // Searching goes on from the previous hit, so the keys must appear in this order and not just
    // somewhere in the text.
    for (const auto& k : keys) {
        const size_t found = motif.find(k, at);
        ASSERT_NE(found, std::string::npos) << k << " in\n" << motif;
        at = found;
    }
    // rfind from position 0 can match at the start alone, so this asks whether the text begins
    // with the class name.
    EXPECT_EQ(motif.rfind("SMotifLine:", 0), 0u);
    const std::string run = Describe(*samples[0]);
    EXPECT_NE(run.find("stitchLength: 33\n  cutworkLeaveTabs: 0\n  cutworkTabDistance: 120\n  cutworkType: 1\n"
                       "  isCutworkNeedle: 1\n"),
              std::string::npos)
        << run;
    // The third number of each point is 1 for a corner and 0 for a curve point. The ends show 1
    // although the sample was given curve points there.
    EXPECT_NE(run.find("outline: 0,0,1;100,0,0;100,100,1;-50,30,0;7,-9,0;8,8,1;"), std::string::npos) << run;
    EXPECT_NE(Describe(*samples[2]).find("stitchLength: 17\n  isLinkingStitch: 0\n  zigzagWidth: 9\n"),
              std::string::npos);
}

TEST(LineObjects, SewnLinesHandTheirRunToTheGenerator)
{
    FakeGenerators::Lines lines;
    // Different scales for x and y, so swapped or missing scaling shows in the last stitch: {10,
    // 10} becomes {20, 10}.
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 1.0, {});
    const std::vector<PointI> pts = {{0, 0}, {10, 0}, {10, 10}};
    const std::vector<ECurvePointType> types = {K, C, K};

    SRunningStitch run(pts.data(), types.data(), 3, 15u);
    run.CreateStitches(*ctx);
    EXPECT_FALSE(run.IsDirty());
    ASSERT_EQ(lines.runs.size(), 1u);
    EXPECT_EQ(lines.runs[0].type, ERunType::Running);
    EXPECT_EQ(lines.runs[0].stitchLength, 15u);
    const auto s = Stitches(run);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front().first, (PointI{0, 0})); // needle down at the start
    EXPECT_EQ(s.back().first, (PointI{20, 10})); // scaled by sx 2

    // The runs are checked by index: 0 running, 1 zigzag, 2 zigzag without width, 3 double, 4
    // triple. A further sewing call placed in between would shift them.
    SDoubleStitchZZR zzr(pts.data(), types.data(), 3);
    zzr.CreateStitches(*ctx);
    EXPECT_EQ(lines.runs.back().type, ERunType::Double);
    EXPECT_EQ(lines.runs.back().zigzagWidth, 6u);
    EXPECT_TRUE(lines.runs.back().linking);
    // Without a zigzag width it stitches as a plain double stitch.
    zzr.zigzagWidth = 0;
    zzr.CreateStitches(*ctx);
    SDoubleStitch dbl(pts.data(), types.data(), 3);
    dbl.CreateStitches(*ctx);
    EXPECT_EQ(lines.runs[2].zigzagWidth, 0u);
    // The object still has linking switched on; without a width it is not passed on.
    EXPECT_FALSE(lines.runs[2].linking);
    EXPECT_EQ(lines.runs[3].type, ERunType::Double);
    EXPECT_EQ(Stitches(zzr), Stitches(dbl));

    STripleStitch triple(pts.data(), types.data(), 3);
    triple.CreateStitches(*ctx);
    EXPECT_EQ(lines.runs.back().type, ERunType::Triple);

    // An empty line stitches nothing and asks nothing.
    SRunningStitch empty;
    empty.CreateStitches(*ctx);
    EXPECT_TRUE(Stitches(empty).empty());
    // Five runs came from the objects above, so the empty line added none.
    EXPECT_EQ(lines.runs.size(), 5u);
}

TEST(LineObjects, WithoutStandInsLinesAreSewnWithRealStitches)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const std::vector<PointI> pts = {{0, 0}, {90, 0}};
    const std::vector<ECurvePointType> types = {K, K};
    // Returns x values alone, which is enough because the line lies on y 0.
    auto points = [](const MyObject& o) {
        std::vector<int32_t> xs;
        for (const auto& [p, t] : Stitches(o))
            xs.push_back(p.x);
        return xs;
    };
    {
        // A stand-in installed over the real generators takes the run; cleared, they are back.
        FakeGenerators::Lines fake;
        SRunningStitch run(pts.data(), types.data(), 2, 30u);
        run.CreateStitches(*ctx);
        EXPECT_EQ(fake.runs.size(), 1u);
    }
    // After the needle down at the start: running, double, zigzag double and triple stitches.
    SRunningStitch run(pts.data(), types.data(), 2, 30u);
    run.CreateStitches(*ctx);
    // 90 units at a length of 30 give three steps after the start.
    EXPECT_EQ(points(run), (std::vector<int32_t>{0, 30, 60, 90}));
    SDoubleStitch dbl(pts.data(), types.data(), 2, 30u);
    dbl.CreateStitches(*ctx);
    // Out and back again: the needle goes down at 0, then the pass runs from 0 to 90 and returns
    // to 0.
    EXPECT_EQ(points(dbl), (std::vector<int32_t>{0, 0, 30, 60, 90, 60, 30, 0}));
    STripleStitch triple(pts.data(), types.data(), 2, 30u);
    triple.CreateStitches(*ctx);
    // Each step is sewn forward, back and forward, so three steps make nine points after the
    // first.
    EXPECT_EQ(points(triple), (std::vector<int32_t>{0, 30, 0, 30, 60, 30, 60, 90, 60, 90}));
    SDoubleStitchZZR zzr(pts.data(), types.data(), 2);
    zzr.stitchLength = 30;
    zzr.zigzagWidth = 10;
    zzr.isLinkingStitch = 0;
    zzr.CreateStitches(*ctx);
    const auto z = Stitches(zzr);
    ASSERT_EQ(z.size(), 8u); // needle down, 0 30 60 90, z(60) z(30), 0
    // A width of 10 puts the returning points 5 to either side of the line, alternating: 60 on one
    // side, 30 on the other.
    EXPECT_EQ(z[5].first, (PointI{60, 5}));
    EXPECT_EQ(z[6].first, (PointI{30, -5}));
    // A stitch length of 0 from a file counts as 1, and the line ends.
    SRunningStitch zero(pts.data(), types.data(), 2, 0u);
    zero.CreateStitches(*ctx);
    // Steps of 1 from 0 to 90, both ends included, make 91 points.
    EXPECT_EQ(Stitches(zero).size(), 91u);

    // A cutwork line with tabs leaves the needle points inside them out.
    const std::vector<PointI> longLine = {{0, 0}, {1000, 0}};
    SRunningStitch cut(longLine.data(), types.data(), 2, 25u);
    cut.isCutworkNeedle = true;
    cut.cutworkType = 0;
    cut.cutworkLeaveTabs = true;
    cut.cutworkTabDistance = 200;
    cut.CreateStitches(*ctx);
    std::vector<int32_t> cuts = points(cut);
    // Tabs at 100 to 120, 320 to 340, ...: 325 lies in the second.
    EXPECT_EQ(std::count(cuts.begin(), cuts.end(), 325), 0);
    EXPECT_EQ(std::count(cuts.begin(), cuts.end(), 300), 2); // one run per needle of the pair
}

TEST(LineObjects, CutworkNeedleLists)
{
    const std::vector<PointI> horizontal = {{0, 0}, {10, 0}, {20, 0}};
    const std::vector<PointI> vertical = {{0, 0}, {0, 10}, {0, 20}};
    const std::vector<PointI> diagonal = {{0, 0}, {10, 10}, {20, 20}};
    struct Case {
        const std::vector<PointI>* path;
        int32_t type;
        std::vector<size_t> counts;
    };
    // Counts are per needle, 1 to 4. Type 0 gives the whole path to needles 1 and 2 in whatever
    // direction it runs; types 1 and 2 pick one needle by direction: horizontal 2, diagonal 3,
    // vertical 4.
    const std::vector<Case> cases = {
        {&horizontal, 0, {3, 3, 0, 0}}, {&horizontal, 1, {0, 3, 0, 0}}, {&vertical, 1, {0, 0, 0, 3}},
        {&diagonal, 2, {0, 0, 3, 0}},   {&vertical, 0, {3, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto lists = CutworkNeedleLists(*c.path, c.type);
        // ASSERT, not EXPECT, because the loop below indexes four lists.
        ASSERT_EQ(lists.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(lists[k].size(), c.counts[k]) << "type " << c.type << " needle " << k + 1;
    }
    // A path of one point has no direction: it is cut as a horizontal one.
    const auto one = CutworkNeedleLists({{5, 5}}, 1);
    EXPECT_EQ(one[1], (std::vector<PointI>{{5, 5}}));
    EXPECT_TRUE(one[0].empty() && one[2].empty() && one[3].empty());
    // An empty path still yields the lists, so indexing them is valid.
    EXPECT_TRUE(CutworkNeedleLists({}, 1)[1].empty());
}

TEST(LineObjects, CutworkLinesCutWithTheirNeedlesAndSwitchBack)
{
    FakeGenerators::Lines lines;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const std::vector<PointI> pts = {{0, 0}, {10, 0}, {200, 0}};
    const std::vector<ECurvePointType> types = {K, C, K};
    SRunningStitch cut(pts.data(), types.data(), 3, 20u);
    cut.isCutworkNeedle = true;
    // An odd distance, so the half handed to the generator shows integer division: 301 / 2 is 150.
    cut.cutworkTabDistance = 301;

    // No colour in the run yet: back to a default thread afterwards.
    cut.CreateStitches(*ctx);
    // One request serves both needles of the pair; the tab path is not worked out again for the
    // second.
    ASSERT_EQ(lines.tabs.size(), 1u);
    EXPECT_EQ(lines.tabs[0], (std::pair<int32_t, int32_t>{150, 301}));
    auto colours = Colours(cut);
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(Nick(colours[0]), "1/Cutwork Needle");
    EXPECT_EQ(Nick(colours[1]), "2/Cutwork Needle");
    EXPECT_EQ(Nick(colours[2]), Nick(CEmbThread()));
    auto s = Stitches(cut);
    // Each needle gives a colour change and the two points after the start, and the switch back
    // adds one more entry.
    ASSERT_EQ(s.size(), 3u + 3u + 1u);
    EXPECT_EQ(s[0].second, EmbStitchType::ColourChange);
    EXPECT_EQ(s[1].first, (PointI{10, 0}));
    // The long step is not shown; the short one is.
    auto b = cut.GetStitchBuffer();
    // The steps are 10 units, from 0 to 10, and 190 units, from 10 to 200.
    EXPECT_TRUE(b->BeginStitch()[1].visible);
    EXPECT_FALSE(b->BeginStitch()[2].visible);

    // Four needles: a horizontal cut goes to needle 2 alone, then the previous thread.
    {
        const CEmbThread previous = QorSoftware::Qh4::MakeSoldierBlue();
        // Puts a thread into the run with the line as current object, so the next sewing has a
        // colour to return to.
        ctx->PushCurrentObject(&cut);
        ctx->Add(previous);
        ctx->PopCurrentObject();
    }
    cut.cutworkType = 1;
    cut.cutworkLeaveTabs = false;
    cut.CreateStitches(*ctx);
    colours = Colours(cut);
    // Sewing again replaces the earlier result: the three colours from the first pass are gone,
    // and the added thread appears once, as the switch back.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(Nick(colours[0]), "2/Cutwork Needle");
    EXPECT_EQ(Nick(colours[1]), Nick(QorSoftware::Qh4::MakeSoldierBlue()));

    // A one-point line cuts once and reads nothing past its point.
    SRunningStitch dot(pts.data(), types.data(), 1);
    dot.isCutworkNeedle = true;
    dot.cutworkType = 1;
    dot.CreateStitches(*ctx);
    // The change to the needle and the change back; with a single point there is nothing to sew in
    // between.
    EXPECT_EQ(Stitches(dot).size(), 2u);
}

TEST(LineObjects, MotifLinesStitchTheGeneratorsPoints)
{
    FakeGenerators::Motifs motifs;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const std::vector<PointI> pts = {{0, 0}, {50, 0}, {100, 0}};
    const std::vector<ECurvePointType> types = {K, C, K};
    SMotifLine motif(pts.data(), types.data(), 3);
    motif.mitreFrontType = LineEndMiterType::Kind1;
    motif.mitreBackAngle = 77;

    int lookups = 0;
    // Stands in for the motif database. It captures the local counter by reference, so it is
    // cleared again right after sewing, before the counter can go out of scope.
    MotifRun::GetTheMockMotifGetter().function = [&](const MotifRun::MotifIdentifier& id, bool) {
        ++lookups;
        // The line was built without a motif id, so the default of 575 is asked for.
        EXPECT_EQ(id.id, 575);
        return std::make_shared<const MotifRun::IMotif>();
    };
    motifs.result = {{30, 5}, {60, -5}, {100, 0}};
    motif.CreateStitches(*ctx);
    MotifRun::GetTheMockMotifGetter().function = nullptr;
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(motifs.asked);
    EXPECT_TRUE(motifs.fitSpacing);
    EXPECT_EQ(motifs.frontKind, 1);
    EXPECT_EQ(motifs.backAngle, 77u);
    auto s = Stitches(motif);
    // The needle down at the start comes first, then the three points of the generator, unchanged
    // at a scale of 1.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1].first, (PointI{30, 5}));
    EXPECT_EQ(s[3].first, (PointI{100, 0}));

    // Without a database the source answers null.
    MotifRun::CSimpleGetMotif source;
    EXPECT_EQ(source.GetMotifByID({1, 5}, false), nullptr);

    // A failed generation leaves one stitch at the end of the line.
    motifs.succeed = false;
    motif.CreateStitches(*ctx);
    s = Stitches(motif);
    // The needle down and the end point: the next object still starts from where the line stops,
    // even though the motif could not be made.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].first, (PointI{100, 0}));

    // One point: no stitching path, the needle stays on the point.
    SMotifLine dot(pts.data(), types.data(), 1);
    dot.CreateStitches(*ctx);
    EXPECT_EQ(Stitches(dot).size(), 1u);
}
